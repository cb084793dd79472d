#pragma once

// The album browser: the row of album covers across the lower part of the theater window, with
// their mirror, caption rows or song lists, badges and scroll buttons. It shows the window's
// current filtered and sorted album list from the window's current album; it owns no album data,
// only its geometry, its options (the "AlbumBrowser" settings section), the table of the columns
// painted last, its hover and preview state and a few companion objects. Window thread only.

#include "drawing/elem.h"
#include "platform/vcl/graphics.h"
#include "theater/views/album_render_data.h"

#include <QHash>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class TAlbum;
class TAlbumListIterator;
class TAnimInfo;
class TBitmap32;
class TCompilation;
class TDragAndDrop;
class TElemList;
class TFilterRating;
class TkxIniFile;
class TModelItem;
class TMouseFocusChange;
class TSelection;
class TSizedCopies;
class TSong;
class TSongListIterator;
class TSongListRenderer;
class TTheaterViewServices;

namespace vcl {
class TBitmap;
class TCanvas;
}  // namespace vcl

// The cover size of the browser's album pictures (picture kind 1) lives with the cover art
// manager (covers/manager/pic_info.h: gDefaultCoverSize); the browser sets it from the screen.

// A scroll slide of the browser is being painted.
extern bool gScrollAnimating;
// The ScrollAmount of the last row paint.
extern int gLastScrollAmount;
// A scroll-button loop runs; the loops do not nest.
extern bool gScrollButtonBusy;
// What a resize drag of the browser measures from: a height (song lists, mirror) or 0.
extern int gBrowserDragStart;

// One visible column of the row.
struct TBrowserSlot {
    // The album's song list is drawn over its cover instead of the picture.
    bool Expanded = false;
    // The square cover cell: (x, top, x + CoverSize, top + CoverSize).
    vcl::TRect CellRect;
    // The column from the cell's top down to the bottom of the browser.
    vcl::TRect ColumnRect;
    // Where the picture was drawn (smaller than the cell for short albums and song lists).
    vcl::TRect PictureRect;
    // The album shown; null ends the row.
    TAlbum* Album = nullptr;
    // The picture as drawn (the cover art manager's).
    std::shared_ptr<const TBitmap32> Picture;
    // The cover's click element; null while Expanded.
    TElem* CoverElem = nullptr;
    // The elements registered while painting this column (a list of the registry).
    TElemList* Elems = nullptr;
};

class TAlbumBrowser {
public:
    static constexpr int kSlotCount = 33;
    // ScrollLimit while no search result is shown.
    static constexpr int kNoScrollLimit = 200000;
    // The covers per row before the width is looked at.
    static constexpr int kBaseCoversPerRow = 6;
    // The audio deck of album previews.
    static constexpr int kPreviewDeck = 2;

    // Width / Height is above 1.4333 (43/30): a screen or window that wide gets a column more.
    static bool IsWiderThanTall(int Width, int Height);

    // Sets gDefaultCoverSize and the margin from the primary screen (vcl::GetSystemMetrics).
    explicit TAlbumBrowser(TTheaterViewServices& services);
    ~TAlbumBrowser();
    TAlbumBrowser(const TAlbumBrowser&) = delete;
    TAlbumBrowser& operator=(const TAlbumBrowser&) = delete;

    // The "AlbumBrowser" section; a missing value reads as its default. "AlbumOverdrawTop" is
    // clamped to 4..32, its default the value the screen gave at construction.
    void LoadSettings(TkxIniFile& Settings);
    void SaveSettings(TkxIniFile& Settings);

    // --- geometry (client coordinates of the window) --------------------------------------
    void CalcLayout(int Width, int Height);
    // The cover size for a number of columns over the window's client width; the default cover
    // size for 0.
    int CoverSizeForCount(int Count) const;
    // The height reserved under the covers: caption rows (or the mirror, ForMirror), and the
    // song lists with IncludeSongs.
    int InfoRowsHeight(bool IncludeSongs, bool ForMirror) const;
    // Caption rows are shown: artist or album information, and no song lists.
    bool InfoRowsVisible() const;
    // BrowserRect raised by five caption rows: where the mouse keeps song lists shown.
    vcl::TRect TracksAreaRect() const;

    // --- slots ------------------------------------------------------------------------------
    // Empties every slot; with CreateLists each gets a new registered element list, otherwise
    // each slot's elements are freed.
    void ResetSlots(bool CreateLists);
    // The slot showing Album, scanning up to the first empty slot; -1 for null or not shown.
    int SlotIndexOf(const TAlbum* Album) const;
    // The picture rectangle of the album's slot; empty when not shown.
    vcl::TRect CoverRectOf(const TAlbum* Album) const;
    // The album whose picture (with song lists) or column (without) holds the cursor.
    TAlbum* AlbumAtCursor() const;
    // Whether Album's song list is drawn over its cover.
    bool ShowsTracksFor(const TAlbum* Album) const;

    // --- option setters: nothing when the value is unchanged ------------------------------
    void SetMirror(bool Value);
    void SetShowArtistInfo(bool Value);
    void SetShowAlbumInfo(bool Value);
    void SetShowExtraInfo(bool Value);
    void SetShowTracks(bool Value);
    void SetArtistInfoBold(bool Value);
    void SetAlbumInfoBold(bool Value);
    void SetShortAlbumsSmallerImage(bool Value);
    void SetShortAlbumsDisplayTime(bool Value);
    void SetSmallerImagesIfNeeded(bool Value);
    void SetSmallerImagesMinFac(bool Value);
    void SetSmallerImagesMaxFac(bool Value);
    // Clamped to 0.3..1.0.
    void SetSmallerImagesMinFacValue(double Value);
    void SetSmallerImagesMaxFacValue(double Value);

    // --- small queries ----------------------------------------------------------------------
    bool BothInfoRows() const { return ShowAlbumInfo && ShowArtistInfo; }
    bool NoInfoRows() const { return !ShowAlbumInfo && !ShowArtistInfo; }
    bool OnlyArtistInfoRow() const { return ShowArtistInfo && !ShowAlbumInfo; }
    // The song lists' rating filter (the window's "Song Ratings" filter box switches it).
    TFilterRating* GetRatingFilter() const { return RatingFilter.get(); }
    // The title of the first album shown; empty when none.
    QString GetFirstAlbumName() const;

    // --- painting ------------------------------------------------------------------------------
    // Element ids of the scroll buttons (page forward and back; the strips and split buttons use
    // kScrollBackId and kScrollForwardId) and of the wheel area.
    static constexpr int kPageForwardId = 1;
    static constexpr int kPageBackId = 2;
    static constexpr int kScrollBackId = 1;
    static constexpr int kScrollForwardId = 2;
    static constexpr int kWheelId = 242;
    // Link ids of the empty browser's messages: no music folders, filter hides every album.
    static constexpr int kNoFoldersLinkId = 1;
    static constexpr int kFilterLinkId = 6;
    // The Param of a cover's add-to-playlist square (the cover's own element has 0).
    static constexpr int kAddButtonParam = 2;
    // The size factor of a short album's picture (seconds of play time); 1 for none.
    static double ShortAlbumFactor(int Seconds);

    // Paints the row from the window's current album into Bitmap (the off-screen bitmap; Canvas
    // is its canvas) and registers the browser's elements. Amount is the number of albums the
    // row just moved (0: a plain repaint); it becomes 0 when no slide is made. Always true.
    bool Paint(vcl::TCanvas& Canvas, vcl::TBitmap& Bitmap, int& Amount);
    // One column: Fresh false keeps the pixels in place and refreshes only the slot and its
    // elements; FadeIn cross-fades a song list shown over the cover.
    void PaintCover(vcl::TCanvas& Canvas, vcl::TBitmap& Bitmap, TAlbum* Album, bool Fresh, int SlotIndex,
                    int X, int Top, bool FadeIn);
    // Repaints the album's column in the off-screen bitmap and with ToScreen on the window;
    // nothing when the album is not shown.
    void RepaintSlot(TAlbum* Album, bool ToScreen);
    // Repaints the columns of the new and the old preview album (the new one fading in when
    // there was none) and shows them on the window.
    void RepaintPreviewChange(vcl::TCanvas& Canvas, TAlbum* NewAlbum, TAlbum* OldAlbum);

    // --- scrolling ---------------------------------------------------------------------------
    // The search result's limit: scrolling stays within its first albums.
    static constexpr int kSearchScrollLimit = 400;
    // Slides that start within this time of the last one's end continue its timeline.
    static constexpr int kSlideChainMs = 150;
    static constexpr int kRecentPreloadCount = 20;
    // The time from one slide step's start to the next: a millisecond under the 16 of 60 frames
    // a second, which the sleep's lateness takes.
    static constexpr int kSlideFrameMs = 15;
    // Moves Iterator (the window's current album iterator) by N albums (negative: back) and
    // slides the row; StepTime 0 takes the time from N. Nothing while the row is not full.
    void ScrollBy(TAlbumListIterator* Iterator, int N, int StepTime);
    // Click handlers of the page buttons and of the one-album strips and split buttons: they
    // scroll while a mouse button stays down on them.
    void PageScrollLoop(TElem* Elem, int X, int Y);
    void ScrollButtonLoop(TElem* Elem, int X, int Y);
    // Queues the album's thumbnail on the window's preload worker; false when it is not needed.
    bool RequestThumbnailPreload(TAlbum* Album);
    // The window's preload worker has decoded the album's thumbnail.
    void ThumbnailPreloaded(TAlbum* Album);

    // --- input -------------------------------------------------------------------------------
    // The cover under the cursor becomes the hovered one (the window's hover tracker is told);
    // RepaintOld repaints the cover left, ToScreen shows the repaints.
    void UpdateHover(bool RepaintOld, bool ToScreen);
    // Every mouse move over the window: moving between covers switches a shown preview at once,
    // otherwise the hover timer starts. True when it was started (or its handler ran).
    bool MouseMoved(int X, int Y);
    // The hover timer's handler: the hovered album's song list is previewed over its cover.
    void HoverTimer();
    // The click handler of covers, of their add-to-playlist squares and of the song overlay:
    // the square adds the album's songs to the playlist panel; a plain click is the window's
    // album mouse-down; Ctrl- and Shift-clicks are left to the element registry.
    void CoverClick(TElem* Elem, int X, int Y);
    // The song lists under and over covers. The navigation bar's buttons scroll the album's list
    // without a slide while the album is shown; the answer is whether the list may scroll.
    bool ScrollSongsOfCover(TElem* Elem);
    // The song's album, when its folder is there, is previewed from that song; a missing folder
    // is passed over without a question.
    void PreviewSong(TSong* Song);
    // A plain click on an album row previews the album (its folder there, checked silently)
    // unless the window drags it.
    void AlbumRowClick(TElem* Elem, int X, int Y);
    // The album row's playlist button: the album's songs join the artist panel's compilation.
    void AddAlbumToPlaylist(TElem* Elem);
    // The songs selected in the lists: false when none was selected, else they are deselected.
    bool ClearSongSelection();
    // The compilation holding the selected songs (empty when none is).
    TCompilation* GetSelectedSongs() const;
    // When every song the iterator yields is selected the selection is emptied; otherwise those
    // songs join it. The iterator stays the caller's.
    void ToggleSongSelection(TSongListIterator& Songs);
    // The resize handle between the browser and the lists above it: the drag changes the
    // song-list height, the mirror height or the caption rows.
    void DragHandleBegin(TElem* Elem, int X, int Y);
    void DragHandleMove(TDragAndDrop* Drag);
    void DragHandleEnd(TDragAndDrop* Drag);

    // --- state -------------------------------------------------------------------------------
    // Copy of the cover element under the mouse; null when none.
    std::unique_ptr<TElem> HoverElem;
    vcl::TRect SlideArea;
    // When the current burst of slides started (ms), 0 when none.
    std::uint64_t ScrollTick = 0;
    bool InScrollLoop = false;
    // Albums moved by the scroll in progress (negative toward the start), 0 when none.
    int ScrollAmount = 0;
    // One slide's duration, ms.
    int ScrollTime = 100;
    bool AlwaysShowTracks = false;
    bool PreviewTracksOnCover = false;
    bool InstantAlbumPreview2 = true;
    bool InstantAlbumPreview = true;
    // Scratch bitmap of the mirror reflection.
    std::unique_ptr<TBitmap32> Canvas32;
    // Top and Bottom of the band of song lists under the covers.
    vcl::TRect SongsBand;
    // Empty pixels above the covers, 4..32.
    int OverdrawTop = 8;
    // The slide of the scroll in progress.
    std::unique_ptr<TAnimInfo> Anim;
    vcl::TPoint LastMouse {0, 0};
    TAlbum* HoverAlbum = nullptr;
    TAlbum* PrevHoverAlbum = nullptr;
    TAlbum* PreviewAlbum = nullptr;
    // The whole browser's elements (a list of the registry), rebuilt by every paint.
    TElemList* ElemList = nullptr;
    // Colours the window copies from its scheme.
    vcl::TColor BackColor = vcl::clBlack;
    vcl::TColor TextColor = vcl::clBlack;
    vcl::TColor MirrorTextColor = vcl::clBlack;
    vcl::TColor BandColor = vcl::clBlack;
    vcl::TColor BandTextColor = vcl::clBlack;
    vcl::TColor ScrollControlsColor = vcl::clBlack;
    vcl::TColor MainTextColor = vcl::clWhite;
    // Read and written back unchanged.
    std::uint8_t BrowserMode2 = 0;
    // Albums whose thumbnail is queued for preloading and has not arrived.
    std::unordered_set<const TAlbum*> PreloadPending;
    // Albums whose thumbnails arrived last, newest first, at most 20.
    std::vector<const TAlbum*> RecentPreloads;
    // The remembered state of each album's song list under its cover.
    QHash<TModelItem*, TAlbumRenderData> SongScrollStates;
    // The albums painted in the row by the last paint, left to right.
    std::vector<TAlbum*> VisibleAlbums;
    int Margin = 0;
    int CoversPerRow = 6;
    // Albums in the window's current list (the window sets it).
    int AlbumCount = 0;
    vcl::TRect AreaRect;
    vcl::TRect CoverBand;
    int CYSongs = 180;
    int CYMirror = 24;
    vcl::TRect BrowserRect;
    // The covers as the row draws them (scaled to their column, and their mirror strips), made
    // once per picture and size; at most four a slot, and only those of the last two row paints.
    std::unique_ptr<TSizedCopies> Copies;
    // Work bitmaps of a song list's fade-in over a cover.
    std::unique_ptr<TBitmap32> FadeOld;
    std::unique_ptr<TBitmap32> FadeNew;
    bool HideShortAlbums = false;
    // Seconds.
    int ShortAlbumMinLength = 600;
    bool Mirror = true;
    bool ShowSongs = false;
    bool ShowArtistInfo = true;
    bool ShowAlbumInfo = true;
    bool ShowExtraInfo = false;
    bool ArtistInfoBold = false;
    bool AlbumInfoBold = false;
    bool ShortAlbumsSmallerImage = false;
    bool ShortAlbumsDisplayTime = true;
    bool PageScrollButtons = true;
    bool OneWayScrollButtons = true;
    bool SmallerImagesIfNeeded = false;
    bool SmallerImagesMinFac = true;
    bool SmallerImagesMaxFac = true;
    double SmallerImagesMinFacValue = 0.9;
    double SmallerImagesMaxFacValue = 0.6;
    // Repaints on enter and leave while AlwaysShowTracks is on.
    std::unique_ptr<TMouseFocusChange> FocusTracker;
    int CoverGap = 24;
    int CoverSize = 180;
    std::array<TBrowserSlot, kSlotCount> Slots;
    std::unique_ptr<TSongListRenderer> SongRenderer;
    // The selected albums; the window sets its change handler.
    std::unique_ptr<TSelection> Selection;
    // Leading albums of a search result within which scrolling stays.
    int ScrollLimit = kNoScrollLimit;

private:
    // Painting helpers (album_browser_paint.cpp, album_browser_cover.cpp).
    void paintRow(vcl::TCanvas& Canvas, vcl::TBitmap& Bitmap, int Amount);
    void fillBackground(vcl::TCanvas& Canvas, int X1, int X2);
    void paintScrollButtons(vcl::TCanvas& Canvas);
    void paintEmptyMessage(vcl::TCanvas& Canvas);
    void paintMirrorAndBadges(vcl::TCanvas& Canvas, vcl::TBitmap& Bitmap, TBrowserSlot& Slot);
    // The badges the album shows now, one bit each.
    std::uint32_t shownBadges(TAlbum* Album);
    void paintBadges(vcl::TCanvas* Canvas, TBitmap32* Target, TAlbum* Album, int Right, int Bottom);
    void paintOverlay(vcl::TCanvas& Canvas, TBrowserSlot& Slot, bool Fresh, bool FadeIn);
    void paintCaption(vcl::TCanvas& Canvas, TAlbum* Album, bool Draw, bool ForceRows, int Left, int Top,
                      int Width, int Height);
    QString extraCaptionText(TAlbum* Album) const;
    void paintSongsUnderCover(vcl::TCanvas& Canvas, TAlbum* Album, const vcl::TRect& Area, bool Overlay,
                              bool Draw);
    void registerCoverElems(vcl::TCanvas& Canvas, TBrowserSlot& Slot, bool Fresh);
    // The repaint of single columns: the hover highlight goes first and comes back afterwards.
    void repaintColumn(vcl::TCanvas& Canvas, TAlbum* Album, bool FadeIn);
    // Element handlers.
    void scrollSongsClick(TElem* Elem, int X, int Y);
    void addAlbumClick(TElem* Elem, int X, int Y);
    void coverHoverChanged(TElem* Sender, int X, int Y);
    // Requests the thumbnails of up to n albums behind (Step -1) or ahead of (Step 1) the row,
    // walking from Iterator's album.
    void preloadAround(TAlbumListIterator& Iterator, int Step, int Amount);

    void relayout();
    void repaint();
    void layoutAndRepaint();
    // The focus tracker's enter and leave.
    void focusChanged(TElem* Sender, int X, int Y);
    TElemList* newElemList();

    TTheaterViewServices& Services;
    // The song renderer's rating filter and its one-album list.
    std::unique_ptr<TFilterRating> RatingFilter;
    std::unique_ptr<TCompilation> OneAlbumList;
    // Element lists made while no registry existed (tests of the geometry alone).
    std::vector<std::unique_ptr<TElemList>> ownLists_;
};
