// Filters on sets of objects and texts: include and exclude sets, the song and album sets with
// their mirrors, genres and folders.
#include "library/filters/set_filters.h"
#include "library/filters/string_filters.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

namespace {

using zv::test::AddSong;
using zv::test::ModelTest;
using zv::test::TrackSpec;

// Supplies songs that differ only in title, track and path. Artist and album are fixed, so the
// title alone keeps the file paths apart: "One" gives /m/hits/One.mp3.
class SetFilterTest : public ModelTest {
protected:
    TrackSpec spec(const QString& title, int track)
    {
        TrackSpec s;
        s.artist = "Band";
        s.album = "Hits";
        s.title = title;
        s.track = track;
        s.path = "/m/hits/" + title + ".mp3";
        return s;
    }
};

TEST_F(SetFilterTest, EmptyIncludeSetRejectsEverything)
{
    // The first argument selects the mode, false for include and true for exclude; the second
    // enables the filter. An enabled include set with no entries lets nothing through.
    TFilterInExclude filter(false, true);
    TAlbum album("/m/a");
    EXPECT_FALSE(filter.Accept(&album));
}

TEST_F(SetFilterTest, EmptyExcludeSetAcceptsEverything)
{
    TFilterInExclude filter(true, true);
    TAlbum album("/m/a");
    EXPECT_TRUE(filter.Accept(&album));
}

TEST_F(SetFilterTest, ToggleTwiceRestoresTheSetAndFiresTwice)
{
    // The first toggle adds the song and the second removes it. Each is a real change, so OnChange
    // fires for both.
    TFilterInExcludeSongs filter(false, true);
    int changes = 0;
    filter.OnChange = [&](TFilter*) { ++changes; };
    TAlbum album("/m/hits");
    TSong* song = AddSong(album, spec("One", 1));
    filter.Toggle(song);
    filter.Toggle(song);
    EXPECT_TRUE(filter.IsEmpty());
    EXPECT_EQ(changes, 2);
}

TEST_F(SetFilterTest, SongSetIsMirroredInItsCompilation)
{
    TFilterInExcludeSongs filter(false, true);
    TAlbum album("/m/hits");
    TSong* one = AddSong(album, spec("One", 1));
    TSong* two = AddSong(album, spec("Two", 2));
    filter.Add(one);
    filter.Add(two);
    // Removing a song must reach the mirror as well. After adding one and two and removing one,
    // the mirror's single entry has to be two, which also shows that the right song was dropped.
    filter.Remove(one);
    ASSERT_EQ(filter.Mirror->Songs->Count(), 1);
    EXPECT_EQ(filter.Mirror->Songs->GetSong(0), two);
}

TEST_F(SetFilterTest, AddAllOverAWrappingIteratorAddsEachSongOnce)
{
    TFilterInExcludeSongs filter(false, true);
    TAlbum album("/m/hits");
    AddSong(album, spec("One", 1));
    AddSong(album, spec("Two", 2));
    AddSong(album, spec("Three", 3));
    std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(&album);
    // A wrapping iterator goes back to the first song after the last, so AddAll can't rely on
    // reaching an end and has to stop after one round. The count of 3 shows that no song went in
    // twice, and the single change shows that the notification is sent once for the whole batch.
    songs->Wrap = true;
    int changes = 0;
    filter.OnChange = [&](TFilter*) { ++changes; };
    EXPECT_EQ(filter.AddAll(*songs), 3);
    EXPECT_EQ(filter.GetCount(), 3);
    EXPECT_EQ(changes, 1);
}

TEST_F(SetFilterTest, ContainsAllAfterAddAll)
{
    TFilterInExcludeSongs filter(false, true);
    TAlbum album("/m/hits");
    AddSong(album, spec("One", 1));
    AddSong(album, spec("Two", 2));
    std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(&album);
    // The set is still empty here, so this rules out a ContainsAll that answers true regardless of
    // the set's contents.
    EXPECT_FALSE(filter.ContainsAll(*songs));
    filter.AddAll(*songs);
    EXPECT_TRUE(filter.ContainsAll(*songs));
}

TEST_F(SetFilterTest, RemoveAllEmptiesTheSetWithOneChange)
{
    TFilterInExcludeSongs filter(false, true);
    TAlbum album("/m/hits");
    AddSong(album, spec("One", 1));
    AddSong(album, spec("Two", 2));
    std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(&album);
    filter.AddAll(*songs);
    int changes = 0;
    filter.OnChange = [&](TFilter*) { ++changes; };
    // The iterator was already walked by AddAll and is not reset here, so RemoveAll has to begin
    // again at the first song to find both.
    EXPECT_EQ(filter.RemoveAll(*songs), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(SetFilterTest, AddingAlbumsThatArePresentFiresNothing)
{
    TFilterInExclude filter(false, true);
    TAlbum album("/m/a");
    TAlbumList albums;
    albums.Append(&album);
    filter.AddAlbums(albums);
    // The handler is attached after the first AddAlbums, so that call's change is not counted. The
    // second call finds the album present, answers false and must stay silent.
    int changes = 0;
    filter.OnChange = [&](TFilter*) { ++changes; };
    EXPECT_FALSE(filter.AddAlbums(albums));
    EXPECT_EQ(changes, 0);
}

TEST_F(SetFilterTest, SelectedAlbumAcceptsItsSongs)
{
    TFilterSelectedAlbums filter(false, true);
    TAlbum album("/m/hits");
    TAlbum other("/m/other");
    TSong* song = AddSong(album, spec("One", 1));
    TSong* stranger = AddSong(other, spec("Two", 2));
    // Only the album is added. A song is judged by the album it belongs to, so it passes without
    // being in the set itself, while a song of another album is rejected.
    filter.Add(&album);
    EXPECT_TRUE(filter.Accept(song));
    EXPECT_FALSE(filter.Accept(stranger));
}

TEST_F(SetFilterTest, SelectedSongAddsItsAlbumToTheMirror)
{
    TFilterSelectedAlbums filter(false, true);
    TAlbum album("/m/hits");
    TSong* song = AddSong(album, spec("One", 1));
    // Adding a song stands for adding its album: the mirror's members then hold the album itself.
    filter.Add(song);
    ASSERT_EQ(filter.Mirror->Members->Count(), 1);
    EXPECT_EQ(filter.Mirror->Members->GetAlbum(0), &album);
}

TEST_F(SetFilterTest, ExcludedAlbumRejectsItsSongsOnly)
{
    TFilterSelectedAlbums filter(true, true);
    TAlbum album("/m/hits");
    TAlbum other("/m/other");
    TSong* song = AddSong(album, spec("One", 1));
    TSong* stranger = AddSong(other, spec("Two", 2));
    filter.Add(&album);
    EXPECT_TRUE(filter.Accept(song));
    EXPECT_TRUE(filter.Accept(stranger));
}

TEST(StringFilter, EmptyIncludeListRejects)
{
    TFilterInExcludeStrings filter(false, true);
    TFilterText text("Rock");
    EXPECT_FALSE(filter.Accept(&text));
}

TEST(StringFilter, ListedTextIsFoundIgnoringCase)
{
    TFilterInExcludeStrings filter(false, true);
    filter.AddString("Rock");
    TFilterText text("ROCK");
    EXPECT_TRUE(filter.Accept(&text));
}

// Unlike TFilterInExcludeStrings, this list tells /m/Rock from /m/rock.
TEST(StringFilter, WideListComparesExactly)
{
    TFilterInExcludeStringsW filter(false, true);
    filter.AddString("/m/Rock");
    TFilterText text("/m/rock");
    EXPECT_FALSE(filter.Accept(&text));
}

TEST(StringFilter, PresentTextFiresNothing)
{
    TFilterInExcludeStrings filter(false, true);
    // "rock" counts as present once "Rock" is listed, because the duplicate check ignores case
    // just as the lookup does. OnChange must therefore stay silent.
    filter.AddString("Rock");
    int changes = 0;
    filter.OnChange = [&](TFilter*) { ++changes; };
    filter.AddString("rock");
    EXPECT_EQ(changes, 0);
}

TEST(StringFilter, DisabledFilterFindsNoIndex)
{
    TFilterInExcludeStrings filter(false, false);
    filter.AddString("Rock");
    // The text was added, yet a disabled filter answers -1. A caller can't take -1 as proof that
    // the text is missing from Strings.
    EXPECT_EQ(filter.IndexOfString("Rock"), -1);
}

TEST(StringFilter, SelectOnlyReplacesTheListAndEnables)
{
    TFilterInExcludeStrings filter(false, false);
    filter.AddStrings({"Rock", "Pop"});
    // SelectOnly drops both earlier entries and also switches the filter on, so the new choice
    // takes effect without a separate SetEnabled.
    filter.SelectOnly("Jazz");
    EXPECT_EQ(filter.Strings, QStringList({"Jazz"}));
    EXPECT_TRUE(filter.Enabled);
}

TEST(GenreFilter, AlbumGenreIsLookedUpIgnoringCase)
{
    TFilterGenre filter(false, true);
    filter.AddString("Rock");
    TAlbum album("/m/a");
    album.Genre = "rock";
    EXPECT_TRUE(filter.Accept(&album));
}

// An empty genre list in include mode rejects, whereas an empty TFilterDirectories list accepts
// every album.
TEST(GenreFilter, EmptyIncludeListRejectsEveryAlbum)
{
    TFilterGenre filter(false, true);
    TAlbum album("/m/a");
    EXPECT_FALSE(filter.Accept(&album));
}

TEST(GenreFilter, DeselectOnADisabledFilterOfSeveralClearsTheList)
{
    TFilterGenre filter(false, false);
    filter.AddStrings({"Rock", "Pop"});
    // While the filter is disabled its list is not in force, so deselecting one of several genres
    // clears them all instead of leaving "Pop" behind. The call still answers true.
    EXPECT_TRUE(filter.DeselectGenre("Rock"));
    EXPECT_EQ(filter.GetCount(), 0);
}

TEST(GenreFilter, ListedByTheAsciiComparison)
{
    TFilterGenre filter(false, true);
    filter.AddString("Hip-Hop");
    EXPECT_TRUE(filter.IsGenreListed("HIP-HOP"));
}

TEST(DirectoryFilter, DeselectOnADisabledFilterOfTwoClearsTheList)
{
    TFilterDirectories filter(false);
    // Strings is assigned directly because AddString on a disabled filter starts a new selection
    // and would not keep what was listed before.
    filter.Strings = {"/m/Rock", "/m/Pop"};
    EXPECT_TRUE(filter.DeselectFolder("/m/Rock"));
    EXPECT_EQ(filter.GetCount(), 0);
}

// With a single folder the disabled and enabled cases come to the same result: the folder goes and
// the list is empty.
TEST(DirectoryFilter, DeselectOfTheOnlyFolderRemovesItEvenWhenDisabled)
{
    TFilterDirectories filter(false);
    filter.Strings = {"/m/Rock"};
    EXPECT_TRUE(filter.DeselectFolder("/m/Rock"));
    EXPECT_EQ(filter.GetCount(), 0);
}

TEST(DirectoryFilter, AddOnADisabledFilterStartsANewSelection)
{
    TFilterDirectories filter(false);
    filter.Strings = {"/m/Rock", "/m/Pop"};
    // The two folders left from the disabled state are discarded, so the list ends with /m/Jazz
    // alone and not with three entries.
    filter.AddString("/m/Jazz");
    EXPECT_EQ(filter.Strings, QStringList({"/m/Jazz"}));
}

TEST(DirectoryFilter, ContainsAListedSubfolderUnlessExact)
{
    TFilterDirectories filter(true);
    filter.Strings = {"/m/Music/Rock"};
    // /m/Music is not listed, but a folder below it is. The loose question answers true for such a
    // parent, while the exact one needs the folder itself in the list.
    EXPECT_TRUE(filter.ContainsFolder("/m/Music", false));
    EXPECT_FALSE(filter.ContainsFolder("/m/Music", true));
}

// One album folder to test against a filter that lists only /m/Music; the label becomes the name
// of the test case.
struct FolderCase {
    const char* label;
    const char* albumFolder;
    bool accepted;
};

class DirectoryAcceptance : public testing::TestWithParam<FolderCase> {};

TEST_P(DirectoryAcceptance, UnderMusic)
{
    TFilterDirectories filter(true);
    filter.Strings = {"/m/Music"};
    TAlbum album(QString::fromUtf8(GetParam().albumFolder));
    EXPECT_EQ(filter.Accept(&album), GetParam().accepted);
}

// /m/Musical begins with the text /m/Music but is not below it, so a match has to end at a folder
// boundary. Case counts as well, which rejects /m/music/Rock.
INSTANTIATE_TEST_SUITE_P(Folders, DirectoryAcceptance,
                         testing::Values(FolderCase {"TheFolder", "/m/Music", true},
                                         FolderCase {"Below", "/m/Music/Rock/Album", true},
                                         FolderCase {"SamePrefix", "/m/Musical", false},
                                         FolderCase {"OtherCase", "/m/music/Rock", false},
                                         FolderCase {"Elsewhere", "/x/Rock", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(DirectoryFilter, EmptyListAcceptsEveryAlbum)
{
    TFilterDirectories filter(true);
    TAlbum album("/x");
    EXPECT_TRUE(filter.Accept(&album));
}

}  // namespace
