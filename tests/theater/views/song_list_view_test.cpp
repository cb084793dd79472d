/*
 * Paints a TSongListView once, then moves it by the wheel or by ShowPlayingSong and reads the
 * outcome from List.TopIndex and the window's redraw count. A last test paints an album card and
 * checks its colours against the window's scheme.
 */
#include "theater/views/song_list_view.h"

#include "library/model/song.h"
#include "tests/theater/views/song_list_fixture.h"
#include "theater/views/album_card_view.h"
#include "theater/views/list_metrics.h"

#include <gtest/gtest.h>

namespace {

class SongListViewTest : public zv::test::SongListTest {};

TEST_F(SongListViewTest, TheWheelMovesTheListAndTheWindowRedraws)
{
    MakeSongs(40);
    TSongListView view(window, &source, 1);
    view.Paint(window.offscreen.Canvas(), vcl::Rect(0, 0, 300, 200));
    ASSERT_TRUE(view.List.Overflow);
    EXPECT_EQ(PaintedTitles().front(), QStringLiteral("Song 1"));

    // False turns the wheel down and true turns it up: TopIndex goes 0, 1, 0 and then stays, so
    // three turns make two redraws.
    ASSERT_TRUE(gElemManager->MouseWheel(false, 0, vcl::TPoint(50, 50)));
    EXPECT_EQ(view.List.TopIndex, 1);
    EXPECT_EQ(window.redraws, 1);
    ASSERT_TRUE(gElemManager->MouseWheel(true, 0, vcl::TPoint(50, 50)));
    ASSERT_TRUE(gElemManager->MouseWheel(true, 0, vcl::TPoint(50, 50)));
    EXPECT_EQ(view.List.TopIndex, 0);
    EXPECT_EQ(window.redraws, 2);  // nothing above the first row
}

TEST_F(SongListViewTest, ShowPlayingSongBringsTheSongInPlayIntoView)
{
    MakeSongs(40);
    TSongListView view(window, &source, 1);
    view.Paint(window.offscreen.Canvas(), vcl::Rect(0, 0, 300, 200));
    window.inPlay.Song = songs[30];
    view.ShowPlayingSong(true, true);
    EXPECT_LE(view.List.TopIndex, 30);
    // Song 30 must lie from TopIndex up to, but not including, TopIndex + RowsPainted: a top of 20
    // would need at least 11 rows.
    EXPECT_GT(view.List.TopIndex + view.List.RowsPainted, 30);
    EXPECT_EQ(window.redraws, 1);
}

TEST_F(SongListViewTest, TheCardPaintsInTheSongsColours)
{
    TAlbumCardView card(window);
    card.Paint(window.offscreen.Canvas(), vcl::Rect(10, 10, 200, 150));
    EXPECT_EQ(window.offscreen.Canvas().Pixel(10, 10), window.scheme.clrSongs.Color);
    EXPECT_EQ(card.Renderer.HighlightColor, window.scheme.clrMain.Font.Color);
    EXPECT_EQ(card.Renderer.TextColor, window.scheme.clrSongs.Font.Color);
}

}  // namespace
