#include "theater/views/compilation_renderer.h"

#include "foundation/process/environment.h"
#include "library/files/chart_manager.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tests/theater/views/panel_fixture.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

class PanelChangesTest : public zv::test::ShownPanelTest {
protected:
    int SongsOf(TAlbum* album) const
    {
        const TCompilation* shown = panel->GetShownCompilation();
        int count = 0;
        for (int i = 0; i < shown->Songs->Count(); ++i)
            count += shown->Songs->GetSong(i)->Album == album;
        return count;
    }
};

TEST_F(PanelChangesTest, OneSongOfANewAlbumAddsOnlyThatSong)
{
    ShowPlaylist(1, 2);
    TAlbum* other = MakeAlbums(QStringLiteral("Bo"), 1, 3)[0];
    TSong* chosen = other->Songs->GetSong(1);
    const int redraws = window.redraws;
    panel->AddSong(chosen);
    TCompilation* shown = panel->GetShownCompilation();
    EXPECT_GE(shown->IndexOfAlbum(other), 0);
    EXPECT_EQ(SongsOf(other), 1);
    EXPECT_TRUE(shown->ContainsSong(chosen));
    EXPECT_EQ(window.redraws, redraws + 1);  // once, after the bulk change
    // A second song of the album, now a member, joins as well; a repeat adds nothing.
    panel->AddSong(other->Songs->GetSong(0));
    panel->AddSong(other->Songs->GetSong(0));
    EXPECT_EQ(SongsOf(other), 2);
    // An empty selection keeps showing every album.
    EXPECT_TRUE(panel->PrimaryInfo->SelectedAlbums->IsEmpty());
}

TEST_F(PanelChangesTest, RemovingTheAlbumOnTheCurrentDeckPreparesTheFirstSongPaused)
{
    std::vector<TAlbum*> albums = ShowPlaylist(2, 2);
    TCompilation* shown = panel->GetShownCompilation();
    TAlbum* playing = albums[1];
    TAlbum* staying = albums[0];
    window.playingDeck = 0;
    window.currentDeck = 0;
    window.inPlay.Song = playing->Songs->GetSong(1);
    window.inPlay.Playing = true;
    window.deckPlays.clear();
    panel->AlbumRemoved(playing);
    EXPECT_LT(shown->IndexOfAlbum(playing), 0);
    ASSERT_FALSE(window.deckPlays.empty());
    EXPECT_EQ(window.deckPlays.back().song->Album, staying);
    EXPECT_TRUE(window.deckPlays.back().paused);

    // An album that does not play leaves without touching the deck.
    window.deckPlays.clear();
    panel->AlbumRemoved(MakeAlbums(QStringLiteral("Cy"), 1, 1)[0]);
    EXPECT_TRUE(window.deckPlays.empty());
}

TEST_F(PanelChangesTest, SelectionsFollowAddedAndRemovedAlbums)
{
    std::vector<TAlbum*> albums = ShowPlaylist(3, 1);
    TCompilation* shown = panel->GetShownCompilation();
    TFilterSelectedAlbums& selection = *panel->PrimaryInfo->SelectedAlbums;
    // From an index with nothing selected: the albums from there on.
    panel->CompilationChanged(shown, TCompilation::kAlbumsAdded, 1, nullptr);
    EXPECT_EQ(selection.GetCount(), 2);
    EXPECT_FALSE(selection.ContainsObject(shown->Members->GetAlbum(0)));
    EXPECT_TRUE(selection.Enabled);
    // A removed album leaves the list, the selection and the focus.
    TAlbum* gone = shown->Members->GetAlbum(2);
    panel->PrimaryInfo->FocusedAlbum = gone;
    panel->CompilationChanged(shown, TCompilation::kAlbumRemoved, -1, gone);
    EXPECT_LT(shown->IndexOfAlbum(gone), 0);
    EXPECT_FALSE(selection.ContainsObject(gone));
    EXPECT_NE(panel->PrimaryInfo->FocusedAlbum, gone);
    // Added to a selection in use, an album is selected too.
    panel->CompilationChanged(shown, TCompilation::kAlbumsAdded, -1, gone);
    EXPECT_GE(shown->IndexOfAlbum(gone), 0);
    EXPECT_TRUE(selection.ContainsObject(gone));
    // An album the playlist takes in by itself joins the selection in use as well.
    TAlbum* more = MakeAlbums(QStringLiteral("Ann"), 1, 1)[0];
    shown->AddAlbum(more);
    EXPECT_TRUE(selection.ContainsObject(more));
    (void)albums;
}

TEST_F(PanelChangesTest, TheArtistPanelMakesAPlaylistOfTheSelectionAndTheAddedAlbum)
{
    panel = MakePanel(1);
    std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Di"), 3, 1);
    ASSERT_TRUE(panel->ShowAlbum(albums[0], false, true, false, nullptr));
    TCompilation* group = panel->GetShownCompilation();
    panel->PrimaryInfo->SelectedAlbums->Clear();
    panel->PrimaryInfo->SelectedAlbums->Add(albums[1]);
    TAlbum* extra = MakeAlbums(QStringLiteral("Ed"), 1, 1)[0];
    panel->CompilationChanged(group, TCompilation::kAlbumsAdded, -1, extra);
    TCompilation* shown = panel->GetShownCompilation();
    ASSERT_NE(shown, group);
    EXPECT_TRUE(shown->IsPlaylist());
    EXPECT_EQ(shown->Members->Count(), 2);
    EXPECT_GE(shown->IndexOfAlbum(albums[1]), 0);
    EXPECT_GE(shown->IndexOfAlbum(extra), 0);
    EXPECT_LT(group->IndexOfAlbum(extra), 0);  // the library's group is left as it is
    // Shown, it is the newest entry of the history (which frees it with the panel).
    EXPECT_EQ(panel->GetHistory(0)->IndexOf(shown), 0);
}

TEST_F(PanelChangesTest, DeletedAlbumsLeaveTheListAndEveryTab)
{
    std::vector<TAlbum*> albums = ShowPlaylist(2, 1);
    panel->GetHistory(0)->Insert(albums[1], nullptr, 0, true);
    panel->PrimaryInfo->FocusedAlbum = albums[1];
    panel->AlbumDeleted(albums[1]);
    EXPECT_LT(panel->GetShownCompilation()->IndexOfAlbum(albums[1]), 0);
    EXPECT_LT(panel->GetHistory(0)->IndexOf(albums[1]), 0);
    EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum, albums[0]);
}

TEST_F(PanelChangesTest, TheEnginesRemovalNoticeTakesTheSongOut)
{
    std::vector<TAlbum*> albums = ShowPlaylist(1, 2);
    TSong* song = albums[0]->Songs->GetSong(0);
    panel->DeckSongRemoved(true, song);
    EXPECT_TRUE(panel->GetShownCompilation()->ContainsSong(song));
    panel->DeckSongRemoved(false, song);
    EXPECT_FALSE(panel->GetShownCompilation()->ContainsSong(song));
    EXPECT_TRUE(panel->GetShownCompilation()->ContainsSong(albums[0]->Songs->GetSong(1)));
}

// The playlist and artist panels listen to the compilation they show: an album taken out of it
// behind their back leaves their selection and focus. The song preview does not listen.
TEST_F(PanelChangesTest, ThePlaylistAndArtistPanelsFollowTheirShownCompilation)
{
    for (const int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        panel = MakePanel(kind);
        std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Follow %1").arg(kind), 3, 1);
        ASSERT_TRUE(panel->ShowAlbum(albums[0], false, true, false, nullptr));
        TCompilation* group = panel->GetShownCompilation();
        TFilterSelectedAlbums& selection = *panel->PrimaryInfo->SelectedAlbums;
        selection.Clear();
        selection.Add(albums[1]);
        selection.Add(albums[2]);
        panel->PrimaryInfo->FocusedAlbum = albums[1];
        const int redraws = window.redraws;

        group->RemoveAlbum(albums[1]);
        const bool follows = kind != 2;
        EXPECT_EQ(selection.ContainsObject(albums[1]), !follows);
        EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum == albums[1], !follows);
        EXPECT_EQ(window.redraws > redraws, follows);
        panel.reset();
    }
}

TEST_F(PanelChangesTest, AChangedAlbumShowsItsGroupOnAnEmptyPanelAndKeepsTheScrollInRange)
{
    panel = MakePanel(1);
    std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Ivy"), 3, 1);
    TAlbum* stranger = MakeAlbums(QStringLiteral("Jo"), 1, 1)[0];
    // Nothing shown yet: the album's group comes, focused on it.
    panel->LibraryAlbumChanged(albums[1]);
    TCompilation* group = panel->GetShownCompilation();
    EXPECT_EQ(group, albums[1]->ArtistGroup);
    EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum, albums[1]);
    // An album of another group leaves a shown group alone.
    panel->LibraryAlbumChanged(stranger);
    EXPECT_EQ(panel->GetShownCompilation(), group);
    EXPECT_EQ(panel->PrimaryInfo->FocusedAlbum, albums[1]);
    // One of the shown group: the album list's first row comes back in range.
    panel->FirstVisibleAlbumRow = 50;
    ASSERT_LT(panel->GetMaxAlbumScroll(), 50);
    panel->LibraryAlbumChanged(albums[2]);
    EXPECT_EQ(panel->FirstVisibleAlbumRow, panel->GetMaxAlbumScroll());
}

TEST_F(PanelChangesTest, TheChartsTabTakesTheChartAlbumsOnTheArtistPanelOnly)
{
    QDir().mkpath(gQueueDir);  // the playlist panel gets its second tab
    std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Kim"), 3, 1);
    auto artist = MakePanel(1);
    auto playlists = MakePanel(0);
    ASSERT_EQ(playlists->GetHistoryCount(), 2);
    // No chart manager yet: nothing to take.
    TChartManager* const saved = gChartManager;
    gChartManager = nullptr;
    artist->UpdateChartsList();
    EXPECT_EQ(artist->GetHistory(1)->GetCount(), 0);

    TChartManager charts;
    gChartManager = &charts;
    for (TAlbum* album : {albums[2], albums[0], albums[1]})
        charts.ChartAlbums->Append(album);
    artist->GetHistory(1)->Assign(*charts.ChartAlbums, true);
    artist->GetHistory(1)->FirstVisible = 1;
    charts.ChartAlbums->Remove(albums[1]);
    artist->UpdateChartsList();
    playlists->UpdateChartsList();
    gChartManager = saved;

    const TAlbumHistory& tab = *artist->GetHistory(1);
    ASSERT_EQ(tab.GetCount(), 2);
    EXPECT_EQ(tab.GetEntry(0), albums[2]);
    EXPECT_EQ(tab.GetEntry(1), albums[0]);
    EXPECT_EQ(tab.FirstVisible, 1) << "the tab's scroll is kept";
    EXPECT_EQ(artist->GetHistory(0)->GetCount(), 0) << "the played history is left alone";
    EXPECT_EQ(playlists->GetHistory(1)->GetCount(), 0);
}

}  // namespace
