// The song-list panel: creation, its tabs, the cheap queries and what the song-list renderer
// asks of its owner.

#include "theater/views/compilation_renderer.h"

#include "audio/song_in_play.h"
#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "drawing/skin_manager.h"
#include "drawing/text_output.h"
#include "foundation/process/environment.h"
#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/compilation_iterator.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/song_iterators.h"
#include "platform/vcl/canvas.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/list_metrics.h"
#include "theater/views/rating_filter_symbol.h"
#include "theater/views/remembered_selections.h"
#include "theater/views/song_history_item.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_texts.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

// The translated caption of a list name ("Playlists", "Queues", "Browser", "History", "Charts").
QString ListCaption(int index, const QString& fallback)
{
    // A name table too short for the index yields the fallback instead of a read past its end.
    // Only the upper bound is tested, so the index must not be negative.
    return index < gMRListNames.size() ? gMRListNames[index] : fallback;
}

// Popup values of the tabs' thumbnails: the playlist panel's playlists carry the bit of 8.
constexpr int kAlbumPopupValue = 1;
constexpr int kPlaylistPopupValue = 9;
// The desaturation of a panel that is not on the current deck.
constexpr double kDimDesaturation = 0.8;

}  // namespace

// Builds the song list first, then the tabs, then the two display states, because the primary
// state's filter chain takes in the song list's sets. Icon sizes follow the line height: a height
// of 20 gives 10 for small icons and 15 for large ones.
TCompilationRenderer::TCompilationRenderer(TTheaterViewServices& services, int Kind_, const QString& Name_,
                                           TRenderFlags Options_, std::uint8_t ExternalItemType_)
    : SmallIconSize(gLineHeight / 2), LargeIconSize(static_cast<int>(std::lround(gLineHeight / 2 * 1.5))),
      Selections(std::make_unique<TRememberedSelections>(Kind_)),
      RandomRound(std::make_unique<TFilterInExclude>(true, true)), ExternalItemType(ExternalItemType_),
      Name(Name_), Kind(Kind_), Options(Options_), services_(services)
{
    SongList = std::make_unique<TSongListRenderer>(services_, this, Options);
    SongList->IsPlaylistKind = Kind == 0;
    if (Kind == 0) {
        SongList->AlbumPopupValue |= 8;
        SongList->SongPopupValue |= 8;
    }
    SongList->ShowArtist = false;
    SongList->ShowAlbum = false;
    SongList->ShowAlbumHeaders = Kind == 1;
    SongList->ShowPlaylistButton = false;
    SongList->Deck = Kind;
    SongList->AutoDisplayAlbum = Kind == 1;
    SongList->AutoDisplayArtist = Kind == 1;
    SongList->OnItemEnter = TElemEvent::Of<&TCompilationRenderer::CoverHoverEnter>(this);
    SongList->OnItemLeave = TElemEvent::Of<&TCompilationRenderer::CoverHoverLeave>(this);
    // The rows' clicks, buttons and wheels come to the panel; the list scrolls itself.
    SongList->OnScrollClick = TElemEvent::Of<&TSongListRenderer::ScrollClick>(SongList.get());
    SongList->OnItemClick = TElemEvent::Of<&TCompilationRenderer::AlbumRowClick>(this);
    SongList->OnSongRowClick = TElemEvent::Of<&TCompilationRenderer::SongRowClick>(this);
    // Must be set before the artist panel's album button copies it below; the copy takes the
    // handler stored at that moment.
    SongList->OnPlaylistButtonClick = TElemEvent::Of<&TCompilationRenderer::PlaylistButtonClick>(this);
    // The album header rows of the artist panel add their songs to the playlist panel.
    if (Kind == 1)
        SongList->OnAlbumButtonClick = SongList->OnPlaylistButtonClick;
    SongList->OnFilterLinkClick = TElemEvent::Of<&TCompilationRenderer::HeaderButtonClick>(this);
    SongList->OnListWheel = TElemWheelEvent::Of<&TCompilationRenderer::ScrollSongsByWheel>(this);
    SongList->OnPlayingWheel = TElemWheelEvent::Of<&TCompilationRenderer::SeekWheel>(this);
    SongList->OnPlaySong = [this](TSong* Song) { PlaySongClicked(Song); };
    SongList->OnSongDrag = TElemEvent::Of<&TCompilationRenderer::BeginSongDrag>(this);
    SongList->OnSpeakerClick = TElemEvent::Of<&TSongListRenderer::ToggleSongsExcluded>(SongList.get());
    // The rows' stars rate their song through the window, which keeps the rating in the store.
    SongList->OnRatingClick = TElemEvent::Of<&TTheaterViewServices::RatingClick>(&services_);
    SongList->OnSelectionChanged
        = [this](TModelItem* Item, bool Selected) { services_.SongSelectionChanged(Item, Selected); };
    // Without an element manager ElemList stays null, which the destructor allows for.
    if (gElemManager)
        ElemList = gElemManager->NewElemList();
    SecondListFocusElem = std::make_unique<TElem>();
    SecondListHoverElem = std::make_unique<TElem>();

    // The order of these calls fixes the tab indexes that tabAt, GetHistory and ActiveHistory use.
    // Histories owns the tab; the returned pointer only serves to adjust it right after it is
    // made.
    auto addTab = [this](const QString& name, const QString& caption, const QString& folder) {
        Histories.push_back(std::make_unique<TAlbumHistory>(
            services_, Kind, name, caption, kAlbumPopupValue,
            Kind == 0 ? kPlaylistPopupValue : kAlbumPopupValue, true, folder));
        return Histories.back().get();
    };
    if (Kind == 0) {
        addTab(QStringLiteral("Playlists"), ListCaption(0, QStringLiteral("Playlists")), gPlaylistsDir);
        // The playlist panel has a second tab only when the queue folder is set and exists, so
        // code must not count on index 1 being there.
        if (!gQueueDir.isEmpty() && QDir(gQueueDir).exists())
            addTab(QStringLiteral("Queues"), ListCaption(1, QStringLiteral("Queues")), gQueueDir);
    } else {
        // Kinds 2 and 3 come here too, not just the artist panel. The caption indexes skip 2, the
        // browser's name, which is no tab of a panel.
        addTab(QStringLiteral("History"), ListCaption(3, QStringLiteral("History")), gQuickPlaylistsDir);
        addTab(QStringLiteral("Charts"), ListCaption(4, QStringLiteral("Charts")), gQuickPlaylistsDir)
            ->RecordPlays
            = false;
    }

    for (const auto& tab : Histories) {
        tab->OnItemClick = [this](TElem* sender, TAlbumHistory* history, TAlbum* entry, TPlayInfo* info,
                                  int x, int y) { HistoryEntryClicked(sender, history, entry, info, x, y); };
        tab->FocusTracker->OnFocusEnter = TElemEvent::Of<&TCompilationRenderer::HistoryEntryHover>(this);
        // Moving within the tab runs the same handler as entering it, so going from one entry to
        // the next is noticed without leaving the tab first.
        tab->FocusTracker->OnFocusMove = tab->FocusTracker->OnFocusEnter;
        tab->FocusTracker->OnFocusLeave = TElemEvent::Of<&TCompilationRenderer::HistoryEntryLeave>(this);
    }
    if (SongList->FocusTracker) {
        SongList->FocusTracker->OnFocusEnter
            = TElemEvent::Of<&TCompilationRenderer::SongListFocusEnter>(this);
        SongList->FocusTracker->OnFocusMove = SongList->FocusTracker->OnFocusEnter;
        SongList->FocusTracker->OnFocusLeave
            = TElemEvent::Of<&TCompilationRenderer::SongListFocusLeave>(this);
    }

    // The playlist and artist panels follow changes of whatever they show.
    TCompilation::TChangeListener onChange;
    // For the other kinds the listener stays empty, and SetCompilation then registers nothing.
    if (Kind == 0 || Kind == 1)
        onChange = [this](TCompilation* c, unsigned char change, int index, TAlbum* album) {
            CompilationChanged(c, change, index, album);
        };
    PrimaryInfo = std::make_unique<TCompRenderInfoSet>(Kind, std::move(onChange), &services_);
    // No listener here: a compilation shown as the second list does not report its changes through
    // this state unless SetCompilation is given a listener for it.
    SecondaryInfo = std::make_unique<TCompRenderInfoSet>(Kind, nullptr, &services_);
    // Everything the panel plays passes its rating filter, its album selection and the song
    // list's three sets, in that order.
    PrimaryInfo->RatingFilter->AppendFilter(SongList->ExcludedSongs.get());
    PrimaryInfo->RatingFilter->AppendFilter(SongList->MarkedSongs.get());
    PrimaryInfo->RatingFilter->AppendFilter(SongList->SelectedSongs.get());
    clearAlbumSelection();
}

// The order matters. The primary state goes while the tabs still hold their playlists, because its
// destructor takes its listener and filter off the shown compilation. It also goes before the song
// list, whose three sets are chained to its rating filter. ElemList belongs to the registry, so
// only its elements are freed here.
TCompilationRenderer::~TCompilationRenderer()
{
    RatingFilterSymbol.reset();
    if (ElemList)
        ElemList->FreeElems();
    PrimaryInfo.reset();
    SecondaryInfo.reset();
    SongList.reset();
    Histories.clear();
}

int TCompilationRenderer::UnnamedPlaylistCounter = -1;

// The count is returned as a signed int, so that comparing it with a negative index such as -1
// works as expected.
int TCompilationRenderer::GetHistoryCount() const
{
    return static_cast<int>(Histories.size());
}

int TCompilationRenderer::TabColumnNeeds() const
{
    vcl::TCanvas canvas;
    canvas.Font = services_.ColorScheme().clrPlaylistHeader.Font;
    // The condition never holds, so the font shrinks as far as the helper allows instead of
    // stopping at some width. This measures the captions at their smallest.
    ShrinkFontUntil(canvas, [] { return false; });
    // With captions 40 and 55 wide and a spacing of 6 the result is 61; without tabs it is the
    // spacing alone.
    int widest = 0;
    for (const auto& tab : Histories)
        widest = std::max(widest, canvas.TextWidth(tab->Caption));
    return widest + gSpacing;
}

// Unlike tabAt, this treats -1 as out of range and answers the first tab, not the active one.
TAlbumHistory* TCompilationRenderer::GetHistory(int Index) const
{
    if (Histories.empty())
        return nullptr;
    if (Index < 0 || Index >= GetHistoryCount())
        Index = 0;
    return Histories[static_cast<std::size_t>(Index)].get();
}

// The range is checked after -1 has been replaced, because SetActiveHistory stores its index
// unchecked. An active index of 1 on a panel with one tab therefore gives null, which callers must
// handle.
TAlbumHistory* TCompilationRenderer::tabAt(int index) const
{
    if (index == -1)
        index = ActiveHistory;
    if (index < 0 || index >= GetHistoryCount())
        return nullptr;
    return Histories[static_cast<std::size_t>(index)].get();
}

// Only stores the index: neither the range is checked nor a redraw requested, so the caller uses
// the answer to decide what follows.
bool TCompilationRenderer::SetActiveHistory(int Index)
{
    if (Index == ActiveHistory)
        return false;
    ActiveHistory = Index;
    return true;
}

bool TCompilationRenderer::HasSecondList()
{
    return SecondListObject != nullptr;
}

// Asking for the secondary state without an open second list quietly gives the primary one, so the
// result is not null while the panel lives. GetActiveInfoSet relies on this by always asking for
// the secondary.
TCompRenderInfoSet* TCompilationRenderer::GetInfoSet(bool Secondary) const
{
    return Secondary && SecondListObject ? SecondaryInfo.get() : PrimaryInfo.get();
}

TCompRenderInfoSet* TCompilationRenderer::GetActiveInfoSet() const
{
    return GetInfoSet(true);
}

TCompilation* TCompilationRenderer::GetShownCompilation() const
{
    return PrimaryInfo->Compilation;
}

TCompilation* TCompilationRenderer::GetDisplayedCompilation()
{
    return GetActiveInfoSet()->Compilation;
}

// Reads the primary state even while a second list is open; GetSecondFocusedItem answers for that
// list.
TModelItem* TCompilationRenderer::GetCurrentAlbum() const
{
    return PrimaryInfo->GetFocusedItem();
}

TFilterRating* TCompilationRenderer::GetRatingFilter(bool Secondary) const
{
    return GetInfoSet(Secondary)->RatingFilter.get();
}

QString TCompilationRenderer::GetPlaylistFolder() const
{
    const TAlbumHistory* tab = tabAt(-1);
    return tab ? tab->Folder : QString();
}

TCompilation* TCompilationRenderer::FindPlaylist(const QString& Name_, int TabIndex) const
{
    const TAlbumHistory* tab = tabAt(TabIndex);
    return tab ? tab->FindPlaylistByTitle(Name_) : nullptr;
}

// Looks at the shown compilation and the active tab only, so a playlist listed in another tab
// counts as foreign unless it is the one shown.
bool TCompilationRenderer::OwnsCompilation(const TCompilation* C) const
{
    if (!C)
        return false;
    const TAlbumHistory* tab = tabAt(-1);
    return C == GetShownCompilation() || (tab && tab->IndexOf(C) >= 0);
}

// Searches the active tab's entries first, then the displayed list, which is the second list while
// one is open. In render mode 1 the displayed list does not count, and only a tab entry gives
// true.
bool TCompilationRenderer::ContainsAlbum(const TAlbum* A) const
{
    if (!A)
        return false;
    const TAlbumHistory* tab = tabAt(-1);
    if (tab && tab->IndexOf(A) >= 0)
        return true;
    const TCompilation* displayed = GetActiveInfoSet()->Compilation;
    return GetRenderMode() != 1 && displayed && displayed->IndexOfAlbum(A) >= 0;
}

bool TCompilationRenderer::IsCurrentDeck() const
{
    return services_.GetCurrentDeckIndex() == Kind;
}

int TCompilationRenderer::GetRenderMode() const
{
    return SongList->RenderMode;
}

void TCompilationRenderer::SetRenderMode(int Mode)
{
    // Modes run from 0 to 3; others are ignored, and setting the current mode again costs no
    // redraw.
    if (Mode < 0 || Mode > 3 || Mode == SongList->RenderMode)
        return;
    SongList->RenderMode = Mode;
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TCompilationRenderer::UpdateDimming()
{
    Dimming = IsCurrentDeck() ? 1.0 : kInactiveDimming;
}

vcl::TColor TCompilationRenderer::DimColor(vcl::TColor Color)
{
    return IsCurrentDeck() ? Color : DesaturateColor(Color, kDimDesaturation);
}

int TCompilationRenderer::GetSpeakerColumnWidth()
{
    // The speaker icon's width, not the source picture of the speaker shape, which is drawn at
    // the rows' icon size and would make the column several icons wide.
    const int icon = gSkinManager ? gSkinManager->IconSpeaker.Width() : 0;
    // Half the spacing goes on each side: an icon of 16 with a spacing of 6 gives 22. Without a
    // skin manager only the padding remains.
    return icon + 2 * (gSpacing / 2);
}

TModelItem* TCompilationRenderer::GetSecondFocusedItem()
{
    return SecondFocusedAlbum;
}

// Clearing SecondListObject is what closes the list, since GetInfoSet then falls back to the
// primary state. SecondaryInfo keeps its compilation, and no redraw is requested.
void TCompilationRenderer::CloseSecondList()
{
    SecondListObject = nullptr;
    SecondFocusedAlbum = nullptr;
}

// Walks the primary state's songs even while a second list is open. The result is null without a
// compilation, so callers test it first.
std::unique_ptr<TSongListIterator> TCompilationRenderer::CreateSongIterator()
{
    const TCompRenderInfoSet* state = PrimaryInfo.get();
    TCompilation* c = state->Compilation;
    if (!c)
        return nullptr;
    // Kind 3 with a focus walks that album alone. The playlist panel has an iterator of its own
    // unless AltButtonMode is on, in which case it walks the compilation as the other kinds do.
    std::unique_ptr<TSongListIterator> songs;
    if (Kind == 3 && state->FocusedAlbum)
        songs = TSongListIterator::CreateForAlbum(state->FocusedAlbum);
    else if (Kind != 0 || SongList->AltButtonMode)
        songs = std::make_unique<TCompilationIterator>(c, true, nullptr, nullptr);
    else
        songs = TSongListIterator::CreateForCompilation(c);
    // Set before FirstSong, so that finding the first song already applies the filter. The
    // iterator borrows the filter and must not outlive the panel.
    songs->Filter = state->RatingFilter.get();
    songs->FirstSong();
    return songs;
}

void TCompilationRenderer::ShowPlayingSong(bool Redraw, bool Keep)
{
    const TSongInPlay* inPlay = services_.GetSongInPlay(Kind);
    if (!inPlay || !inPlay->Song)
        return;
    // The song rows alone: this runs from inside a paint (the list's return to its song in
    // play), after the album rows were drawn and their elements registered; moving them here
    // would leave those elements on the wrong albums and undo a scroll of the album list.
    auto songs = CreateSongIterator();
    // The scroll happens whether or not Redraw is set; Redraw only decides if a row that moved is
    // followed by a window redraw. A caller inside a paint passes false to avoid asking for
    // another one.
    if (songs && SongList->ScrollToSong(inPlay->Song, *songs, Keep) && Redraw)
        services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TCompilationRenderer::DrawAlbumTitle(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TAlbum* Album,
                                          vcl::TColor BackColor, vcl::TColor TextColor, int /*HelpId*/,
                                          std::intptr_t /*Param*/)
{
    if (!Album)
        return;
    const QString text = Album->GetArtistText();
    const TAlbum* latest = services_.GetLatestAlbum();
    // Artists are compared by text, ignoring case, so each album by the artist played last is
    // highlighted and not just the album itself.
    const bool latestArtist = latest && latest->GetArtistText().compare(text, Qt::CaseInsensitive) == 0;
    Canvas.Brush.Color = BackColor;
    Canvas.Font.Color = latestArtist ? DimColor(SongList->HighlightColor) : TextColor;
    // Bold is set before the text is measured and drawn, so that height and elision fit the bold
    // face. Only the style is put back at the end; the brush and font colours stay changed for the
    // caller.
    const vcl::TFontStyles oldStyle = Canvas.Font.Style;
    if (latestArtist)
        Canvas.Font.Style |= vcl::fsBold;
    const int x = Rect.Left + gSpacing;
    // Centres the text vertically: a row 20 high with text 14 high starts it 3 below the top.
    const int y = Rect.Top + (Rect.Height() - Canvas.TextHeight(text)) / 2;
    if (services_.IsSearchActive()) {
        vcl::TRect textRect = Rect;
        TextOutMatchHighlighted(Canvas, x, y, textRect, Canvas.Font.Style, Canvas.Font.Color, vcl::clYellow,
                                services_.GetSearchText(), text, Rect.Right);
    } else {
        // Takes the width left from x, whereas the search branch passes the right edge itself.
        TextOutElided(Canvas, x, y, true, false, Rect.Right - x, text);
    }
    Canvas.Font.Style = oldStyle;
}
