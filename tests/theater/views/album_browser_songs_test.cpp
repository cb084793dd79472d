// The song lists under the browser's covers: their navigation bar, song and album-row clicks,
// the artist panel's handlers reached through the window, and the song selection.

#include "drawing/elems.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "library/scan/missing_folder_question.h"
#include "platform/vcl/virtual_keys.h"
#include "tests/theater/views/browser_fixture.h"
#include "theater/views/list_navigator.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/view_elems.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zv::test {
namespace {

// SetUp adds tracks 2 to 30 to the song an album already has, so the count comes to 30. The toggle
// cases below compare selection sizes with this number.
constexpr int kSongsPerAlbum = 30;
// The one album of the row whose list fits under its cover.
constexpr int kShortAlbum = 6;

// Paints a row of covers with song lists under them and leaves the registered elements in place,
// so that a test can find a button by what it carries and call its handler directly. Album folders
// start out missing; a test that needs one calls MakePresent.
class BrowserSongsTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so MakePresent does not hand
        // out the path of a directory that could not be created.
        ASSERT_TRUE(folder.isValid());
        host.surface.resize(1920, 1200);
        // Twenty albums are more than the row holds, which leaves Album(19) without a slot for the
        // scrolling cases.
        MakeAlbums(20);
        // Every album but one gets more songs than its list under the cover can show.
        for (const std::unique_ptr<TAlbum>& album : albums)
            for (int track = 2; album != albums[kShortAlbum] && track <= kSongsPerAlbum; ++track)
                AddSong(*album,
                        SongSpec(album->Artist, album->Title, QStringLiteral("Song %1").arg(track), track,
                                 album->Folder + QStringLiteral("/%1.mp3").arg(track)));
        browser->Mirror = false;
        browser->ShowSongs = true;
        browser->CYSongs = 150;
        // Comes last: the elements are registered while painting, with the size, songs and options
        // set above.
        PaintRow();
    }

    TAlbum* Album(int i) const { return albums[size_t(i)].get(); }
    // The album's folder exists from now on.
    void MakePresent(TAlbum* album) { album->Folder = folder.path(); }
    // The registered element with this Param and Value.
    const TElem* FindElem(std::intptr_t param, std::intptr_t value) const
    {
        // Elements without a mouse-down handler are passed over, so a null result means that
        // nothing clickable carries this pair. After a repaint the tests search again instead of
        // keeping an old pointer.
        for (const TElem* elem : RegisteredElems())
            if (elem->Param == param && elem->Value == value && elem->OnMouseDown)
                return elem;
        return nullptr;
    }
    // The handler takes a mutable sender, hence the cast. The position passed is a dummy; a test
    // whose handler depends on the mouse sets the cursor of the fake input first.
    void Click(const TElem& elem) { elem.OnMouseDown(const_cast<TElem*>(&elem), 0, 0); }

    QTemporaryDir folder;
};

// --- the navigation bar under a cover ------------------------------------------------------------

struct ScrollCase {
    const char* name;
    bool cursorOnButton;
    // The element's album is one of the row's (else an album scrolled out of view).
    bool albumShown;
    // What ScrollSongsOfCover returns, kept apart from whether the list moved: for an album out of
    // view it returns true and moves nothing.
    bool answer;
    bool scrolled;
};

class BrowserSongScroll : public BrowserSongsTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(BrowserSongScroll, ScrollsOnlyTheListOfAShownAlbum)
{
    const ScrollCase c = GetParam();
    // A bar element carries its album in Param and its action in Value, so the two together pick
    // out one list's down button.
    const TElem* button = FindElem(ElemValueOf(Album(1)), list_navigator::kRowDown);
    ASSERT_NE(button, nullptr) << "the list under the cover has a navigation bar";
    TElem elem;
    // Works on a copy, so that Param can point to another album while the registered element stays
    // as painted.
    elem.Assign(*button);
    TAlbum* target = c.albumShown ? Album(1) : Album(19);
    // Checked in each case, since a row that also held the last album would turn the out-of-view
    // case into a plain scroll.
    ASSERT_EQ(browser->SlotIndexOf(Album(19)), -1);
    elem.Param = ElemValueOf(target);
    const vcl::TRect r = elem.Rect;
    // The middle of the button counts as on it; 5000, 5000 lies outside the 1920 by 1200 surface.
    input.SetCursorPos(c.cursorOnButton ? vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)
                                        : vcl::TPoint(5000, 5000));
    // The host's counter runs on from SetUp, so the test measures the difference across the call.
    const int redraws = host.redraws;

    EXPECT_EQ(browser->ScrollSongsOfCover(&elem), c.answer) << c.name;

    // value() gives a default state for an album without an entry and adds none, so an untouched
    // list reads as 0.
    const int top = browser->SongScrollStates.value(target).TopIndex;
    EXPECT_EQ(top, c.scrolled ? 1 : 0) << c.name;
    EXPECT_EQ(host.redraws - redraws, c.scrolled ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowserSongScroll,
                         ::testing::Values(ScrollCase {"shown album", true, true, true, true},
                                           ScrollCase {"album out of view", true, false, true, false},
                                           ScrollCase {"cursor elsewhere", false, true, false, false}),
                         RowName());

TEST_F(BrowserSongsTest, TheBarsButtonReachesTheBrowserAndTheNextPaintShowsTheMovedList)
{
    const TElem* button = FindElem(ElemValueOf(Album(2)), list_navigator::kRowDown);
    ASSERT_NE(button, nullptr);
    const vcl::TRect r = button->Rect;
    // The cursor has to be over the button before the click, because the scroll is refused while
    // it is elsewhere.
    input.SetCursorPos(vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    Click(*button);
    ASSERT_EQ(browser->SongScrollStates.value(Album(2)).TopIndex, 1);
    // The repaint keeps the album's place in its list; its neighbours stay at their first song.
    PaintRow();
    EXPECT_EQ(browser->SongScrollStates.value(Album(2)).TopIndex, 1);
    EXPECT_EQ(browser->SongScrollStates.value(Album(1)).TopIndex, 0);
    EXPECT_NE(FindElem(ElemValueOf(Album(2)), list_navigator::kRowUp), nullptr)
        << "a list moved down can move up again";
    // Album(1) still starts at its first song, so its bar has no up button that takes a click.
    EXPECT_EQ(FindElem(ElemValueOf(Album(1)), list_navigator::kRowUp), nullptr);
}

// --- songs and album rows ------------------------------------------------------------------------

TEST_F(BrowserSongsTest, ASongPreviewsItsAlbumFromThatSongWhenTheFolderIsThere)
{
    // GetSong counts from 0, so this is the third song, and the preview below records index 2.
    TSong* third = Album(3)->Songs->GetSong(2);
    browser->PreviewSong(third);
    EXPECT_TRUE(host.window.previews.empty()) << "the album's folder is missing";

    MakePresent(Album(3));
    browser->PreviewSong(third);
    using Preview = TestBrowserWindow::Preview;
    // Compares the whole list: the refused call must have left nothing behind and this one must
    // have added exactly one entry.
    EXPECT_EQ(host.window.previews, (std::vector<Preview> {{Album(3), 2}}));

    browser->PreviewSong(nullptr);
    // A null song is ignored, so the count stays at the one preview from before.
    EXPECT_EQ(host.window.previews.size(), 1u);
}

struct RowClickCase {
    const char* name;
    bool present;
    int heldKey;  // 0: none
    bool windowDrags;
    // Param then points to a song instead of an album, and the click must not take it for an album
    // row.
    bool elemHoldsSong;
    bool previews;
};

class BrowserAlbumRowClick : public BrowserSongsTest, public ::testing::WithParamInterface<RowClickCase> {};

TEST_P(BrowserAlbumRowClick, PlainClickPreviewsTheAlbum)
{
    const RowClickCase c = GetParam();
    if (c.present)
        MakePresent(Album(4));
    if (c.heldKey != 0)
        input.SetKeyDown(c.heldKey, true);
    host.window.dragsAlbums = c.windowDrags;
    TElem elem(c.elemHoldsSong ? ElemValueOf(Album(4)->Songs->GetSong(0)) : ElemValueOf(Album(4)), 1);

    browser->AlbumRowClick(&elem, 3, 4);

    using Preview = TestBrowserWindow::Preview;
    // The -1 stands where PreviewSong records a song's index: a row click names the album and no
    // particular song.
    const std::vector<Preview> expected
        = c.previews ? std::vector<Preview> {{Album(4), -1}} : std::vector<Preview> {};
    EXPECT_EQ(host.window.previews, expected) << c.name;
}

// Each refusing case changes one field of the plain one, so a failure points to the single
// condition that was not honoured.
INSTANTIATE_TEST_SUITE_P(Cases, BrowserAlbumRowClick,
                         ::testing::Values(RowClickCase {"plain", true, 0, false, false, true},
                                           RowClickCase {"ctrl", true, vcl::VK_CONTROL, false, false, false},
                                           RowClickCase {"shift", true, vcl::VK_SHIFT, false, false, false},
                                           RowClickCase {"folder missing", false, 0, false, false, false},
                                           RowClickCase {"window drags it", true, 0, true, false, false},
                                           RowClickCase {"a song cell", true, 0, false, true, false}),
                         RowName());

// A preview from the lists under the covers checks the album's folder without asking: a missing
// folder is passed over, never put to the user as a question to remove the album.
TEST_F(BrowserSongsTest, PreviewsNeverAskAboutAMissingFolder)
{
    int asked = 0;
    // Answers yes so that an unwanted question could go on to a removal, which the check of
    // removedAlbums would then show.
    gLibraryMessageBox = [&asked](const QString&, const QString&, unsigned) {
        ++asked;
        return library_box::kYes;
    };
    // The counter is global and may hold questions from earlier tests, so it is compared with this
    // copy and not with zero.
    const TMissingFolderQuestions before = gMissingFolderQuestions;
    browser->PreviewSong(Album(3)->Songs->GetSong(1));
    TElem row(ElemValueOf(Album(4)), 1);
    browser->AlbumRowClick(&row, 3, 4);
    // The handler captures the local counter by reference, so it must be taken out before the test
    // returns. An ASSERT between setting and clearing it could return early and leave it dangling.
    gLibraryMessageBox = nullptr;

    EXPECT_EQ(asked, 0);
    EXPECT_EQ(gMissingFolderQuestions.Count, before.Count);
    EXPECT_TRUE(host.window.previews.empty());
    EXPECT_TRUE(host.removedAlbums.empty());
}

struct ToggleCase {
    const char* name;
    bool othersSelected;  // a song of another album is selected first
    int albumSongsSelected;  // how many of the album's first songs are selected first
    int selectedAfter;
};

class BrowserToggleSongs : public BrowserSongsTest, public ::testing::WithParamInterface<ToggleCase> {};

// A toggle of an iterator's songs: all of them selected empties the whole selection, else they
// join it.
TEST_P(BrowserToggleSongs, AllSelectedClearsTheSelectionElseTheSongsJoinIt)
{
    const ToggleCase c = GetParam();
    // A reference to the renderer's own selection: the test fills and later counts the same object
    // that the toggle changes.
    TFilterInExcludeSongs& selected = *browser->SongRenderer->SelectedSongs;
    if (c.othersSelected)
        selected.Add(Album(5)->Songs->GetSong(0));
    for (int i = 0; i < c.albumSongsSelected; ++i)
        selected.Add(Album(2)->Songs->GetSong(i));
    std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(Album(2));
    songs->FirstSong();

    browser->ToggleSongSelection(*songs);
    // With another album's song and 3 of the 30 selected, 27 more join: 1 + 30 = 31, and the 3 are
    // not counted twice. With all 30 selected the other album's song goes too, which leaves 0.
    EXPECT_EQ(selected.GetCount(), c.selectedAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowserToggleSongs,
                         ::testing::Values(ToggleCase {"none selected", false, 0, kSongsPerAlbum},
                                           ToggleCase {"some selected", true, 3, kSongsPerAlbum + 1},
                                           ToggleCase {"all selected", true, kSongsPerAlbum, 0}),
                         RowName());

TEST_F(BrowserSongsTest, AlbumRowButtonAddsTheAlbumToTheArtistPanelAndRepaints)
{
    TElem song(ElemValueOf(Album(5)->Songs->GetSong(0)), 0);
    browser->AddAlbumToPlaylist(&song);
    // An element whose Param is a song is turned away, so the playlist stays empty.
    EXPECT_TRUE(host.window.customPlaylist.empty());

    // Read after the rejected song, so the one redraw expected below belongs to the album.
    const int redraws = host.redraws;
    TElem album(ElemValueOf(Album(5)), 0);
    browser->AddAlbumToPlaylist(&album);
    EXPECT_EQ(host.window.customPlaylist, std::vector<TAlbum*> {Album(5)});
    EXPECT_EQ(host.redraws - redraws, 1);
}

// --- the artist panel's handlers -----------------------------------------------------------------

TEST_F(BrowserSongsTest, SongPlaylistButtonsAndThePlayingRowsWheelGoToTheArtistPanel)
{
    // The wheel seeks only on the row of a list that shows all its songs.
    TSong* playing = Album(kShortAlbum)->Songs->GetSong(0);
    // The playing song and its deck must be set before PaintRow, because the row gets its wheel
    // handler while it is painted.
    host.inPlay.Song = playing;
    host.playingDeck = host.currentDeck;
    PaintRow();

    const TElem* button = nullptr;
    const TElem* wheel = nullptr;
    // Both elements are sought in one pass without an early exit, so with several matches the last
    // one is used.
    for (const TElem* elem : RegisteredElems()) {
        if (elem->Value == ElemValueOf(playing) && elem->Id == 324 && elem->OnMouseDown)
            button = elem;
        if (elem->Value == ElemValueOf(playing) && elem->OnMouseWheel)
            wheel = elem;
    }
    ASSERT_NE(button, nullptr) << "the song row has a playlist button";
    ASSERT_NE(wheel, nullptr) << "the playing row turns the wheel";
    Click(*button);
    wheel->OnMouseWheel(const_cast<TElem*>(wheel), true, 0, vcl::TPoint());
    // Both handlers hand the window the element's Value, which is the song and not its album.
    EXPECT_EQ(host.window.songButtons, std::vector<std::intptr_t> {ElemValueOf(playing)});
    EXPECT_EQ(host.window.seekWheels, std::vector<std::intptr_t> {ElemValueOf(playing)});
}

// --- the selection -------------------------------------------------------------------------------

TEST_F(BrowserSongsTest, ClearingTheSelectionSaysWhetherThereWasOne)
{
    EXPECT_FALSE(browser->ClearSongSelection());
    // An empty selection yields a compilation without songs, not null.
    ASSERT_NE(browser->GetSelectedSongs(), nullptr);
    EXPECT_EQ(browser->GetSelectedSongs()->Songs->Count(), 0);

    TSong* a = Album(1)->Songs->GetSong(3);
    TSong* b = Album(2)->Songs->GetSong(0);
    browser->SongRenderer->SelectedSongs->Add(a);
    browser->SongRenderer->SelectedSongs->Add(b);
    // Asked for again after the songs were added, so the test does not rely on the earlier result
    // following the selection.
    TCompilation* selected = browser->GetSelectedSongs();
    EXPECT_EQ(selected->Songs->Count(), 2);
    EXPECT_TRUE(selected->ContainsSong(a));
    EXPECT_TRUE(selected->ContainsSong(b));

    EXPECT_TRUE(browser->ClearSongSelection());
    EXPECT_EQ(browser->GetSelectedSongs()->Songs->Count(), 0);
    EXPECT_FALSE(browser->ClearSongSelection());
}

}  // namespace
}  // namespace zv::test
