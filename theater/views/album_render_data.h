#pragma once

// The scroll state of one song list, also kept per album or playlist so that a list comes back
// where it was. Rows count album header rows and song rows alike.

#include "platform/vcl/graphics.h"

#include <QString>

class TAlbum;

class TAlbumRenderData {
public:
    TAlbumRenderData() = default;
    TAlbumRenderData(const TAlbumRenderData& other) = default;
    TAlbumRenderData& operator=(const TAlbumRenderData& other) = default;
    virtual ~TAlbumRenderData() = default;

    // Every field of From.
    void Assign(const TAlbumRenderData& From) { *this = From; }

    int TopIndex = 0;
    int RowsPainted = 0;
    QString LastAlbumTitle;
    TAlbum* LastAlbum = nullptr;  // not owned
    // The artist of the previous song row (the artist cell shows only when it changes).
    QString LastArtist;
    int HeaderRows = 0;
    int SongRows = 0;
    int LastSongIndex = 0;
    vcl::TRect ListRect;
};
