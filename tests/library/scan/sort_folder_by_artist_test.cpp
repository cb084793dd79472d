/*
 * Sorts a folder of loose, tagged songs with TFileManager::SortFolderByArtist and looks at where
 * the files end up on disk. put() makes an Ogg tone with the wanted tags and copies it into the
 * test's folder, the manager moves the files by those tags, and exists() checks the resulting
 * paths. The scan thread's handler does no scanning and counts requests for the sorted folder,
 * which shows whether a rescan was asked for.
 */
#include "foundation/threads/list_thread.h"
#include "library/model/model_globals.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"

#include "tests/support/temp_env.h"
#include "tests/support/tones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr int kSeconds = 12;

// The name serves as both the title tag and the file's base name. An empty album leaves the ALBUM
// tag out; the pointer itself must not be null.
struct SongFile {
    const char* name;
    const char* artist;
    const char* album;
};

// One loose folder of tagged Ogg files, sorted by a manager whose scan thread only counts what
// it is given. The tones last long enough for files above the tag reader's minimum size.
class SortFolderByArtistTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitLibraryModel();
        // The abort flag is global and could still be set from an earlier test.
        gScanAbort = false;
        root_ = zv::test::TempEnv::root() + QStringLiteral("/sort-")
            + QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir().mkpath(root_);
        // Frees every request, but counts just those for root_, so a request for another folder
        // would not show in rescans_. The counter is atomic because the handler runs on the scan
        // thread while the test reads it.
        manager_->ScanThread()->SetOnProcessItem([this](TkxListThread*, void* item, bool&) {
            std::unique_ptr<TScanInfo> request(static_cast<TScanInfo*>(item));
            if (request->Folder == root_)
                ++rescans_;
        });
    }

    // A failed ASSERT in here ends put() and not the calling test, which then goes on without the
    // song.
    void put(const SongFile& song)
    {
        QStringList comments {QStringLiteral("-c"),
                              QStringLiteral("ARTIST=") + QString::fromUtf8(song.artist),
                              QStringLiteral("-c"), QStringLiteral("TITLE=") + QString::fromUtf8(song.name)};
        if (*song.album != 0)
            comments << QStringLiteral("-c") << QStringLiteral("ALBUM=") + QString::fromUtf8(song.album);
        // Name and length both go into the tone's file name, so "a1" gives "sort-a1-12s.ogg".
        const QString source = zv::test::oggTone(
            QStringLiteral("sort-%1-%2s.ogg").arg(QString::fromUtf8(song.name)).arg(kSeconds), kSeconds,
            comments);
        ASSERT_FALSE(source.isEmpty());
        // The song is a copy, so sorting moves that and leaves the generated tone in place.
        // QFile::copy fails on an existing target, so names must be unique within a test.
        ASSERT_TRUE(
            QFile::copy(source, root_ + u'/' + QString::fromUtf8(song.name) + QStringLiteral(".ogg")));
    }

    // True for files and folders alike; the path is taken from root_.
    bool exists(const QString& relative) const { return QFileInfo::exists(root_ + u'/' + relative); }

    QString root_;
    std::unique_ptr<TFileManager> manager_ = std::make_unique<TFileManager>(0);
    std::atomic<int> rescans_ {0};
};

}  // namespace

TEST_F(SortFolderByArtistTest, GroupsOfTwoOrMoreSongsMoveIntoAlbumFolders)
{
    // Alpha's three songs form one group, named by the spelling that two of them share. Mixed Tape
    // has two artists and so goes under Various Artists, while the album "unknown" stays with its
    // artist Omega.
    const SongFile songs[] = {
        {"a1", "Alpha", "First Light"},    {"a2", "Alpha", "First Light"},
        {"a3", "Alpha", "First Lihgt"},  // a typo of the same title joins the group
        {"b1", "Beta", "Second Wind"},  // alone: stays
        {"v1", "Gamma Ray", "Mixed Tape"}, {"v2", "Delta Blues", "Mixed Tape"},
        {"u1", "Omega", "unknown"},  // grouped by artist
        {"u2", "Omega", "unknown"},
    };
    for (const SongFile& song : songs)
        put(song);

    manager_->SortFolderByArtist(root_, false);

    struct Expected {
        const char* path;
        bool there;
    };
    // The missing "a1.ogg" shows that songs are moved, not copied, and the missing "Beta" that a
    // song left alone gets no folder.
    const Expected expected[] = {
        {"Alpha/First Light/a1.ogg", true},
        {"Alpha/First Light/a2.ogg", true},
        {"Alpha/First Light/a3.ogg", true},
        {"a1.ogg", false},
        {"b1.ogg", true},
        {"Beta", false},
        {"Various Artists/Mixed Tape/v1.ogg", true},
        {"Various Artists/Mixed Tape/v2.ogg", true},
        {"Omega/unknown/u1.ogg", true},
        {"Omega/unknown/u2.ogg", true},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(exists(QString::fromUtf8(e.path)), e.there) << e.path;
    // The second argument was false, so no request for the folder may have been made.
    EXPECT_EQ(rescans_.load(), 0);
}

TEST_F(SortFolderByArtistTest, WithRescanTheFolderIsScannedBeforeTheCallReturns)
{
    put({"a1", "Alpha", "First Light"});
    put({"a2", "Alpha", "First Light"});

    manager_->SortFolderByArtist(root_, true);

    // Read without any waiting: the count is 1 here only if the request was handled before
    // SortFolderByArtist returned.
    EXPECT_EQ(rescans_.load(), 1);
    EXPECT_TRUE(exists(QStringLiteral("Alpha/First Light/a2.ogg")));
}
