/*
 * Checks how ratings are painted and how they react to the mouse, from the bare star drawing up to
 * the rating symbol and the filter symbol. The symbol tests share one path: a draw call paints
 * off-screen and registers an element, the test finds it through gElemManager and passes it to the
 * mouse handlers. Results are read from pixels, from the surface's present count or from values
 * the change callback collected. ViewEnvironment creates gElemManager, so it has to exist before a
 * symbol is drawn.
 */
#include "theater/views/rating_symbols.h"

#include "drawing/colors.h"
#include "library/filters/rating_filter.h"
#include "library/model/album.h"
#include "library/model/model_item.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/clock/fake_clock.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/list_metrics.h"
#include "theater/views/rating_filter_symbol.h"

#include <gtest/gtest.h>

namespace {

constexpr vcl::TColor kBack = vcl::RGB(240, 240, 240);
constexpr vcl::TColor kStar = vcl::RGB(0, 0, 200);

// The pixels of Rect of one picture against another's at (dx, dy) further right.
bool samePixels(const QImage& a, const vcl::TRect& rect, const QImage& b, int dx)
{
    // Right and Bottom are exclusive, so an empty rectangle counts as equal. Nothing is clipped
    // here: the rectangle, and its copy shifted by dx, must lie inside the pictures.
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            if (a.pixel(x, y) != b.pixel(x + dx, y))
                return false;
    return true;
}

class RatingStarsTest : public ::testing::Test {
protected:
    RatingStarsTest()
    {
        bitmap.Canvas().Brush.Color = kBack, bitmap.Canvas().FillRect(vcl::Rect(0, 0, 120, 30));
    }

    zv::test::ViewEnvironment env;
    vcl::TBitmap bitmap {120, 30};
};

TEST_F(RatingStarsTest, StarOpacityGrowsWithTheKind)
{
    const double expected[] = {0.0, 0.2, 0.4, 0.6, 0.8, 1.0};
    for (int kind = -1; kind <= 4; ++kind)
        EXPECT_DOUBLE_EQ(StarOpacity(kind), expected[kind + 1]) << kind;
}

TEST_F(RatingStarsTest, UnratedShowsOnlyTheFiveDots)
{
    vcl::TRect rect;
    DrawRatingStars(bitmap.Canvas(), 60, 0, 20, -2, true, 10, kBack, kStar, rect);
    const int left = 60 - gRatingWidth + 2;
    EXPECT_EQ(rect, vcl::Rect(left, 4, left + 50, 16));
    int marked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (bitmap.Canvas().Pixel(x, y) != kBack) {
                ++marked;
                EXPECT_EQ(y, 5);
                // There is one dot per cell, 5 pixels in: x = left + 15 gives (15 - 5) % 10 = 0,
                // while left + 16 would give 1.
                EXPECT_EQ((x - left - 5) % 10, 0) << x;
            }
    EXPECT_EQ(marked, 5);
}

TEST_F(RatingStarsTest, FiveStarsGrowFromFaintToOpaque)
{
    vcl::TRect rect;
    DrawRatingStars(bitmap.Canvas(), 60, 0, 20, 3, true, 10, kBack, kStar, rect);
    // Each cell holds exactly the star DrawStar paints of its kind.
    for (int i = 0; i < 5; ++i) {
        vcl::TBitmap alone(120, 30);
        alone.Canvas().Brush.Color = kBack;
        alone.Canvas().FillRect(vcl::Rect(0, 0, 120, 30));
        const vcl::TRect cell = vcl::Rect(rect.Left + i * 10, 5, rect.Left + (i + 1) * 10 - 1, 15);
        DrawStar(alone.Canvas(), cell, i, kBack, kStar);
        // The dot of the cell lies under the star and may show through a faint one.
        alone.Canvas().SetPixel(rect.Left + 5 + i * 10, 5, bitmap.Canvas().Pixel(rect.Left + 5 + i * 10, 5));
        EXPECT_TRUE(samePixels(bitmap.Image(), cell, alone.Image(), 0)) << "star " << i;
    }
    // And a later star is stronger than an earlier one.
    const int centreY = 10;
    // Blue less red measures the strength: kBack gives 240 - 240 = 0 and pure kStar gives 200 - 0
    // = 200. Columns 4 and 44 are the middles of the first and the fifth cell.
    const int first = qBlue(bitmap.Image().pixel(rect.Left + 4, centreY))
        - qRed(bitmap.Image().pixel(rect.Left + 4, centreY));
    const int last = qBlue(bitmap.Image().pixel(rect.Left + 44, centreY))
        - qRed(bitmap.Image().pixel(rect.Left + 44, centreY));
    EXPECT_GT(last, first);
}

class RatingSymbolTest : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        window.offscreen.Canvas().Brush.Color = kBack;
        window.offscreen.Canvas().FillRect(vcl::Rect(0, 0, 400, 300));
        // Front starts black and the off-screen picture grey, so the two can match later only
        // after something was presented.
        window.surface.Front().fill(Qt::black);
    }

    zv::test::ViewEnvironment env;
    zv::test::RecordingViewHost window;
};

TEST_F(RatingSymbolTest, PreviewRatingFollowsTheMouseAndShowsAtOnce)
{
    TAlbum album(QStringLiteral("/music/a"));
    album.Rating = -2;
    TRatingSymbol symbol(window);
    vcl::TRect stars;
    symbol.Draw(&album, window.offscreen.Canvas(), 100, 10, 30, album.Rating, true, 10, kBack, stars);
    // Draw reports the star area in stars, and a point just inside it leads to the element Draw
    // registered. The assertion stops the test before a null element reaches MouseEnter.
    TElem* hover = gElemManager->FindTopElemAt(vcl::TPoint(stars.Left + 1, stars.Top + 2));
    ASSERT_NE(hover, nullptr);
    const int presents = window.surface.PresentCount();

    struct Case {
        int x;
        int rating;
    };
    // The rating is x div 10 - 1, with x counted from the element's left edge: 9 gives 0 - 1 = -1,
    // 10 gives 0, and 40 and 49 both give 3.
    for (const Case& c : {Case {0, -1}, Case {9, -1}, Case {10, 0}, Case {40, 3}, Case {49, 3}}) {
        symbol.MouseEnter(hover, c.x, 2);
        EXPECT_EQ(symbol.PreviewRating, c.rating) << c.x;
        EXPECT_EQ(symbol.GetShownRating(album.Rating, &album), c.rating);
    }
    // The preview went to the window's front picture, which now equals the drawing.
    EXPECT_GT(window.surface.PresentCount(), presents);
    EXPECT_TRUE(samePixels(window.offscreen.Image(), stars, window.surface.Front(), 0));
    symbol.MouseLeave(hover, 0, 0);
    EXPECT_FALSE(symbol.Tracking);
    EXPECT_EQ(symbol.GetShownRating(album.Rating, &album), -2);
}

TEST_F(RatingSymbolTest, StoredPaintOfAForeignObjectOnlyFillsTheBackground)
{
    TRatingSymbol symbol(window);
    vcl::TRect stars;
    TAlbum album(QStringLiteral("/music/a"));
    symbol.Draw(&album, window.offscreen.Canvas(), 100, 10, 30, 3, true, 10, kBack, stars);
    const int presents = window.surface.PresentCount();
    // An item that is neither an album nor a song.
    struct OtherItem : TModelItem {
    } other;
    // The element carries its model item as an integer, so other has to outlive it.
    TElem foreign(reinterpret_cast<std::intptr_t>(&other), 0);
    foreign.Rect = stars;
    symbol.Paint(&foreign, 5, 2, true);
    EXPECT_EQ(window.surface.PresentCount(), presents);
    for (int x = stars.Left; x < stars.Right; ++x)
        EXPECT_EQ(window.offscreen.Canvas().Pixel(x, stars.Top + 5), symbol.BackColor) << x;
}

}  // namespace

namespace {

class RatingFilterSymbolTest : public RatingSymbolTest {
protected:
    vcl::FakeClock clock {5000};
    TFilterRating filter {-2, 3, -1, 3, true, true};
    std::vector<int> changes;  // the filter's lowest rating at each OnChange
    // The callback copies MinRating while it runs, because the previewed value is not left in
    // filter for a later look.
    TRatingFilterSymbol symbol {window, &filter, TElemEvent::From([](TElem*, int, int) {}),
                                [this](TFilterRating* f) { changes.push_back(f->MinRating); }};
};

TEST_F(RatingFilterSymbolTest, PreviewStartsAfterTheMouseRestedAndLeavesTheFilterAlone)
{
    vcl::TRect rect;
    symbol.DrawFilter(window.offscreen.Canvas(), 50, 10, kStar, kBack, rect);
    // The area reaches 2 pixels beyond the stars on each side: 50 - 2 = 48 and 10 - 2 = 8, which
    // adds 4 to the width and to the height.
    EXPECT_EQ(rect, vcl::Rect(48, 8, 48 + 5 * gRatingStarSize + 4, 8 + gRatingStarSize + 4));
    TElem* hover = gElemManager->FindTopElemAt(vcl::TPoint(rect.Left + 1, rect.Top + 1));
    ASSERT_NE(hover, nullptr);

    gElemManager->AppActive = true;  // moves preview only while the program is active
    symbol.MouseEnter(hover, 35, 5);
    clock.Advance(60);
    symbol.MouseMove(hover, 35, 5);  // moving again restarts the wait
    clock.Advance(60);
    // Without the restart the two waits would add up to 60 + 60 = 120 ms, and the preview would
    // already be running.
    EXPECT_FALSE(symbol.Tracking);
    EXPECT_TRUE(changes.empty());
    // The timer looks every 50 ms: the first look after 100 ms of rest starts the preview.
    clock.Advance(100);
    EXPECT_TRUE(symbol.Tracking);
    // 35 div 10 - 1 = 2: the list previews two and better, the filter keeps its value.
    EXPECT_EQ(changes, (std::vector<int> {2}));
    EXPECT_EQ(symbol.PreviewMin, 2);
    EXPECT_EQ(filter.MinRating, -2);

    symbol.MouseMove(hover, 5, 5);
    EXPECT_EQ(changes, (std::vector<int> {2, -1}));  // 5 div 10 - 1: one star and better
    symbol.MouseLeave(hover, 0, 0);
    EXPECT_FALSE(symbol.Tracking);
    // Leaving runs the callback once more, now with the filter's own minimum, so the list can drop
    // the preview.
    EXPECT_EQ(changes.back(), -2);
    EXPECT_EQ(filter.MinRating, -2);
}

}  // namespace
