/*
 * Tests how a song list scrolls and selects, and how it copes with repaints that happen inside its
 * own handlers. A table of cases covers the computation of the scroll target; the other tests
 * drive a renderer and read its top row, its selection and the window's counters. Fake input and a
 * fake clock supply cursor, buttons and time. Pure scrolling tests set the row counts by hand,
 * while the others that depend on visible rows paint first.
 */
#include "tests/theater/views/song_list_fixture.h"

#include "library/filters/set_filters.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/scan/missing_folder_question.h"
#include "theater/views/album_verification.h"
#include "theater/views/list_navigator.h"

#include <gtest/gtest.h>

namespace {

TEST(CalcScrollTargetTest, CentresTheRowUnlessItIsNearTheTop)
{
    struct Case {
        int row, count, visible, top;
        bool keep;
        int target;
    };
    // The target stops at count - visible, here 50 - 10 = 40: row 45 would give 41 and is cut to
    // 40. Row 11 in a view that starts at 10 goes to 11 - 5 = 6. Rows outside 0 to count - 1, such
    // as 50 and -1, answer -1.
    const Case cases[] = {
        {5, 50, 10, 0, false, 0},  // 5 - 10 div 2
        {45, 50, 10, 0, false, 40},  // min(40, 36 + 5)
        {1, 50, 10, 0, false, 0},  // in the first third: the top stays
        {20, 50, 10, 0, false, 16},  // below the view: min(40, 11 + 5)
        {2, 50, 10, 2, false, 2},  // first third of a scrolled view, close target: kept
        {11, 50, 10, 10, false, 6},  // first third, but the target is too far: centred
        {15, 50, 10, 10, true, 10},  // visible and asked to keep
        {3, 5, 10, 0, false, 0},  // everything fits
        {50, 50, 10, 0, false, -1}, {-1, 50, 10, 0, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcScrollTarget(c.row, c.count, c.visible, c.top, c.keep), c.target)
            << c.row << " of " << c.count << " top " << c.top;
}

class SongListScrollingTest : public zv::test::SongListTest {
protected:
    // A navigation element of the given value under the cursor, as the bar registers it.
    TElem* NavElem(std::intptr_t value)
    {
        const vcl::TRect rect = vcl::Rect(0, 300, 100, 316);
        TElem* e = gElemManager->AddRepeatElem(rect, QString(), 0, 200, 100, scroll, 0, value);
        // The cursor lies inside the element's rectangle, so the list finds the mouse over the
        // element it is asked to scroll by.
        input.SetCursorPos(vcl::TPoint(10, 305));
        return e;
    }
    // A list state of 40 rows with 10 shown.
    void Rows(TSongListRenderer& list, int top)
    {
        // Written straight into the renderer to spare a paint. With 40 rows and 10 shown the last
        // top row is 30.
        list.SongRows = 40;
        list.HeaderRows = 0;
        list.RowsPainted = 10;
        list.TopIndex = top;
    }

    const TElemEvent scroll = TElemEvent::From([](TElem*, int, int) {});
};

TEST_F(SongListScrollingTest, PageDownStopsAtTheLastTopRow)
{
    const auto list = MakeRenderer();
    Rows(*list, 25);
    // A page is the rows shown less one, here 9. From 25 that would lead to 34 and is cut to 30; a
    // page up from 5 would lead to -4 and stops at 0.
    EXPECT_EQ(list->ScrollByElem(NavElem(list_navigator::kPageDown), false), nullptr);
    EXPECT_EQ(list->TopIndex, 30);
    Rows(*list, 5);
    list->ScrollByElem(NavElem(list_navigator::kPageUp), false);
    EXPECT_EQ(list->TopIndex, 0);
    Rows(*list, 5);
    list->ScrollByElem(NavElem(list_navigator::kRowDown), false);
    EXPECT_EQ(list->TopIndex, 6);
}

TEST_F(SongListScrollingTest, HoverRepeatsArePacedAndClicksAreNot)
{
    const auto list = MakeRenderer();
    Rows(*list, 5);
    input.SetMouseButtons(vcl::mbLeft);
    // The pace is process-wide: a scroll of an earlier test must be long past.
    clock.Advance(1000);
    list->ScrollByElem(NavElem(list_navigator::kRowDownRepeat), false);
    EXPECT_EQ(list->TopIndex, 6);
    // After 100 ticks a repeat is still too early and is dropped, while a plain click at the same
    // moment moves at once. A repeat 150 ticks after that click goes through.
    clock.Advance(100);
    list->ScrollByElem(NavElem(list_navigator::kRowDownRepeat), false);
    EXPECT_EQ(list->TopIndex, 6);
    list->ScrollByElem(NavElem(list_navigator::kRowDown), false);
    EXPECT_EQ(list->TopIndex, 7);
    clock.Advance(150);
    list->ScrollByElem(NavElem(list_navigator::kRowDownRepeat), false);
    EXPECT_EQ(list->TopIndex, 8);
    // A repeat needs the left button held.
    clock.Advance(150);
    input.SetMouseButtons(0);
    list->ScrollByElem(NavElem(list_navigator::kRowDownRepeat), false);
    EXPECT_EQ(list->TopIndex, 8);
}

TEST_F(SongListScrollingTest, AScrollClickRedrawsWithOrWithoutASlide)
{
    MakeSongs(40);
    const auto list = MakeRenderer();
    Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
    const int shown = list->RowsPainted;

    list->AnimateScroll = false;
    list->ScrollClick(NavElem(list_navigator::kRowDown), 0, 0);
    EXPECT_EQ(list->TopIndex, 1);
    EXPECT_EQ(window.redraws, 1);
    EXPECT_EQ(window.animatedRedraws, 0);

    list->AnimateScroll = true;
    list->ScrollClick(NavElem(list_navigator::kPageDown), 0, 0);
    // The top was 1 and a page is the rows shown less one: with 11 rows shown the new top is 11.
    EXPECT_EQ(list->TopIndex, 1 + shown - 1);
    EXPECT_EQ(window.animatedRedraws, 1);
    EXPECT_EQ(window.pendingScrollResets, 1);

    // Nothing moves at the top: no redraw.
    list->TopIndex = 0;
    list->ScrollClick(NavElem(list_navigator::kRowUp), 0, 0);
    // The first click and the slide counted one redraw each, so 2 means that this last click added
    // none.
    EXPECT_EQ(window.redraws, 2);
}

TEST_F(SongListScrollingTest, ARedrawThatFreesTheClickedElementIsSafe)
{
    MakeSongs(40);
    const auto list = MakeRenderer();
    Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
    // The bar's element lives in a registered list, which the window's redraw frees.
    TElemList* bar = gElemManager->NewElemList();
    gElemManager->PushElemList(bar);
    TElem* e = NavElem(list_navigator::kRowDown);
    gElemManager->PopElemList();
    int repaints = 0;
    // Runs inside the list's own call: the reset drops the element being handled and the paint
    // registers new ones, so the list must have taken what it needs from the element beforehand.
    auto repaint = [&]() {
        gElemManager->ResetElems(false);
        Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
        ++repaints;
    };
    window.onRedraw = repaint;
    window.onDrag = [&](TSongListIterator*) {
        repaint();
        return true;
    };
    list->AnimateScroll = true;
    list->ScrollClick(e, 0, 0);
    EXPECT_EQ(list->TopIndex, 1);
    EXPECT_EQ(repaints, 1);

    list->SelectedSongs->Add(songs[2]);
    // The drag hook repaints and answers true, which DragSongs passes on; the selection is cleared
    // although the elements were replaced meanwhile.
    EXPECT_TRUE(list->DragSongs(songs[2], 5, 5, false));
    EXPECT_TRUE(list->SelectedSongs->IsEmpty());
    EXPECT_EQ(repaints, 2);
}

TEST_F(SongListScrollingTest, AFolderQuestionThatRepaintsIsSafe)
{
    MakeSongs(3);
    const auto list = MakeRenderer();
    // The state of these questions is global, so it is reset here and again at the end, to keep
    // tests from influencing one another.
    gMissingFolderQuestions = TMissingFolderQuestions();
    TElemList* rows = gElemManager->NewElemList();
    // Repaints the rows while the question is open, so the row element that led to it is gone by
    // the time the answer yes arrives.
    gLibraryMessageBox = [&](const QString&, const QString&, unsigned) {
        gElemManager->ResetElems(false);
        gElemManager->PushElemList(rows);
        Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
        gElemManager->PopElemList();
        return library_box::kYes;
    };
    gElemManager->PushElemList(rows);
    Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
    gElemManager->PopElemList();
    // A row's handler asks about the album's folder (missing here), as the panels do.
    TElem* row = rows->GetElem(0);
    ASSERT_NE(row, nullptr);
    // The song is read from the element before the question is asked, because the repaint replaces
    // the element but not the song.
    auto* song = reinterpret_cast<TSong*>(row->Param);
    EXPECT_FALSE(VerifyAlbumFolder(song->Album, window));
    EXPECT_EQ(window.removedAlbums, (std::vector<TAlbum*> {album.get()}));
    // The hook captures local variables by reference and must not outlive this test.
    gLibraryMessageBox = nullptr;
    gMissingFolderQuestions = TMissingFolderQuestions();
}

TEST_F(SongListScrollingTest, SelectRangeSelectsTheSameSongsBothWays)
{
    MakeSongs(6);
    const auto list = MakeRenderer();
    list->SelectRange(songs[1], songs[4], true);
    const std::vector<TModelItem*> forwards = list->SelectedSongs->GetItems();
    // Null deselects the songs of whichever album, so the second range starts from an empty
    // selection.
    list->DeselectSongsOf(nullptr);
    list->SelectRange(songs[4], songs[1], true);
    std::vector<TModelItem*> backwards = list->SelectedSongs->GetItems();
    EXPECT_EQ(forwards.size(), 4u);
    // Comparing vectors checks the order too: a range picked from bottom to top must list its
    // songs as one picked from top to bottom.
    EXPECT_EQ(forwards, backwards);
    // Both ends belong to the range, so songs[2] and songs[3] go and two of the four remain.
    list->SelectRange(songs[3], songs[2], false);
    EXPECT_EQ(list->SelectedSongs->GetCount(), 2);
    EXPECT_TRUE(list->SelectedSongs->ContainsObject(songs[1]));
    EXPECT_TRUE(list->SelectedSongs->ContainsObject(songs[4]));
}

TEST_F(SongListScrollingTest, TogglingAFullySelectedAlbumClearsTheWholeSelection)
{
    MakeSongs(3);
    // Declared before the renderer and so destroyed after it, since the renderer's selection
    // refers to this album's song.
    TAlbum other(QStringLiteral("/music/other"));
    TSong* foreign
        = zv::test::AddSong(other,
                            zv::test::SongSpec(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("z"),
                                               1, QStringLiteral("/music/other/1.mp3")));
    const auto list = MakeRenderer();
    std::vector<std::pair<TModelItem*, bool>> events;
    list->OnSelectionChanged = [&](TModelItem* item, bool selected) { events.emplace_back(item, selected); };
    list->SelectedSongs->Add(foreign);
    // The first toggle adds three songs to the foreign one, making 4. The second finds the album
    // fully selected and empties everything, the foreign song included. Each toggle reports the
    // album once, not its songs one by one.
    list->ToggleSelection(album.get());
    EXPECT_EQ(list->SelectedSongs->GetCount(), 4);
    list->ToggleSelection(album.get());
    EXPECT_TRUE(list->SelectedSongs->IsEmpty());
    EXPECT_EQ(events,
              (std::vector<std::pair<TModelItem*, bool>> {{album.get(), true}, {album.get(), false}}));
    list->ToggleSelection(songs[0]);
    EXPECT_TRUE(list->SelectedSongs->ContainsObject(songs[0]));
}

TEST_F(SongListScrollingTest, ScrollToSongCountsHeaderRows)
{
    MakeSongs(30);
    const auto list = MakeRenderer();
    // The songs share one album, so a single header row joins them: 31 rows in all, with songs[25]
    // at row 26 counted from zero.
    list->ShowAlbumHeaders = true;
    Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
    ASSERT_GT(list->RowsPainted, 0);
    auto songsOf = TSongListIterator::CreateForCompilation(&source);
    EXPECT_TRUE(list->ScrollToSong(songs[25], *songsOf, false));
    // The header row and 25 songs come before it.
    EXPECT_EQ(list->TopIndex, CalcScrollTarget(26, 31, list->RowsPainted, 0, false));
}

}  // namespace
