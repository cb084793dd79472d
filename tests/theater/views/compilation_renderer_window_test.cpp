// What the panels tell the window and take from it: selection notices, the speaker toggles, the
// tab bar's hover options and pop-up menu, a second-list playlist's changes and the drop shadow.

#include "theater/views/compilation_renderer.h"

#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/virtual_keys.h"
#include "tests/theater/views/panel_fixture.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/view_elems.h"

#include <gtest/gtest.h>

namespace {

class PanelWindowTest : public zv::test::ShownPanelTest {
protected:
    void ClickRow(TSong* song)
    {
        TElem elem(ElemValueOf(static_cast<TModelItem*>(song->Album)),
                   ElemValueOf(static_cast<TModelItem*>(song)));
        panel->SongRowClick(&elem, 0, 0);
    }
    // The speaker cell of the row of Item, as the song list registers it.
    void ClickSpeaker(TModelItem* item)
    {
        TElem elem(ElemValueOf(item), 1);
        panel->SongList->OnSpeakerClick(&elem, 0, 0);
    }
    bool Excluded(TSong* song) const { return panel->SongList->ExcludedSongs->ContainsObject(song); }
    vcl::TRect PaintAll()
    {
        vcl::TRect painted;
        const vcl::TRect rect = vcl::Rect(10, 20, 300, 280);
        panel->Paint(window.offscreen, true, rect, rect, TRenderFlags {1, 4}, true, painted);
        return painted;
    }

    vcl::FakeInputState input;
};

TEST_F(PanelWindowTest, SelectionChangesOfRowsAreToldToTheWindow)
{
    std::vector<TAlbum*> albums = ShowPlaylist(1, 4);
    TSong* first = albums[0]->Songs->GetSong(0);
    TSong* third = albums[0]->Songs->GetSong(2);
    input.SetKeyDown(vcl::VK_CONTROL, true);
    ClickRow(first);
    ClickRow(first);
    input.SetKeyDown(vcl::VK_CONTROL, false);
    input.SetKeyDown(vcl::VK_SHIFT, true);
    ClickRow(first);
    ClickRow(third);
    input.SetKeyDown(vcl::VK_SHIFT, false);
    ASSERT_EQ(window.selectionChanges.size(), 4u);
    const bool expected[] = {true, false, true, true};
    TSong* items[] = {first, first, first, third};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window.selectionChanges[i].item, items[i]);
        EXPECT_EQ(window.selectionChanges[i].selected, expected[i]);
    }
    // An album's songs at once.
    panel->SongList->ToggleSelection(albums[0]);
    ASSERT_EQ(window.selectionChanges.size(), 5u);
    EXPECT_EQ(window.selectionChanges.back().item, albums[0]);
}

TEST_F(PanelWindowTest, SpeakerTogglesMuteSongsAlbumsAndPlaylistsAsAWhole)
{
    std::vector<TAlbum*> albums = ShowPlaylist(2, 3);
    ASSERT_TRUE(panel->SongList->OnSpeakerClick) << "the rows' speaker cells come to the toggle";
    TSong* song = albums[0]->Songs->GetSong(1);
    const int redraws = window.redraws;
    ClickSpeaker(song);
    EXPECT_TRUE(Excluded(song));
    EXPECT_EQ(window.redraws, redraws + 1);
    ClickSpeaker(song);
    EXPECT_FALSE(Excluded(song));

    // An album with one muted song: all of its songs come back; then all are muted.
    ClickSpeaker(song);
    ClickSpeaker(albums[0]);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Excluded(albums[0]->Songs->GetSong(i))) << i;
    ClickSpeaker(albums[0]);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Excluded(albums[0]->Songs->GetSong(i))) << i;
    EXPECT_FALSE(Excluded(albums[1]->Songs->GetSong(0)));

    // The playlist: every song of its albums, unmuted while any is muted.
    ClickSpeaker(panel->GetShownCompilation());
    EXPECT_TRUE(panel->SongList->ExcludedSongs->IsEmpty());
    ClickSpeaker(panel->GetShownCompilation());
    EXPECT_EQ(panel->SongList->ExcludedSongs->GetCount(), 6);

    // A muted song is left out of what plays.
    ClickSpeaker(panel->GetShownCompilation());
    ClickSpeaker(albums[0]);
    panel->Options.Include(TCompilationRenderer::kOptionSpeaker);
    EXPECT_EQ(panel->FirstSong(nullptr, nullptr), albums[1]->Songs->GetSong(0));
}

TEST_F(PanelWindowTest, TabFocusFollowsTheWindowsHoverOptions)
{
    panel = MakePanel(1);
    std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Bo"), 2);
    TAlbumHistory* tab = panel->GetHistory(-1);
    TElem entry(ElemValueOf(static_cast<TModelItem*>(albums[1])), 0);
    struct Case {
        bool highlight;
        bool open;
    };
    for (const Case c : {Case {false, false}, Case {true, false}, Case {false, true}, Case {true, true}}) {
        SCOPED_TRACE(testing::Message() << c.highlight << c.open);
        panel->HighlightOnHover = c.highlight;
        panel->OpenOnHover = c.open;
        panel->TabFocusEnter(&entry, 0, 0);
        EXPECT_EQ(tab->FocusItem, c.highlight ? albums[1] : nullptr);
        EXPECT_EQ(panel->HasSecondList(), c.open);
        const int redraws = window.redraws;
        panel->TabFocusEnter(&entry, 0, 0);  // nothing changes: no redraw
        EXPECT_EQ(window.redraws, redraws);
        panel->TabFocusLeave(&entry, 0, 0);
        EXPECT_EQ(tab->FocusItem, nullptr);
        EXPECT_FALSE(panel->HasSecondList());
    }
}

TEST_F(PanelWindowTest, ThePlaylistPanelsTabsPopUpThePlaylistMenuForTheirTab)
{
    vcl::TPopupMenu menu(nullptr);
    window.menus.insert(QStringLiteral("mnPlaylist"), &menu);
    ShowPlaylist(1, 2);
    PaintAll();
    const TElemEvent tabClick = TElemEvent::Of<&TCompilationRenderer::TabClick>(panel.get());
    int tabs = 0;
    for (const TElem* e : zv::test::RegisteredElems()) {
        if (e->OnMouseDown != tabClick)
            continue;
        ++tabs;
        EXPECT_EQ(e->PopupMenu, &menu);
        EXPECT_EQ(e->PopupValue, e->GetValue());
    }
    EXPECT_EQ(tabs, panel->GetHistoryCount());

    // The artist panel's tabs have no such menu.
    panel = MakePanel(1);
    PaintAll();
    for (const TElem* e : zv::test::RegisteredElems()) {
        if (e->OnMouseDown == TElemEvent::Of<&TCompilationRenderer::TabClick>(panel.get())) {
            EXPECT_EQ(e->PopupMenu, nullptr);
        }
    }
}

TEST_F(PanelWindowTest, ASecondListPlaylistFollowsItsChangesUntilItCloses)
{
    std::vector<TAlbum*> albums = ShowPlaylist(2, 2);
    TCompilation* own = panel->GetShownCompilation();
    TCompilation* other = panel->NewPlaylist(QStringLiteral("Other"), 0, false);
    std::vector<TAlbum*> more = MakeAlbums(QStringLiteral("Cy"), 2);
    other->AddAlbum(more[0]);
    other->AddAlbum(more[1]);
    panel->OpenSecondList(other, false);
    ASSERT_EQ(panel->GetDisplayedCompilation(), other);
    TCompRenderInfoSet& second = *panel->GetActiveInfoSet();
    second.SelectedAlbums->Add(more[1]);

    // The row's remove button takes the album out of the playlist shown, not the panel's own.
    const int redraws = window.redraws;
    panel->AlbumRemoved(more[1]);
    EXPECT_EQ(other->IndexOfAlbum(more[1]), -1);
    EXPECT_FALSE(second.SelectedAlbums->ContainsObject(more[1]));
    EXPECT_EQ(own->Members->Count(), 2);
    EXPECT_GT(window.redraws, redraws);
    // A change of its own reaches the panel too.
    other->AddAlbum(more[1]);
    EXPECT_GT(window.redraws, redraws + 1);

    // Closed, the playlist's changes are none of the panel's business.
    panel->OpenSecondList(nullptr, false);
    const int closed = window.redraws;
    other->RemoveAlbum(more[1]);
    EXPECT_EQ(window.redraws, closed);
    EXPECT_EQ(own->IndexOfAlbum(albums[0]), 0);
    delete other;
}

TEST_F(PanelWindowTest, AnOpenSecondListIsWatchedUnderTheEntryOrCoverThatOpenedIt)
{
    panel = MakePanel(1);
    std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Du"), 3);
    ASSERT_TRUE(panel->ShowAlbum(albums[0], false, true, false, nullptr));
    TAlbumHistory* tab = panel->GetHistory(-1);
    TMouseFocusChange* tabTracker = tab->FocusTracker.get();
    TMouseFocusChange* listTracker = panel->SongList->FocusTracker.get();
    ASSERT_TRUE(tabTracker && listTracker);
    // The elements over the painted list that the tracker watches.
    const auto watching = [&](TMouseFocusChange* tracker) {
        std::vector<const TElem*> found;
        for (const TElem* e : zv::test::RegisteredElems())
            if (e->Rect == panel->ListRect
                && e->OnFocusEnter == TElemEvent::Of<&TMouseFocusChange::ElemEntered>(tracker))
                found.push_back(e);
        return found;
    };

    PaintAll();
    EXPECT_TRUE(watching(tabTracker).empty()) << "no second list is open";
    EXPECT_TRUE(watching(listTracker).empty());

    // A tab entry opens the list (the window's tab focus, and the tab's own hover alike).
    panel->OpenOnHover = true;
    TElem entry(ElemValueOf(static_cast<TModelItem*>(albums[1])), 7);
    panel->TabFocusEnter(&entry, 0, 0);
    ASSERT_TRUE(panel->HasSecondList());
    PaintAll();
    ASSERT_FALSE(panel->ListRect.IsEmpty());
    std::vector<const TElem*> tabWatch = watching(tabTracker);
    ASSERT_EQ(tabWatch.size(), 1u);
    EXPECT_EQ(tabWatch[0]->Value, entry.Value);
    EXPECT_EQ(tabWatch[0]->Param, 7);
    // The album opened is the list's focused album, watched by the song list's tracker.
    std::vector<const TElem*> listWatch = watching(listTracker);
    ASSERT_EQ(listWatch.size(), 1u);
    EXPECT_EQ(listWatch[0]->Value, entry.Value);

    // The tab's tracker takes the mouse on the list for a move within the entry: the list stays.
    TElem onList(tabWatch[0]->Value, tabWatch[0]->Param);
    panel->HistoryEntryHover(&onList, 0, 0);
    EXPECT_EQ(panel->SecondListObject, albums[1]);

    // A cover of the list focuses its album; the list is watched under the cover's element.
    TElem cover(ElemValueOf(static_cast<TModelItem*>(albums[2])), 3);
    panel->SongListFocusEnter(&cover, 0, 0);
    EXPECT_EQ(panel->SecondFocusedAlbum, albums[2]);
    PaintAll();
    listWatch = watching(listTracker);
    ASSERT_EQ(listWatch.size(), 1u);
    EXPECT_EQ(listWatch[0]->Value, cover.Value);
    EXPECT_EQ(listWatch[0]->Param, 3);

    // Another entry through the tab's own hover, then the list closes: nothing is watched.
    TElem other(ElemValueOf(static_cast<TModelItem*>(albums[0])), 4);
    panel->HistoryEntryHover(&other, 0, 0);
    PaintAll();
    tabWatch = watching(tabTracker);
    ASSERT_EQ(tabWatch.size(), 1u);
    EXPECT_EQ(tabWatch[0]->Value, other.Value);
    EXPECT_EQ(tabWatch[0]->Param, 4);
    panel->HistoryEntryLeave(&other, 0, 0);
    PaintAll();
    EXPECT_TRUE(watching(tabTracker).empty());
    EXPECT_TRUE(watching(listTracker).empty());
}

TEST_F(PanelWindowTest, TheDropShadowDarkensAroundThePaintedPanel)
{
    ShowPlaylist(1, 3);
    const vcl::TRect painted = PaintAll();
    ASSERT_FALSE(painted.IsEmpty());
    const vcl::TColor main = window.scheme.clrMain.Color;
    const QPoint beside(painted.Right + 1, (painted.Top + painted.Bottom) / 2);
    window.offscreen.Canvas().Brush.Color = main;
    window.offscreen.Canvas().FillRect(
        vcl::Rect(painted.Right, painted.Top, painted.Right + 8, painted.Bottom));
    PaintAll();
    EXPECT_EQ(window.offscreen.Canvas().Pixel(beside.x(), beside.y()), main) << "no shadow by default";
    panel->DropShadow = true;
    PaintAll();
    const vcl::TColor shadow = window.offscreen.Canvas().Pixel(beside.x(), beside.y());
    EXPECT_NE(shadow, main);
    EXPECT_LT(vcl::GetRValue(shadow) + vcl::GetGValue(shadow) + vcl::GetBValue(shadow),
              vcl::GetRValue(main) + vcl::GetGValue(main) + vcl::GetBValue(main));
}

}  // namespace
