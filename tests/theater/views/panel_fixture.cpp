/*
 * Points the global folder variables at a private temporary tree, builds albums, playlist files
 * and panels over it, and puts everything back afterwards. SetUp must run before the helpers,
 * because they work under root. MakeAlbums feeds both the library and the artist groups, and
 * ShowPlaylist joins it with MakePanel to give a filled panel. Teardown goes from the panel to the
 * groups, the folders, the globals and last the model.
 */
#include "tests/theater/views/panel_fixture.h"

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/files/winamp_playlist.h"
#include "library/model/album_list.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "theater/views/play_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace zv::test {

void PanelTest::SetUp()
{
    ModelTest::SetUp();
    ConnectPlaylistFiles();
    // The counter is static and would carry over from one test to the next; after the reset a
    // test's first unnamed playlist is Playlist(1) again.
    TCompilationRenderer::UnnamedPlaylistCounter = -1;
    // The process id keeps test processes running side by side apart, and the removal below clears
    // what a stopped run with the same id left.
    root = QDir::tempPath() + QStringLiteral("/zv-panels-")
        + QString::number(QCoreApplication::applicationPid());
    QDir(root).removeRecursively();
    saved_[0] = gPlaylistsDir;
    saved_[1] = gQueueDir;
    saved_[2] = gQuickPlaylistsDir;
    saved_[3] = gDataDir;
    gPlaylistsDir = root + QStringLiteral("/Playlists");
    gQueueDir = root + QStringLiteral("/Queue");
    gQuickPlaylistsDir = root + QStringLiteral("/Quick");
    gDataDir = root + QStringLiteral("/Data");
    // gQueueDir is not created here; a test that needs the folder makes it before its panel.
    for (const QString& folder :
         {gPlaylistsDir, gQuickPlaylistsDir, gDataDir, root + QStringLiteral("/music")})
        QDir().mkpath(folder);
}

void PanelTest::TearDown()
{
    // The groups live until the fixture is destroyed, after ModelTest::TearDown, so they give up
    // their album and song pointers first.
    for (auto& group : groups) {
        group->Members->Clear();
        group->Songs->Clear();
    }
    TPlayInfo::FreeRegistry();
    QDir(root).removeRecursively();
    gPlaylistsDir = saved_[0];
    gQueueDir = saved_[1];
    gQuickPlaylistsDir = saved_[2];
    gDataDir = saved_[3];
    ModelTest::TearDown();
}

void ShownPanelTest::TearDown()
{
    // Left to the member's destructor, the panel would outlive the folders and the redirected
    // globals.
    panel.reset();
    PanelTest::TearDown();
}

std::vector<TAlbum*> ShownPanelTest::ShowPlaylist(int albums, int songs)
{
    panel = MakePanel(0);
    panel->NewPlaylist(QStringLiteral("Mix"), 0, true);
    std::vector<TAlbum*> made = MakeAlbums(QStringLiteral("Ann"), albums, songs);
    for (TAlbum* album : made)
        for (int i = 0; i < album->Songs->Count(); ++i)
            panel->AddSong(album->Songs->GetSong(i));
    return made;
}

std::vector<TAlbum*> PanelTest::MakeAlbums(const QString& artist, int count, int songs)
{
    TCompilation* group = nullptr;
    for (auto& g : groups)
        if (g->Title == artist)
            group = g.get();
    if (!group) {
        groups.push_back(std::make_unique<TCompilation>(artist, QString()));
        group = groups.back().get();
    }
    std::vector<TAlbum*> made;
    for (int i = 0; i < count; ++i) {
        // The number is the group's size so far, so titles stay unique across calls: after two
        // albums of "Ann", the next call starts at Album 2.
        const QString title = QStringLiteral("Album %1").arg(group->Members->Count());
        const QString folder = root + QStringLiteral("/music/") + artist + u'/' + title;
        QDir().mkpath(folder);
        auto* album = new TAlbum(folder);
        for (int track = 1; track <= songs; ++track) {
            const QString path = folder + QStringLiteral("/%1.mp3").arg(track);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.close();
            AddSong(*album, SongSpec(artist, title, QStringLiteral("Song %1").arg(track), track, path));
        }
        gLibraryCompilation->Members->Append(album);
        group->AddAlbum(album);
        album->ArtistGroup = group;
        made.push_back(album);
    }
    return made;
}

std::unique_ptr<TCompilationRenderer> PanelTest::MakePanel(int kind)
{
    const TRenderFlags options = kind == 0 ? TRenderFlags {1, 10, 12, 18} : TRenderFlags {1, 10, 11, 18};
    return std::make_unique<TCompilationRenderer>(
        window, kind, kind == 0 ? QStringLiteral("Playlist") : QStringLiteral("Preview"), options,
        kind == 0 ? 5 : 4);
}

std::unique_ptr<TkxIniFile> PanelTest::MakeSettings()
{
    static int made = 0;
    return std::make_unique<TkxIniFile>(QStringLiteral("Software\\Kestrune\\ZorvanePanels%1").arg(++made));
}

// Writes one full path per line, in UTF-8 with CRLF and without an #EXTM3U header. The target
// folder must already exist.
void PanelTest::WritePlaylist(const QString& path, const std::vector<TSong*>& songs) const
{
    QByteArray content;
    for (const TSong* song : songs)
        content += song->FullPath().toUtf8() + "\r\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QString PanelTest::Path(const QString& folder, const char* name) const
{
    return folder + u'/' + QString::fromUtf8(name);
}

}  // namespace zv::test
