#pragma once

// Drops from other programs on the theater window: what the dragged data holds (the drag-format
// bits), which element under the cursor takes it (an element whose highlight kind shares a bit
// with the formats), and what a drop does there (ApplyDrop):
// - on a genre button: the dropped audio files get that genre;
// - a picture on an album or artist picture: added to the album's pictures (code 1) or stored
//   as a picture of the kind; on a numbered picture button (code mode x 1000 + place) a
//   dropped picture file moves to that place of its folder's order;
// - a web link on an album's picture: an Internet shortcut in the album's picture store (code
//   1) or among the artist's pictures, named "host - page.url";
// - text: the song's lyrics, or (code 2) added to its artist's information;
// - files on a playlist: added there (at the drop place when a list shows it);
// - a folder or audio files over no element at all: the library manager opens at the folder.
// Window thread only.

#include "platform/vcl/drop_target.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class TAlbum;
class TCompilation;
class TElem;
class TSong;

namespace vcl {
class TEnumFormats;
}

// The drag-format bits.
namespace dragformat {
constexpr unsigned kText = 1;
constexpr unsigned kBitmap = 2;
constexpr unsigned kLink = 4;
constexpr unsigned kAudioFile = 8;
constexpr unsigned kImageFile = 16;
constexpr unsigned kFolder = 32;  // a dropped name without extension
}  // namespace dragformat

// What the data holds as drag-format bits; the file bits only when it holds dropped files.
unsigned DragFormatsOf(const vcl::TEnumFormats& Formats);

// The shortcut file name of a dropped link: its host, then " - " and the last path segment
// without extension unless that holds "&" or "=", then ".url". Separators, control characters
// and ".." become blanks; at most 100 characters before ".url". Empty for a link without host.
QString DroppedLinkShortcutName(const QString& Url);

// What a drop target element stands for (the window resolves its elements).
struct TDropObject {
    TAlbum* Album = nullptr;  // the album, a playlist's first album or a song's album
    TSong* Song = nullptr;  // a song dropped on
    TCompilation* Playlist = nullptr;  // a playlist dropped on
    bool GenreButton = false;
    QString Genre;  // the genre of a genre button
    // 1 the album's pictures, 2 the artist's, mode x 1000 + place a numbered picture button.
    int Code = 0;
};

class TTheaterDropHost {
public:
    virtual ~TTheaterDropHost() = default;

    // The drag's view of the window.
    virtual QPoint ScreenToClient(const QPoint& Point) const = 0;
    // The topmost element at the client point whose highlight kind shares a bit with Mask, or
    // null; it shows the drop highlight (any other loses it).
    virtual TElem* HighlightDropElemAt(const QPoint& Point, unsigned Mask) = 0;
    virtual bool HasElemAt(const QPoint& Point) const = 0;
    // The drag left or dropped: the hover highlight taken away.
    virtual void EndDropHighlight() = 0;
    virtual void RedrawScreen(int Flags) = 0;
    // Songs dragged over the song lists show there where they would land: whether the point lies
    // over a list, and a repaint of the lists alone.
    virtual bool OverSongLists(const QPoint& Point) const = 0;
    virtual void RepaintSongLists() = 0;
    virtual TDropObject ResolveDropElem(const TElem& Elem) = 0;

    // What drops do.
    virtual void EditStartDirs(const QString& Folder) = 0;
    virtual bool WriteGenre(const QString& File, const QString& Genre) = 0;
    // Stores a picture file for the album: kind 1 among its pictures, another kind as a picture
    // of that kind.
    virtual bool StorePictureFile(const QString& File, TAlbum* Album, int Kind) = 0;
    virtual bool MovePictureToPosition(const QString& File, int Position) = 0;
    // Where an artist's link shortcuts go (the latest song's artist, else the unknown artist).
    virtual QString ArtistPictureFolder() = 0;
    virtual QString AlbumPictureFolder(TAlbum* Album) = 0;
    virtual void RefreshUrlLists() = 0;
    // The song dropped text goes to when the drop names none.
    virtual TSong* PlayingSong() = 0;
    virtual void SetSongLyrics(TSong* Song, const QString& Text) = 0;
    virtual void AppendArtistText(TSong* Song, const QString& Text) = 0;
    virtual void AddFilesToPlaylist(TCompilation* Playlist, const QStringList& Files, const QPoint& Point)
        = 0;
    // Where a dropped picture is written before it is stored ("" for the system's temp folder).
    virtual QString TempFolder() = 0;
};

class TTheaterDrop {
public:
    static constexpr int kRedrawLinks = 256;

    explicit TTheaterDrop(TTheaterDropHost& Host);
    ~TTheaterDrop();

    // Starts taking drops on the window (any earlier target freed first); Revoke stops.
    void RegisterDropTarget(QWidget* Window);
    void RevokeDropTarget();
    vcl::TFormDropTarget* DropTarget() const { return target_.get(); }

    // The drag's state between enter and leave or drop.
    unsigned DragFormats() const { return formats_; }
    QPoint DragPoint() const { return point_; }
    // What the element under the drag that accepts it stands for (resolved at once: the
    // element itself goes with the next repaint); null when none does.
    const TDropObject* DragTarget() const { return hasTarget_ ? &dropObject_ : nullptr; }
    bool DragOverActive() const { return overActive_; }

    // Enumerates the formats and answers DragDropUpdateData.
    bool DragDropInitData(const vcl::TEnumFormats& Formats, const QPoint& ClientPoint);
    // Looks for the accepting element at the point; a folder or audio files are accepted over
    // no element at all.
    bool DragDropUpdateData(const QPoint& ClientPoint);

    // The redraw flags of what the drop did.
    int ApplyDrop(const TDropObject& Target, const QImage& Bitmap, const QString& LinkText,
                  const QStringList& Files, const QString& Text);

private:
    void dragEnter(const vcl::TFormDropTarget::TDragInfo& Info, Qt::DropAction& Effect);
    void dragOver(const vcl::TFormDropTarget::TDragInfo& Info, Qt::DropAction& Effect);
    void dragLeave();
    void drop(const vcl::TFormDropTarget::TDragInfo& Info, Qt::DropAction& Effect);
    void resetDrag();
    void repaintListsUnderDrag();
    bool storeDroppedPicture(const TDropObject& Target, const QImage& Bitmap, const QStringList& Files);

    TTheaterDropHost& host_;
    std::unique_ptr<vcl::TFormDropTarget> target_;
    unsigned formats_ = 0;
    QPoint point_ {-1, -1};
    TDropObject dropObject_;
    bool hasTarget_ = false;
    bool overActive_ = false;
    bool overLists_ = false;  // the last hover repainted the lists
};
