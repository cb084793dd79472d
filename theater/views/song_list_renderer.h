#pragma once

// The song lists of the theater: TSongListRenderer paints lists of songs and albums into the
// window's off-screen bitmap and registers the elements that make their rows clickable. It has
// no window of its own: its owner (a song-list panel, the album browser, the album card) hands
// it the list, a rectangle and the row options, and receives the clicks through the handlers it
// sets. Painting: song_list_painting.cpp, song_rows.cpp, album_rows.cpp; scrolling and
// selection: song_list_scrolling.cpp, song_selection.cpp. Window thread only.

#include "drawing/elem.h"
#include "drawing/transitions.h"
#include "platform/vcl/graphics.h"
#include "theater/views/album_render_data.h"
#include "theater/views/render_flags.h"

#include <QHash>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TAlbum;
class TAlbumListIterator;
class TCompilation;
class TFilterInExclude;
class TFilterInExcludeSongs;
class TFilterRating;
class TFilterSelectedAlbums;
class TModelItem;
class TMouseFocusChange;
class TRatingSymbol;
class TSkinGraphic;
class TSong;
class TSongListIterator;
class TSongListOwner;
class TTheaterViewServices;

namespace vcl {
class TCanvas;
}

// Row option elements the painters read.
namespace render_flag {
constexpr int kDefaults = 0;
constexpr int kTrackedByWindow = 3;
constexpr int kMainBackground = 6;
constexpr int kCoverFan = 7;
constexpr int kFanOnPlaying = 8;
constexpr int kTimeColumn = 10;
constexpr int kClickFromTitle = 12;
constexpr int kNumberColumn = 13;
constexpr int kSpeakerColumn = 14;
constexpr int kSpeakerOnly = 15;
constexpr int kRatingColumn = 17;
constexpr int kLyricsColumn = 18;
constexpr int kRatingLeft = 19;
constexpr int kMeasureOnly = 20;
constexpr int kYearColumn = 22;
constexpr int kYearAfterTitle = 23;
constexpr int kNoHints = 28;
constexpr int kPreviewButton = 29;
constexpr int kFavouriteMark = 30;
}  // namespace render_flag

// One cell of the covers view: where an album or song was painted.
struct TRowTableEntry {
    vcl::TRect Rect;
    TModelItem* Item = nullptr;  // not owned
};

// The cells of the covers view: Columns cells Size wide and CellHeight high, each with a
// CoverSize square cover; Rows of them fit. Width and Height are the area's room for cells.
struct TCoverGrid {
    int Size = 0;
    int CoverSize = 0;
    int CellHeight = 0;
    int Columns = 1;
    int Rows = 0;
    int Width = 0;
    int Height = 0;
};

// The grid for Count albums in Area with the margin (Fan: covers without titles). An area
// without room, or no album, gives one 64 x 64 cell.
TCoverGrid CalcCoverGrid(int Count, int Margin, const vcl::TRect& Area, bool Fan);

// What one paint of the covers view hands to each of its cells.
struct TCoverPaint {
    TRenderFlags Options;
    bool RegisterElems = true;
    TElemEvent OnClick;  // the title cells' handler
    TFilterSelectedAlbums* SelectedAlbums = nullptr;  // not owned
};

using TSelectionChangedEvent = std::function<void(TModelItem* Item, bool Selected)>;

class TSongListRenderer : public TAlbumRenderData {
public:
    // Owner may be null (the album card, the album browser). The defaults are the options of a
    // paint asked with element 0.
    TSongListRenderer(TTheaterViewServices& services, TSongListOwner* owner, TRenderFlags defaultOptions);
    ~TSongListRenderer() override;
    TSongListRenderer(const TSongListRenderer&) = delete;
    TSongListRenderer& operator=(const TSongListRenderer&) = delete;

    // --- state --------------------------------------------------------------------------------
    // With a state map and an item that has an entry, its state becomes the current one.
    void RestoreState(TModelItem* Item);
    // With a state map and an item, a copy of the current state goes under the item.
    void StoreState(TModelItem* Item);
    int GetRowPitch() const;
    // Five header rows in render mode 3, else one row.
    int GetAlbumRowHeight() const;
    // Item is the album played last (for a various-artists album with MatchTitles: has its
    // title, case ignored).
    bool IsLatestAlbum(TModelItem* Item, bool MatchTitles) const;
    // The options a call asked for, element 0 standing for the defaults.
    TRenderFlags EffectiveOptions(TRenderFlags Options) const;

    // --- painting -----------------------------------------------------------------------------
    // Paints the songs Iterator yields (null: SongSource's under RatingFilter) into Rect; Item is
    // the album or playlist the list stands for. ListRect receives the painted area including
    // the navigation bar.
    void DrawSongs(vcl::TCanvas& Canvas, TModelItem* Item, TSongListIterator* Iterator,
                   const vcl::TRect& Rect, TRenderFlags Options, bool RegisterElems, vcl::TRect& ListRectOut);
    void DrawSongRow(vcl::TCanvas& Canvas, const vcl::TRect& RowRect, TSong* Song, vcl::TColor RowBackColor,
                     TRenderFlags Options, bool RegisterElems, vcl::TRect& TextRect);
    // Answers the y below the row.
    int DrawHeaderRow(vcl::TCanvas& Canvas, const vcl::TRect& Rect, int Y, int Height, TAlbum* Album,
                      const QString& Title, TElemEvent OnClick, TRenderFlags Options, bool Separator);
    void DrawAlbumRow(vcl::TCanvas& Canvas, const vcl::TRect& RowRect, bool WithCover, const QString& Title,
                      bool Selected, bool ArtistBadge, TAlbum* Album, bool AltParam, int HelpId,
                      TRenderFlags Options, bool RegisterElems, TElemEvent OnClick, vcl::TRect& TextRect);
    // Answers the x after the cell.
    int DrawYearCell(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TAlbum* Album, bool Selected,
                     bool RegisterElems, TElemEvent OnClick);
    // The covers view of the albums Iterator yields (from its first; a repeat ends them): a grid
    // of covers with titles, or with element 7 and more than two albums a fanned strip (element
    // 8: around the album on deck 1, nothing without one). Every cover goes into the row table.
    // UsedRect is Rect down to the lowest cell painted.
    void DrawCovers(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TAlbumListIterator* Iterator,
                    TFilterSelectedAlbums* SelectedAlbums, TRenderFlags Options, bool RegisterElems,
                    TElemEvent OnClick, vcl::TRect& UsedRect);
    // One cover (row-table entry Index) with its elements, and its title below when ShowTitle.
    void DrawCoverCell(vcl::TCanvas& Canvas, TAlbum* Album, int Index, bool ShowTitle,
                       const vcl::TRect& TitleCell, const vcl::TRect& CoverRect, const TCoverPaint& Paint);
    // One run of the fan: Albums[From..To] shrinking away from the start of the run, drawn
    // rightward from the right end of Rect or leftward from its left end. Nothing for a run
    // without room or albums. Area.Bottom is set below the covers.
    void DrawCoverFan(vcl::TCanvas& Canvas, const std::vector<TAlbum*>& Albums, int From, int To,
                      vcl::TRect& Area, bool Rightward, const vcl::TRect& Rect, const TCoverPaint& Paint);
    // Repaints the time cell of the song in play (the window's play-time refresh).
    void DrawPlayTime(vcl::TCanvas& Canvas);
    // Row pitch x the songs stepped over until the sum reaches Limit or the songs end.
    int MeasureRows(TSongListIterator* Iterator, int Limit);
    // A skin graphic IconSize square centred in the cell, at Alpha (1 means 0.9 active, 0.6 not);
    // active: ActiveGraphic (when given) in HighlightColor.
    void DrawIcon(vcl::TCanvas& Canvas, TSkinGraphic* Graphic, TSkinGraphic* ActiveGraphic,
                  vcl::TColor IconBackColor, vcl::TColor Color, int Left, int Width, int Top, int Bottom,
                  bool Active, double Alpha);

    // --- scrolling and selection --------------------------------------------------------------
    bool CanScroll(TElem* Elem);
    // Moves the list by the navigation element's Value; an animation of the move with Animate,
    // null when nothing moved or without Animate.
    std::unique_ptr<TAnimInfo> ScrollByElem(TElem* Elem, bool Animate);
    // The navigation bar's handler: scrolls, and redraws the window with the slide.
    void ScrollClick(TElem* Elem, int X, int Y);
    // A slide of the list's rectangle by Rows rows (a negative count slides down).
    std::unique_ptr<TAnimInfo> CreateScrollAnimation(int Rows, int Duration);
    bool ScrollToRow(int Row, bool KeepIfVisible);
    // Row of Song counted from the iterator's first song (with header rows when they show);
    // false when the list was never painted or the song is not there.
    bool ScrollToSong(TSong* Song, TSongListIterator& Iterator, bool KeepIfVisible);
    void ToggleSelection(TModelItem* Item);
    // The speaker toggle (OnSpeakerClick's handler; Value the song, album or compilation): a
    // song toggles in ExcludedSongs; an album's songs, or every song of a compilation's albums,
    // all leave the set when any of them is in it, else all join it. The window redraws.
    void ToggleSongsExcluded(TElem* Element, int X, int Y);
    // A new iterator (the caller owns it) over the owner's list, Item's songs or SongSource's,
    // filtered by the selection with FilterBySelection and a selection; null when nothing.
    std::unique_ptr<TSongListIterator> NewSelectionIterator(TModelItem* Item, bool FilterBySelection);
    void SelectRange(TSong* From, TSong* To, bool Select);
    void SelectSongsOf(TModelItem* Item);
    // Null clears the selection.
    void DeselectSongsOf(TModelItem* Item);
    // Starts the window's drag of the selection (Song alone when not selected; with AddSong it
    // joins for the call). True when a drag took place; the selection is then cleared.
    bool DragSongs(TSong* Song, int X, int Y, bool AddSong);

    // --- fields -------------------------------------------------------------------------------
    std::int64_t LastScrollTick = 0;
    std::unique_ptr<TElem> DragHoverElem;
    int IconSize;
    int IconWidth;
    int RowTableCount = 0;
    // Grows as the covers view needs; never shrinks below its first 513 entries.
    std::vector<TRowTableEntry> RowTable;
    vcl::TColor PlayingRowBackColor = vcl::clNone;
    vcl::TColor PlayingRowTextColor = vcl::clNone;
    int RowPitch;
    vcl::TRect PlayTimeRect;
    TSong* RangeAnchor = nullptr;  // not owned
    bool RangeSelects = true;
    bool UseOrgTrackNums = true;
    bool Overflow = false;
    std::unique_ptr<TRatingSymbol> RatingSymbol;
    int RenderMode = 3;
    bool NoSelectionMarks = false;
    std::unique_ptr<TCompilation> ScratchList;
    bool MatchesFirst = false;
    // The remembered state of each album or playlist; not owned.
    QHash<TModelItem*, TAlbumRenderData>* StateMap = nullptr;
    bool AutoDisplayAlbum = false;
    bool AutoDisplayArtist = false;
    TSongListOwner* Owner;
    bool FillBackground = true;
    vcl::TColor TotalBackColor = vcl::clNone;
    vcl::TColor TotalTextColor = vcl::clNone;
    vcl::TColor AlbumTextColor = vcl::clWhite;
    vcl::TColor BackColor = vcl::clBlack;
    vcl::TColor HeaderBackColor = vcl::clNone;
    vcl::TColor HeaderTextColor = vcl::clNone;
    vcl::TColor TextColor = vcl::clBlack;
    vcl::TColor SongBackColor = vcl::clWhite;
    vcl::TColor ButtonColor = vcl::clNone;
    vcl::TColor HighlightColor = vcl::clNone;
    int MoveOffset = 0;
    int MoveIndex = 0;
    int MoveLastIndex = 0;
    int MoveOrigin = 0;
    bool IsPlaylistKind = false;
    int TotalTimeMode = 0;
    int Mark = -1;
    int Deck = 0;
    bool AnimateScroll = true;
    bool AltButtonMode = false;
    bool ShowTotalTime = false;
    bool ShowPlaylistButton = true;
    bool ShowArtist = false;
    bool ShowAlbum = false;
    bool ShowAlbumHeaders = false;
    TCompilation* SongSource = nullptr;  // not owned
    TRenderFlags DefaultOptions;
    std::unique_ptr<TFilterInExclude> ExcludedSongs;
    std::unique_ptr<TFilterInExcludeSongs> MarkedSongs;
    std::unique_ptr<TFilterInExcludeSongs> SelectedSongs;
    int AlbumPopupValue = 1;
    int SongPopupValue = 1024;

    std::function<void(TSong* Song)> OnPlaySong;
    TElemEvent OnAlbumButtonClick;
    TElemEvent OnFilterLinkClick;
    TElemEvent OnScrollClick;
    TElemEvent OnBackClick;
    TElemEvent OnItemClick;
    TElemEvent OnSongDrag;
    TElemEvent OnPlaylistButtonClick;
    TElemEvent OnSpeakerClick;
    TElemEvent OnToggleInList;
    TElemEvent OnRatingClick;
    TSelectionChangedEvent OnSelectionChanged;
    TElemWheelEvent OnListWheel;
    TElemWheelEvent OnPlayingWheel;
    TElemEvent OnItemLeave;
    TElemEvent OnItemEnter;
    // The click on a song row's title, lyrics or drop place: the song-list panel installs it.
    TElemEvent OnSongRowClick;

    TFilterRating* RatingFilter = nullptr;  // not owned
    int DigitWidth = 6;
    std::unique_ptr<TMouseFocusChange> FocusTracker;

    // The milliseconds since the last scroll after which a list returns to its song in play.
    static constexpr int kAutoReturnMs = 40000;
    // The first entries of the row table, made at creation.
    static constexpr int kRowTableStart = 513;

private:
    friend class TSongListPainter;
    void drawPlainFan(vcl::TCanvas& Canvas, const vcl::TRect& Rect, const std::vector<TAlbum*>& Albums,
                      const TCoverPaint& Paint, vcl::TRect& UsedRect);
    void drawCenteredFan(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TAlbumListIterator* Iterator,
                         const TCoverPaint& Paint, vcl::TRect& UsedRect);
    TTheaterViewServices& services_;
};

// The new top row that brings Row of Count rows into a view of Visible rows now starting at
// Top, or -1 for a row out of range.
int CalcScrollTarget(int Row, int Count, int Visible, int Top, bool KeepIfVisible);
