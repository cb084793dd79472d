/*
 * Covers what a user does to a panel's songs: clicks on rows and buttons, rating stars, wheels,
 * selection commands, the song menu, export, reordering by drag and the temporary second list.
 * Most tests skip the mouse and hand an element with a Value and a Param straight to the handler;
 * the first test paints a panel and checks that the painted elements carry those same handlers.
 * Results are read from the panel's info set, its SongList, the shown compilation, or the counters
 * and records of the test window. Modifier keys, prompts and, where it matters, the clock are
 * faked, so they must be set before the call that reads them.
 */
#include "theater/views/compilation_renderer.h"

#include "drawing/behaviours.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/virtual_keys.h"
#include "tests/theater/views/panel_fixture.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/view_elems.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// Turns the item into its TModelItem base pointer first, so a song, album or compilation yields
// the same number whichever derived type the caller holds. Elements carry that number as Value or
// Param, and the tests compare it directly.
std::intptr_t ObjectValue(TModelItem* item)
{
    return ElemValueOf(item);
}

class PanelSongsTest : public zv::test::ShownPanelTest {
protected:
    // Both panels are released before the base fixture takes down the window they work with.
    void TearDown() override
    {
        panel.reset();
        other.reset();
        ShownPanelTest::TearDown();
    }

    // The artist panel (in `other` when the playlist panel is `panel`) showing a new group.
    std::vector<TAlbum*> ShowArtist(std::unique_ptr<TCompilationRenderer>& target, int albums)
    {
        // The counter lives as long as the process, so every call gets an artist name of its own
        // and its albums can't join a group made by an earlier call.
        static int groupsMade = 0;
        target = MakePanel(1);
        std::vector<TAlbum*> made = MakeAlbums(QStringLiteral("Bo %1").arg(++groupsMade), albums, 2);
        EXPECT_TRUE(target->ShowAlbum(made[0], false, true, false, nullptr));
        return made;
    }
    // The element exists only for the duration of the call. The vertical position is always 0;
    // only the rating stars need a horizontal one.
    void Click(TElemEvent handler, std::intptr_t value, std::intptr_t param, int x = 0)
    {
        TElem elem(value, param);
        handler(&elem, x, 0);
    }
    // A click on the song's row of the panel (Param the song, Value its album).
    void ClickRow(TSong* song)
    {
        Click(TElemEvent::Of<&TCompilationRenderer::SongRowClick>(panel.get()), ObjectValue(song->Album),
              ObjectValue(song));
    }
    // Returns a copy in list order, so a test can keep it and compare it with the list after a
    // change.
    std::vector<TSong*> Songs(TCompilation* c) const
    {
        std::vector<TSong*> songs;
        for (int i = 0; i < c->Songs->Count(); ++i)
            songs.push_back(c->Songs->GetSong(i));
        return songs;
    }
    bool Selected(TSong* song) const { return panel->SongList->SelectedSongs->ContainsObject(song); }

    // Handlers read Shift, Ctrl and Alt from this state and not from the click itself, so a key
    // stays down for every later click until a test releases it.
    vcl::FakeInputState input;
    vcl::ScriptedPrompt prompt;
    std::unique_ptr<TCompilationRenderer> other;
};

// --- the painted rows reach the panel ------------------------------------------------------------

TEST_F(PanelSongsTest, PaintedRowsAndButtonsCallThePanelsHandlers)
{
    std::vector<TAlbum*> albums = ShowPlaylist(1, 40);
    panel->SongList->ShowPlaylistButton = true;
    panel->SetRenderMode(0);  // no album list: the songs take the panel
    vcl::TRect painted;
    const vcl::TRect rect = vcl::Rect(10, 20, 390, 290);
    panel->Paint(window.offscreen, true, rect, rect, TRenderFlags {1, 4}, true, painted);
    // Handlers compare equal when they name the same method and the same object, so these values
    // can be used to recognise the panel's own elements among all the registered ones.
    const TElemEvent rowClick = TElemEvent::Of<&TCompilationRenderer::SongRowClick>(panel.get());
    const TElemEvent drag = TElemEvent::Of<&TCompilationRenderer::BeginSongDrag>(panel.get());
    const TElemEvent button = TElemEvent::Of<&TCompilationRenderer::PlaylistButtonClick>(panel.get());
    const TElemWheelEvent wheel = TElemWheelEvent::Of<&TCompilationRenderer::ScrollSongsByWheel>(panel.get());
    auto isSong = [&albums](std::intptr_t value) {
        for (int i = 0; i < albums[0]->Songs->Count(); ++i)
            if (value == ObjectValue(albums[0]->Songs->GetSong(i)))
                return true;
        return false;
    };
    int rows = 0;
    int buttons = 0;
    int wheels = 0;
    for (const TElem* e : zv::test::RegisteredElems()) {
        // SongRowClick also serves the lyrics icon, which passes the song as Value and 1 as Param.
        // Asking for a song in Param therefore counts only the rows.
        if (e->OnMouseDown == rowClick && isSong(e->GetParam())) {
            ++rows;
            EXPECT_TRUE(e->OnPress == drag);
        }
        // On a playlist button the song sits in Value, the other way round from a row.
        if (e->OnMouseDown == button && isSong(e->GetValue()))
            ++buttons;
        if (e->OnMouseWheel == wheel)
            ++wheels;
    }
    EXPECT_GT(rows, 1);
    EXPECT_EQ(buttons, rows);
    EXPECT_EQ(wheels, 1);  // forty songs do not fit
}

// --- song rows -----------------------------------------------------------------------------------

TEST_F(PanelSongsTest, SongRowClicksSelectByShiftCtrlAndAltAndPlayWithoutKeys)
{
    std::vector<TAlbum*> albums = ShowPlaylist(1, 6);
    const std::vector<TSong*> songs = Songs(panel->GetShownCompilation());

    // Shift: the first click toggles one song, the next selects up to it (in list order).
    input.SetKeyDown(vcl::VK_SHIFT, true);
    ClickRow(songs[4]);
    EXPECT_EQ(panel->SongList->SelectedSongs->GetCount(), 1);
    // From song 4 back to song 1 the range covers 1, 2, 3 and 4, which gives the four selected
    // songs. The direction of the range does not matter.
    ClickRow(songs[1]);
    input.SetKeyDown(vcl::VK_SHIFT, false);
    EXPECT_EQ(panel->SongList->SelectedSongs->GetCount(), 4);
    EXPECT_TRUE(Selected(songs[1]) && Selected(songs[4]));
    EXPECT_FALSE(Selected(songs[0]) || Selected(songs[5]));
    // A shift-click on a selected song starts a deselecting range.
    input.SetKeyDown(vcl::VK_SHIFT, true);
    ClickRow(songs[2]);
    // Song 2 was selected, so this range removes 2 and 3 and leaves 1 and 4 at its sides
    // untouched.
    ClickRow(songs[3]);
    input.SetKeyDown(vcl::VK_SHIFT, false);
    EXPECT_FALSE(Selected(songs[2]) || Selected(songs[3]));
    EXPECT_TRUE(Selected(songs[1]) && Selected(songs[4]));

    // Ctrl toggles; Alt only ever deselects.
    input.SetKeyDown(vcl::VK_CONTROL, true);
    ClickRow(songs[0]);
    EXPECT_TRUE(Selected(songs[0]));
    ClickRow(songs[0]);
    EXPECT_FALSE(Selected(songs[0]));
    input.SetKeyDown(vcl::VK_CONTROL, false);
    // VK_MENU is the Alt key. Song 1 is selected and loses its mark; song 5 is not selected and
    // must stay that way.
    input.SetKeyDown(vcl::VK_MENU, true);
    ClickRow(songs[1]);
    ClickRow(songs[5]);
    input.SetKeyDown(vcl::VK_MENU, false);
    EXPECT_FALSE(Selected(songs[1]) || Selected(songs[5]));
    EXPECT_TRUE(Selected(songs[4]));

    // No key: the song plays, and the panel is not redrawn for it.
    const int redraws = window.redraws;
    ClickRow(songs[3]);
    ASSERT_FALSE(window.deckPlays.empty());
    EXPECT_EQ(window.deckPlays.back().song, songs[3]);
    // The playlist panel plays on deck 0, while the artist panel uses deck 1.
    EXPECT_EQ(window.deckPlays.back().deck, 0);
    EXPECT_EQ(window.redraws, redraws);
}

TEST_F(PanelSongsTest, ARowThatStartsADragNeitherSelectsNorPlays)
{
    ShowPlaylist(1, 3);
    const std::vector<TSong*> songs = Songs(panel->GetShownCompilation());
    // Returning true tells the panel that the mouse press turned into a drag, so the rest of the
    // click must be dropped.
    window.onDrag = [](TSongListIterator*) { return true; };
    input.SetKeyDown(vcl::VK_CONTROL, true);
    ClickRow(songs[1]);
    input.SetKeyDown(vcl::VK_CONTROL, false);
    ClickRow(songs[2]);
    // Both clicks asked about a drag first, the one with Ctrl that would have selected and the
    // plain one that would have played.
    EXPECT_EQ(window.drags, 2);
    EXPECT_TRUE(panel->SongList->SelectedSongs->IsEmpty());
    EXPECT_TRUE(window.deckPlays.empty());
}

TEST_F(PanelSongsTest, TheLyricsIconFlagsOrLooksUpByTheLyricsState)
{
    std::vector<TAlbum*> albums = ShowPlaylist(1, 1);
    TSong* song = albums[0]->Songs->GetSong(0);
    struct Case {
        int state;
        std::vector<QString> calls;  // "store <text> <state>" or "look up"
    };
    // States 1 and 3 are marked as instrumental and become 4. From 4 the mark is cleared, with an
    // empty text and state 0, before a new lookup; the empty text explains the two spaces in
    // "store  0". State 5 goes straight to the lookup.
    const Case cases[] = {
        {3, {QStringLiteral("store [Instrumental] 4")}},
        {1, {QStringLiteral("store [Instrumental] 4")}},
        {4, {QStringLiteral("store  0"), QStringLiteral("look up")}},
        {5, {QStringLiteral("look up")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        window.lyricsCalls.clear();
        song->LyricsState = c.state;
        // Param 1 with the song as Value is the icon's click; a row's click would carry the album
        // and the song.
        Click(TElemEvent::Of<&TCompilationRenderer::SongRowClick>(panel.get()), ObjectValue(song), 1);
        std::vector<QString> calls;
        for (const auto& call : window.lyricsCalls) {
            EXPECT_EQ(call.song, song);
            calls.push_back(call.what == QStringLiteral("store")
                                ? QStringLiteral("store %1 %2").arg(call.text).arg(call.state)
                                : call.what);
        }
        EXPECT_EQ(calls, c.calls);
    }
}

// --- playlist buttons -----------------------------------------------------------------------------

TEST_F(PanelSongsTest, TheArtistPanelsButtonsFillThePlaylistPanel)
{
    ShowPlaylist(1, 1);
    // The artist panel finds the panel to fill through the window, so the playlist panel has to be
    // registered there before a button is pressed.
    window.playlistRenderer = panel.get();
    std::vector<TAlbum*> albums = ShowArtist(other, 3);
    TCompilation* playlist = panel->GetShownCompilation();
    const int before = playlist->Songs->Count();
    const TElemEvent button = TElemEvent::Of<&TCompilationRenderer::PlaylistButtonClick>(other.get());

    // An album row's button: the album's songs.
    Click(button, ObjectValue(albums[1]), 0);
    EXPECT_EQ(playlist->Songs->Count(), before + 2);
    EXPECT_GE(playlist->IndexOfAlbum(albums[1]), 0);
    // A song row's button (Param the playlist panel): that song alone.
    TSong* single = albums[2]->Songs->GetSong(1);
    // The panel is converted to its TSongListOwner base before it becomes a number, because a base
    // pointer can differ from the pointer to the whole object and the handler has to meet the same
    // value.
    Click(button, ObjectValue(single), ElemValueOf(static_cast<TSongListOwner*>(panel.get())));
    EXPECT_EQ(playlist->Songs->Count(), before + 3);
    EXPECT_TRUE(playlist->ContainsSong(single));
    EXPECT_FALSE(playlist->ContainsSong(albums[2]->Songs->GetSong(0)));

    // The button bar's (the shown group) under the rating filter: only the rated songs.
    TCompilation* group = other->GetShownCompilation();
    albums[0]->Songs->GetSong(0)->Rating = 3;
    TFilterRating& filter = *other->GetActiveInfoSet()->RatingFilter;
    // Only one song of the group has a rating, and its 3 is above the minimum of 2, so it alone
    // may pass. Its unrated neighbour shows that the filter was applied.
    filter.IncludeUnrated = false;
    filter.SetMinRating(2);
    filter.Enabled = true;
    Click(button, ObjectValue(group), 1);
    EXPECT_TRUE(playlist->ContainsSong(albums[0]->Songs->GetSong(0)));
    EXPECT_FALSE(playlist->ContainsSong(albums[0]->Songs->GetSong(1)));
}

TEST_F(PanelSongsTest, ThePlaylistPanelsButtonsRemoveAlbumsAndToggleSongsInPlace)
{
    std::vector<TAlbum*> albums = ShowPlaylist(2, 3);
    TCompilation* playlist = panel->GetShownCompilation();
    const TElemEvent button = TElemEvent::Of<&TCompilationRenderer::PlaylistButtonClick>(panel.get());
    const std::intptr_t self = ElemValueOf(static_cast<TSongListOwner*>(panel.get()));

    // A song's own button takes it out, and puts it back among its album's songs.
    TSong* middle = albums[0]->Songs->GetSong(1);
    Click(button, ObjectValue(middle), self);
    EXPECT_FALSE(playlist->ContainsSong(middle));
    Click(button, ObjectValue(middle), self);
    // Index 1 is its old place between its two neighbours. A song put back at the end of the list
    // would fail here.
    EXPECT_EQ(playlist->Songs->IndexOf(middle), 1);
    // The last song of an album takes the album with it, and brings it back.
    TSong* lone = albums[1]->Songs->GetSong(0);
    // Takes out songs 1 and 2 first, so that song 0 is the last one holding the album in the
    // playlist.
    for (int i = 1; i < 3; ++i)
        Click(button, ObjectValue(albums[1]->Songs->GetSong(i)), self);
    Click(button, ObjectValue(lone), self);
    // A negative index means that the album is no longer a member.
    EXPECT_LT(playlist->IndexOfAlbum(albums[1]), 0);
    Click(button, ObjectValue(lone), self);
    EXPECT_GE(playlist->IndexOfAlbum(albums[1]), 0);
    EXPECT_TRUE(playlist->ContainsSong(lone));

    // The cover's remove button (Param 4) takes the album out.
    Click(button, ObjectValue(albums[0]), 4);
    EXPECT_LT(playlist->IndexOfAlbum(albums[0]), 0);
    // This song was put back earlier in the test, so its absence shows that the album's songs left
    // together with the album.
    EXPECT_FALSE(playlist->ContainsSong(middle));
}

// --- rating filter and header buttons ------------------------------------------------------------

TEST_F(PanelSongsTest, RatingStarsSetTheMinimumAndTheMinimumsStarTogglesUnrated)
{
    ShowPlaylist(1, 2);
    TFilterRating& filter = *panel->GetActiveInfoSet()->RatingFilter;
    // Switched off beforehand, so that the first click has to switch it on.
    filter.Enabled = false;
    const TElemEvent stars = TElemEvent::Of<&TCompilationRenderer::RatingFilterClick>(panel.get());
    const int width = 10;
    // The element starts 2 pixels left of the first star (Value 2, Param the star width).
    Click(stars, 2, width, 2 + 3 * width + 4);  // the fourth star
    EXPECT_TRUE(filter.Enabled);
    // The click is at x = 36. Less the offset of 2 that is 34, and 34 / 10 gives 3 whole stars, so
    // the minimum lies three above the bottom of the scale.
    EXPECT_EQ(filter.MinRating, filter.ScaleMin + 3);
    EXPECT_TRUE(filter.IncludeUnrated);
    // At x = 33 the result is 31 / 10 = 3 again. Since the minimum does not change, the click
    // flips IncludeUnrated instead.
    Click(stars, 2, width, 2 + 3 * width + 1);  // the same star again
    EXPECT_EQ(filter.MinRating, filter.ScaleMin + 3);
    EXPECT_FALSE(filter.IncludeUnrated);
    Click(stars, 2, width, 2);  // the first star
    EXPECT_EQ(filter.MinRating, filter.ScaleMin);
    // Choosing a different star moves the minimum only; unrated songs stay excluded as the
    // previous click left them.
    EXPECT_FALSE(filter.IncludeUnrated);

    // A drag that starts on the stars changes nothing.
    window.onDrag = [](TSongListIterator*) { return true; };
    // Without the drag, x = 42 would choose the fifth star.
    Click(stars, 2, width, 2 + 4 * width);
    EXPECT_EQ(filter.MinRating, filter.ScaleMin);

    // The filter link resets it all; the total time switches its mode back and forth.
    const TElemEvent header = TElemEvent::Of<&TCompilationRenderer::HeaderButtonClick>(panel.get());
    // Moves the upper limit and the unrated-only flag away from their defaults, so the reset has
    // something to undo in each of them.
    filter.SetMaxRating(filter.ScaleMin + 2);
    filter.OnlyUnrated = true;
    Click(header, 0, 0);
    EXPECT_EQ(filter.MinRating, filter.ScaleMin);
    EXPECT_EQ(filter.MaxRating, filter.ScaleMax);
    EXPECT_TRUE(filter.IncludeUnrated);
    EXPECT_FALSE(filter.OnlyUnrated);
    std::vector<int> modes;
    for (int i = 0; i < 3; ++i) {
        Click(header, 2, 0);
        modes.push_back(panel->SongList->TotalTimeMode);
    }
    // The mode starts at 0 and has two values, so three clicks give 1, 0 and 1.
    EXPECT_EQ(modes, (std::vector<int> {1, 0, 1}));
}

// --- wheels and scrolling --------------------------------------------------------------------------

TEST_F(PanelSongsTest, TheListWheelMovesThreeRowsWithinItsLimitAndTheSongWheelSeeks)
{
    vcl::FakeClock clock(5000);
    // The slide polls the clock between its steps: each read moves it on.
    clock.SetReadStep(1);
    ShowPlaylist(1, 2);
    const TElemWheelEvent wheel = TElemWheelEvent::Of<&TCompilationRenderer::ScrollSongsByWheel>(panel.get());
    TElem list(0, 7);  // Param: the last top row
    wheel(&list, false, 0, vcl::TPoint());
    EXPECT_EQ(panel->SongList->TopIndex, 3);
    // The clock moves on with each read, so the stamp can be later than its starting value but not
    // earlier.
    EXPECT_GE(panel->SongList->LastScrollTick, 5000);
    wheel(&list, false, 0, vcl::TPoint());
    wheel(&list, false, 0, vcl::TPoint());
    // Three steps of three rows would reach 9, so the last one is cut short: 0, 3, 6, 7.
    EXPECT_EQ(panel->SongList->TopIndex, 7);
    wheel(&list, true, 0, vcl::TPoint());
    EXPECT_EQ(panel->SongList->TopIndex, 4);
    // Nothing to move: the time of the last scroll stays.
    panel->SongList->TopIndex = 0;
    // Kept so that a wheel turn at the top can be seen to leave it alone. A stamp renewed without
    // movement would pass for a real scroll.
    const std::int64_t stamped = panel->SongList->LastScrollTick;
    wheel(&list, true, 0, vcl::TPoint());
    EXPECT_EQ(panel->SongList->TopIndex, 0);
    EXPECT_EQ(panel->SongList->LastScrollTick, stamped);

    const TElemWheelEvent seek = TElemWheelEvent::Of<&TCompilationRenderer::SeekWheel>(panel.get());
    seek(&list, true, 0, vcl::TPoint());
    seek(&list, false, 0, vcl::TPoint());
    // Wheel up seeks backwards and wheel down forwards. The song list's Param plays no part in it.
    EXPECT_EQ(window.seeks, (std::vector<int> {-1, 1}));
}

TEST_F(PanelSongsTest, AnAlbumScrollsIntoViewOnlyWhenItsRowsArePaintedAndItIsListed)
{
    std::vector<TAlbum*> albums = ShowArtist(panel, 12);
    std::vector<TAlbum*> stranger = MakeAlbums(QStringLiteral("Nobody"), 1);
    TAlbum* last = panel->GetShownCompilation()->Members->GetAlbum(11);
    EXPECT_FALSE(panel->ScrollAlbumIntoView(last));  // nothing painted yet
    // In this mode the panel paints album rows, and it is the painting that fills
    // AlbumRowsPainted, which the scrolling relies on.
    panel->SetRenderMode(1);
    vcl::TRect painted;
    const vcl::TRect rect = vcl::Rect(10, 20, 300, 290);
    panel->Paint(window.offscreen, true, rect, rect, TRenderFlags {1, 4}, true, painted);
    // Some rows but not all twelve must fit, otherwise the last album would already be in view and
    // nothing would need to scroll.
    ASSERT_GT(panel->AlbumRowsPainted, 0);
    ASSERT_LT(panel->AlbumRowsPainted, 12);
    EXPECT_FALSE(panel->ScrollAlbumIntoView(stranger[0]));
    EXPECT_EQ(panel->FirstVisibleAlbumRow, 0);
    EXPECT_TRUE(panel->ScrollAlbumIntoView(last));
    EXPECT_GT(panel->FirstVisibleAlbumRow, 0);
    // Together with the next check this says that row 11 is inside the painted range. With five
    // painted rows, for example, the first visible row would have to lie between 7 and 11.
    EXPECT_LE(panel->FirstVisibleAlbumRow, 11);
    EXPECT_GT(panel->FirstVisibleAlbumRow + panel->AlbumRowsPainted, 11);
    // The song's album row moves, so the song counts as scrolled to.
    TSong* first = panel->GetShownCompilation()->Members->GetAlbum(0)->Songs->GetSong(0);
    EXPECT_TRUE(panel->ScrollToSong(first, true));
    EXPECT_EQ(panel->FirstVisibleAlbumRow, 0);
}

// --- selection commands ------------------------------------------------------------------------------

TEST_F(PanelSongsTest, SelectionCommandsWorkOnTheDisplayedList)
{
    std::vector<TAlbum*> albums = ShowArtist(panel, 3);
    TCompRenderInfoSet& state = *panel->GetActiveInfoSet();
    TFilterSelectedAlbums& selection = *state.SelectedAlbums;

    // All songs the rating filter lets through.
    albums[1]->Songs->GetSong(0)->Rating = 3;
    state.RatingFilter->IncludeUnrated = false;
    state.RatingFilter->SetMinRating(1);
    state.RatingFilter->Enabled = true;
    // Only the rated song passes the filter, so "all songs" means all displayed songs: one of the
    // six.
    panel->SelectAllSongs();
    EXPECT_EQ(panel->SongList->SelectedSongs->GetItems(),
              (std::vector<TModelItem*> {albums[1]->Songs->GetSong(0)}));
    panel->ClearSongSelection();
    EXPECT_TRUE(panel->SongList->SelectedSongs->IsEmpty());

    panel->SelectAllAlbums();
    EXPECT_EQ(selection.GetCount(), 3);
    EXPECT_TRUE(selection.Enabled);
    // Selecting every album leaves no single one in focus. The steps below depend on this.
    EXPECT_EQ(state.FocusedAlbum, nullptr);

    // "Deselect All Albums" keeps the focused album, else the deck's album, which takes the focus.
    window.inPlay.Song = albums[2]->Songs->GetSong(0);
    window.inPlay.Playing = true;
    window.playingDeck = 1;
    // No album has the focus at this point, so the album of the song in play is taken and becomes
    // both the only selected and the focused one.
    panel->FocusPlayingAlbum();
    EXPECT_EQ(selection.GetItems(), (std::vector<TModelItem*> {albums[2]}));
    EXPECT_EQ(state.FocusedAlbum, albums[2]);
    state.FocusedAlbum = albums[0];
    panel->SelectAllAlbums();
    // Set again because SelectAllAlbums has just dropped the focus. Without this line the playing
    // album would be chosen once more.
    state.FocusedAlbum = albums[0];
    panel->FocusPlayingAlbum();
    EXPECT_EQ(selection.GetItems(), (std::vector<TModelItem*> {albums[0]}));
    EXPECT_TRUE(selection.Enabled);
}

// --- the song-list menu and the export --------------------------------------------------------------

class PanelMenuTest : public PanelSongsTest {
protected:
    // Builds a small song-list menu with the item names and tags that the panel works with, one
    // submenu for the sort orders included, and registers it under the name by which the window
    // hands it out.
    void SetUp() override
    {
        PanelSongsTest::SetUp();
        menu.Name = QStringLiteral("mnSongList");
        // The menu owns each item while parent decides where it appears, so entries of the submenu
        // are freed with the menu too. The map by name lets the tests reach an item at any depth.
        auto add = [this](vcl::TMenuItem* parent, const char* name, int tag) {
            auto* item = new vcl::TMenuItem(&menu);
            item->Name = QString::fromLatin1(name);
            item->Tag = tag;
            item->SetCaption(item->Name);
            parent->Add(item);
            items[item->Name] = item;
            return item;
        };
        vcl::TMenuItem* top = menu.Items();
        for (const char* name :
             {"mnShowArtist", "mnShowAlbum", "mnAutoShowAlbumName", "mnAutoShowArtistName",
              "mnSelectAllAlbums", "mnDeselectAllAlbums", "mnShowRatings", "mnShowLyrics",
              "mnShowPlaylistButton", "mnShowOriginaltracknumbers", "mnShowAlbumList", "mnResortSongs"})
            add(top, name, 0);
        items[QStringLiteral("mnShowArtist")]->Tag = 1;
        items[QStringLiteral("mnShowRatings")]->Tag = 3;
        items[QStringLiteral("mnShowOriginaltracknumbers")]->Tag = 14;
        add(top, "mnRepeat", 5);
        add(top, "mnRandom", 4);
        vcl::TMenuItem* sort = add(top, "mnSortSongs", 0);
        add(sort, "mnSortTitle", 25);
        add(sort, "mnSortFile", 24);
        window.menus[menu.Name] = &menu;
    }
    // The name must be one added in SetUp: for an unknown key the hash returns a null item, which
    // would then be dereferenced.
    bool Checked(const char* name) { return items[QString::fromLatin1(name)]->Checked(); }
    bool Visible(const char* name) { return items[QString::fromLatin1(name)]->Visible(); }

    vcl::TPopupMenu menu {nullptr};
    QHash<QString, vcl::TMenuItem*> items;
};

TEST_F(PanelMenuTest, TheMenuButtonPreparesThePanelsMenuAndRunsTheChosenItem)
{
    struct Case {
        int kind;
        bool orgTrackNumbers;
        bool resort;
        bool titleOrderChecked;
    };
    // Original track numbers belong to the playlist panel, resorting to the artist panel. A
    // checked sort order is expected only in the second case, where the album's song order is set
    // to 5; the item with tag 25 then carries the mark and the one with tag 24 does not.
    for (const Case& c : {Case {0, true, false, false}, Case {1, false, true, true}}) {
        SCOPED_TRACE(c.kind);
        if (c.kind == 0)
            ShowPlaylist(1, 2);
        else
            ShowArtist(panel, 2)[0]->SetSongCompare(5, true);
        panel->RepeatAll = true;
        panel->RandomPlay = false;
        panel->Options.Include(TCompilationRenderer::kOptionRating);
        int clicked = 0;
        // The counter belongs to this round of the loop, so the handler is replaced each time and
        // never refers to the counter of a finished round.
        items[QStringLiteral("mnRandom")]->OnClick = [&clicked](vcl::TComponent*) { ++clicked; };
        prompt.PopupAnswers.push_back(QStringLiteral("mnRandom"));
        const int redraws = window.redraws;

        TElem button(0, 0);
        panel->SongListCommand(&button, 0, 0);

        EXPECT_EQ(clicked, 1);
        EXPECT_EQ(window.redraws, redraws + 1);
        // The command writes the panel's kind into the menu's tag before the menu pops up.
        EXPECT_EQ(menu.Tag, c.kind);
        EXPECT_TRUE(Checked("mnRepeat"));
        EXPECT_FALSE(Checked("mnRandom"));
        EXPECT_TRUE(Checked("mnShowRatings"));
        EXPECT_TRUE(Checked("mnShowAlbumList"));  // render mode 3
        EXPECT_FALSE(Visible("mnShowAlbumList"));
        EXPECT_FALSE(Visible("mnShowArtist"));
        EXPECT_FALSE(Visible("mnDeselectAllAlbums"));
        EXPECT_EQ(Visible("mnShowOriginaltracknumbers"), c.orgTrackNumbers);
        EXPECT_EQ(Visible("mnResortSongs"), c.resort);
        EXPECT_EQ(Checked("mnSortTitle"), c.titleOrderChecked);
        EXPECT_FALSE(Checked("mnSortFile"));
    }
}

TEST_F(PanelSongsTest, ExportWritesThePanelsSongsUnderItsFilterAndRemembersTheFolder)
{
    auto settings = MakeSettings();
    // The export uses the global settings, so the test puts its own in their place and swaps them
    // back at the end.
    std::swap(settings, gSettings);
    std::vector<TAlbum*> albums = ShowPlaylist(2, 2);
    const QString target = root + QStringLiteral("/out/mix.m3u");
    QDir().mkpath(root + QStringLiteral("/out"));
    albums[1]->Songs->GetSong(1)->Rating = 3;
    TFilterRating& filter = *panel->PrimaryInfo->RatingFilter;
    // Of the four songs only one is rated, so the exported file must name that one and leave out
    // the unrated ones.
    filter.IncludeUnrated = false;
    filter.SetMinRating(1);
    filter.Enabled = true;

    TElem exportItem(7, 0);
    prompt.FileAnswers.push_back(QString());  // cancelled: nothing written
    panel->SongListCommand(&exportItem, 0, 0);
    EXPECT_FALSE(QFile::exists(target));
    prompt.FileAnswers.push_back(target);
    panel->SongListCommand(&exportItem, 0, 0);

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(albums[1]->Songs->GetSong(1)->FullPath()));
    EXPECT_FALSE(text.contains(albums[0]->Songs->GetSong(0)->FullPath()));
    gSettings->SetSection(QStringLiteral("Export"));
    EXPECT_EQ(gSettings->ReadStringValue(QStringLiteral("LastDir"), QString()),
              root + QStringLiteral("/out"));
    // One question for the cancelled attempt and one for the successful one.
    ASSERT_EQ(prompt.Asked().size(), 2u);

    // Without a current album (the focus in a list without albums) the command ends at once.
    panel = MakePanel(0);
    panel->PrimaryInfo->FocusedAlbum = albums[0];
    ASSERT_EQ(panel->GetCurrentAlbum(), nullptr);
    const int redraws = window.redraws;
    panel->SongListCommand(&exportItem, 0, 0);
    // Neither a redraw nor a third question shows that the command stopped before doing any work.
    EXPECT_EQ(window.redraws, redraws);
    EXPECT_EQ(prompt.Asked().size(), 2u);
    std::swap(settings, gSettings);
}

// --- reordering by drag -------------------------------------------------------------------------------

TEST_F(PanelSongsTest, ADraggedPlaylistSongFollowsTheMouseAndACancelPutsItBack)
{
    ShowPlaylist(1, 6);
    TCompilation* playlist = panel->GetShownCompilation();
    const std::vector<TSong*> start = Songs(playlist);
    const int pitch = panel->SongList->GetRowPitch();
    // Half a row less one pixel must not be negative, or the first move below would point upwards.
    ASSERT_GT(pitch, 1);
    TDragAndDrop& drag = gElemManager->DragAndDrop;
    // Starts the drag through the row's handler and then sets the start and current points by
    // hand, so that each later distance is measured exactly from y = 100.
    auto begin = [&](TSong* song) {
        TElem row(ObjectValue(song->Album), ObjectValue(song));
        panel->BeginSongDrag(&row, 0, 0);
        drag.RestartFrom(vcl::TPoint(50, 100));
        drag.CurrentPoint = vcl::TPoint(50, 100);
    };

    begin(start[1]);
    ASSERT_TRUE(drag.IsDragging());
    // Down, a row counts from its middle on.
    drag.TrackMove(vcl::TPoint(50, 100 + pitch / 2 - 1));
    // With rows of 20 pixels this is 9 pixels down, just short of the middle, so the song keeps
    // its place.
    EXPECT_EQ(playlist->Songs->IndexOf(start[1]), 1);
    // With rows of 20 pixels this is 34 down: one whole row and more than half of the next, so it
    // counts as two rows and the song goes from index 1 to 3.
    drag.TrackMove(vcl::TPoint(50, 100 + 2 * pitch - pitch / 3));
    EXPECT_EQ(playlist->Songs->IndexOf(start[1]), 3);
    // The reference point moved with the song: a small step up changes nothing, a whole row
    // up moves it back one.
    const int y = drag.CurrentPoint.y();
    drag.TrackMove(vcl::TPoint(50, y - pitch / 2));
    EXPECT_EQ(playlist->Songs->IndexOf(start[1]), 3);
    // Just over one row up from the moved reference point, which takes the song from index 3 to 2.
    // Measured from the original start, the same mouse position would give another row.
    drag.TrackMove(vcl::TPoint(50, y - pitch - 1));
    EXPECT_EQ(playlist->Songs->IndexOf(start[1]), 2);
    // Far past the end: the last row.
    drag.TrackMove(vcl::TPoint(50, 100 + 40 * pitch));
    EXPECT_EQ(playlist->Songs->IndexOf(start[1]), 5);
    drag.CancelDrag(vcl::TPoint(50, 100 + 40 * pitch));
    // The whole order is compared, because the songs that made room have to return to their places
    // as well.
    EXPECT_EQ(Songs(playlist), start);
    EXPECT_FALSE(drag.IsDragging());

    // A drop keeps the new order.
    begin(start[4]);
    // Four rows and one pixel up bring the song from index 4 to the top, and the former first song
    // moves down to index 1.
    drag.TrackMove(vcl::TPoint(50, 100 - 4 * pitch - 1));
    drag.Drop(vcl::TPoint(50, 100 - 4 * pitch - 1));
    EXPECT_EQ(playlist->Songs->IndexOf(start[4]), 0);
    EXPECT_EQ(playlist->Songs->IndexOf(start[0]), 1);
}

TEST_F(PanelSongsTest, RowsHiddenByTheRatingFilterAreSteppedOverAndArtistGroupsDoNotReorder)
{
    std::vector<TAlbum*> albums = ShowPlaylist(1, 4);
    TCompilation* playlist = panel->GetShownCompilation();
    const std::vector<TSong*> start = Songs(playlist);
    // Only songs 0, 2 and 3 show.
    for (int i : {0, 2, 3})
        start[static_cast<std::size_t>(i)]->Rating = 3;
    TFilterRating& filter = *panel->PrimaryInfo->RatingFilter;
    filter.IncludeUnrated = false;
    filter.SetMinRating(1);
    filter.Enabled = true;
    const int pitch = panel->SongList->GetRowPitch();
    TDragAndDrop& drag = gElemManager->DragAndDrop;
    // The drag starts from the first song, which is visible and has the hidden song 1 directly
    // below it.
    TElem row(ObjectValue(albums[0]), ObjectValue(start[0]));
    panel->BeginSongDrag(&row, 0, 0);
    drag.RestartFrom(vcl::TPoint(0, 0));
    drag.CurrentPoint = vcl::TPoint(0, 0);
    drag.TrackMove(vcl::TPoint(0, pitch));  // one shown row down: past the hidden song
    // One visible row down means past song 2, giving the order 1, 2, 0, 3. Counting the hidden
    // song as a row would have stopped at index 1.
    EXPECT_EQ(playlist->Songs->IndexOf(start[0]), 2);
    drag.Drop(vcl::TPoint(0, pitch));

    // An artist group is no playlist: its rows start no reordering.
    std::vector<TAlbum*> group = ShowArtist(other, 2);
    TElem groupRow(ObjectValue(group[0]), ObjectValue(group[0]->Songs->GetSong(0)));
    other->BeginSongDrag(&groupRow, 0, 0);
    EXPECT_FALSE(drag.IsDragging());
}

// --- the second list and the tab entries ------------------------------------------------------------

TEST_F(PanelSongsTest, TheSecondListShowsAnEntryOverThePanelWithoutChangingWhatItShows)
{
    std::vector<TAlbum*> shown = ShowArtist(panel, 2);
    std::vector<TAlbum*> hovered = MakeAlbums(QStringLiteral("Cy"), 3);
    TCompilation* own = panel->GetShownCompilation();
    TFilterRating& ownFilter = *panel->PrimaryInfo->RatingFilter;
    // The panel's own filter is given unusual settings so that the checks below can see them
    // carried over to the second list.
    ownFilter.IncludeUnrated = false;
    ownFilter.SetMinRating(1);
    ownFilter.Enabled = true;

    const int redraws = window.redraws;
    panel->OpenSecondList(hovered[1], true);
    EXPECT_TRUE(panel->HasSecondList());
    EXPECT_EQ(window.redraws, redraws + 1);
    TCompRenderInfoSet& second = *panel->GetActiveInfoSet();
    // The second list has an info set of its own. Were it the panel's, every later change to
    // focus, selection or filter would alter what the panel shows after closing.
    ASSERT_NE(&second, panel->PrimaryInfo.get());
    EXPECT_EQ(panel->GetDisplayedCompilation(), hovered[1]->ArtistGroup);
    EXPECT_EQ(panel->GetShownCompilation(), own);
    EXPECT_EQ(second.FocusedAlbum, hovered[1]);
    EXPECT_EQ(second.SelectedAlbums->GetItems(), (std::vector<TModelItem*> {hovered[1]}));
    EXPECT_EQ(panel->GetSecondFocusedItem(), hovered[1]);
    EXPECT_TRUE(second.RatingFilter->Enabled);
    EXPECT_FALSE(second.RatingFilter->IncludeUnrated);
    EXPECT_EQ(second.RatingFilter->MinRating, ownFilter.MinRating);
    // The same entry again changes nothing.
    panel->OpenSecondList(hovered[1], true);
    EXPECT_EQ(window.redraws, redraws + 1);

    // A cover the mouse rests on narrows the list to its album, unfiltered, from the top.
    panel->SongList->TopIndex = 4;
    panel->FocusSecondListAlbum(hovered[2]);
    EXPECT_EQ(panel->SongList->TopIndex, 0);
    // Read through the reference taken earlier: narrowing the list changes the existing info set
    // and does not replace it.
    EXPECT_EQ(second.SelectedAlbums->GetItems(), (std::vector<TModelItem*> {hovered[2]}));
    EXPECT_FALSE(second.RatingFilter->Enabled);

    // An album of no artist group shows alone; closing gives the panel its own list back.
    auto loose = std::make_unique<TAlbum>(root + QStringLiteral("/loose"));
    AddSong(*loose,
            zv::test::SongSpec(QStringLiteral("Dee"), QStringLiteral("Loose"), QStringLiteral("One"), 1,
                               root + QStringLiteral("/loose/1.mp3")));
    panel->OpenSecondList(loose.get(), false);
    ASSERT_NE(panel->GetDisplayedCompilation(), nullptr);
    EXPECT_EQ(panel->GetDisplayedCompilation()->Songs->Count(), 1);
    EXPECT_EQ(panel->GetActiveInfoSet()->FocusedAlbum, loose.get());
    // A null entry closes the second list.
    panel->OpenSecondList(nullptr, false);
    EXPECT_FALSE(panel->HasSecondList());
    EXPECT_EQ(panel->GetDisplayedCompilation(), own);
    EXPECT_EQ(panel->GetSecondFocusedItem(), nullptr);
    EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum, shown[0]);
    panel.reset();  // it still holds the loose album's copy
}

// Playing a song of the artist panel's own group while the mouse rests on an album of the group
// in the second list: that album becomes the one selected and focused.
TEST_F(PanelSongsTest, PlayingASongOfTheShownGroupSelectsTheAlbumFocusedInTheSecondList)
{
    struct Case {
        const char* name;
        bool secondList;
        int focused;  // index into the group's albums
        std::vector<int> selected;
    };
    const std::vector<Case> cases = {
        {"an album focused in the second list", true, 2, {2}},
        {"no second list", false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TAlbum*> shown = ShowArtist(panel, 3);
        // Starts from an empty selection, so an album found selected afterwards was put there by
        // playing the song.
        panel->PrimaryInfo->SelectedAlbums->Clear();
        if (c.secondList) {
            panel->OpenSecondList(shown[1], false);
            // Opening focuses album 1 and the mouse then rests on album 2, so the test can tell
            // the latest focus from the first one.
            panel->FocusSecondListAlbum(shown[2]);
        }
        TSong* song = shown[0]->Songs->GetSong(1);

        // The song belongs to album 0, yet in the first case album 2 must end up selected and
        // focused. Playing also closes the second list.
        ASSERT_TRUE(panel->PlaySong(song, -1, false, true, false, false));
        EXPECT_FALSE(panel->HasSecondList());
        EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum, shown[size_t(c.focused)]);
        std::vector<TModelItem*> selected;
        // Turns the expected indexes into album pointers of this round's group; an empty list
        // stands for no selection at all.
        for (int i : c.selected)
            selected.push_back(shown[size_t(i)]);
        EXPECT_EQ(panel->PrimaryInfo->SelectedAlbums->GetItems(), selected);
        EXPECT_EQ(window.deckPlays.back().song, song);
    }
}

TEST_F(PanelSongsTest, ATabEntryClickShowsAndPlaysItUnlessItBecomesADrag)
{
    ShowArtist(panel, 1);
    std::vector<TAlbum*> entry = MakeAlbums(QStringLiteral("Eve"), 2);
    window.onDrag = [](TSongListIterator*) { return true; };
    panel->HistoryEntryClicked(nullptr, panel->GetHistory(0), entry[1], nullptr, 0, 0);
    EXPECT_NE(panel->PrimaryInfo->FocusedAlbum, entry[1]);
    window.onDrag = nullptr;
    // Forgets earlier plays, so the record checked below can only come from the click that
    // follows.
    window.deckPlays.clear();
    panel->HistoryEntryClicked(nullptr, panel->GetHistory(0), entry[1], nullptr, 0, 0);
    EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum, entry[1]);
    EXPECT_EQ(panel->GetShownCompilation(), entry[1]->ArtistGroup);
    ASSERT_FALSE(window.deckPlays.empty());
    // The song played has to come from the clicked album, the second of its group, and not merely
    // from the group's first one.
    EXPECT_EQ(window.deckPlays.back().song->Album, entry[1]);
    EXPECT_FALSE(window.deckPlays.back().paused);
}

}  // namespace
