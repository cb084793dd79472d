/*
 * Builds albums in memory from plain song records and, when asked, puts files of matching sizes on
 * disk. AddAlbum makes a tag record for each song, hangs the songs on a new album and keeps that
 * album in the library, which owns it; callers get a plain pointer that lasts as long as the
 * library. WriteAlbum makes up the records, then calls AddAlbum and WriteSongFiles.
 */
#include "tests/theater/dialogs/to_go_fixture.h"

#include "foundation/files/wide_paths.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"

#include "tests/support/files.h"

namespace zv::test {

ToGoLibrary::ToGoLibrary() = default;
// Defined here because destroying the albums needs the full TAlbum, which the header just
// declares.
ToGoLibrary::~ToGoLibrary() = default;

TAlbum* ToGoLibrary::AddAlbum(const QString& artist, const QString& title, const std::vector<ToGoSong>& songs)
{
    // An empty list has no front(), so such an album gets an empty folder.
    auto album = std::make_unique<TAlbum>(songs.empty() ? QString() : ExtractFileDirW(songs.front().path));
    album->Artist = artist;
    album->Title = title;
    for (const ToGoSong& s : songs) {
        auto tag = std::make_unique<TMP3Tag>();
        tag->SetFilePath(s.path);
        tag->SetArtist(s.artist);
        tag->SetTitle(s.title);
        tag->SetAlbum(title);
        tag->TrackNumber = s.track;
        // Track 0 means no track, so its text is empty and not "0".
        tag->SetTrackText(s.track ? QString::number(s.track) : QString());
        tag->FileSize = static_cast<uint32_t>(s.size);
        tag->Valid = true;
        album->AddSong(new TSong(album.get(), std::move(tag)));
    }
    albums.push_back(std::move(album));
    return albums.back().get();
}

TAlbum* ToGoLibrary::WriteAlbum(const QString& folder, const QString& title, int count, qint64 size)
{
    std::vector<ToGoSong> songs;
    for (int i = 1; i <= count; ++i)
        songs.push_back({QStringLiteral("%1/%2.mp3").arg(folder).arg(i), QStringLiteral("Band"),
                         QStringLiteral("Song %1").arg(i), i, size});
    TAlbum* album = AddAlbum(QStringLiteral("Band"), title, songs);
    // Writes the files of albums added earlier again as well.
    WriteSongFiles();
    return album;
}

void ToGoLibrary::SongList(const TAlbum* album, TXStringList& list)
{
    for (int i = 0; i < album->Songs->Count(); ++i) {
        TSong* song = album->Songs->GetSong(i);
        list.AddObject(song->FullPath(), song);
    }
}

void ToGoLibrary::WriteSongFiles() const
{
    for (const auto& album : albums) {
        for (int i = 0; i < album->Songs->Count(); ++i) {
            const TSong* song = album->Songs->GetSong(i);
            // The first song is filled with "a", the second with "b", so songs of equal size
            // differ in content.
            writeAll(song->FullPath(), QByteArray(static_cast<int>(song->Tag->FileSize), char('a' + i)));
        }
    }
}

}  // namespace zv::test
