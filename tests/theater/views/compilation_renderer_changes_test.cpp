#include "theater/views/compilation_renderer.h"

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

namespace {

class PanelChangesTest : public zv::test::PanelTest {
protected:
    void TearDown() override
    {
        panel.reset();
        PanelTest::TearDown();
    }
    // The playlist panel showing a new playlist of every song of the albums.
    std::vector<TAlbum*> ShowPlaylist(int albums, int songs)
    {
        panel = MakePanel(0);
        panel->NewPlaylist(QStringLiteral("Mix"), 0, true);
        std::vector<TAlbum*> made = MakeAlbums(QStringLiteral("Ann"), albums, songs);
        for (TAlbum* album : made)
            for (int i = 0; i < album->Songs->Count(); ++i)
                panel->GetShownCompilation()->AddSong(album->Songs->GetSong(i));
        return made;
    }
    int SongsOf(TAlbum* album) const
    {
        const TCompilation* shown = panel->GetShownCompilation();
        int count = 0;
        for (int i = 0; i < shown->Songs->Count(); ++i)
            count += shown->Songs->GetSong(i)->Album == album;
        return count;
    }

    std::unique_ptr<TCompilationRenderer> panel;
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

}  // namespace
