/*
 * Checks how covers are arranged and painted as a mosaic. The parameterised test compares
 * MosaicCells with cell lists worked out by hand, and the drawing test then uses the same function
 * to find the centre of each cover in the result of CreateCoverMosaic. Flat cover colours let a
 * single pixel identify a cover after scaling.
 */
#include "covers/pictures/cover_mosaic.h"
#include "covers/pictures/placeholder_style.h"
#include "drawing/bitmap32.h"
#include "drawing/colors.h"

#include <gtest/gtest.h>

namespace {

struct MosaicCase {
    int count;
    int size;
    std::vector<QRect> cells;
};

class MosaicGeometry : public testing::TestWithParam<MosaicCase> {};

TEST_P(MosaicGeometry, Cells)
{
    EXPECT_EQ(MosaicCells(GetParam().count, GetParam().size), GetParam().cells);
}

// A cell side is the size divided by the column count, rounded down: ten covers take four columns,
// 90 / 4 = 22, and the 2 spare pixels stay at the right. A grid one row short of square moves down
// by half a cell, here 11, and its last row of two starts at x = (4 - 2) * 22 / 2 = 22.
INSTANTIATE_TEST_SUITE_P(
    Counts, MosaicGeometry,
    testing::Values(
        MosaicCase {0, 90, {}}, MosaicCase {1, 90, {QRect(0, 0, 90, 90)}},
        // One row of two, centred by half a cell.
        MosaicCase {2, 90, {QRect(0, 23, 45, 45), QRect(45, 23, 45, 45)}},
        MosaicCase {
            4, 90, {QRect(0, 0, 45, 45), QRect(45, 0, 45, 45), QRect(0, 45, 45, 45), QRect(45, 45, 45, 45)}},
        // Three columns, two rows; the short second row centred.
        MosaicCase {5,
                    90,
                    {QRect(0, 15, 30, 30), QRect(30, 15, 30, 30), QRect(60, 15, 30, 30),
                     QRect(15, 45, 30, 30), QRect(45, 45, 30, 30)}},
        MosaicCase {10,
                    90,
                    {QRect(0, 11, 22, 22), QRect(22, 11, 22, 22), QRect(44, 11, 22, 22),
                     QRect(66, 11, 22, 22), QRect(0, 33, 22, 22), QRect(22, 33, 22, 22),
                     QRect(44, 33, 22, 22), QRect(66, 33, 22, 22), QRect(22, 55, 22, 22),
                     QRect(44, 55, 22, 22)}}));

TEST(CoverMosaic, CoversInTheirCellsOnTheGradient)
{
    // The mosaic call takes plain pointers, so this vector must keep the bitmaps alive until the
    // pixel comparisons are done.
    std::vector<std::unique_ptr<TBitmap32>> owned;
    std::vector<TBitmap32*> covers;
    for (int i = 0; i < 5; ++i) {
        auto cover = std::make_unique<TBitmap32>();
        cover->SetSize(40, 40);
        cover->Clear(Color32(40 * i, 200, 255 - 40 * i));
        cover->SourceFileName = QStringLiteral("/thumbs/%1.jpg").arg(i);
        covers.push_back(cover.get());
        owned.push_back(std::move(cover));
    }
    const std::unique_ptr<TBitmap32> mosaic = CreateCoverMosaic(covers, 90);
    ASSERT_EQ(mosaic->Width(), 90);
    const std::vector<QRect> cells = MosaicCells(5, 90);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mosaic->Pixel(cells[i].center().x(), cells[i].center().y()), covers[i]->Pixel(0, 0)) << i;
    const TColor32 light = Color32FromWindow(LightenColor(gMosaicColor, 45, false));
    // The rows span y 15 to 74, so this point and the next lie above and below them. The second
    // row starts at x = 15, which leaves (0, 45) bare at the middle of the gradient.
    EXPECT_EQ(mosaic->Pixel(0, 0), light);
    EXPECT_EQ(mosaic->Pixel(0, 89), light);
    EXPECT_EQ(mosaic->Pixel(0, 45), Color32FromWindow(gMosaicColor));
    // The mosaic takes over the file name of the last cover in the list.
    EXPECT_EQ(mosaic->SourceFileName, QStringLiteral("/thumbs/4.jpg"));
}

TEST(CoverMosaic, WithoutCoversTheBackgroundAlone)
{
    const std::unique_ptr<TBitmap32> mosaic = CreateCoverMosaic({}, 60);
    EXPECT_EQ(mosaic->Pixel(30, 30), Color32FromWindow(gMosaicColor));
    EXPECT_TRUE(mosaic->SourceFileName.isEmpty());
}

}  // namespace
