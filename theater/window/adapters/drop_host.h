#pragma once

// The theater window's answers to its drop handling (frm_images/drop.cpp): the window's elements
// resolved to what a drop lands on, and the library, picture store, lyrics store and views doing
// what a drop asks; and to its drags out (frm_images/drag.cpp). It may touch only what its
// constructor is handed: the window's own side, the views' seam, the hover highlight and the
// album pictures. Private to the window; window thread only.

#include "theater/window/base/part.h"
#include "theater/window/dragdrop/drag.h"
#include "theater/window/dragdrop/drop.h"

class TAlbumBitmaps;
class THoverHighlight;
class TTheaterViewServices;
class TTheaterWindow;

class TWindowDropHost final : public TTheaterDropHost, public TTheaterDragHost {
public:
    // The window makes its adapters before its parts: each part is read through the window's
    // holder of it (base/part.h).
    TWindowDropHost(TTheaterWindow& Window, TTheaterViewServices& Views, TWindowPart<THoverHighlight> Hover,
                    TWindowPart<TAlbumBitmaps> Bitmaps)
        : window_(Window), views_(Views), hover_(Hover), bitmaps_(Bitmaps)
    {}

    QPoint ScreenToClient(const QPoint& Point) const override;
    TElem* HighlightDropElemAt(const QPoint& Point, unsigned Mask) override;
    bool HasElemAt(const QPoint& Point) const override;
    void EndDropHighlight() override;
    void RedrawScreen(int Flags) override;
    bool OverSongLists(const QPoint& Point) const override;
    void RepaintSongLists() override;
    // Song rows carry their song, playlists their compilation, and the main picture and its
    // caption bar their album: the picture itself with the album (element parameter 0) or the
    // artist pictures (1, 2); a numbered picture button its 0-based place.
    TDropObject ResolveDropElem(const TElem& Elem) override;
    void EditStartDirs(const QString& Folder) override;
    bool WriteGenre(const QString& File, const QString& Genre) override;
    bool StorePictureFile(const QString& File, TAlbum* Album, int Kind) override;
    bool MovePictureToPosition(const QString& File, int Position) override;
    QString ArtistPictureFolder() override;
    QString AlbumPictureFolder(TAlbum* Album) override;
    // The album menu reads the links as it opens, and the main picture's caption bar reads them
    // again when the album's store folder changed.
    void RefreshUrlLists() override {}  // nothing is kept here to refresh
    TSong* PlayingSong() override;
    void SetSongLyrics(TSong* Song, const QString& Text) override;
    void AppendArtistText(TSong* Song, const QString& Text) override;
    // The panel that shows the playlist inserts the files at the drop place; else they join it.
    void AddFilesToPlaylist(TCompilation* Playlist, const QStringList& Files, const QPoint& Point) override;
    QString TempFolder() override;

    // Drags start from the window's surface.
    QWidget* DragWidget() override;
    QColor FramesColor() const override;

private:
    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TWindowPart<THoverHighlight> hover_;
    TWindowPart<TAlbumBitmaps> bitmaps_;
};
