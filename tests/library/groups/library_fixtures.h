#pragma once

#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"

#include <QString>

#include <memory>

// Songs and albums made in memory for the artist-group and organizer tests.
struct SongSpec {
    const char* title;
    const char* artist;
    const char* album;
    int track;
    int seconds;
};

// A song of `album` (not added to it) as `spec` describes it, its file in `folder`.
inline TSong* makeSong(TAlbum* album, const QString& folder, const SongSpec& spec)
{
    auto tag = std::make_unique<TMP3Tag>();
    tag->SetFolderAndName(folder,
                          QStringLiteral("%1 - %2.mp3").arg(spec.track).arg(QString::fromUtf8(spec.title)));
    tag->SetTitle(QString::fromUtf8(spec.title));
    tag->SetArtist(QString::fromUtf8(spec.artist));
    tag->SetAlbum(QString::fromUtf8(spec.album));
    tag->SetTrackNumber(spec.track);
    tag->Duration = static_cast<uint32_t>(spec.seconds);
    tag->Valid = true;
    return new TSong(album, std::move(tag));
}

// An album of the folder holding the songs, analysed.
inline TAlbum* makeAlbum(const QString& folder, std::initializer_list<SongSpec> songs)
{
    auto* album = new TAlbum(folder);
    for (const SongSpec& spec : songs)
        album->AddSong(makeSong(album, folder, spec));
    album->Reanalyse();
    return album;
}
