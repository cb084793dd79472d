// M3U playlists: the lines written for songs, the base-folder cut, saving over existing files,
// and reading entries back as absolute paths.
#include "library/files/winamp_playlist.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/support/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

// The sanitizers' allocation hook; absent from a build without them.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc)(const volatile void*, std::size_t),
                                                         void (*free)(const volatile void*))
    __attribute__((weak));

namespace {

using zv::test::AddSong;
using zv::test::TrackSpec;

// Feeds songs or bare paths into TWinampPlaylist and compares the resulting Lines or the exact
// bytes saved, then reads playlist files back through LoadPlaylist. Songs come from song(), which
// adds them to the fixture's album, and reach the playlist through AddEntry or an iterator. The
// tests of the size bounds further down generate large files piece by piece, and one of them
// watches allocations through hooks that share two atomics.
class PlaylistTest : public zv::test::ModelTest {
protected:
    TSong* song(const QString& artist, const QString& title, unsigned seconds)
    {
        TrackSpec spec;
        spec.artist = artist;
        spec.album = "Hits";
        spec.title = title;
        spec.duration = seconds;
        // The title doubles as the file name: "One" gives /m/hits/One.mp3. The helper creates no
        // such file; the path is only text for the playlist.
        spec.path = "/m/hits/" + title + ".mp3";
        return AddSong(album_, spec);
    }

    // The test's own folder, created.
    QString folder() const
    {
        // The test's name keeps the folders apart. Calling this again in one test gives the same
        // path, and mkpath also succeeds when the folder exists.
        const QString path = zv::test::TempEnv::root() + "/playlists-"
            + testing::UnitTest::GetInstance()->current_test_info()->name();
        QDir().mkpath(path);
        return path;
    }

    // Its folder is the parent of the paths song() builds. As a fixture member it outlives the
    // iterators, which are locals of the test bodies.
    TAlbum album_ {"/m/hits"};
};

TEST_F(PlaylistTest, TwoSongsWithInformationLines)
{
    song("Band", "One", 201);
    song("Band", "Two", 95);
    std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(&album_);
    const QString name = folder() + "/list.m3u";
    ASSERT_TRUE(TWinampPlaylist::SaveSongsAsPlaylist(name, *songs, false));
    // Each song gives two lines, seconds with "artist - title" and then the path. Every line ends
    // in CRLF, the last one too.
    EXPECT_EQ(zv::test::readFile(name),
              QByteArray("#EXTM3U\r\n#EXTINF:201,Band - One\r\n/m/hits/One.mp3\r\n"
                         "#EXTINF:95,Band - Two\r\n/m/hits/Two.mp3\r\n"));
}

TEST_F(PlaylistTest, InformationLineIsUtf8)
{
    TWinampPlaylist playlist;
    // The path is passed apart from the song and need not be the song's own; the song supplies the
    // information line.
    playlist.AddEntry(song("Bj\u00f6rk", "J\u00f3ga", 60), "/m/a.mp3", false, QString());
    const QString name = folder() + "/utf8.m3u";
    ASSERT_TRUE(playlist.SaveToFile(name, false, false));
    EXPECT_TRUE(zv::test::readFile(name).contains("#EXTINF:60,Bj\xc3\xb6rk - J\xc3\xb3ga\r\n"));
}

TEST_F(PlaylistTest, EmptyPathGivesNoLines)
{
    // With true as the second argument the playlist carries no "#EXTM3U" header, so Lines stays
    // empty only if the entry added nothing.
    TWinampPlaylist playlist(QString(), true);
    playlist.AddEntry(song("Band", "One", 60), QString(), false, QString());
    EXPECT_TRUE(playlist.Lines.isEmpty());
}

struct BaseFolderCase {
    const char* label;
    const char* base;
    const char* path;
    const char* written;
};

class PlaylistBaseFolder : public testing::TestWithParam<BaseFolderCase> {};

TEST_P(PlaylistBaseFolder, CutsOnlyAWholeFolder)
{
    TWinampPlaylist playlist(QString(), true);
    // No song is needed for a path line, so a null song leaves the path as the only line to
    // compare.
    playlist.AddEntry(nullptr, QString::fromUtf8(GetParam().path), true, QString::fromUtf8(GetParam().base));
    EXPECT_EQ(playlist.Lines, QStringList({QString::fromUtf8(GetParam().written)}));
}

// From "/Music/Rock/a.mp3" the base and its slash are cut, leaving "Rock/a.mp3", whether or not
// the base is given with a slash. "/Music2/a.mp3" starts with the same six characters, but a "2"
// follows instead of a slash, so it stays whole. The comparison heeds case and only looks at the
// start of the path.
INSTANTIATE_TEST_SUITE_P(
    Cuts, PlaylistBaseFolder,
    testing::Values(BaseFolderCase {"Below", "/Music", "/Music/Rock/a.mp3", "Rock/a.mp3"},
                    BaseFolderCase {"BaseWithSlash", "/Music/", "/Music/Rock/a.mp3", "Rock/a.mp3"},
                    BaseFolderCase {"SamePrefixOtherFolder", "/Music", "/Music2/a.mp3", "/Music2/a.mp3"},
                    BaseFolderCase {"Elsewhere", "/Music", "/Other/a.mp3", "/Other/a.mp3"},
                    BaseFolderCase {"InsideNotAtTheStart", "/Music", "/x/Music/a.mp3", "/x/Music/a.mp3"},
                    BaseFolderCase {"OtherCase", "/Music", "/music/a.mp3", "/music/a.mp3"},
                    BaseFolderCase {"NoBase", "", "/Music/a.mp3", "/Music/a.mp3"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST_F(PlaylistTest, ExistingFileIsNotOverwrittenUnlessAsked)
{
    const QString name = zv::test::writeFile("keep/list.m3u", "old");
    TWinampPlaylist playlist;
    playlist.Lines << "/m/a.mp3";
    // The second argument permits overwriting and the third asks for a unique name; with both off,
    // an existing file makes the save fail.
    EXPECT_FALSE(playlist.SaveToFile(name, false, false));
    EXPECT_EQ(zv::test::readFile(name), QByteArray("old"));
}

TEST_F(PlaylistTest, UniqueNameCarriesACounter)
{
    const QString name = zv::test::writeFile("unique/list.m3u", "old");
    TWinampPlaylist playlist;
    playlist.Lines << "/m/a.mp3";
    ASSERT_TRUE(playlist.SaveToFile(name, false, true));
    // FileName takes the name really used, so a caller can find the file after the counter was
    // added.
    EXPECT_TRUE(playlist.FileName.endsWith("/list(1).m3u"));
    EXPECT_EQ(zv::test::readFile(name), QByteArray("old"));
}

TEST_F(PlaylistTest, OverwriteWinsOverUnique)
{
    const QString name = zv::test::writeFile("overwrite/list.m3u", "old");
    TWinampPlaylist playlist(QString(), true);
    playlist.Lines << "/m/a.mp3";
    // With both flags on the file is replaced under its own name and no counter is tried.
    ASSERT_TRUE(playlist.SaveToFile(name, true, true));
    EXPECT_EQ(zv::test::readFile(name), QByteArray("/m/a.mp3\r\n"));
}

TEST_F(PlaylistTest, RelativeEntryResolvesAgainstThePlaylistsFolder)
{
    // The playlist lies in rel/sub, so "../b.mp3" leads to rel/b.mp3. The entry must come back
    // without the ".." left in it.
    const QString name = zv::test::writeFile("rel/sub/list.m3u", "#EXTM3U\r\n../b.mp3\r\n");
    // The caller has to set this first: a relative entry turns it on, but a list of absolute
    // entries does not assign it.
    bool relative = false;
    const QStringList entries = TWinampPlaylist::LoadPlaylist(name, relative, false);
    EXPECT_EQ(entries, QStringList({zv::test::TempEnv::root() + "/rel/b.mp3"}));
    EXPECT_TRUE(relative);
}

TEST_F(PlaylistTest, AbsoluteEntriesLeaveRelativeAsItWas)
{
    // This file ends its line with a bare LF, which is read as well as CRLF.
    const QString name = zv::test::writeFile("abs/list.m3u", "/m/a.mp3\n");
    bool relative = false;
    TWinampPlaylist::LoadPlaylist(name, relative, false);
    EXPECT_FALSE(relative);
}

TEST_F(PlaylistTest, OtherLinesAreKeptOnlyWhenAsked)
{
    // The last CRLF pair makes one empty line. Asked for all lines, the reader returns four, and
    // the final line end does not add a fifth.
    const QString name
        = zv::test::writeFile("other/list.m3u", "#EXTM3U\r\n#EXTINF:60,a - b\r\n/m/a.mp3\r\n\r\n");
    bool relative = false;
    EXPECT_EQ(TWinampPlaylist::LoadPlaylist(name, relative, false), QStringList({"/m/a.mp3"}));
    EXPECT_EQ(TWinampPlaylist::LoadPlaylist(name, relative, true),
              QStringList({"#EXTM3U", "#EXTINF:60,a - b", "/m/a.mp3", ""}));
}

TEST_F(PlaylistTest, EntryThatIsNotUtf8IsReadAsWindows1252)
{
    // The byte E9 followed by a dot is not valid UTF-8, but is an accented e in Windows-1252. The
    // second entry is plain ASCII and reads the same either way.
    const QString name = zv::test::writeFile("cp1252/list.m3u", "/m/Caf\xe9.mp3\r\n/m/b.mp3\r\n");
    bool relative = false;
    EXPECT_EQ(TWinampPlaylist::LoadPlaylist(name, relative, false),
              QStringList({QStringLiteral("/m/Caf\u00e9.mp3"), "/m/b.mp3"}));
}

TEST_F(PlaylistTest, MissingPlaylistGivesNoEntries)
{
    bool relative = false;
    EXPECT_TRUE(TWinampPlaylist::LoadPlaylist(folder() + "/none.m3u", relative, false).isEmpty());
}

TEST_F(PlaylistTest, SavedEntriesAreRelativeToThePlaylistWhenAsked)
{
    TrackSpec spec;
    spec.title = "One";
    // From the playlist in "lists" the way to this song goes up one folder and down into "hits".
    // Only the paths matter, so "hits" is never created.
    spec.path = folder() + "/hits/One.mp3";
    AddSong(album_, spec);
    std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(&album_);
    TWinampPlaylist playlist;
    const QString name = folder() + "/lists/x.m3u";
    ASSERT_TRUE(QDir().mkpath(folder() + "/lists"));
    ASSERT_TRUE(playlist.SaveIterator(*songs, name, true, false, true));
    // The line ends on both sides pin the whole line; an absolute path ending in the same text
    // would not match.
    EXPECT_TRUE(zv::test::readFile(name).contains("\r\n../hits/One.mp3\r\n"));
}

}  // namespace

namespace playlist_bounds_test {

// Writes `count` copies of `chunk` after `head` and before `tail`, without holding the file.
QString writeGenerated(const QString& path, const QByteArray& head, const QByteArray& chunk, qint64 count,
                       const QByteArray& tail)
{
    QFile file(path);
    // A null name reports that the file could not be opened; the callers assert that the name is
    // not empty.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(head);
    for (qint64 i = 0; i < count; ++i)
        file.write(chunk);
    file.write(tail);
    return path;
}

}  // namespace playlist_bounds_test

// A line longer than any real entry is skipped with a log line; the entries around it and a
// line of exactly the bound are read.
TEST_F(PlaylistTest, ALineOverTheBoundIsSkippedAndLogged)
{
    const qsizetype bound = TWinampPlaylist::kMaxPlaylistLineBytes;
    // Three bytes of "/m/" plus bound - 3 letters make exactly the bound. The line end does not
    // count, or this entry would be skipped.
    const QByteArray atBound = "/m/" + QByteArray(bound - 3, 'b');
    // The long line is "/m/" followed by 50 * 1024 pieces of 1024 bytes, which makes 52428803
    // bytes.
    const QString name = playlist_bounds_test::writeGenerated(folder() + "/long-line.m3u", "/m/a.mp3\r\n/m/",
                                                              QByteArray(1024, 'x'), 50 * 1024,
                                                              "\r\n" + atBound + "\r\n/m/c.mp3\r\n");
    ASSERT_FALSE(name.isEmpty());
    // Capturing starts just before the load, so takeLines holds only what was logged from here on.
    zv::test::LogCapture log;
    bool relative = false;
    const QStringList entries = TWinampPlaylist::LoadPlaylist(name, relative, false);
    EXPECT_EQ(entries, QStringList({"/m/a.mp3", QString::fromLatin1(atBound), "/m/c.mp3"}));
    EXPECT_EQ(log.takeLines(),
              QStringList({QStringLiteral("Playlist %1: a line of %2 bytes is skipped")
                               .arg(name)
                               .arg(3 + 50 * 1024 * 1024)}));
}

namespace playlist_bounds_test {

// The hooks are never removed once installed, so this switch confines the measurement to the one
// call under test.
std::atomic<bool> watching {false};
std::atomic<std::size_t> largestBlock {0};

// Runs inside the allocator, possibly on several threads at once, so it must not allocate itself
// and touches nothing but atomics.
void noteBlock(const volatile void*, std::size_t size)
{
    if (!watching.load(std::memory_order_relaxed))
        return;
    // Keeps the maximum without a lock. A failed exchange reloads `seen`: if it was 100, size is
    // 300 and another thread stores 400 meanwhile, `seen` becomes 400 and the loop ends with the
    // larger value kept.
    std::size_t seen = largestBlock.load(std::memory_order_relaxed);
    while (size > seen && !largestBlock.compare_exchange_weak(seen, size))
        ;
}

// The hooks are installed as a pair, so a function is needed here although frees do not affect the
// largest block.
void ignoreFree(const volatile void*)
{}

}  // namespace playlist_bounds_test

// A small playlist is read with memory of its own size, not the bound's: the reader's cost
// follows what the file holds.
TEST_F(PlaylistTest, ASmallFileTakesNoMemoryOfTheBoundsSize)
{
    // A weak function that nothing defines has a null address, so this tests for the hook without
    // calling it.
    if (!__sanitizer_install_malloc_and_free_hooks)
        GTEST_SKIP() << "needs the sanitizers' allocation hook (a ZV_SANITIZE build)";
    // Static, so that repeating the test in one process does not install the hooks again. The
    // installer answers zero when it fails.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(playlist_bounds_test::noteBlock,
                                                                         playlist_bounds_test::ignoreFree)
        != 0;
    ASSERT_TRUE(hooked);
    const QString name = folder() + "/small.m3u";
    zv::test::writeAll(name, "#EXTM3U\r\n/m/a.mp3\r\n/m/b.mp3\r\n");
    bool relative = false;
    // Reset before watching starts. The watch spans only the load, so blocks taken for writing the
    // file or comparing the result do not count.
    playlist_bounds_test::largestBlock = 0;
    playlist_bounds_test::watching = true;
    const QStringList entries = TWinampPlaylist::LoadPlaylist(name, relative, false);
    playlist_bounds_test::watching = false;
    EXPECT_EQ(entries, QStringList({"/m/a.mp3", "/m/b.mp3"}));
    // The limit applies to the largest single block, not to the sum of all of them.
    EXPECT_LT(playlist_bounds_test::largestBlock.load(), std::size_t(1024 * 1024));
}

// Of a file larger than any real playlist only the first part is read, with a log line.
TEST_F(PlaylistTest, AFileOverTheBoundIsReadOnlyUpToIt)
{
    const QByteArray comment = "#" + QByteArray(1021, 'c') + "\r\n";
    // A comment line is 1 + 1021 + 2 = 1024 bytes. The division rounds down and the 1 makes up for
    // it, so the comments alone exceed the bound and "/m/z.mp3" lies beyond it.
    const qint64 count = TWinampPlaylist::kMaxPlaylistFileBytes / comment.size() + 1;
    const QString name = playlist_bounds_test::writeGenerated(folder() + "/long-file.m3u", "/m/a.mp3\r\n",
                                                              comment, count, "/m/z.mp3\r\n");
    ASSERT_FALSE(name.isEmpty());
    const qint64 size = QFileInfo(name).size();
    ASSERT_GT(size, TWinampPlaylist::kMaxPlaylistFileBytes);
    zv::test::LogCapture log;
    bool relative = false;
    // The part that is read holds the first entry and comments only; a comment cut in the middle
    // still starts with "#" and gives no entry.
    EXPECT_EQ(TWinampPlaylist::LoadPlaylist(name, relative, false), QStringList({"/m/a.mp3"}));
    EXPECT_EQ(log.takeLines(),
              QStringList({QStringLiteral("Playlist %1 is %2 bytes long: only its first %3 bytes are read")
                               .arg(name)
                               .arg(size)
                               .arg(TWinampPlaylist::kMaxPlaylistFileBytes)}));
    // Removed at once, because the file is larger than the bound itself.
    QFile::remove(name);
}
