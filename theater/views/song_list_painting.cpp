// The whole list: the counting pass that decides what fits, the painting pass over the rows
// from the top row on, the texts of an empty list, the total time, the navigation bar, and the
// return to the song in play after a while without scrolling.

#include "theater/views/song_list_renderer.h"

#include "audio/song_in_play.h"
#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/text_output.h"
#include "foundation/process/help_texts.h"
#include "foundation/text/formatting.h"
#include "foundation/text/similarity.h"
#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/filter.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/x_list.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/clock/clock.h"
#include "platform/vcl/cursors.h"
#include "theater/views/list_metrics.h"
#include "theater/views/list_navigator.h"
#include "theater/views/song_list_owner.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"
#include "theater/views/view_texts.h"

#include <algorithm>

namespace {

// These three numbers select the message of an empty list; paintEmptyList decides between them and
// looks the text up in gHelpInfos.
constexpr int kEmptyPlaylistText = 710;
constexpr int kAllFilteredText = 711;
constexpr int kNoSongsText = 712;
constexpr int kFilterLinkHelpId = 306;

// In front of an iterator's own filter: the song in play passes whatever the others say.
class TAcceptSongFilter : public TFilter {
public:
    // DrawSongs builds this filter on its stack and hooks it into the iterator only when there is
    // a song in play, so song_ is not null while the filter is in use.
    explicit TAcceptSongFilter(TSong* song) : song_(song) {}
    bool Accept(TModelItem* item) override { return item == song_ || TFilter::Accept(item); }

private:
    TSong* song_;
};

// Set while a list returns to its song in play, which paints lists again.
bool gReturningToPlayingSong = false;

// The songs in list order, walked once: the passes below work on this copy, so a filter or a
// handler that changes the list meanwhile cannot move them.
std::vector<TSong*> collectSongs(TSongListIterator* iterator)
{
    // Wrap is switched off for the walk because the loop ends only when the iterator becomes
    // invalid; the caller's setting is put back afterwards. A null iterator gives an empty list.
    std::vector<TSong*> songs;
    if (!iterator)
        return songs;
    const bool wrap = iterator->Wrap;
    iterator->Wrap = false;
    for (iterator->FirstSong(); iterator->IsValid(); iterator->NextSong(1))
        songs.push_back(iterator->CurrentSong());
    iterator->Wrap = wrap;
    return songs;
}

// A position above 0 means found. The artist is compared only for songs that have one of their
// own, so a search for the album's artist alone does not match the other songs here.
bool matchesSearch(TSong* song, const QString& text)
{
    if (PosNormalized(text, song->Title()) > 0)
        return true;
    return song->HasOwnArtist() && PosNormalized(text, song->Artist()) > 0;
}

}  // namespace

// The arguments of one DrawSongs call, kept for its second paint. Not file-local: the painter
// below, a class of the renderer's, holds one.
struct TDrawSongsInfo {
    // The element count before the first paint; cutting the manager back to it drops what that
    // paint registered.
    int ElemMark = 0;
    vcl::TCanvas* Canvas = nullptr;
    TModelItem* Item = nullptr;
    TSongListIterator* Iterator = nullptr;
    vcl::TRect Rect;
    TRenderFlags Options;
    bool RegisterElems = false;
};

// The body of one paint; the renderer's friend, so that the steps can share the pass state.
class TSongListPainter {
public:
    // Keeps references to its arguments, so they must outlive the painter. The sums and the
    // shading start at zero here and paintRows does not reset them, so each paint needs a new
    // painter.
    TSongListPainter(TSongListRenderer& r, TTheaterViewServices& s, const TDrawSongsInfo& i)
        : r_(r), s_(s), info_(i), canvas_(*i.Canvas)
    {}

    vcl::TRect Paint(TSongListIterator* iterator);

private:
    void countRows(const std::vector<TSong*>& songs);
    void paintRows(const std::vector<TSong*>& songs);
    void paintDropBand(TSong* song);
    void paintEmptyList(TSongListIterator* iterator);
    void paintTotalTime();
    vcl::TColor rowColor() const
    {
        // odd_ flips with each change of album, not with each row, so the songs of one album share
        // a shade.
        return odd_ ? DarkenColor(r_.SongBackColor, 15, false) : r_.SongBackColor;
    }

    TSongListRenderer& r_;
    TTheaterViewServices& s_;
    const TDrawSongsInfo& info_;
    vcl::TCanvas& canvas_;
    TRenderFlags options_;
    int bottom_ = 0;
    int y_ = 0;
    // Starts at TopIndex and grows by one for each row that finds no room. At 0 the list stands at
    // its top with everything shown, and Paint leaves out the navigation bar.
    int lastVisible_ = 0;
    bool odd_ = false;
    int totalSeconds_ = 0;
    int remainingSeconds_ = 0;
    bool inRemaining_ = false;
};

// Runs in a fixed order: restore the item's state, count the rows, settle overflow and top row,
// paint, then store the state. Counting has to come first because the room for rows depends on
// whether the navigation bar is needed. Returns the painted area with the bar.
vcl::TRect TSongListPainter::Paint(TSongListIterator* iterator)
{
    const vcl::TRect& rect = info_.Rect;
    const int rh = gLineHeight;
    const int rp = r_.RowPitch;

    r_.RestoreState(info_.Item);
    r_.SelectedSongs->Enabled = false;
    options_ = r_.EffectiveOptions(info_.Options);
    r_.IsPlaylistKind = r_.Deck == 0;
    canvas_.Font = s_.ColorScheme().clrSongs.Font;
    canvas_.Font.Color = r_.TextColor;
    canvas_.Brush.Color = r_.SongBackColor;

    std::vector<TSong*> songs = collectSongs(iterator);
    countRows(songs);

    // Read before paintRows, which sets both counters back to zero and counts again.
    const int total = r_.SongRows + r_.HeaderRows;
    // One pitch stays free at the bottom, and an overflowing list gives up another row to the
    // navigation bar. With a height of 210, a line height of 21 and a pitch of 20, 210 / 20 - 1
    // gives 9 rows; with 12 rows in total the list overflows, so fit becomes 8 and bottom_ moves
    // up by 21.
    int fit = rp > 0 ? rect.Height() / rp - 1 : 0;
    bottom_ = rect.Bottom;
    r_.Overflow = total > fit;
    if (r_.Overflow) {
        fit -= 1;
        bottom_ -= rh;
    }
    // Pulls the list back when it has become shorter than its remembered position: 12 rows with
    // room for 8 allow a top row of 4 at most. A list that fits entirely goes back to 0.
    r_.TopIndex = std::min(r_.TopIndex, std::max(0, total - fit));

    r_.DigitWidth = canvas_.TextWidth(QStringLiteral("0"));
    // Moves the matching songs to the front; the stable partition keeps the list order among the
    // matches and among the rest.
    if (r_.MatchesFirst && s_.IsSearchActive() && s_.GetSearchSongs()) {
        const QString text = s_.GetSearchText();
        std::stable_partition(songs.begin(), songs.end(),
                              [&](TSong* song) { return matchesSearch(song, text); });
    }
    paintRows(songs);

    if (total == 0)
        paintEmptyList(iterator);
    else if (r_.ShowTotalTime)
        paintTotalTime();

    // y_ is now just below the last row, or below the texts of an empty list. The bar is added
    // under it, and the wheel element covers rows and bar together.
    vcl::TRect listRect = rect;
    listRect.Bottom = y_;
    if (lastVisible_ > 0) {
        DrawListNavigator(ElemValueOf(info_.Item), canvas_, vcl::Rect(rect.Left, y_, rect.Right, y_ + rh),
                          r_.FillBackground, r_.TopIndex, lastVisible_, r_.OnScrollClick, r_.OnBackClick,
                          r_.SongBackColor, true, true);
        listRect.Bottom += rh;
        if (info_.RegisterElems && r_.OnListWheel && gElemManager)
            gElemManager->AddWheelElem(listRect, QString(), 0, r_.OnListWheel, lastVisible_,
                                       ElemValueOf(info_.Item));
    }
    r_.ListRect = listRect;
    // Stored last, so that the remembered state is the one after the top row was corrected.
    r_.StoreState(info_.Item);
    return listRect;
}

// A song without Tag takes no row, yet it still brings up its album's header when headers show.
// Two albums with three and two songs, the second pair without Tag, give 2 headers and 3 song
// rows, 5 in total.
void TSongListPainter::countRows(const std::vector<TSong*>& songs)
{
    r_.LastArtist.clear();
    r_.HeaderRows = 0;
    r_.SongRows = 0;
    r_.RowsPainted = 0;
    const TAlbum* previous = nullptr;
    for (TSong* song : songs) {
        if (r_.ShowAlbumHeaders && song->Album != previous)
            ++r_.HeaderRows;
        previous = song->Album;
        if (song->Tag)
            ++r_.SongRows;
    }
}

// Walks all songs, including those above and below the visible part, because the row counters and
// the time sums need every one. Only rows with skip at 0 and enough room are painted and move y_
// down.
void TSongListPainter::paintRows(const std::vector<TSong*>& songs)
{
    const vcl::TRect& rect = info_.Rect;
    const int rh = gLineHeight;
    const int rp = r_.RowPitch;

    r_.HeaderRows = 0;
    r_.SongRows = 0;
    r_.RowsPainted = 0;
    r_.LastArtist.clear();
    // Rows still to pass over before painting starts; headers and songs each use up one.
    int skip = r_.TopIndex;
    lastVisible_ = r_.TopIndex;
    y_ = rect.Top;

    const TSongInPlay* inPlay = s_.GetSongInPlay(r_.Deck);
    TSong* songInPlay = inPlay ? inPlay->Song : nullptr;
    const TAlbum* previous = nullptr;
    bool first = true;
    TRenderFlags rowOptions = options_;

    for (TSong* song : songs) {
        // The separate flag makes the first song count as a change even when it has no album,
        // which a comparison with the null start value would miss.
        const bool albumChanged = first || song->Album != previous;
        first = false;
        previous = song->Album;
        if (r_.ShowAlbumHeaders && albumChanged) {
            ++r_.HeaderRows;
            odd_ = !odd_;
            // Rows are painted only while two pitches are left above bottom_, which keeps the free
            // pitch that Paint allowed for.
            if (bottom_ < y_ + 2 * rp) {
                ++lastVisible_;
            } else if (skip == 0 && song->Album) {
                // The album's shade is lent to BackColor for this one call and the old colour put
                // back.
                const vcl::TColor back = r_.BackColor;
                r_.BackColor = rowColor();
                y_ = r_.DrawHeaderRow(canvas_, rect, y_, rp, song->Album, song->Album->GetTitleText(),
                                      r_.OnItemClick, options_, true);
                r_.BackColor = back;
            }
            skip = std::max(0, skip - 1);
        }
        if (!song->Tag)
            continue;

        ++r_.SongRows;
        const int length = song->Duration();
        totalSeconds_ += length;
        // The rest of the song in play counts first, then each later song in full. With songs of
        // 200, 300 and 100 seconds and the second at 120, the remaining time is 180 + 100 = 280 of
        // 600. Without the song in the list it stays 0.
        if (inRemaining_) {
            remainingSeconds_ += length;
        } else if (song == songInPlay) {
            inRemaining_ = true;
            remainingSeconds_ = length - inPlay->Position;
        }

        if (bottom_ < y_ + 2 * rp) {
            ++lastVisible_;
        } else {
            // The drop band may take the space this row was to have, so the room is tested again
            // afterwards; a song pushed out is counted in lastVisible_ like the others without
            // room.
            if (skip == 0)
                paintDropBand(song);
            if (bottom_ >= y_ + 2 * rp) {
                // Without headers the shade flips here, for skipped songs as well, so that an
                // album keeps its shade while the list scrolls.
                if (!r_.ShowAlbumHeaders && albumChanged)
                    odd_ = !odd_;
                if (skip == 0) {
                    // A list narrower than 150 pixels gives up the time column. The change goes
                    // into a copy, because paintDropBand and paintTotalTime still read options_.
                    if (rect.Width() < 150)
                        rowOptions.Exclude(render_flag::kTimeColumn);
                    else
                        rowOptions.Include(render_flag::kNumberColumn);
                    vcl::TRect textRect;
                    // The row rectangle is one pixel higher than the pitch, so neighbouring rows
                    // overlap by a pixel.
                    r_.DrawSongRow(canvas_, vcl::Rect(rect.Left, y_ - 1, rect.Right, y_ + rh - 1), song,
                                   rowColor(), rowOptions, info_.RegisterElems, textRect);
                    ++r_.RowsPainted;
                    y_ += rp;
                }
            } else {
                ++lastVisible_;
            }
        }
        skip = std::max(0, skip - 1);
    }
}

// Opens a gap above the row under the drag point, but only in a playlist and while songs are
// dragged. y_ then moves down one pitch, so the row itself is painted below the gap.
void TSongListPainter::paintDropBand(TSong* song)
{
    const TDropTargetState drop = s_.GetDropTarget();
    const vcl::TRect& rect = info_.Rect;
    const int rp = r_.RowPitch;
    if (!drop.HoldsSongs || !r_.SongSource || !r_.SongSource->IsPlaylist())
        return;
    const vcl::TRect band = vcl::Rect(rect.Left, y_, rect.Right, y_ + rp);
    if (!band.Contains(drop.DropPoint))
        return;
    canvas_.Brush.Color = r_.SongBackColor;
    canvas_.FillRect(vcl::Rect(rect.Left + 1, y_, rect.Right - 1, y_ + rp));
    // The dragged song is previewed in the gap without elements; the click element added below
    // carries the song whose row follows.
    if (drop.Song) {
        vcl::TRect textRect;
        r_.DrawSongRow(canvas_, vcl::Rect(rect.Left, y_ - 1, rect.Right, y_ + gLineHeight - 1), drop.Song,
                       r_.SongBackColor, options_, false, textRect);
    }
    if (gElemManager) {
        // The former layer is put back at the end, so that the rows that follow register on the
        // layer they had before.
        const int layer = gElemManager->SetLayer(10);
        if (TElem* e
            = gElemManager->AddClickElem(band, nullptr, QString(), 0, r_.OnSongRowClick, ElemValueOf(song),
                                         ElemValueOf(song->Album), vcl::crHandPoint, ViewCursorControl()))
            e->SetHighlight(9, song, 0)->HighlightData2
                = r_.Owner ? r_.Owner->GetDisplayedCompilation() : nullptr;
        gElemManager->SetLayer(layer);
    }
    y_ += rp;
}

void TSongListPainter::paintEmptyList(TSongListIterator* iterator)
{
    const vcl::TRect& rect = info_.Rect;
    const int rh = gLineHeight;
    const int m = gSpacing;
    const TTheaterColorScheme& scheme = s_.ColorScheme();

    // A playlist gets its own text even when a filter hides its songs. For other sources a
    // non-empty underlying list means that everything was filtered out, and anything else means
    // that there are no songs.
    int textId = kNoSongsText;
    if (r_.SongSource && r_.SongSource->IsPlaylist())
        textId = kEmptyPlaylistText;
    else if (iterator && iterator->List && iterator->List->Count() > 0)
        textId = kAllFilteredText;
    const QString text = gHelpInfos ? gHelpInfos->GetHelpText(textId) : QString();

    canvas_.Font = scheme.clrMain.Font;
    canvas_.Font.Color = r_.HighlightColor;
    canvas_.Brush.Color = scheme.clrSongs.Color;
    if (r_.FillBackground)
        canvas_.FillRect(vcl::Rect(rect.Left, rect.Top, rect.Right, rect.Top + 2 * rh));
    canvas_.Brush.Style = vcl::TBrushStyle::bsClear;
    TextOutElidedCentered(canvas_, rect.Left, rect.Top, true, false, rect.Width(), rect.Width() - 2 * m,
                          text);

    // The second line is a clickable, underlined link on decks 0 and 1 and plain text elsewhere;
    // an empty playlist has none.
    if (textId != kEmptyPlaylistText) {
        const int y = rect.Top + rh;
        if (r_.Deck == 0 || r_.Deck == 1) {
            canvas_.Font.Style |= vcl::fsUnderline;
            TextOutElidedCentered(canvas_, rect.Left, y, true, false, rect.Width(), rect.Width() - 2 * m,
                                  gMRHints.value(0));
            canvas_.Font.Style &= ~vcl::TFontStyles(vcl::fsUnderline);
            if (gElemManager)
                gElemManager->AddClickElem(vcl::Rect(rect.Left, y, rect.Right, y + rh), nullptr, QString(),
                                           kFilterLinkHelpId, r_.OnFilterLinkClick, 0, 0, vcl::crHandPoint,
                                           ViewCursorControl());
        } else {
            TextOutElidedCentered(canvas_, rect.Left, y, true, false, rect.Width(), rect.Width() - 2 * m,
                                  gMRHints.value(1));
        }
    }
    canvas_.Brush.Style = vcl::TBrushStyle::bsSolid;
    // Two lines are reserved whether or not the second was written.
    y_ = rect.Top + 2 * rh + 1;
}

void TSongListPainter::paintTotalTime()
{
    const vcl::TRect& rect = info_.Rect;
    const int m = gSpacing;
    const int rp = r_.RowPitch;
    const TTheaterColorScheme& scheme = s_.ColorScheme();

    QString text = FormatDuration(totalSeconds_, true, true, false);
    // Clamped at 0, since the play position can run past the song's stated length.
    if (r_.TotalTimeMode == 1)
        text = QStringLiteral("- ") + FormatDuration(std::max(0, remainingSeconds_), true, true, false);
    // A missing header colour is filled in from the scheme and stays in the renderer for later
    // paints.
    if (r_.HeaderBackColor == vcl::clNone)
        r_.HeaderBackColor = scheme.clrSongHeader.Color;
    if (r_.HeaderTextColor == vcl::clNone)
        r_.HeaderTextColor = scheme.clrSongHeader.Font.Color;
    canvas_.Brush.Color = r_.TotalBackColor != vcl::clNone ? r_.TotalBackColor : r_.HeaderBackColor;
    canvas_.Font.Color = r_.TotalTextColor != vcl::clNone ? r_.TotalTextColor : r_.HeaderTextColor;

    const int width = canvas_.TextWidth(text);
    // Right-aligned, with 17 pixels kept for the playlist button. With a right edge of 400,
    // spacing 4 and a text 40 wide, x is 339, and the text runs from 343 to 383.
    int x = rect.Right - (r_.ShowPlaylistButton ? 17 : m) - width - m;
    if (options_.Has(render_flag::kRatingColumn) && !options_.Has(render_flag::kRatingLeft))
        x -= m + gRatingWidth;
    // The time stands above the list rectangle, so the caller has to leave a row free there.
    const int top = rect.Top - rp - 2;
    if (r_.FillBackground)
        canvas_.FillRect(vcl::Rect(x, top, x + width + m, top + gLineHeight - 1));
    canvas_.Brush.Style = vcl::TBrushStyle::bsClear;
    canvas_.TextOut(x + m, top, text);
    canvas_.Brush.Style = vcl::TBrushStyle::bsSolid;
}

void TSongListRenderer::DrawSongs(vcl::TCanvas& Canvas, TModelItem* Item, TSongListIterator* Iterator,
                                  const vcl::TRect& Rect, TRenderFlags Options, bool RegisterElems,
                                  vcl::TRect& ListRectOut)
{
    TDrawSongsInfo info;
    info.ElemMark = gElemManager ? gElemManager->GetElemMark() : 0;
    info.Canvas = &Canvas;
    info.Item = Item;
    info.Iterator = Iterator;
    info.Rect = Rect;
    info.Options = Options;
    info.RegisterElems = RegisterElems;
    PlayTimeRect = vcl::TRect();
    RowPitch = gLineHeight - 1;

    std::unique_ptr<TSongListIterator> own;
    TSongListIterator* iterator = Iterator;
    if (!iterator && SongSource) {
        own = TSongListIterator::CreateForCompilation(SongSource);
        if (RatingFilter)
            AppendFilterToIterator(*own, RatingFilter);
        iterator = own.get();
    }

    TSong* songInPlay = nullptr;
    // Only the list of the current deck exempts its song in play from the filters.
    if (services_.GetCurrentDeckIndex() == Deck)
        if (const TSongInPlay* inPlay = services_.GetSongInPlay(Deck))
            songInPlay = inPlay->Song;
    TAcceptSongFilter keepPlaying(songInPlay);
    TFilter* ownFilter = iterator ? iterator->Filter : nullptr;
    if (iterator && songInPlay) {
        keepPlaying.Next = ownFilter;
        iterator->Filter = &keepPlaying;
    }

    ListRectOut = TSongListPainter(*this, services_, info).Paint(iterator);

    // The flag stops the paints that ShowPlayingSong may cause from starting another return. An
    // open second list or an item focused in it also holds the list where it is.
    if (!gReturningToPlayingSong && vcl::ClockMs() - LastScrollTick > kAutoReturnMs && Owner
        && !Owner->HasSecondList() && !Owner->GetSecondFocusedItem()) {
        gReturningToPlayingSong = true;
        const int top = TopIndex;
        Owner->ShowPlayingSong(false, true);
        // A second paint is needed only when the top row really moved. The first paint's elements
        // go first, or clicks would still meet rows at their old places.
        if (TopIndex != top && TopIndex != -1) {
            if (gElemManager)
                gElemManager->SetElemCount(info.ElemMark);
            info.RegisterElems = true;
            ListRectOut = TSongListPainter(*this, services_, info).Paint(iterator);
        }
        gReturningToPlayingSong = false;
    }

    // Unhooked only after the second paint, which needs it too, and before keepPlaying goes out of
    // scope: the caller's iterator would otherwise point to a destroyed filter.
    if (iterator && songInPlay) {
        iterator->Filter = ownFilter;
        keepPlaying.Next = nullptr;
    }
}

// Counts each song the iterator yields, without headers and without looking at Tag. The result can
// pass Limit by less than one pitch: a pitch of 20 and a Limit of 50 give 60 when there are three
// songs or more.
int TSongListRenderer::MeasureRows(TSongListIterator* Iterator, int Limit)
{
    std::unique_ptr<TSongListIterator> own;
    if (!Iterator && SongSource) {
        own = TSongListIterator::CreateForCompilation(SongSource);
        if (RatingFilter)
            AppendFilterToIterator(*own, RatingFilter);
        Iterator = own.get();
    }
    if (!Iterator)
        return 0;
    const int rp = GetRowPitch();
    int height = 0;
    const bool wrap = Iterator->Wrap;
    Iterator->Wrap = false;
    for (Iterator->FirstSong(); Iterator->IsValid() && height < Limit; Iterator->NextSong(1))
        height += rp;
    Iterator->Wrap = wrap;
    return height;
}
