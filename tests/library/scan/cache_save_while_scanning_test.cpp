#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"

#include "tests/support/build_paths.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/tool_runner.h"

#include <QDir>

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int kArtists = 12;
constexpr int kSongs = 2;

using FolderSongs = std::map<QString, int>;

// Folder -> song count of every album in the list.
FolderSongs songsByFolder(const TAlbumList& albums)
{
    FolderSongs songs;
    for (int i = 0; i < albums.Count(); ++i) {
        if (const TAlbum* album = albums.GetAlbum(i); album && !dynamic_cast<const TCompilation*>(album))
            songs[album->Folder] = album->Songs->Count();
    }
    return songs;
}

// The albums the cache file holds, read back by a reader of its own.
FolderSongs savedAlbums(const QString& file)
{
    TAlbumDiskCache reader(true);
    TAlbumList albums;
    reader.Load(&albums, file);
    FolderSongs songs = songsByFolder(albums);
    albums.ClearAndFreeAll(true);
    return songs;
}

// The theater's side while a scan runs: every finished request that changes the library is
// merged and the cache saved at once, while the scan thread reads the next folders; each save
// must hold the library as it stands then.
class SavingWindow : public TTheaterFormServices {
public:
    SavingWindow(zv::test::LibraryHost& host, QString file) : host_(host), file_(std::move(file)) {}

    void RefreshChangedAlbums(TAlbumList& albums, bool redraw) override
    {
        host_.RefreshChangedAlbums(albums, redraw);
        save();
    }
    void ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int flags) override
    {
        host_.ApplyLibraryChanges(newAlbums, removedAlbums, flags);
        save();
    }

    int saves = 0;
    int savesWhileScanning = 0;

private:
    void save()
    {
        const bool scanning = gFileManager->IsScanning();
        ASSERT_TRUE(gAlbumDiskCache->Save());
        ++saves;
        savesWhileScanning += scanning ? 1 : 0;
        EXPECT_EQ(savedAlbums(file_), songsByFolder(*gLibraryCompilation->Members)) << "save " << saves;
    }

    zv::test::LibraryHost& host_;
    QString file_;
};

}  // namespace

TEST(CacheSaveWhileScanningTest, EverySaveHoldsTheLibraryOfItsMomentAndTheLastOneAll)
{
    const QString root = zv::test::TempEnv::root() + QStringLiteral("/save-while-scanning");
    QByteArray output;
    ASSERT_TRUE(zv::test::runTool(QStringLiteral("python3"),
                                  {zv::test::sourcePath("bench/library/make_library_tree.py"),
                                   root + QStringLiteral("/tree"), QStringLiteral("--albums"),
                                   QString::number(kArtists), QStringLiteral("--songs"),
                                   QString::number(kSongs), QStringLiteral("--jobs"), QStringLiteral("2")},
                                  &output))
        << output.toStdString();
    const QString file = root + QStringLiteral("/MusicDB.mpc");
    QStringList artists;
    for (const QString& name :
         QDir(root + QStringLiteral("/tree")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        artists.append(root + QStringLiteral("/tree/") + name);
    ASSERT_EQ(artists.size(), kArtists);

    zv::test::LibraryHost host;
    SavingWindow window(host, file);
    host.SetWindow(&window);
    // One request per artist folder: each merges and saves while the later ones are read.
    host.Scan(artists, file);

    EXPECT_EQ(window.saves, kArtists);
    EXPECT_GT(window.savesWhileScanning, 0);
    const FolderSongs saved = savedAlbums(file);
    EXPECT_EQ(int(saved.size()), kArtists);
    for (const auto& [folder, songs] : saved)
        EXPECT_EQ(songs, kSongs) << folder.toStdString();
}
