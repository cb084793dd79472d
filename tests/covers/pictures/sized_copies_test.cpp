#include "covers/pictures/sized_copies.h"
#include "drawing/bitmap32.h"
#include "platform/vcl/canvas.h"

#include <gtest/gtest.h>

#include <memory>

// The kept copies of pictures: made once per picture and key, never handed out for another
// picture, and bounded by rounds and by their number.

namespace {

// A picture of `size` whose pixels all differ along both axes, so any other scaling shows.
std::shared_ptr<const TBitmap32> patterned(int size, TColor32 base)
{
    auto picture = std::make_shared<TBitmap32>();
    picture->SetSize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            picture->SetPixel(x, y, base | TColor32((x * 7 + y * 3) & 0xff) << 8 | TColor32(y & 0xff));
    return picture;
}

const QRect kWhole(0, 0, 300, 300);
const QSize kColumn(237, 237);

TEST(SizedCopies, AScaledCopyShowsWhatTheStretchedDrawShows)
{
    const std::shared_ptr<const TBitmap32> picture = patterned(300, 0xff400000u);
    const QRect part(0, 40, 300, 180);
    QImage stretched(400, 300, QImage::Format_RGB32);
    QImage fromCopy(400, 300, QImage::Format_RGB32);
    stretched.fill(Qt::black);
    fromCopy.fill(Qt::black);
    vcl::TCanvas(&stretched)
        .StretchDraw(vcl::Rect(5, 7, 5 + 237, 7 + 101),
                     picture->Image().copy(part).convertToFormat(QImage::Format_RGB32));
    TSizedCopies copies(4);
    vcl::TCanvas(&fromCopy).Draw(5, 7, copies.Scaled(picture, part, QSize(237, 101)));
    EXPECT_EQ(fromCopy, stretched);
}

TEST(SizedCopies, ACopyIsMadeOncePerPictureAndKey)
{
    TSizedCopies copies(8);
    const std::shared_ptr<const TBitmap32> first = patterned(300, 0xff400000u);
    const std::shared_ptr<const TBitmap32> twin
        = patterned(300, 0xff400000u);  // same pixels, another picture
    const struct {
        const char* ask;
        const std::shared_ptr<const TBitmap32>* picture;
        QSize size;
        std::uint64_t made;  // copies made after it
    } asks[] = {
        {"the first", &first, kColumn, 1},
        {"the same again", &first, kColumn, 1},
        {"another size", &first, QSize(120, 120), 2},
        {"the first size once more", &first, kColumn, 2},
        {"another picture with the same pixels", &twin, kColumn, 3},
    };
    for (const auto& a : asks) {
        SCOPED_TRACE(a.ask);
        const QImage& copy = copies.Scaled(*a.picture, kWhole, a.size);
        EXPECT_EQ(copy.size(), a.size);
        EXPECT_EQ(copies.Made(), a.made);
    }
}

TEST(SizedCopies, AGonePicturesCopyIsNotHandedToTheNextPicture)
{
    TSizedCopies copies(8);
    std::shared_ptr<const TBitmap32> picture = patterned(300, 0xff400000u);
    EXPECT_EQ(copies.Scaled(picture, kWhole, kColumn).pixel(0, 0) & 0xff0000u, 0x400000u);
    // Freed and another made: the allocator may well give it the same address.
    picture.reset();
    picture = patterned(300, 0xffc00000u);
    EXPECT_EQ(copies.Scaled(picture, kWhole, kColumn).pixel(0, 0) & 0xff0000u, 0xc00000u);
    EXPECT_EQ(copies.Count(), 1);
}

TEST(SizedCopies, CopiesNotAskedForInTwoRoundsGoAndTheirNumberIsBounded)
{
    TSizedCopies copies(3);
    const std::shared_ptr<const TBitmap32> a = patterned(300, 0xff100000u);
    const std::shared_ptr<const TBitmap32> b = patterned(300, 0xff200000u);
    const std::shared_ptr<const TBitmap32> c = patterned(300, 0xff300000u);
    const std::shared_ptr<const TBitmap32> d = patterned(300, 0xff400000u);
    copies.Scaled(a, kWhole, kColumn);
    copies.Scaled(b, kWhole, kColumn);
    copies.NextRound();
    copies.Scaled(b, kWhole, kColumn);  // b is used again in this round, a is not
    copies.NextRound();
    EXPECT_EQ(copies.Count(), 1);  // a went: not asked for in the last round or this one
    copies.Scaled(a, kWhole, kColumn);
    copies.Scaled(c, kWhole, kColumn);
    ASSERT_EQ(copies.Count(), 3);
    // A fourth copy: the one asked for least recently (b) goes.
    copies.Scaled(d, kWhole, kColumn);
    EXPECT_EQ(copies.Count(), 3);
    const std::uint64_t made = copies.Made();
    copies.Scaled(a, kWhole, kColumn);
    copies.Scaled(c, kWhole, kColumn);
    copies.Scaled(d, kWhole, kColumn);
    EXPECT_EQ(copies.Made(), made);
    copies.Scaled(b, kWhole, kColumn);
    EXPECT_EQ(copies.Made(), made + 1);
}

}  // namespace
