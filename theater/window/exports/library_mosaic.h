#pragma once

// The library's picture for other programs: at close the theater writes a 132-pixel mosaic of
// nine album thumbnails, picked at random from the library, as "folder.png" of the user folder.
// Window thread (it reads the albums).

#include <QString>

class TAlbumList;

inline constexpr int kLibraryMosaicCovers = 9;
inline constexpr int kLibraryMosaicSize = 132;

// Up to 101 random picks of an album (each album at most once) whose thumbnail file exists and
// decodes, until nine are loaded; only with nine is the mosaic written to `path`, replacing the
// old file whole (never left cut). Fewer leave any old file as it was. Whether it was written.
bool SaveLibraryMosaic(const TAlbumList& albums, const QString& path);
