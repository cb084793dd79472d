/*
 * Checks how a file manager relates folder paths to the global library and to the global list of
 * disk actions: queuing an action, finding missing songs, listing first-level subfolders, looking
 * up a song by path and watching start directories. No scan runs here; the tests fill
 * gLibraryCompilation by hand and call the manager directly. Since both lists are global, the
 * fixture empties them after each test, and each test works in a folder of its own.
 */
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/text/string_list.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/monitor/disk_action.h"
#include "library/scan/file_manager.h"
#include "tags/facade/mp3_tag.h"

#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// A manager without window over a library of albums made by the test (the library owns them).
class FileManagerFoldersTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitLibraryModel();
        // The test's name makes the folder unique, so files written by one test are not seen by
        // another.
        root_ = zv::test::TempEnv::root() + QStringLiteral("/folders-")
            + QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir().mkpath(root_);
    }

    void TearDown() override
    {
        // The manager goes first, while the albums and actions it may still refer to exist.
        manager_.reset();
        gLibraryCompilation->Members->ClearAndFreeAll(true);
        // The list holds the actions as plain object pointers, so they are deleted here through
        // their real type, before Clear drops the pointers.
        for (int i = 0; i < gDiskActions->Count(); ++i)
            delete static_cast<TDiskActionData*>(gDiskActions->GetObject(i));
        gDiskActions->Clear();
    }

    // A library album in root_/relative with songs of the given names (files not created).
    TAlbum* album(const QString& relative, const QStringList& songs = {})
    {
        auto* made = new TAlbum(JoinPath(root_, relative));
        for (const QString& name : songs) {
            auto tag = std::make_unique<TMP3Tag>();
            tag->SetFolderAndName(made->Folder, name);
            made->AddSong(new TSong(made, std::move(tag)));
        }
        gLibraryCompilation->Members->Append(made);
        return made;
    }

    QString path(const QString& relative) const { return JoinPath(root_, relative); }

    QString root_;
    // Built with the fixture object, so it already exists when SetUp calls InitLibraryModel.
    std::unique_ptr<TFileManager> manager_ = std::make_unique<TFileManager>(0);
};

}  // namespace

TEST_F(FileManagerFoldersTest, NotifyDiskActionQueuesTheActionUnderItsPath)
{
    manager_->NotifyDiskAction(path(QStringLiteral("a")), TDiskActionData::kRemoved, 2);
    ASSERT_EQ(gDiskActions->Count(), 1);
    EXPECT_EQ(gDiskActions->Get(0), path(QStringLiteral("a")));
    const auto* action = static_cast<TDiskActionData*>(gDiskActions->GetObject(0));
    EXPECT_EQ(action->ActionCode, TDiskActionData::kRemoved);
    EXPECT_TRUE(action->IsFolder());
}

TEST_F(FileManagerFoldersTest, FindMissingSongsListsTheGoneFilesOfTheFoldersAlbums)
{
    album(QStringLiteral("x"), {QStringLiteral("kept.mp3"), QStringLiteral("gone.mp3")});
    album(QStringLiteral("y"), {QStringLiteral("other.mp3")});
    // writeFile takes a path below the temp root, so that prefix and its slash are cut off,
    // leaving "folders-" and the test's name.
    const QString relativeRoot = root_.mid(zv::test::TempEnv::root().size() + 1);
    ASSERT_FALSE(
        zv::test::writeFile(relativeRoot + QStringLiteral("/x/kept.mp3"), QByteArray("ID3")).isEmpty());
    // Neither gone.mp3 nor y/other.mp3 exists on disk, but only x is asked about, so one entry is
    // expected.
    std::unique_ptr<TXStringList> missing = manager_->FindMissingSongs(path(QStringLiteral("x")));
    ASSERT_EQ(missing->Count(), 1);
    EXPECT_EQ(missing->Get(0), path(QStringLiteral("x/gone.mp3")));
    // The test takes over the action and frees it.
    std::unique_ptr<TDiskActionData> action(static_cast<TDiskActionData*>(missing->GetObject(0)));
    EXPECT_EQ(action->ActionCode, TDiskActionData::kRemoved);
}

TEST_F(FileManagerFoldersTest, AlbumSubfoldersAreTheFirstLevelsBelowTheRootEachOnce)
{
    album(QStringLiteral("A/one"));
    album(QStringLiteral("A/two"));
    album(QStringLiteral("B/three"));
    gLibraryCompilation->Members->Append(new TAlbum(QStringLiteral("/elsewhere/album")));
    // A second visit to A after B shows that a repeat is caught even when it does not directly
    // follow the first.
    album(QStringLiteral("A/four"));
    QStringList list {QStringLiteral("kept")};
    // The result is the length of the whole list: "kept", A and B make 3. With true below, "kept"
    // is gone and 2 remain.
    EXPECT_EQ(manager_->GetAlbumSubfolders(root_, list, false), 3);
    EXPECT_EQ(list,
              (QStringList {QStringLiteral("kept"), path(QStringLiteral("A")), path(QStringLiteral("B"))}));
    EXPECT_EQ(manager_->GetAlbumSubfolders(root_, list, true), 2);
}

TEST_F(FileManagerFoldersTest, FindSongByPathGivesTheAlbumAndTheSong)
{
    TAlbum* made = album(QStringLiteral("x"), {QStringLiteral("a.mp3"), QStringLiteral("b.mp3")});
    TSong* song = nullptr;
    EXPECT_EQ(manager_->FindSongByPath(path(QStringLiteral("x/b.mp3")), song), made);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->Tag->FileName(), QStringLiteral("b.mp3"));
    EXPECT_EQ(manager_->FindSongByPath(path(QStringLiteral("x/c.mp3")), song), nullptr);
}

// The theater installs the monitors; once per folder, whatever its case, and gone after Stop.
TEST_F(FileManagerFoldersTest, MonitorsWatchEveryStartDirectoryOnceUntilStopped)
{
    const bool wasTheater = gIsTheater;
    gIsTheater = true;
    QDir().mkpath(path(QStringLiteral("Music")));
    manager_->AddStartDirectory(path(QStringLiteral("Music")));
    manager_->StartMonitoring();
    ASSERT_TRUE(manager_->MonitoredFolders().contains(path(QStringLiteral("Music")).toLower()));
    // Comparing with this size keeps the check independent of how many folders StartMonitoring
    // installed.
    const qsizetype installed = manager_->MonitoredFolders().size();
    // Differs only in case from the watched folder, and the monitors are kept under lower-case
    // paths, so nothing may be added.
    manager_->StartMonitor(path(QStringLiteral("MUSIC")));
    EXPECT_EQ(manager_->MonitoredFolders().size(), installed);
    manager_->Stop();
    EXPECT_TRUE(manager_->MonitoredFolders().isEmpty());
    gIsTheater = wasTheater;
}
