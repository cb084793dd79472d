#pragma once

// One tab of a song-list panel ("Playlists", "Queues", "History", "Charts"): the ordered albums
// and playlists behind the tab. It keeps them as the members of a compilation, loads and saves
// them as a small text file, records played albums with the song and position last played
// (through the play-position registry, slot 0), and paints itself as a vertical strip of
// thumbnails with a navigation bar that slides when it scrolls. A click on a thumbnail goes to
// the panel through OnItemClick. Window thread only.
//
// The file: one entry per line, first entry first, each "%s|%d|%d" (the album's key or the
// playlist's path, the song index, the position; TPlayInfo::FormatLine). A line "#1.1" is
// skipped; a line whose lower-cased text holds ".m3u" is a playlist line. Written as UTF-8 with
// CR LF; a line that is not valid UTF-8 reads as Windows-1252.

#include "drawing/elem.h"
#include "platform/vcl/graphics.h"

#include <QString>

#include <functional>
#include <memory>

class TAlbum;
class TAlbumList;
class TCompilation;
class TMouseFocusChange;
class TPlayInfo;
class TSong;
class TTheaterViewServices;

namespace vcl {
class TBitmap;
class TCanvas;
}  // namespace vcl

class TAlbumHistory;

// A click on a thumbnail: the element, the history, the entry, the entry's play info and the
// click point in window coordinates.
using THistoryItemClickEvent = std::function<void(TElem* Sender, TAlbumHistory* History, TAlbum* Entry,
                                                  TPlayInfo* Info, int X, int Y)>;

class TAlbumHistory {
public:
    // Help ids of a thumbnail's element: the first entry while it (or its playlist) plays, else.
    static constexpr int kPlayingEntryHelpId = 233;
    static constexpr int kEntryHelpId = 230;
    // The gap below each thumbnail.
    static constexpr int kThumbGap = 5;

    TAlbumHistory(TTheaterViewServices& services, int kind, const QString& name, const QString& caption,
                  int albumPopupValue, int playlistPopupValue, bool preloadOnScroll, const QString& folder);
    // Frees the playlist entries (albums belong to the library).
    ~TAlbumHistory();
    TAlbumHistory(const TAlbumHistory&) = delete;
    TAlbumHistory& operator=(const TAlbumHistory&) = delete;

    // --- file -----------------------------------------------------------------------------------
    // Empties the list and reads the file's lines LastIndex down to 0 (-1: all), each to the
    // front, so the entries end in file order. Albums are found by key in the library; playlist
    // lines (with LoadPlaylists) load their files, a missing one is dropped. False when the file
    // does not exist or cannot be read (what was read stays). FileName is taken in every case.
    // A damaged file (IsStoredLineText) is set aside with a log line (SetDamagedStoreAside) and
    // read as a missing one.
    bool LoadFromFile(const QString& fileName, int lastIndex, bool loadPlaylists);
    // Writes the entries 0..LastIndex (-1: all); a modified playlist is written to its own file
    // first; albums at places AlbumLimit - 1 and beyond are left out (AlbumLimit -1: none left
    // out). The old file is kept as ".bak" and the new content replaces it without a moment
    // where the file is missing. False, touching nothing, for an empty history; a failed write
    // is logged with the file's name and answers false.
    bool SaveToFile(const QString& fileName, int lastIndex, int albumLimit);
    // Writes every playlist entry to its file, modified or not.
    void SavePlaylists();
    // The playlist of a line (its path, the "|index|position" end taken off); with MustExist
    // null when the file is missing. A playlist of that file already listed is read again;
    // otherwise a new one loads. It is inserted at InsertIndex.
    TCompilation* AddPlaylistFile(const QString& line, bool mustExist);

    // --- entries --------------------------------------------------------------------------------
    // Entry goes to the end (AtEnd) or to InsertIndex (moved when listed); its play position is
    // registered; the strip scrolls back to the top.
    void Insert(TAlbum* entry, TSong* song, int position, bool atEnd);
    // With RecordPlays and a song of an album: the album goes to InsertIndex (moved when listed)
    // with the song and position registered.
    void AddPlayed(TSong* song, int position);
    // The position under Album (null: the first entry; nothing when empty).
    void RegisterPosition(TAlbum* album, TSong* song, int position);
    void MoveToFront(TAlbum* album);
    void MoveTo(TAlbum* entry, int index);
    // With AllOfArtist every album of the album's artist leaves.
    void RemoveAlbum(TAlbum* album, bool allOfArtist);
    void RemoveEntry(TAlbum* entry);
    // The list becomes the albums of the list; the strip scrolls to the top with ResetScroll,
    // else stays where it was as far as the new list allows.
    void Assign(const TAlbumList& albums, bool resetScroll);

    int GetCount() const;
    // Null out of range.
    TAlbum* GetEntry(int index) const;
    int IndexOf(const TAlbum* entry) const;
    TCompilation* FindPlaylistByPath(const QString& path) const;
    // The first playlist entry with that title, case ignored.
    TCompilation* FindPlaylistByTitle(const QString& title) const;

    // --- strip ----------------------------------------------------------------------------------
    // Paints the thumbnails from FirstVisible down into Rect (ElementsOnly: elements alone) and
    // registers their elements; a navigation bar follows when entries are hidden.
    void Paint(vcl::TBitmap& bitmap, const vcl::TRect& rect, bool elementsOnly, int highlightKind);
    // Element handlers registered by Paint.
    void ItemClick(TElem* elem, int x, int y);
    void ScrollClick(TElem* elem, int x, int y);
    void ScrollWheel(TElem* elem, bool up, unsigned shift, const vcl::TPoint& point);
    void RegionChanged(TElem* elem, int x, int y);
    // Slides the repainted strip in from Delta thumbnails away over Duration ms.
    void AnimateScroll(int delta, int duration);

    QString FileName;
    int Kind;
    vcl::TRect PaintRect;
    vcl::TBitmap* Bitmap = nullptr;  // not owned
    std::unique_ptr<TCompilation> Entries;
    int InsertIndex = 0;
    int FirstVisible = 0;
    int VisibleCount = 0;
    QString Name;
    QString Caption;
    int AlbumPopupValue;
    int PlaylistPopupValue;
    bool PreloadOnScroll;
    TElemEvent OnFocusEnter;
    TElemEvent OnFocusLeave;
    std::unique_ptr<TMouseFocusChange> FocusTracker;
    QString Folder;
    TAlbum* FocusItem = nullptr;  // not owned
    bool RecordPlays = true;
    THistoryItemClickEvent OnItemClick;

private:
    // One pass of Paint; answers whether a second pass without the focus filter is needed.
    bool paintPass(vcl::TBitmap& bitmap, const vcl::TRect& rect, bool elementsOnly, int highlightKind,
                   bool focusFilter);
    void paintNavigator(vcl::TCanvas& canvas, const vcl::TRect& rect, int y, int hidden);
    void paintThumb(vcl::TCanvas& canvas, const vcl::TRect& cell, TAlbum* entry, int kind);
    QString hintOf(TAlbum* entry) const;
    int helpIdOf(TAlbum* entry, int index) const;
    // Moves the strip to First (bounded) and slides it; true when it moved.
    bool scrollTo(int first, int duration);
    void preloadAhead();
    void freePlaylist(TAlbum* entry);
    // The entry's play info, registered (without a song) only when it has none, so that what
    // was recorded of it is kept.
    static TPlayInfo* playInfoOf(TAlbum* entry);

    TTheaterViewServices& services_;
};
