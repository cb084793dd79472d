/*
 * Checks how songs enter, move within and leave the compilation a panel shows, by direct
 * additions, dropped files and removals. Most tests run a table of cases: each case makes a new
 * panel with a new playlist, performs one operation and compares the resulting songs, and often
 * the member albums, with the expected ones. The fixture's window counts the redraws and tells the
 * panel, through window.drop, where a drop came from. Releasing the panel at the end of a case
 * keeps its state out of the next.
 */
#include "theater/views/compilation_renderer.h"

#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "tests/theater/views/panel_fixture.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/song_list_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class PanelAdditionsTest : public zv::test::ShownPanelTest {
protected:
    // The playlist panel showing a new playlist of the album's songs.
    TCompilation* ShowPlaylistOf(TAlbum* album)
    {
        // This replaces the fixture's panel, so what it shows has to be fetched again after each
        // call. The result is the shown compilation itself, and changes made through the panel
        // appear in it.
        panel = MakePanel(0);
        panel->NewPlaylist(QStringLiteral("Mix"), 0, true);
        for (int i = 0; i < album->Songs->Count(); ++i)
            panel->AddSong(album->Songs->GetSong(i));
        return panel->GetShownCompilation();
    }
    static std::vector<TSong*> SongsOf(const TCompilation* c)
    {
        // Collects pointers in list order, so comparing two results checks both the order and that
        // they are the very same song objects, not just equal titles.
        std::vector<TSong*> songs;
        for (int i = 0; i < c->Songs->Count(); ++i)
            songs.push_back(c->Songs->GetSong(i));
        return songs;
    }
};

// Every way of adding songs to the shown playlist, with the songs each must add: the rating
// filters keep the unrated first song of each album out.
TEST_F(PanelAdditionsTest, EachAdditionTakesExactlyTheSongsItIsGiven)
{
    struct Case {
        const char* name;
        std::function<void(TCompilationRenderer&, TAlbum* source, TFilterRating& rated)> add;
        std::vector<int> added;  // indexes into the source album's songs
    };
    const std::vector<Case> cases = {
        {"AddSongFile",
         [](TCompilationRenderer& p, TAlbum* a, TFilterRating&) {
             // Only the path is passed, and the playlist must end up with the library's own song
             // object for it.
             p.AddSongFile(a->Songs->GetSong(2)->FullPath());
         },
         {2}},
        {"AddSongFile of a file the library lacks",
         [this](TCompilationRenderer& p, TAlbum*, TFilterRating&) {
             // No song has this path, so nothing may change: the list stays as it was, no album
             // joins and the playlist stays unmodified.
             p.AddSongFile(root + QStringLiteral("/music/nowhere.mp3"));
         },
         {}},
        {"AddSongsOf",
         [](TCompilationRenderer& p, TAlbum* a, TFilterRating& f) { p.AddSongsOf(a->ArtistGroup, &f); },
         {1, 2}},
        {"AddSongsOf without a filter",
         [](TCompilationRenderer& p, TAlbum* a, TFilterRating&) { p.AddSongsOf(a->ArtistGroup, nullptr); },
         {0, 1, 2}},
        {"AddIteratedSongs",
         [](TCompilationRenderer& p, TAlbum* a, TFilterRating& f) {
             // The iterator only points to the filter, which lives in the loop body below and so
             // outlasts the call.
             auto songs = TSongListIterator::CreateForAlbum(a);
             songs->Filter = &f;
             p.AddIteratedSongs(*songs);
         },
         {1, 2}},
        {"AddAlbumSongs",
         [](TCompilationRenderer& p, TAlbum* a, TFilterRating& f) { p.AddAlbumSongs(a, &f); },
         {1, 2}},
        {"AddSongList",
         [](TCompilationRenderer& p, TAlbum* a, TFilterRating& f) {
             auto songs = TSongListIterator::CreateForAlbum(a);
             songs->Filter = &f;
             p.AddSongList(*songs);
         },
         {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index goes into the names, giving "Own 0" and "Src 0", then "Own 1" and "Src
        // 1". Each case so gets new artist groups, and AddSongsOf finds only that case's three
        // source songs.
        TAlbum* own = MakeAlbums(QStringLiteral("Own %1").arg(&c - cases.data()), 1, 2)[0];
        TAlbum* source = MakeAlbums(QStringLiteral("Src %1").arg(&c - cases.data()), 1, 3)[0];
        // With these ratings the filter below holds back song 0 and passes songs 1 and 2. A
        // filtered addition therefore gives {1, 2}, and one without a filter {0, 1, 2}.
        source->Songs->GetSong(0)->Rating = -2;
        source->Songs->GetSong(1)->Rating = 1;
        source->Songs->GetSong(2)->Rating = 2;
        TCompilation* shown = ShowPlaylistOf(own);
        // Cleared once the playlist has its first songs, so a set flag afterwards can only come
        // from the addition under test.
        shown->Modified = false;
        TFilterRating rated(-1, 3, -1, 3, false, true);
        c.add(*panel, source, rated);

        // The additions go to the end: the two own songs come first, then the added ones in source
        // order, so {1, 2} makes a list of four.
        std::vector<TSong*> expected = SongsOf(own->ArtistGroup);
        for (int index : c.added)
            expected.push_back(source->Songs->GetSong(index));
        EXPECT_EQ(SongsOf(shown), expected);
        EXPECT_EQ(shown->IndexOfAlbum(source) >= 0, !c.added.empty()) << "the album joins with its songs";
        EXPECT_EQ(shown->Modified, !c.added.empty());
        panel.reset();
    }
}

TEST_F(PanelAdditionsTest, IteratedSongsRedrawOnceAndSongListsGiveTheirAlbumsInSongOrder)
{
    std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Cy"), 2, 2);
    TCompilation* shown = ShowPlaylistOf(albums[0]);
    const int redraws = window.redraws;
    auto songs = TSongListIterator::CreateForAlbum(albums[1]);
    panel->AddIteratedSongs(*songs);
    // The album has two songs, but the whole addition costs one redraw, not one for each song.
    EXPECT_EQ(window.redraws, redraws + 1);

    // A song list of the second album's last song before the first album's: the members follow
    // the songs.
    panel = MakePanel(0);
    panel->NewPlaylist(QStringLiteral("Two"), 0, true);
    shown = panel->GetShownCompilation();
    TSongList list(nullptr);
    list.Add(albums[1]->Songs->GetSong(1));
    list.Add(albums[0]->Songs->GetSong(0));
    TSongListIterator both(&list, nullptr);
    panel->AddSongList(both);
    // One song is enough to make its album a member, and only the listed songs are added: two
    // members and two songs, although the albums hold four songs together.
    ASSERT_EQ(shown->Members->Count(), 2);
    EXPECT_EQ(shown->Members->GetAlbum(0), albums[1]);
    EXPECT_EQ(shown->Members->GetAlbum(1), albums[0]);
    EXPECT_EQ(shown->Songs->Count(), 2);
}

// Files dropped on the playlist panel: on a song they go before it; elsewhere before the first
// song of the album row the drop point is on, or at the end below every row.
TEST_F(PanelAdditionsTest, DroppedFilesGoBeforeTheSongOrAlbumRowTheyAreDroppedOn)
{
    std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Di"), 2, 2);
    TAlbum* dropped = MakeAlbums(QStringLiteral("Ed"), 1, 2)[0];
    const QStringList files {dropped->Songs->GetSong(0)->FullPath(), dropped->Songs->GetSong(1)->FullPath()};
    struct Case {
        const char* name;
        int targetSong;  // index in the shown list, -1: none
        int dropY;
        // The playlist holds four songs, two from each album. A drop at y 25 is in the second row,
        // so it goes before that album's first song, index 2; y 100 is below both rows and gives
        // the end, 4. The case with a target song uses y 500, which alone would also give 4, so
        // landing at 1 shows that the song decides before the point does.
        int firstAt;  // where the first dropped song lands
    };
    // Two album rows recorded by a paint: album 0 at y 0..19, album 1 at 20..39.
    const std::vector<Case> cases = {
        {"on a song", 1, 500, 1},
        {"on the second album's row", -1, 25, 2},
        {"above the first row's bottom", -1, 5, 0},
        {"below every row", -1, 100, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel = MakePanel(0);
        panel->NewPlaylist(QStringLiteral("Mix"), 0, true);
        TCompilation* shown = panel->GetShownCompilation();
        for (TAlbum* album : albums)
            for (int i = 0; i < album->Songs->Count(); ++i)
                panel->AddSong(album->Songs->GetSong(i));
        // The rows are filled in by hand, so the drop point can be tested without a paint. The
        // number of rows in use is kept apart from the table's size, so both have to be set.
        auto& rows = panel->SongList->RowTable;
        rows.resize(2);
        rows[0].Rect = vcl::Rect(0, 0, 200, 20);
        rows[0].Item = albums[0];
        rows[1].Rect = vcl::Rect(0, 20, 200, 40);
        rows[1].Item = albums[1];
        panel->SongList->RowTableCount = 2;
        TModelItem* target = c.targetSong >= 0 ? shown->Songs->GetSong(c.targetSong) : nullptr;

        panel->DropSongFiles(nullptr, files, false, vcl::TPoint(10, c.dropY), target);
        // Four songs plus two dropped ones. This stops the test before the lookups below, which
        // reach up to index 5.
        ASSERT_EQ(shown->Songs->Count(), 6);
        EXPECT_EQ(shown->Songs->GetSong(c.firstAt), dropped->Songs->GetSong(0));
        EXPECT_EQ(shown->Songs->GetSong(c.firstAt + 1), dropped->Songs->GetSong(1));
        EXPECT_GE(shown->IndexOfAlbum(dropped), 0);
        panel.reset();
    }
}

TEST_F(PanelAdditionsTest, FilesOfAnotherArtistDroppedOnAnArtistGroupMakeAPlaylistWithTheSelection)
{
    panel = MakePanel(1);
    std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Fay"), 3, 1);
    ASSERT_TRUE(panel->ShowAlbum(albums[0], false, true, false, nullptr));
    TCompilation* group = panel->GetShownCompilation();
    // Only the third album is selected, so the songs taken over into the new playlist later show
    // whether the selection was applied.
    panel->PrimaryInfo->SelectedAlbums->Clear();
    panel->PrimaryInfo->SelectedAlbums->Add(albums[2]);
    panel->PrimaryInfo->SelectedAlbums->Enabled = true;

    // A file of the group's own album leaves the group shown; its album joins the selection.
    panel->DropSongFiles(nullptr, {albums[1]->Songs->GetSong(0)->FullPath()}, false, vcl::TPoint(1, 1),
                         nullptr);
    EXPECT_EQ(panel->GetShownCompilation(), group);
    // The file's song is already in the group, so the drop adds no member.
    EXPECT_EQ(group->Members->Count(), 3);
    EXPECT_TRUE(panel->PrimaryInfo->SelectedAlbums->ContainsObject(albums[1]));
    // Taken out again so that the next drop starts with albums[2] alone; otherwise two of the
    // group's albums would be selected.
    panel->PrimaryInfo->SelectedAlbums->Remove(albums[1]);

    TAlbum* other = MakeAlbums(QStringLiteral("Gus"), 1, 2)[0];
    panel->DropSongFiles(nullptr, {other->Songs->GetSong(1)->FullPath()}, false, vcl::TPoint(1, 1), nullptr);
    TCompilation* shown = panel->GetShownCompilation();
    ASSERT_NE(shown, group);
    EXPECT_TRUE(shown->IsPlaylist());
    // Of the group's three songs only the selected album's one is taken over, followed by the
    // dropped song. The other song of the dropped album stays out, although its album becomes a
    // member.
    EXPECT_EQ(SongsOf(shown), (std::vector<TSong*> {albums[2]->Songs->GetSong(0), other->Songs->GetSong(1)}));
    EXPECT_LT(group->IndexOfAlbum(other), 0) << "the library's group is left as it is";
    // The selection is the one the group had, and the dropped album joins it.
    const TFilterSelectedAlbums& selection = *panel->PrimaryInfo->SelectedAlbums;
    EXPECT_TRUE(selection.ContainsObject(albums[2]));
    EXPECT_TRUE(selection.ContainsObject(other));
    EXPECT_EQ(selection.GetCount(), 2);
}

// Songs dragged within the panel change their place; the same files from anywhere else (another
// panel, another program) are copies, listed once more where they are dropped.
TEST_F(PanelAdditionsTest, ADropFromThePanelItselfMovesItsSongsAndOneFromElsewhereCopiesThem)
{
    std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Hal"), 2, 2);
    TSong* a0 = albums[0]->Songs->GetSong(0);
    TSong* a1 = albums[0]->Songs->GetSong(1);
    TSong* b0 = albums[1]->Songs->GetSong(0);
    TSong* b1 = albums[1]->Songs->GetSong(1);
    // It serves only as a drop source that differs from the panel under test, and it must live
    // through all the cases because they hold a plain pointer to it.
    std::unique_ptr<TCompilationRenderer> otherPanel = MakePanel(1);
    struct Case {
        const char* name;
        TSongListOwner* source;  // null: this panel
        bool fromOutside;
        // Each case starts from a0, a1, b0, b1 and drops b1 on a0. A move takes b1 from the end to
        // the front and leaves four songs; a copy leaves the old entry too, so b1 is listed twice
        // among five.
        std::vector<TSong*> expected;
    };
    const std::vector<Case> cases = {
        {"from this panel", nullptr, false, {b1, a0, a1, b0}},
        {"from the other panel", otherPanel.get(), false, {b1, a0, a1, b0, b1}},
        {"from another program", nullptr, true, {b1, a0, a1, b0, b1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel = MakePanel(0);
        panel->NewPlaylist(QStringLiteral("Mix"), 0, true);
        for (TSong* song : {a0, a1, b0, b1})
            panel->AddSong(song);
        TCompilation* shown = panel->GetShownCompilation();
        // The panel is new in each case, so its pointer can only be taken here; the table marks it
        // with a null source. For a drop from another program the owner really is null, hence the
        // separate flag.
        window.drop.SourceOwner = c.fromOutside ? nullptr : (c.source ? c.source : panel.get());

        // The target song a0 sets the place, so b1 goes to index 0.
        EXPECT_TRUE(panel->InsertDroppedFiles(nullptr, {b1->FullPath()}, a0, vcl::TPoint(10, 500), false));
        EXPECT_EQ(SongsOf(shown), c.expected);
        panel.reset();
    }
    window.drop.SourceOwner = nullptr;
    panel = MakePanel(0);
    EXPECT_FALSE(panel->InsertDroppedFiles(nullptr, {}, nullptr, vcl::TPoint(), false)) << "no files";
}

TEST_F(PanelAdditionsTest, RemovedSongsLeaveTheDisplayedListAndTheirEmptiedAlbumsGo)
{
    std::vector<TAlbum*> albums = MakeAlbums(QStringLiteral("Ida"), 2, 3);
    struct Case {
        const char* name;
        // A function rather than a ready iterator, because the last case walks the shown
        // compilation, which does not exist until the loop has built it.
        std::function<std::unique_ptr<TSongListIterator>(TCompilation* shown)> songs;
        std::vector<TSong*> left;
        // An album stays a member while one of its songs is left: removing one of three keeps both
        // albums, removing all three of an album leaves one.
        int membersLeft;
    };
    TSong* kept = albums[0]->Songs->GetSong(0);
    const std::vector<Case> cases = {
        {"an album's songs",
         [&](TCompilation*) { return TSongListIterator::CreateForAlbum(albums[1]); },
         {kept, albums[0]->Songs->GetSong(1), albums[0]->Songs->GetSong(2)},
         1},
        {"one song",
         [&](TCompilation*) { return TSongListIterator::CreateForSong(albums[0]->Songs->GetSong(1)); },
         {kept, albums[0]->Songs->GetSong(2), albums[1]->Songs->GetSong(0), albums[1]->Songs->GetSong(1),
          albums[1]->Songs->GetSong(2)},
         2},
        {"the very list it walks",
         [](TCompilation* shown) { return TSongListIterator::CreateForCompilation(shown); },
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel = MakePanel(0);
        panel->NewPlaylist(QStringLiteral("Mix"), 0, true);
        for (TAlbum* album : albums)
            for (int i = 0; i < album->Songs->Count(); ++i)
                panel->AddSong(album->Songs->GetSong(i));
        TCompilation* shown = panel->GetShownCompilation();
        const int redraws = window.redraws;

        std::unique_ptr<TSongListIterator> songs = c.songs(shown);
        // The iterator is put on its first song before it is handed over. In the last case it
        // walks the same list RemoveSongs is shortening, and still all six songs must go, with
        // none skipped as the rest move up.
        songs->FirstSong();
        panel->RemoveSongs(*songs);
        EXPECT_EQ(SongsOf(shown), c.left);
        EXPECT_EQ(shown->Members->Count(), c.membersLeft);
        // One redraw for the whole removal, whether it takes out one song, three or six.
        EXPECT_EQ(window.redraws, redraws + 1);
        panel.reset();
    }
}

}  // namespace
