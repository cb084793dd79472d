/*
 * Builds a synthetic library in memory with two nested loops, every text, number and time computed
 * from the loop indexes and the arguments. Each album receives all its songs before it joins the
 * list, and the song tags repeat the album's artist, title and year.
 */
#include "bench/library/support/large_library.h"

#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/song.h"
#include "tags/facade/mp3_tag.h"

#include <memory>

void FillLargeLibrary(TAlbumList& library, const QString& root, int albums, int songsPerAlbum, int artists)
{
    for (int a = 0; a < albums; ++a) {
        // Artists recur in turn, so the divisor must not be 0 when albums are made; with 500
        // artists, albums 3 and 503 share "Artist 3".
        const QString artist = QStringLiteral("Artist %1").arg(a % artists);
        auto* album
            = new TAlbum(QStringLiteral("%1/%2/Album %3 (%4)").arg(root, artist).arg(a).arg(1960 + a % 60));
        album->Artist = artist;
        album->Title = QStringLiteral("Album %1").arg(a);
        album->Year = 1960 + a % 60;
        album->Genre = QStringLiteral("Rock");
        for (int t = 1; t <= songsPerAlbum; ++t) {
            auto tag = std::make_unique<TMP3Tag>();
            // One arg call fills both marks, zero-padded to two digits: t = 3 gives "03 - Title
            // 03.mp3", while the title tag stays "Title 3".
            tag->SetFolderAndName(album->Folder,
                                  QStringLiteral("%1 - Title %1.mp3").arg(t, 2, 10, QLatin1Char('0')));
            tag->SetTitle(QStringLiteral("Title %1").arg(t));
            tag->SetArtist(artist);
            tag->SetAlbum(album->Title);
            tag->SetYear(QString::number(album->Year));
            tag->SetTrackNumber(t);
            tag->Duration = 180 + t;
            tag->FileSize = 4000000 + t;
            tag->SetBitrate(192);
            // Songs of one album share both times, and each later album is one unit newer.
            tag->CreationTime = 133000000000000000ull + a;
            tag->LastWriteTime = 133000000000000000ull + a;
            // The move gives the tag away, so its fields are set before this.
            album->AddSong(new TSong(album, std::move(tag)));
        }
        library.Append(album);
    }
}
