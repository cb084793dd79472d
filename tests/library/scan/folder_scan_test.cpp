#include "foundation/files/wide_paths.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "library/scan/scan_result_merge.h"
#include "library/scan/theater_form_services.h"
#include "platform/files/file_name_bytes.h"
#include "platform/win/window.h"
#include "tags/facade/mp3_tag.h"

#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/hanging_wma_reader.h"
#include "tests/support/temp_env.h"
#include "tests/support/tool_runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace {

// The theater window's side: the library it keeps, and every message in the order it came.
class RecordingWindow : public TTheaterFormServices {
public:
    void RefreshChangedAlbums(TAlbumList& albums, bool) override { changed += albums.Count(); }
    void ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int) override
    {
        for (int i = 0; i < newAlbums.Count(); ++i)
            library.Append(newAlbums.GetAlbum(i));
        removed += removedAlbums.Count();
    }

    TAlbumList library;
    int changed = 0;
    int removed = 0;
};

// A library tree made once for the whole test program by the benchmark's generator: seven
// albums of three songs, album a of type a % 7 (mp3, ogg, wma, flac, aac, m4a, wav), album 5
// of various artists.
const QString& generatedTree()
{
    static const QString tree = [] {
        const QString folder = zv::test::TempEnv::root() + QStringLiteral("/generated-tree");
        QByteArray output;
        const bool made
            = zv::test::runTool(QStringLiteral("python3"),
                                {zv::test::sourcePath("bench/library/make_library_tree.py"), folder,
                                 QStringLiteral("--albums"), QStringLiteral("7"), QStringLiteral("--songs"),
                                 QStringLiteral("3"), QStringLiteral("--jobs"), QStringLiteral("2")},
                                &output);
        EXPECT_TRUE(made) << output.toStdString();
        return folder;
    }();
    return tree;
}

class FolderScanTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitLibraryModel();
        gScanAbort = false;
        window_
            = win::CreateWindow(QStringLiteral("FolderScanTest"), QString(),
                                [this](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
                                    if (msg == kResultMessage)
                                        received(unsigned(wParam), reinterpret_cast<TScanResult*>(lParam));
                                    return win::LRESULT(0);
                                });
        manager_ = std::make_unique<TFileManager>(window_);
        merge_ = std::make_unique<TScanResultMerge>(*manager_, theater_);
    }

    void TearDown() override
    {
        manager_.reset();
        win::DestroyWindow(window_);
        theater_.library.ClearAndFreeAll(true);
        gScanAbort = false;
    }

    virtual void received(unsigned kind, TScanResult* result)
    {
        messages_.append(kind == kScanStarted   ? QStringLiteral("started")
                             : result->Finished ? QStringLiteral("finished")
                                                : QStringLiteral("album"));
        merge_->Handle(kind, result);
    }

    void waitForFinished(int count)
    {
        while (merge_->FinishedCount() < count)
            zv::test::waitForEvents(100);
    }

    const TAlbum* album(const QString& relativeFolder) const
    {
        const QString folder = generatedTree() + QLatin1Char('/') + relativeFolder;
        for (int i = 0; i < theater_.library.Count(); ++i) {
            if (theater_.library.GetAlbum(i)->Folder == folder)
                return theater_.library.GetAlbum(i);
        }
        return nullptr;
    }

    win::HWND window_ = 0;
    RecordingWindow theater_;
    std::unique_ptr<TFileManager> manager_;
    std::unique_ptr<TScanResultMerge> merge_;
    QStringList messages_;
};

}  // namespace

TEST_F(FolderScanTest, AGeneratedTreeOfAllSevenTypesBecomesItsAlbums)
{
    ASSERT_NE(manager_->ScanFolder(generatedTree(), true), nullptr);
    waitForFinished(1);
    EXPECT_EQ(theater_.library.Count(), 7);
    std::map<QString, int> songsByType;
    for (int i = 0; i < theater_.library.Count(); ++i) {
        const TAlbum& found = *theater_.library.GetAlbum(i);
        for (int s = 0; s < found.Songs->Count(); ++s)
            ++songsByType[found.Songs->GetSong(s)->Tag->FullPath().section(QLatin1Char('.'), -1)];
    }
    for (const char* type : {"mp3", "ogg", "wma", "flac", "aac", "m4a", "wav"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(songsByType[QString::fromLatin1(type)], 3);
    }
}

// A Latin-1 name on a UTF-8 system (byte 0xE9 is no UTF-8): found, opened and read like any.
TEST_F(FolderScanTest, AFileWhoseNameIsNotUtf8IsReadIntoAnAlbum)
{
    const QString source = generatedTree() + QStringLiteral("/Artist 0/Album 0 (1960)");
    const QStringList songs = QDir(source).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(songs.isEmpty());
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/latin1-name");
    QDir().mkpath(folder);
    const QByteArray bytes("caf\xe9.mp3");
    // Qt's own file names cannot hold the byte, so the copy is written through the system.
    const QByteArray content = zv::test::readFile(source + QLatin1Char('/') + songs[0]);
    FILE* copy = std::fopen((EncodeFileNameBytes(folder) + '/' + bytes).constData(), "wb");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::fwrite(content.constData(), 1, content.size(), copy), std::size_t(content.size()));
    std::fclose(copy);

    ASSERT_NE(manager_->ScanFolder(folder, true), nullptr);
    waitForFinished(1);
    ASSERT_EQ(theater_.library.Count(), 1);
    const TAlbum& found = *theater_.library.GetAlbum(0);
    EXPECT_EQ(found.Title, QStringLiteral("Album 0"));
    ASSERT_EQ(found.Songs->Count(), 1);
    EXPECT_EQ(EncodeFileNameBytes(found.Songs->GetSong(0)->Tag->FileName()), bytes);
}

// The flag a freed manager leaves set must not stop the scans of the next one.
TEST_F(FolderScanTest, AManagerMadeAfterAnotherWasFreedStillScans)
{
    merge_.reset();
    manager_.reset();
    manager_ = std::make_unique<TFileManager>(window_);
    merge_ = std::make_unique<TScanResultMerge>(*manager_, theater_);

    ASSERT_NE(manager_->ScanFolder(generatedTree() + QStringLiteral("/Artist 0/Album 0 (1960)"), false),
              nullptr);
    waitForFinished(1);
    EXPECT_EQ(theater_.library.Count(), 1);
}

TEST_F(FolderScanTest, AStoppedManagerStaysStoppedWhenANewOneIsMade)
{
    manager_->Stop();
    const auto later = std::make_unique<TFileManager>(0);
    EXPECT_TRUE(manager_->Aborted());
    EXPECT_FALSE(later->Aborted());
    EXPECT_EQ(manager_->ScanFolder(generatedTree(), true), nullptr);
}

TEST_F(FolderScanTest, AlbumsFollowTheAnalysisRules)
{
    manager_->ScanFolder(generatedTree(), true);
    waitForFinished(1);
    struct Case {
        const char* folder;
        const char* artist;
        const char* title;
        int year;
        bool various;
    };
    const Case cases[] = {
        {"Artist 0/Album 0 (1960)", "Artist 0", "Album 0", 1960, false},
        {"Artist 1/Album 1 (1961)", "Artist 1", "Album 1", 1961, false},
        {"Artist 2/Album 2 (1962)", "Artist 2", "Album 2", 1962, false},
        {"Artist 3/Album 3 (1963)", "Artist 3", "Album 3", 1963, false},
        {"Artist 4/Album 4 (1964)", "Artist 4", "Album 4", 1964, false},
        {"Artist 5/Album 5 (1965)", "Various Artists", "Album 5", 1965, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const TAlbum* found = album(QString::fromLatin1(c.folder));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Artist, QString::fromLatin1(c.artist));
        EXPECT_EQ(found->Title, QString::fromLatin1(c.title));
        EXPECT_EQ(found->Year, c.year);
        EXPECT_EQ(found->VariousArtists, c.various);
        EXPECT_EQ(found->Songs->Count(), 3);
    }
}

TEST_F(FolderScanTest, SongsAreInTrackOrder)
{
    manager_->ScanFolder(generatedTree(), true);
    waitForFinished(1);
    const TAlbum* found = album(QStringLiteral("Artist 0/Album 0 (1960)"));
    ASSERT_NE(found, nullptr);
    for (int i = 0; i < found->Songs->Count(); ++i)
        EXPECT_EQ(found->Songs->GetSong(i)->Tag->TrackNumber, i + 1);
}

TEST_F(FolderScanTest, ResultsComeStartedThenAlbumsThenFinished)
{
    manager_->ScanFolder(generatedTree(), true);
    waitForFinished(1);
    // One album result per folder walked: the root, seven artist folders and seven album folders.
    EXPECT_EQ(messages_.count(QStringLiteral("album")), 15);
    EXPECT_EQ(messages_.front(), QStringLiteral("started"));
    EXPECT_EQ(messages_.back(), QStringLiteral("finished"));
    EXPECT_EQ(messages_.count(QStringLiteral("finished")), 1);
    EXPECT_EQ(messages_.count(QStringLiteral("started")), 1);
}

// The window's library as each result arrived, before it was merged.
class FolderScanLibraryTest : public FolderScanTest {
protected:
    void received(unsigned kind, TScanResult* result) override
    {
        if (kind == kScanResult && result->Finished)
            libraryAtFinish_ = theater_.library.Count();
        FolderScanTest::received(kind, result);
    }
    int libraryAtFinish_ = -1;
};

TEST_F(FolderScanLibraryTest, AFolderNewToTheLibraryFillsItWhileItsScanRunsAndOnlyOnce)
{
    manager_->ScanFolder(generatedTree(), true);
    waitForFinished(1);
    EXPECT_EQ(libraryAtFinish_, 7) << "the albums waited for the end of the scan";
    EXPECT_EQ(theater_.library.Count(), 7);
    EXPECT_EQ(manager_->Status().Counts, (std::array<int, 4> {7, 0, 0, 0}));

    // A rescan of the same folder merges at its end, as the library knew the folder.
    gLibraryCompilation->Members->AddAlbums(theater_.library, true, -1);
    libraryAtFinish_ = -1;
    manager_->ScanFolder(generatedTree(), true);
    waitForFinished(2);
    gLibraryCompilation->Members->Clear();
    EXPECT_EQ(libraryAtFinish_, 7);
    EXPECT_EQ(theater_.library.Count(), 7);
    EXPECT_EQ(manager_->Status().Counts, (std::array<int, 4> {0, 0, 7, 0}));
}

TEST_F(FolderScanTest, ARescanOfAnUnchangedTreeChangesNothing)
{
    manager_->ScanFolder(generatedTree(), true);
    waitForFinished(1);
    const int count = theater_.library.Count();
    // The window's library is the one the scanner collects the folder's albums from.
    gLibraryCompilation->Members->AddAlbums(theater_.library, true, -1);
    manager_->ScanFolder(generatedTree(), true);
    waitForFinished(2);
    gLibraryCompilation->Members->Clear();
    EXPECT_EQ(theater_.library.Count(), count);
    EXPECT_EQ(theater_.removed, 0);
}

namespace {

// Copies the files of the generated tree's album folder `from` into `to`.
void copyAlbum(const QString& from, const QString& to)
{
    const QString source = generatedTree() + QLatin1Char('/') + from;
    ASSERT_TRUE(QDir().mkpath(to));
    for (const QString& name : QDir(source).entryList(QDir::Files, QDir::Name))
        ASSERT_TRUE(QFile::copy(source + QLatin1Char('/') + name, to + QLatin1Char('/') + name));
}

}  // namespace

// A rescan takes the library's record of a file whose size and times are as the library knows
// them, without reading it (a title changed only in the library stays), and reads a file whose
// write time moved (its title comes from the file again).
TEST_F(FolderScanTest, ARescanKeepsTheRecordOfAnUnchangedFileAndRereadsAChangedOne)
{
    const QString root = zv::test::TempEnv::root() + QStringLiteral("/known-records");
    copyAlbum(QStringLiteral("Artist 0/Album 0 (1960)"), root);
    ASSERT_NE(manager_->ScanFolder(root, true), nullptr);
    waitForFinished(1);
    ASSERT_EQ(theater_.library.Count(), 1);
    TAlbum* album = theater_.library.GetAlbum(0);
    ASSERT_GE(album->Songs->Count(), 2);
    TMP3Tag& kept = *album->Songs->GetSong(0)->Tag;
    TMP3Tag& reread = *album->Songs->GetSong(1)->Tag;
    const QString fileTitle = reread.Title();
    kept.SetTitle(QStringLiteral("Known only to the library"));
    reread.SetTitle(QStringLiteral("Stale in the library"));
    QFile changed(reread.FullPath());
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(changed.setFileTime(changed.fileTime(QFileDevice::FileModificationTime).addSecs(60),
                                    QFileDevice::FileModificationTime));
    changed.close();
    // The window's library is the one the scanner collects the folder's albums from.
    gLibraryCompilation->Members->AddAlbums(theater_.library, true, -1);

    ASSERT_NE(manager_->ScanFolder(root, true), nullptr);
    waitForFinished(2);
    gLibraryCompilation->Members->Clear();

    ASSERT_EQ(theater_.library.Count(), 1);
    EXPECT_EQ(album->Songs->GetSong(0)->Tag->Title(), QStringLiteral("Known only to the library"));
    EXPECT_EQ(album->Songs->GetSong(1)->Tag->Title(), fileTitle);
    EXPECT_EQ(manager_->Status().Counts, (std::array<int, 4> {0, 1, 0, 0}));
}

// A rescan's status counts what the merge made of each album: added (a new folder), updated (a
// song gone), unchanged, and removed (a folder gone).
TEST_F(FolderScanTest, ARescanCountsTheAlbumsAddedUpdatedUnchangedAndRemoved)
{
    enum Edit { kNone = 0, kNewAlbum = 1, kSongGone = 2, kFolderGone = 4 };
    struct Case {
        const char* name;
        int edits;
        int added;
        int updated;
        int unchanged;
        int removed;
    };
    const Case cases[] = {
        {"nothing", kNone, 0, 0, 3, 0},
        {"new-album", kNewAlbum, 1, 0, 3, 0},
        {"song-gone", kSongGone, 0, 1, 2, 0},
        {"folder-gone", kFolderGone, 0, 0, 2, 1},
        {"all", kNewAlbum | kSongGone | kFolderGone, 1, 1, 1, 1},
    };
    const QString albums[]
        = {QStringLiteral("Artist 0/Album 0 (1960)"), QStringLiteral("Artist 1/Album 1 (1961)"),
           QStringLiteral("Artist 2/Album 2 (1962)"), QStringLiteral("Artist 3/Album 3 (1963)")};
    int scans = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString root
            = zv::test::TempEnv::root() + QStringLiteral("/rescan-") + QString::fromLatin1(c.name);
        for (int a = 0; a < 3; ++a)
            copyAlbum(albums[a], root + QStringLiteral("/a%1").arg(a));
        ASSERT_NE(manager_->ScanFolder(root, true), nullptr);
        waitForFinished(++scans);
        ASSERT_EQ(manager_->Status().Counts, (std::array<int, 4> {3, 0, 0, 0}));
        // The window's library is the one the scanner collects the folder's albums from.
        gLibraryCompilation->Members->AddAlbums(theater_.library, true, -1);

        if (c.edits & kNewAlbum)
            copyAlbum(albums[3], root + QStringLiteral("/a3"));
        if (c.edits & kSongGone) {
            ASSERT_TRUE(QFile::remove(root + QStringLiteral("/a1/03 - Title 3.ogg")));
        }
        if (c.edits & kFolderGone) {
            ASSERT_TRUE(QDir(root + QStringLiteral("/a2")).removeRecursively());
        }
        ASSERT_NE(manager_->ScanFolder(root, true), nullptr);
        waitForFinished(++scans);
        gLibraryCompilation->Members->Clear();

        const TScanInfoShort& status = manager_->Status();
        EXPECT_TRUE(status.Finished);
        // In the order the library manager reads them: added, updated, unchanged, removed.
        EXPECT_EQ(status.Counts, (std::array<int, 4> {c.added, c.updated, c.unchanged, c.removed}));
    }
    // The songs an update dropped wait for the window's free.
    FreePendingSongs();
}

// The progress callbacks run on the scan thread, once before and once after each song file,
// while the window takes in the albums already found; each status names its file.
TEST_F(FolderScanTest, ProgressCallbacksComeForEverySongWhileAlbumsArrive)
{
    std::mutex mutex;
    QStringList before;
    QStringList after;
    const auto recorder = [&mutex](QStringList& names) {
        return [&mutex, &names](TScanInfoShort* status) {
            const std::unique_ptr<TScanInfoShort> owned(status);
            std::lock_guard lock(mutex);
            names.append(status->CurrentFileName);
        };
    };
    ASSERT_NE(manager_->ScanFolder(generatedTree(), true, recorder(after), recorder(before)), nullptr);
    waitForFinished(1);
    std::lock_guard lock(mutex);
    EXPECT_EQ(before.size(), 21);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(before.contains(QStringLiteral("01 - Title 1.mp3"))) << before.join(u',').toStdString();
}

// A folder's WMA files are read ahead in one go before its first song is taken in; when the
// reader hangs on one of them, that song alone is given up after 2,000 ms (it keeps only what
// its name tells), the others are read in full, and every file is read once.
TEST_F(FolderScanTest, AWmaFileThatHangsTheReaderCostsOnlyItsOwnSong)
{
    const QString root = zv::test::TempEnv::root() + QStringLiteral("/hanging-wma");
    copyAlbum(QStringLiteral("Artist 2/Album 2 (1962)"), root);
    const QStringList names = QDir(root).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 3);
    ASSERT_TRUE(names[0].endsWith(QLatin1String(".wma")));
    zv::test::HangingWmaReader reader(names[1]);
    std::mutex mutex;
    QList<int> readsBeforeEachFile;
    const auto beforeFile = [&](TScanInfoShort* status) {
        const std::unique_ptr<TScanInfoShort> owned(status);
        int reads = 0;
        for (const QString& name : names)
            reads += reader.Reads(name);
        std::lock_guard lock(mutex);
        readsBeforeEachFile.append(reads);
    };
    ASSERT_NE(manager_->ScanFolder(root, true, {}, beforeFile), nullptr);
    waitForFinished(1);
    reader.Release();

    ASSERT_EQ(theater_.library.Count(), 1);
    const TSongList& songs = *theater_.library.GetAlbum(0)->Songs;
    ASSERT_EQ(songs.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TMP3Tag& tag = *songs.GetSong(i)->Tag;
        EXPECT_EQ(ExtractFileNameW(tag.FullPath()), names[i]);
        EXPECT_EQ(tag.Title(), QStringLiteral("Title %1").arg(i + 1));
        EXPECT_EQ(tag.Album() == QStringLiteral("Album 2"), i != 1) << i;
        EXPECT_EQ(tag.Duration == 0, i == 1) << i;
    }
    for (const QString& name : names)
        EXPECT_EQ(reader.Reads(name), 1) << name.toStdString();
    std::lock_guard lock(mutex);
    EXPECT_EQ(readsBeforeEachFile, (QList<int> {3, 3, 3}));
}

TEST_F(FolderScanTest, AMissingFolderReportsTheLibraryAlbumsThereForRemoval)
{
    const QString gone = zv::test::TempEnv::root() + QStringLiteral("/gone/album");
    auto* album = new TAlbum(gone);
    gLibraryCompilation->Members->Append(album);
    ASSERT_NE(manager_->ScanFolder(gone, false), nullptr);
    waitForFinished(1);
    gLibraryCompilation->Members->Clear();
    EXPECT_EQ(theater_.removed, 1);
    delete album;
}

namespace {

// Sets the abort flag when the album of a one-file request arrives, so that the window refuses
// both of the request's results.
class AbortedOneFileScanTest : public FolderScanTest {
protected:
    void received(unsigned kind, TScanResult* result) override
    {
        if (kind == kScanResult && result->Album && result->SingleFile) {
            gScanAbort = true;
            result->Album->OnDestroy = [this](TAlbum*) { ++albumsFreed_; };
        }
        FolderScanTest::received(kind, result);
    }

    int albumsFreed_ = 0;
};

}  // namespace

TEST_F(AbortedOneFileScanTest, TheAlbumIsFreedExactlyOnce)
{
    const QString file = generatedTree() + QStringLiteral("/Artist 0/Album 0 (1960)/01 - Title 1.mp3");
    ASSERT_NE(manager_->ScanFile(file, false), nullptr);
    waitForFinished(1);
    EXPECT_EQ(albumsFreed_, 1);
    EXPECT_EQ(theater_.library.Count(), 0);
}

namespace {

// zv-scan's standard output for the tree with the cache file; fails the test when it fails.
QByteArray runZvScan(const QString& cache)
{
    QProcess scan;
    scan.start(zv::test::programPath("zv-scan"), {generatedTree(), QStringLiteral("--cache"), cache});
    EXPECT_TRUE(scan.waitForFinished(120000));
    EXPECT_EQ(scan.exitCode(), 0) << scan.readAllStandardError().toStdString();
    return scan.readAllStandardOutput();
}

}  // namespace

TEST(ZvScan, TwoRunsGiveTheSameLinesAndTheSameCache)
{
    const QString cache = zv::test::TempEnv::root() + QStringLiteral("/zv-scan/MusicDB.mpc");
    QDir().mkpath(zv::test::TempEnv::root() + QStringLiteral("/zv-scan"));
    const QByteArray first = runZvScan(cache);
    const QByteArray firstCache = zv::test::readFile(cache);
    const QByteArray second = runZvScan(cache);
    EXPECT_EQ(first.count('\n'), 7);
    EXPECT_EQ(second, first);
    EXPECT_EQ(zv::test::readFile(cache), firstCache);
}

TEST(ZvScan, ALineHoldsTheAlbumAndItsSongs)
{
    const QString cache = zv::test::TempEnv::root() + QStringLiteral("/zv-scan-line/MusicDB.mpc");
    QDir().mkpath(zv::test::TempEnv::root() + QStringLiteral("/zv-scan-line"));
    const QList<QByteArray> lines = runZvScan(cache).split('\n');
    ASSERT_GE(lines.size(), 1);
    const QJsonObject album = QJsonDocument::fromJson(lines.front()).object();
    EXPECT_EQ(album.value(QStringLiteral("artist")).toString(), QStringLiteral("Artist 0"));
    EXPECT_EQ(album.value(QStringLiteral("album")).toString(), QStringLiteral("Album 0"));
    EXPECT_EQ(album.value(QStringLiteral("year")).toInt(), 1960);
    EXPECT_FALSE(album.value(QStringLiteral("compilation")).toBool());
    EXPECT_EQ(album.value(QStringLiteral("songs")).toInt(), 3);
    EXPECT_EQ(album.value(QStringLiteral("seconds")).toInt(), 9);
    EXPECT_EQ(album.value(QStringLiteral("tracks"))
                  .toArray()
                  .at(1)
                  .toObject()
                  .value(QStringLiteral("title"))
                  .toString(),
              QStringLiteral("Title 2"));
}

// Folders d0..d<levels>, each but the last holding four links to the next, the last one MP3 of
// the generated tree: 4^levels paths lead to the song, and the scan gives one album of it.
TEST(ZvScan, LinksThatFanOutGiveOneAlbum)
{
    const QString source = generatedTree() + QStringLiteral("/Artist 0/Album 0 (1960)");
    const QStringList songs = QDir(source).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(songs.isEmpty());
    for (const int levels : {3, 8}) {
        SCOPED_TRACE(levels);
        const QString root = zv::test::TempEnv::root() + QStringLiteral("/fan-%1").arg(levels);
        for (int level = 0; level <= levels; ++level)
            ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/d%1").arg(level)));
        ASSERT_TRUE(QFile::copy(source + QLatin1Char('/') + songs.first(),
                                root + QStringLiteral("/d%1/song.mp3").arg(levels)));
        for (int level = 0; level < levels; ++level) {
            for (int link = 0; link < 4; ++link) {
                const QString at = root + QStringLiteral("/d%1/l%2").arg(level).arg(link);
                ASSERT_TRUE(QFile::link(QStringLiteral("../d%1").arg(level + 1), at));
            }
        }
        QProcess scan;
        scan.start(
            zv::test::programPath("zv-scan"),
            {root + QStringLiteral("/d0"), QStringLiteral("--cache"), root + QStringLiteral("/MusicDB.mpc")});
        ASSERT_TRUE(scan.waitForFinished(120000));
        EXPECT_EQ(scan.exitCode(), 0);
        EXPECT_EQ(scan.readAllStandardOutput().count('\n'), 1);
    }
}
