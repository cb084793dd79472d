#pragma once

// Drags out of the theater to other programs: songs (their files), an album or a playlist (its
// songs), several albums, and text. Each is called while the left button is down and first
// waits for the platform's drag detection from the pointer's place (the pointer leaves the drag
// distance with the button held); without it nothing happens. The files go as "text/uri-list" with a picture under the pointer: the covers of
// the dragged songs' albums, 32 pixels for one song and 64 for several, or the picture of a
// dragged picture file, 96 pixels (dragdrop/drag_picture.h); text
// goes as "text/plain" without picture. While a song drag runs, the list it came from and (for
// one song) that song are known, so a drop back on the window can tell its own songs. Window
// thread only.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;
class TAlbum;
class TAlbumList;
class TSong;
class TSongListIterator;
class TSongListOwner;

class TTheaterDragHost {
public:
    virtual ~TTheaterDragHost() = default;
    // The widget the drag starts from (the window's surface); points are its client points.
    virtual QWidget* DragWidget() = 0;
    // The colour scheme's frames colour, behind the drag picture.
    virtual QColor FramesColor() const = 0;
};

class TTheaterDrag {
public:
    explicit TTheaterDrag(TTheaterDragHost& Host) : host_(Host) {}

    // The iterator's songs' files (and the extra file when given); nothing without songs.
    // True when a drag took place.
    bool DragSongs(TSongListOwner* Source, TSongListIterator& Songs, const QString& ExtraFile = QString());
    // A playlist's songs, or an album's once it is loaded.
    bool DragAlbum(TSongListOwner* Source, TAlbum* Album);
    // The songs of the albums, in list order.
    bool DragAlbums(TSongListOwner* Source, const TAlbumList& Albums);
    // Nothing for empty text.
    bool DragText(const QString& Text);
    // One picture file with a 96-pixel copy of Picture under the pointer; nothing for no file.
    bool DragFile(const QString& File, const QImage& Picture);

    // Set only while a song drag runs.
    TSongListOwner* DragSourceObject() const { return source_; }
    TSong* DraggedSong() const { return song_; }

private:
    bool detect();
    bool dragFiles(TSongListOwner* source, TSongListIterator& songs, const QString& extraFile);

    TTheaterDragHost& host_;
    TSongListOwner* source_ = nullptr;
    TSong* song_ = nullptr;
};
