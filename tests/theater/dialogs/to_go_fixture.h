#pragma once

// Albums and songs for the to-go copier's tests, made in memory over tag records; the files
// exist only when a test writes them (WriteSongFiles).

#include "foundation/text/string_list.h"

#include <QString>

#include <memory>
#include <vector>

class TAlbum;
class TSong;

namespace zv::test {

struct ToGoSong {
    QString path;
    QString artist;
    QString title;
    int track = 0;
    qint64 size = 1000;
};

class ToGoLibrary {
public:
    ToGoLibrary();
    ~ToGoLibrary();

    // An album of the songs (its folder: the first song's folder) with the album's own artist
    // and title.
    TAlbum* AddAlbum(const QString& artist, const QString& title, const std::vector<ToGoSong>& songs);
    // An album "title" by "Band" of `count` songs "<folder>/<n>.mp3" titled "Song <n>" (track n)
    // of `size` bytes each, written to disk.
    TAlbum* WriteAlbum(const QString& folder, const QString& title, int count, qint64 size);
    // The album's songs as the theater hands them over: path -> song.
    static void SongList(const TAlbum* album, TXStringList& list);
    // Writes every song file of the albums with its size in bytes (folders made).
    void WriteSongFiles() const;

    std::vector<std::unique_ptr<TAlbum>> albums;
};

}  // namespace zv::test
