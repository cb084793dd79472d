#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TAlbum;
class TBitmap32;

// The theater window's work item for its main-picture painting thread: what to paint and how,
// made by the window on its thread and handed to the painter, which owns it from then on.
class TMainPicChangeInfo {
public:
    // The three lists are copied (into owned lists) only when given and not empty; HasLists
    // stays set only when Lines1 or Lines2 was copied.
    TMainPicChangeInfo(bool loading, int mode, bool marked, const QRect& rect, TAlbum* album, int fadeTime,
                       const QString& albumTitle, const QString& songArtist, const QString& text1,
                       const QString& text2, bool hasLists, const QStringList* lines1,
                       const QStringList* lines2, TBitmap32* bitmap, std::uint16_t flags,
                       const QStringList* lines3, bool overlay, bool fullScreen, bool placeholder);

    // Bits of Flags that ask for a new picture; kDraftPicture also asks for the draft filter.
    static constexpr std::uint16_t kNewPicture = 0x01;
    static constexpr std::uint16_t kDraftPicture = 0x40;

    bool Loading = false;  // the main record is loading (or also searching)
    int Mode = 1;  // 1 album, 2 artist
    bool Handled = false;
    bool Marked = false;
    QRect Rect;
    TAlbum* Album = nullptr;  // not owned
    bool Started = false;
    bool ArtistMode = false;
    int FadeTime = 0;  // ms, 0 for none
    QString AlbumTitle;
    QString SongArtist;
    QString Text1;
    QString Text2;
    bool HasLists = false;
    std::unique_ptr<QStringList> Lines1;
    std::unique_ptr<QStringList> Lines2;
    TBitmap32* Bitmap = nullptr;  // not owned
    std::uint16_t Flags = 0;
    std::unique_ptr<QStringList> Lines3;
    bool Overlay = false;
    bool FullScreen = false;
    bool Placeholder = false;  // no real picture behind the main picture
};
