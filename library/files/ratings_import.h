#pragma once

#include <QString>

class TRatings;

// The theater's fast start-up reader of the ratings file: the stored ratings go straight onto
// the albums and songs of the library (gLibraryCompilation) without one server call per song.
// An album element rates the library albums of its title (artist ignored; when several match,
// those whose title equals it by the ASCII case-insensitive comparison), and marks them rating-
// loaded; a song element rates the matching song of those albums (by title among the songs of
// its track, else by title similarity), else it is tried later on the albums that hold several
// albums or have no title. False for a missing file or one of fewer than 20 bytes, and when no
// artist element was read; the file name is kept in `ratings` once the file exists. Window
// thread only.
bool ImportRatingsXml(TRatings& ratings, const QString& fileName);
