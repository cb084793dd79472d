// cache-save-loop FILE ALBUMS: keeps saving a library of ALBUMS albums to the album cache FILE,
// alternating between two versions (the titles end in " old" or " new"), until it is killed.
// The kill test's victim: whenever it dies, FILE must hold one whole version.
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "tags/facade/mp3_tag.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

void addAlbum(int index)
{
    auto* album = new TAlbum(QStringLiteral("/music/artist %1/album %1").arg(index));
    album->Artist = QStringLiteral("Artist %1").arg(index);
    for (int track = 1; track <= 10; ++track) {
        auto tag = std::make_unique<TMP3Tag>();
        tag->SetFolderAndName(album->Folder, QStringLiteral("%1 - Song.mp3").arg(track));
        tag->SetTitle(QStringLiteral("Song %1").arg(track));
        tag->Duration = 180;
        tag->SetTrackNumber(track);
        album->AddSong(new TSong(album, std::move(tag)));
    }
    gLibraryCompilation->Members->Append(album);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: cache-save-loop FILE ALBUMS\n", stderr);
        return 2;
    }
    InitLibraryModel();
    const int count = arguments[2].toInt();
    for (int i = 0; i < count; ++i)
        addAlbum(i);
    TAlbumDiskCache cache(true);
    const TAlbumList& albums = *gLibraryCompilation->Members;
    for (bool newVersion = true;; newVersion = !newVersion) {
        for (int i = 0; i < albums.Count(); ++i)
            albums.GetAlbum(i)->Title = QStringLiteral("Album %1 %2").arg(i).arg(newVersion ? "new" : "old");
        cache.SetModified(true);
        if (!cache.Save(arguments[1]))
            return 1;
        std::fputs("saved\n", stdout);
        std::fflush(stdout);
    }
}
