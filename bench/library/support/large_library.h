#pragma once

// A large library made in memory for benchmarks, the same on every run.

#include <QString>

class TAlbumList;

// Appends `albums` albums of `songsPerAlbum` songs each (MP3 tags, 3 minutes, 4 MB, 192 kbit/s):
// album a lies in "<root>/Artist <a % artists>/Album <a> (<year>)", with the title "Album <a>",
// the year 1960 + a % 60 and the genre "Rock"; song t is "<tt> - Title <tt>.mp3". The list
// owns the albums.
void FillLargeLibrary(TAlbumList& library, const QString& root, int albums, int songsPerAlbum, int artists);
