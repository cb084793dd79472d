/*
 * Exercises the state a panel keeps about its shown compilation: the focused album, the library
 * group flag, the change listener, the filters and the selection. Each test builds its own
 * TCompRenderInfoSet, shows the fixture's three-album playlist in it, changes the set or the
 * playlist and reads the state back. The sets are locals, so they are gone before TearDown empties
 * the playlist.
 */
#include "theater/views/comp_render_info_set.h"

#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album_list.h"
#include "library/model/song_list.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/theater/views/recording_view_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using zv::test::AddSong;

class CompRenderInfoSetTest : public zv::test::ModelTest {
protected:
    // Three albums of one song each in a playlist.
    void SetUp() override
    {
        ModelTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            const QString folder = QStringLiteral("/music/%1").arg(i);
            albums.push_back(std::make_unique<TAlbum>(folder));
            AddSong(*albums.back(),
                    zv::test::SongSpec(QStringLiteral("A%1").arg(i), QStringLiteral("B%1").arg(i),
                                       QStringLiteral("t"), 1, folder + QStringLiteral("/1.mp3")));
            playlist.AddAlbum(albums.back().get());
        }
    }
    void TearDown() override
    {
        // The playlist's lists are emptied while the albums they refer to still exist and before
        // the model's own teardown.
        playlist.Members->Clear();
        playlist.Songs->Clear();
        ModelTest::TearDown();
    }

    std::vector<std::unique_ptr<TAlbum>> albums;
    TCompilation playlist {QStringLiteral("list"), QString()};
};

TEST_F(CompRenderInfoSetTest, RemovingTheFocusedLastAlbumFocusesTheNewLast)
{
    TCompRenderInfoSet set(0, nullptr, nullptr);
    set.SetCompilation(&playlist, false);
    set.FocusedAlbum = albums[2].get();
    // The return value is the index the album had. Nothing follows index 2, so the focus steps
    // back to index 1.
    EXPECT_EQ(set.RemoveAlbum(albums[2].get()), 2);
    EXPECT_EQ(set.FocusedAlbum, albums[1].get());
    EXPECT_EQ(set.GetFocusIndex(), 1);
}

TEST_F(CompRenderInfoSetTest, RemovingTheFocusedMiddleAlbumFocusesItsSuccessor)
{
    TCompRenderInfoSet set(0, nullptr, nullptr);
    set.SetCompilation(&playlist, false);
    set.FocusedAlbum = albums[1].get();
    // After the removal the third album moves up to index 1 and takes the focus.
    EXPECT_EQ(set.RemoveAlbum(albums[1].get()), 1);
    EXPECT_EQ(set.FocusedAlbum, albums[2].get());
    // The album is no longer a member, so a second removal answers -1 instead of an index.
    EXPECT_EQ(set.RemoveAlbum(albums[1].get()), -1);
}

TEST_F(CompRenderInfoSetTest, ShowingTheSameCompilationKeepsTheLibraryGroupFlag)
{
    TCompRenderInfoSet set(0, nullptr, nullptr);
    set.SetCompilation(&playlist, true);
    // The flag passed here differs, but the compilation is already the shown one, so the first
    // call's true stays.
    set.SetCompilation(&playlist, false);
    EXPECT_TRUE(set.IsLibraryGroup);
}

TEST_F(CompRenderInfoSetTest, ListenerFollowsTheShownCompilation)
{
    // Declared before the set, because the listener holds a reference to it.
    int changes = 0;
    TCompRenderInfoSet set(
        0, [&](TCompilation*, unsigned char, int, TAlbum*) { ++changes; }, nullptr);
    set.OwnCompilation->AddAlbum(albums[0].get());
    EXPECT_EQ(changes, 0);  // not registered on the own compilation
    set.SetCompilation(&playlist, false);
    playlist.RemoveAlbum(albums[0].get());
    EXPECT_EQ(changes, 1);
    // Showing another compilation takes the listener off the playlist, so the removal that follows
    // leaves the count at 1.
    set.SetCompilation(set.OwnCompilation.get(), false);
    playlist.RemoveAlbum(albums[1].get());
    EXPECT_EQ(changes, 1);
}

TEST_F(CompRenderInfoSetTest, ValidateFocusMovesAGoneAlbumToTheLast)
{
    TCompRenderInfoSet set(0, nullptr, nullptr);
    set.SetCompilation(&playlist, false);
    // This album is in no list, so its focus index is -1 until ValidateFocus moves the focus to
    // the last of the three members.
    TAlbum stranger(QStringLiteral("/elsewhere"));
    set.FocusedAlbum = &stranger;
    EXPECT_EQ(set.GetFocusIndex(), -1);
    set.ValidateFocus();
    EXPECT_EQ(set.FocusedAlbum, albums[2].get());
    EXPECT_EQ(set.GetFocusedItem(), albums[2].get());
    // With no album in focus, the focused item is the compilation itself.
    set.FocusedAlbum = nullptr;
    EXPECT_EQ(set.GetFocusedItem(), &playlist);
}

TEST_F(CompRenderInfoSetTest, AssignCopiesStateFilterAndSelection)
{
    TCompRenderInfoSet from(0, nullptr, nullptr);
    from.SetCompilation(&playlist, true);
    from.FocusedAlbum = albums[1].get();
    // These values are set through the source's filter and read back through the target's, so they
    // can only match if Assign carried them over.
    from.RatingFilter->MinRating = 1;
    from.RatingFilter->IncludeUnrated = false;
    from.SelectedAlbums->Add(albums[0].get());

    TCompRenderInfoSet to(0, nullptr, nullptr);
    to.Assign(from);
    EXPECT_EQ(to.Compilation, &playlist);
    EXPECT_TRUE(to.IsLibraryGroup);
    EXPECT_EQ(to.FocusedAlbum, albums[1].get());
    EXPECT_EQ(to.RatingFilter->MinRating, 1);
    EXPECT_FALSE(to.RatingFilter->IncludeUnrated);
    EXPECT_TRUE(to.SelectedAlbums->ContainsObject(albums[0].get()));
}

}  // namespace
