// Writes pictures of the toolkit's output into <build>/drawing-pictures/ for a person to look
// at: a gradient, a shadowed cover, the skin's icon sheet. The checks only make sure each
// picture was written and shows what it should in a few places.
#include "drawing/bitmap_sizes.h"
#include "drawing/colors.h"
#include "drawing/rich_text.h"
#include "drawing/shadows.h"
#include "drawing/shapes.h"
#include "drawing/skin_manager.h"
#include "tests/drawing/picture_fixtures.h"
#include "tests/support/build_paths.h"
#include "tests/support/test_font.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// mkpath creates missing parent folders too and succeeds when the folder is already there, so each
// test can call this in any order.
QString reviewPath(const QString& name)
{
    const QString folder = zv::test::buildPath("drawing-pictures");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

TEST(PicturesForReview, Gradient)
{
    TBitmap32 bitmap;
    bitmap.SetSize(240, 120);
    bitmap.Clear(kWhite32);
    DrawGradientRect32(bitmap, vcl::Rect(10, 10, 110, 110), vcl::RGB(20, 40, 160), false, true,
                       vcl::RGB(240, 200, 40));
    DrawGradientRect32(bitmap, vcl::Rect(130, 10, 230, 110), vcl::RGB(200, 30, 30), true, false,
                       vcl::RGB(30, 30, 30));
    const QString path = reviewPath(QStringLiteral("gradient.png"));
    ASSERT_TRUE(bitmap.Image().save(path));
    // x = 110 is the right edge of the first rectangle. Finding the pure end colour there,
    // half-way down, shows that the gradient runs from left to right and includes that edge.
    EXPECT_EQ(bitmap.Pixel(110, 60), Color32(240, 200, 40));
}

TEST(PicturesForReview, ShadowedCover)
{
    TBitmap32 page;
    page.SetSize(260, 260);
    page.Clear(Color32(235, 235, 240));
    TBitmap32 cover;
    ASSERT_TRUE(cover.LoadFromImageFile(zv::test::sourcePath("resources/skins/Default/EmptyCD.png"), 180, 0,
                                        false, 2.0, 0.0, 180));
    // The cover is made opaque before it is drawn, so the page and its shadow do not show through.
    // The shadow goes onto the page first and the cover on top, filling the same 180 x 180 square.
    FlattenOnColor32(cover, Color32(60, 70, 90));
    DrawSoftShadow32(page, vcl::Rect(40, 40, 220, 220), 12);
    cover.DrawTo(page, 40, 40);
    ASSERT_TRUE(page.Image().save(reviewPath(QStringLiteral("shadowed-cover.png"))));
    // Row 221 is the second row below the cover. By the shadow formula its factor is 1 -
    // (10/12)^2, about 0.31, so the page's red of 235 drops to about 72.
    EXPECT_LT(RedComponent(page.Pixel(130, 221)), 235);
}

TEST(PicturesForReview, RichTextPage)
{
    TBitmap32 page;
    page.SetSize(360, 220);
    page.Clear(Color32(250, 248, 240));
    page.Canvas().Font.Name = zv::test::loadTestFont();
    page.Canvas().Font.Size = 10;
    // The \x02 stands in a literal of its own because a hex escape takes in every hex digit after
    // it: joined to the following A it would become the single character 0x2A.
    const QString text
        = QStringLiteral("[artist]Nick Drake[\\artist] was an English singer-songwriter. Similar: "
                         "[artist]John Martyn[\\artist], "
                         "[artist]Vashti Bunyan[\\artist].\n\nTags: [tag]folk[\\tag], [tag]acoustic[\\tag]\n"
                         "\x02"
                         "A line that must not wrap however long it is, so it ends in dots somewhere\n"
                         "More at [url=https://example.org/nick-drake]the artist's page[\\url]; an unknown "
                         "[bold]tag[\\bold] stays plain.");
    int pos = 0;
    int links = 0;
    const int height = DrawRichText(
        &page, false, 10, 10, 340, 200, text, pos,
        [&links](const QString&, const QString&, int, int, int, int, TElemList*) {
            ++links;
            return true;
        },
        nullptr, 0xFF202040);
    ASSERT_TRUE(page.Image().save(reviewPath(QStringLiteral("rich-text-page.png"))));
    // Three artists, two tags, one url and the unknown bold tag make seven: an unknown tag is
    // reported to the handler although its text stays plain.
    EXPECT_EQ(links, 7);
    EXPECT_GT(height, 60);
}

TEST(PicturesForReview, SkinIconSheet)
{
    TSkinManager skin(zv::test::sourcePath("resources/skins"));
    skin.LoadGraphics();
    constexpr int kCell = 70;
    constexpr int kColumns = 12;
    // Must cover the same three tables as the loops below, since it sets the size of the sheet and
    // is compared with the cells used at the end.
    const int count = int(TSkinManager::SingleFields().size() + TSkinManager::PairFields().size()
                          + TSkinManager::ShapeFields().size());
    // Rounds the number of rows up: 24 icons need (24 + 11) / 12 = 2 rows, 25 need 3.
    vcl::TBitmap sheet(kColumns * kCell, (count + kColumns - 1) / kColumns * kCell);
    sheet.Canvas().Brush.Color = vcl::RGB(60, 64, 72);
    sheet.Canvas().FillRect(vcl::Rect(0, 0, sheet.Width(), sheet.Height()));
    int index = 0;
    // Hands out the next cell, row by row, and moves on, so it must be called exactly once for
    // each icon. Index 13 gives the cell at (70, 70).
    auto cell = [&] {
        const vcl::TRect rect = vcl::Bounds(index % kColumns * kCell, index / kColumns * kCell, kCell, kCell);
        ++index;
        return rect;
    };
    for (const auto& single : TSkinManager::SingleFields()) {
        TBitmap32& bitmap = skin.*single.field;
        // The resized copy is a temporary that lives until the end of the drawing statement, so
        // its pointer must not be kept beyond that.
        if (bitmap.Width() > kCell) {
            // The 256-pixel arrows, shown at cell size.
            skin.DrawBitmapCentered(sheet.Canvas(), cell(),
                                    ResizeToBox(bitmap, 60, 60, 0, sfLanczos, 1, 0).get());
        } else {
            skin.DrawBitmapCentered(sheet.Canvas(), cell(), &bitmap);
        }
    }
    for (const auto& pair : TSkinManager::PairFields()) {
        skin.DrawIconCentered(sheet.Canvas(), cell(), false, vcl::RGB(250, 210, 90), &(skin.*pair.image),
                              &(skin.*pair.inverted));
    }
    for (const auto& shape : TSkinManager::ShapeFields()) {
        // The field holds a pointer that is dereferenced here, so LoadGraphics has to run before
        // this loop.
        skin.BlendSkinGraphicCentered(sheet.Canvas(), *(skin.*shape.field), 1.0, vcl::RGB(150, 220, 255), 48,
                                      48, cell());
    }
    ASSERT_TRUE(sheet.Image().save(reviewPath(QStringLiteral("skin-icons.png"))));
    // Shows that each entry of the three tables took one cell; a loop that skipped one would leave
    // a gap in the count.
    EXPECT_EQ(index, count);
}

}  // namespace
