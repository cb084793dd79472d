#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TAlbum;
class TAlbumBitmaps;
class TAlbumBitmapsLink;
class TBitmap32;
class TElem;
class TModelItem;
class TPicInfo;

// What the theater's main picture shows: the pictures of the current album (mode 1) or of its
// artist (mode 2), one at a time, with a strip of small pictures. It keeps which album record
// (kind 2) and which artist record (kind 3) are shown and each mode's strip start; the current
// picture of a mode is its record's own Index. The mode itself and its change event are the
// manager's (Mode, OnModeChange). Records are the manager's and live as long as it does.
// Window thread.
class TMainPicture {
public:
    explicit TMainPicture(TAlbumBitmaps& manager);

    TAlbumBitmaps& Manager() const { return manager_; }

    // The window's redraw request; StepMainPicture answers its result (0 while unset).
    std::function<int()> RequestRedraw;

    TPicInfo* AlbumRecord = nullptr;  // not owned
    TPicInfo* ArtistRecord = nullptr;  // not owned
    int AlbumStripStart = 0;
    int ArtistStripStart = 0;

    // 2 for mode 1, else 3; mode -1 is the current mode.
    int MainPictureKind(int mode) const;

    // ---- counts and indexes ----------------------------------------------------------------
    // Pictures of the mode's record; 0 without one or for an unknown mode.
    int GetMainPictureCount() const;
    // Pictures of the item's album or artist record (found, never loaded); without an item of
    // the shown record.
    int CountAlbumPictures(TModelItem* item) const;
    int CountArtistPictures(TModelItem* item) const;
    // min(Index, count - 1) of the mode's record; -1 without one.
    int GetMainPictureIndex() const;
    int GetAlbumPictureIndex() const;
    int GetArtistPictureIndex() const;
    void SetAlbumPictureIndex(int index);
    void SetArtistPictureIndex(int index);
    void SetMainPictureIndex(int index);
    // The mode's strip start within 0..count - 1.
    int GetMainPictureStripStart() const;
    void SetMainPictureStripStart(int value);
    TPicInfo* GetMainRecord() const;
    TModelItem* GetMainItem() const;
    TAlbum* GetMainAlbum() const;
    int GetMainKind() const;
    std::shared_ptr<const TBitmap32> GetAlbumCurrentPicture() const;
    // A stored index at or past the end becomes the last picture; without pictures it stays.
    void ClampMainPictureIndex();
    // The file names of the shown pictures: all album pictures in mode 1, all artist pictures
    // in mode 2; with both, the first album picture and all artist pictures. Placeholders and
    // unloaded records add nothing.
    QStringList GetMainPictureFiles(bool both) const;
    // The first album picture is shown and is the album's stored front picture.
    bool IsMainPictureFront() const;

    // ---- commands ----------------------------------------------------------------------------
    void ShowNextMainPicture();
    void ShowPreviousMainPicture();
    // Steps the shown picture by delta, wrapping at both ends, and asks for a redraw; -1 when
    // nothing is shown.
    int StepMainPicture(int delta);
    // StepMainPicture by the element's Value (an element callback).
    int StepMainPictureClick(TElem* element);
    // Clamps both records' indexes and strip starts, sets the manager's Mode and fires its
    // OnModeChange; nothing for the current mode.
    void SetMainPictureMode(int newMode);
    // Makes the shown album picture the album's stored front picture.
    bool UseMainPictureAsFront(TAlbumBitmapsLink* link);
    // Deletes the shown picture's file through the picture store (never a placeholder).
    bool DeleteMainPicture(TAlbumBitmapsLink* link);
    // The window's delayed artist refresh: loads the item's artist pictures (forced while the
    // shown artist record is missing or not loaded) and shows them.
    void ShowArtistPicturesOf(TModelItem* item);

    // ---- focus, while the main picture is drawn -----------------------------------------------
    // The item's artist (album) record becomes the shown one, from its first picture, and the
    // window is asked to refresh the artist pictures later (kArtistRefresh with the item).
    void FocusArtistOf(TModelItem* item);
    void FocusAlbumOf(TModelItem* item);

private:
    TPicInfo* recordOfMode() const;
    int& stripStartOfMode();
    int countOf(TModelItem* item, int kind, TPicInfo* shown) const;
    void postArtistRefresh(TModelItem* item);

    TAlbumBitmaps& manager_;
};
