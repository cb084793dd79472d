// The covers view of a song list: the albums of a playlist or artist group as a grid of covers
// with their titles, or as a fanned strip of covers that shrink toward its ends. Every cover
// goes into the row table, where the panel finds the cover under the mouse.

#include "theater/views/song_list_renderer.h"

#include "covers/pictures/item_pictures.h"
#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "drawing/shadows.h"
#include "drawing/text_output.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list_iterator.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/input_state.h"
#include "theater/views/list_metrics.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

constexpr int kMinCell = 64;
constexpr int kSmallestCell = 48;
constexpr int kSmallCoverKind = 5;
constexpr int kDeckOfPlaylists = 0;
constexpr int kDeckOfAlbums = 1;

// Cover and cell height of a cell Size wide.
void rowMetrics(TCoverGrid& grid, int margin, bool fan)
{
    // Clearing the lowest bit keeps the cover's side even: a cell of 89 with margin 4 gives 89 -
    // 20 = 69, so 68 in a grid, and 89 - 8 = 81, so 80 in a fan.
    grid.CoverSize = (grid.Size - (fan ? 2 : 5) * margin) & ~1;
    grid.CellHeight = grid.CoverSize + margin + (fan ? 0 : gLineHeight + 2 * margin);
    grid.Rows = grid.CellHeight > 0 ? grid.Height / grid.CellHeight : 0;
}

// The registry's layer comes back however the paint ends.
class LayerKeeper {
public:
    LayerKeeper() : layer_(gElemManager->Layer) {}
    ~LayerKeeper() { gElemManager->SetLayer(layer_); }
    LayerKeeper(const LayerKeeper&) = delete;
    LayerKeeper& operator=(const LayerKeeper&) = delete;

private:
    int layer_;
};

// The albums the iterator yields from its first, until it ends or comes round again.
std::vector<TAlbum*> collectAlbums(TAlbumListIterator* iterator, int limit)
{
    std::vector<TAlbum*> albums;
    if (!iterator)
        return albums;
    // Remembering the albums already met ends the walk when an iterator comes round again instead
    // of becoming invalid, and keeps each album in the list once.
    std::unordered_set<TAlbum*> seen;
    iterator->FirstAlbum();
    while (iterator->IsValid() && static_cast<int>(albums.size()) < limit) {
        TAlbum* album = iterator->CurrentAlbum();
        if (!album || !seen.insert(album).second)
            break;
        albums.push_back(album);
        iterator->NextAlbum(1);
    }
    return albums;
}

}  // namespace

// Starts from the square cell that would share the area evenly, then adds columns until Count
// cells fit. With a grid area of 800 by 600, 60 albums, margin 4 and a line height of 16, the
// start is sqrt(8000), cut to 89 pixels, with 8 columns by 6 rows if the main form allows that
// size; 9 columns of 88 hold 54 albums, and 10 columns of 80 hold all 60.
TCoverGrid CalcCoverGrid(int Count, int Margin, const vcl::TRect& Area, bool Fan)
{
    TCoverGrid grid;
    grid.Width = Area.Width() - 2 * Margin;
    grid.Height = Area.Height() - gLineHeight;
    // Nothing to divide: one cell of the smallest size.
    if (Count <= 0 || grid.Width <= 0 || grid.Height <= 0) {
        grid.Size = kMinCell;
        grid.CellHeight = kMinCell;
        grid.CoverSize = kMinCell;
        grid.Columns = 1;
        grid.Rows = 1;
        return grid;
    }
    const vcl::TRect form = vcl::Input().MainFormBounds();
    // The form's limit is applied after the minimum and can win over it: a form of 650 by 500
    // allows 50 pixels, and the loop below is then skipped.
    const int formLimit = std::max(32, std::min(form.Width() / 13, form.Height() / 10));
    const int fitting = static_cast<int>(std::sqrt(static_cast<double>(grid.Width) * grid.Height / Count));
    grid.Size = std::min(std::max(fitting, kMinCell), formLimit);
    grid.Columns = grid.Width / grid.Size;
    rowMetrics(grid, Margin, Fan);
    while (grid.Size >= kMinCell) {
        // Besides holding Count cells, a layout must leave at most 0.7 of a cell unused in the
        // width; otherwise another column is tried. Once the size falls below kMinCell the search
        // ends even if some albums do not fit, and DrawCovers then cuts the grid off at the
        // bottom.
        if (grid.Columns * grid.Rows >= Count && grid.Width - grid.Size * grid.Columns <= 0.7 * grid.Size)
            break;
        ++grid.Columns;
        grid.Size = grid.Width / grid.Columns;
        if (grid.Size < kSmallestCell) {
            grid.Size = kSmallestCell;
            grid.Columns = grid.Width / kSmallestCell;
            break;
        }
        rowMetrics(grid, Margin, Fan);
    }
    // DrawCovers takes a remainder by Columns, so zero must not leave here, as it would for an
    // area narrower than one cell. The metrics are worked out again because the size may just have
    // been set to kSmallestCell.
    grid.Columns = std::max(1, grid.Columns);
    rowMetrics(grid, Margin, Fan);
    return grid;
}

void TSongListRenderer::DrawCovers(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TAlbumListIterator* Iterator,
                                   TFilterSelectedAlbums* SelectedAlbums, TRenderFlags Options,
                                   bool RegisterElems, TElemEvent OnClick, vcl::TRect& UsedRect)
{
    // UsedRect starts with no height and its bottom moves down as covers are drawn, so a paint
    // without covers reports an empty area.
    UsedRect = Rect;
    UsedRect.Bottom = Rect.Top;
    RowTableCount = 0;
    const TRenderFlags options = EffectiveOptions(Options);
    const bool fan = options.Has(render_flag::kCoverFan);
    const std::vector<TAlbum*> albums = collectAlbums(Iterator, std::numeric_limits<int>::max());
    const int count = static_cast<int>(albums.size());
    const int margin = gSpacing;
    const TCoverGrid grid = CalcCoverGrid(count, margin, Rect, fan);
    const int used = std::min(count, grid.Columns);
    const int x0 = Rect.Left + std::max(0, grid.Width - used * grid.Size) / 2;
    int y = Rect.Top;
    LayerKeeper layer;
    TCoverPaint paint {options, RegisterElems, std::move(OnClick), SelectedAlbums};

    const auto addBand = [&](const vcl::TRect& band, bool fill) {
        if (fill) {
            Canvas.Brush.Color = BackColor;
            Canvas.FillRect(band);
        }
        if (TElem* e = gElemManager->AddPassiveElem(band, 0))
            e->SetHighlight(8, SongSource, 0);
    };
    if (options.Has(render_flag::kMainBackground)) {
        // Set although this band is not filled, because later rows and the shadow and title frame
        // in DrawCoverCell take their colours from BackColor.
        BackColor = services_.ColorScheme().clrMain.Color;
        addBand(Rect, false);
    } else {
        addBand(vcl::Rect(Rect.Left, y, Rect.Right, y + grid.CellHeight),
                !options.Has(render_flag::kFanOnPlaying));
    }

    // One or two albums do not make a fan: they fall through to the grid loop, which draws them
    // without titles when the fan option is set.
    if (fan && count > 2) {
        if (options.Has(render_flag::kFanOnPlaying))
            drawCenteredFan(Canvas, Rect, Iterator, paint, UsedRect);
        else
            drawPlainFan(Canvas, Rect, albums, paint, UsedRect);
        return;
    }

    int x = x0;
    for (int i = 0; i < count; ++i) {
        TAlbum* album = albums[i];
        RestoreState(album);
        const vcl::TRect cover
            = vcl::Bounds(x + (grid.Size - grid.CoverSize) / 2, y + margin, grid.CoverSize, grid.CoverSize);
        const vcl::TRect title = vcl::Bounds(x + 3, y + margin + grid.CoverSize + 4, grid.Size - 6,
                                             grid.CellHeight - grid.CoverSize - 2 * margin - 4);
        DrawCoverCell(Canvas, album, i, !fan, title, cover, paint);
        StoreState(album);
        UsedRect.Bottom = y + grid.CellHeight;
        if ((i + 1) % grid.Columns == 0) {
            const int old = y;
            y += grid.CellHeight;
            x = x0;
            // A further row starts only if its bottom stays above Rect.Bottom. CalcCoverGrid sets
            // one line height aside, so rows that fit its height are not cut here.
            if (old + 2 * grid.CellHeight >= Rect.Bottom)
                break;
            addBand(vcl::Rect(Rect.Left, y, Rect.Right, y + grid.CellHeight), !fan);
        } else {
            x += grid.Size;
        }
    }
}

void TSongListRenderer::DrawCoverCell(vcl::TCanvas& Canvas, TAlbum* Album, int Index, bool ShowTitle,
                                      const vcl::TRect& TitleCell, const vcl::TRect& CoverRect,
                                      const TCoverPaint& Paint)
{
    // Elements registered from here to LowerLayer lie above the row's passive band. There is no
    // early return in between, which keeps the layer balanced.
    gElemManager->RaiseLayer(1);
    const bool onDeck = Album && services_.GetDeckAlbum(Deck) == Album;
    const vcl::TColor textColor = onDeck ? HighlightColor : AlbumTextColor;
    const bool latest = IsLatestAlbum(Album, true);
    const bool measure = Paint.Options.Has(render_flag::kMeasureOnly);

    if (Index >= static_cast<int>(RowTable.size()))
        RowTable.resize(Index + 1);
    RowTable[Index] = TRowTableEntry {CoverRect, Album};
    RowTableCount = std::max(RowTableCount, Index + 1);

    // Measuring skips the picture, shadow and title text, but the row table is still filled and
    // the elements are still registered.
    if (!measure)
        if (TMainPicture* main = services_.MainPicture())
            DrawFirstPicture(*main, Canvas, CoverRect, kSmallCoverKind, Album);
    if (ShowTitle && !measure)
        DrawBoxShadow(services_.OffscreenBitmap(), CoverRect, BackColor, true, true, true, true, 4);

    if (Paint.RegisterElems && OnItemClick)
        if (TElem* e
            = gElemManager->AddClickElem(CoverRect, nullptr, QString(), 0, OnItemClick, 1, ElemValueOf(Album),
                                         vcl::crHandPoint, ViewCursorControl())) {
            e->SetHighlight(22, nullptr, 0);
            e->SetHoverEvents(OnItemEnter, OnItemLeave);
            e->NoHighlight = true;
            // Even as a drop target the cover shows its own hover look, not a brightened one.
            e->OnHighlightEnter = TElemHighlightEvent::Of<&TElems::AcceptHighlight>();
            // A cover goes to one tracker at most; in a fan without kTrackedByWindow it goes to
            // neither and relies on its hover events.
            if (Paint.Options.Has(render_flag::kTrackedByWindow)) {
                if (gHoverTracker)
                    gHoverTracker->Track(e);
            } else if (!Paint.Options.Has(render_flag::kCoverFan)) {
                FocusTracker->Track(e);
            }
            e->SetPopupMenuWithOwner(services_.mnAlbumPopup(), Album,
                                     Owner ? static_cast<void*>(Owner) : static_cast<void*>(this),
                                     IsPlaylistKind ? 9 : 1);
        }

    if (ShowTitle && !measure && Album) {
        const vcl::TFontStyles style = Canvas.Font.Style;
        if (latest)
            Canvas.Font.Style |= vcl::fsBold;
        Canvas.Font.Color = textColor;
        if (FillBackground && Paint.SelectedAlbums && Paint.SelectedAlbums->ContainsObject(Album)) {
            Canvas.Brush.Color = DarkenColor(BackColor, 16, false);
            Canvas.FillRect(TitleCell);
            Canvas.Brush.Color = LightenColor(BackColor, 32, false);
            vcl::TRect frame = TitleCell;
            ++frame.Right;
            Canvas.FrameRect(frame);
        }
        const QString text = Deck == kDeckOfPlaylists ? Album->GetArtistText() : Album->GetTitleText();
        Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
        TextOutElidedCentered(Canvas, TitleCell.Left,
                              TitleCell.Top + (TitleCell.Height() + 1 - gLineHeight) / 2, true, false,
                              TitleCell.Width(), TitleCell.Width() - gSpacing, text);
        Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
        Canvas.Font.Style = style;
    }
    if (ShowTitle && Paint.OnClick)
        if (TElem* e = gElemManager->AddClickElem(TitleCell, nullptr, QString(), 0, Paint.OnClick, 0,
                                                  ElemValueOf(Album)))
            e->SetPopupMenu(services_.mnAlbumPopup(), Album, IsPlaylistKind ? 32777 : 32769);
    gElemManager->LowerLayer(1);
}

void TSongListRenderer::drawPlainFan(vcl::TCanvas& Canvas, const vcl::TRect& Rect,
                                     const std::vector<TAlbum*>& Albums, const TCoverPaint& Paint,
                                     vcl::TRect& UsedRect)
{
    const int margin = gSpacing;
    const int width = Rect.Width();
    const int count = static_cast<int>(Albums.size());
    const int covers = std::min(width / 30, count);
    const int len = std::min(64, Rect.Height() - margin);
    if (covers <= 0 || len <= 0)
        return;
    double step = 1;
    int gap = 0;
    if (covers > 1 && width < (margin + len) * covers && width < len * covers) {
        // The steepest slope ends at 12 pixels: with len 64 and 14 covers the step is 52 / 13 = 4.
        // If the summed sizes still exceed the width, the covers overlap through a negative gap,
        // an excess of 50 with 11 covers giving -5; otherwise the step is eased by quarters of a
        // pixel to use more of the width.
        step = static_cast<double>(len - 12) / (covers - 1);
        const auto total = [&](double a) {
            int sum = 0;
            for (int i = 0; i <= count; ++i)
                sum += len - static_cast<int>(std::lround(i * a));
            return sum;
        };
        const int sum = total(step);
        if (sum > width) {
            gap = -static_cast<int>(std::lround(static_cast<double>(sum - width) / (covers - 1)));
        } else {
            while (total(step) < width && step > 0)
                step -= 0.25;
            step += 0.25;
        }
    }
    struct Placed {
        int x;
        int size;
    };
    std::vector<Placed> placed;
    int x = Rect.Left + margin;
    for (int i = 0; i < covers; ++i) {
        const int size = len - static_cast<int>(std::lround(i * step));
        if (size < 12 || x + size > Rect.Right)
            break;
        placed.push_back({x, size});
        x += size + gap;
    }
    const int n = static_cast<int>(placed.size());
    const int lowTop = Rect.Bottom - margin - len;
    const int highTop = Rect.Top + margin;
    // Drawn from the small far end, so a larger cover lies over its smaller neighbour where they
    // overlap.
    for (int i = n - 1; i >= 0; --i) {
        // The first cover stands lowest and the last highest: five covers between lowTop 100 and
        // highTop 0 get the tops 100, 75, 50, 25 and 0. The test for a single cover avoids
        // dividing by zero.
        const int top = n > 1 ? lowTop + (highTop - lowTop) * i / (n - 1) : lowTop;
        const vcl::TRect cover = vcl::Bounds(placed[i].x, top, placed[i].size, placed[i].size);
        DrawCoverCell(Canvas, Albums[i], i, false, vcl::TRect(), cover, Paint);
        UsedRect.Bottom = std::max(UsedRect.Bottom, cover.Bottom);
    }
}

void TSongListRenderer::drawCenteredFan(vcl::TCanvas& Canvas, const vcl::TRect& Rect,
                                        TAlbumListIterator* Iterator, const TCoverPaint& Paint,
                                        vcl::TRect& UsedRect)
{
    // Walks the iterator again with a limit of one album per 24 pixels; a playing album beyond
    // that limit is not found, and then nothing is drawn.
    const std::vector<TAlbum*> albums = collectAlbums(Iterator, Rect.Width() / 24);
    TAlbum* playing = services_.GetDeckAlbum(kDeckOfAlbums);
    const auto found = std::find(albums.begin(), albums.end(), playing);
    if (!playing || found == albums.end())
        return;
    const int count = static_cast<int>(albums.size());
    const int u = static_cast<int>(found - albums.begin());
    const int before = std::max(1, u);
    const int after = std::max(1, count - u);
    const int half = Rect.Width() / 2;
    const int centre = Rect.Left + half;
    const int h = Rect.Height();
    // How far the split moves from the centre: a is the shorter side's count, b the longer one's,
    // d the covers to leave room for. With 4 against 24, half 600 and h 72 the bounds are 600 -
    // 300 = 300 and 600 - 216 - 36 = 348, so it moves 300.
    const auto shift = [&](int a, int b, int d) {
        return std::max(0, std::min(half - static_cast<int>(a * 3.0 / b * half), half - d * h - h / 2));
    };
    int x = centre;
    // x splits Rect: albums before the playing one go to its right, the playing one and those
    // after it to its left. Up to three earlier albums get a narrow strip at the right edge, sized
    // by their number.
    if (before <= 3)
        x = Rect.Right - (h - 2 * gSpacing) * before - h / 2;
    else if (after * (gSpacing + h) < half && before * (gSpacing + h) < half)
        x = centre;
    else if (3 * before < after)
        x = centre + shift(before, after, std::min(3, before));
    else if (3 * after < before)
        x = centre - shift(after, before, std::min(3, after));
    vcl::TRect area = UsedRect;
    DrawCoverFan(Canvas, albums, 0, u - 1, area, false, vcl::Rect(x, Rect.Top, Rect.Right, Rect.Bottom),
                 Paint);
    // Drawn second so that the playing album, which comes first in this run and reaches past x
    // while covers overlap, lies over the other side's covers.
    DrawCoverFan(Canvas, albums, u, count - 1, area, true, vcl::Rect(Rect.Left, Rect.Top, x, Rect.Bottom),
                 Paint);
    UsedRect.Bottom = std::max(UsedRect.Bottom, area.Bottom);
}

void TSongListRenderer::DrawCoverFan(vcl::TCanvas& Canvas, const std::vector<TAlbum*>& Albums, int From,
                                     int To, vcl::TRect& Area, bool Rightward, const vcl::TRect& Rect,
                                     const TCoverPaint& Paint)
{
    const int width = Rect.Width();
    if (To < From || width <= 0)
        return;
    const int len = std::min(72, Rect.Height());
    const int n = std::min(width / 25, To - From + 1);
    if (n <= 0 || len <= 0)
        return;
    const bool leftward = !Rightward;
    double factor = 0.4;
    double step = 2.0;
    // Sizes fall by step: with len 72 and step 2 the rightward run has 72, 70, 68 and the leftward
    // one, starting a step smaller, 70, 68, 66.
    const auto sizeOf = [&](int i) {
        return len - static_cast<int>(std::lround(i * step))
            - (leftward ? static_cast<int>(std::lround(step)) : 0);
    };
    // factor is the overlapped share: at 0.4 a cover of 72 advances the run by 72 - 29 = 43
    // pixels; below zero it leaves gaps.
    const auto advanceOf = [&](int size) { return size - static_cast<int>(std::lround(size * factor)); };
    int fitted = 0;
    int used = 0;
    const auto fit = [&] {
        // The leftward run keeps half a cover free at its inner edge, where the other run's first
        // cover reaches over.
        used = leftward && n >= 2 ? len / 2 : 0;
        fitted = 0;
        for (int i = 0; i < n; ++i) {
            const int size = sizeOf(i);
            const int advance = advanceOf(size);
            if (size < 20 || advance <= 3)
                break;
            used += advance;
            ++fitted;
        }
    };
    fit();
    // Steeper steps shrink the run until it fits, as long as there is something to shrink.
    while (used > width && step <= len && fitted > 1) {
        step += 0.25;
        fit();
    }
    // An unchanged step means the run fitted at once; the spare width is then shared out by
    // overlapping less. Five covers with len 72 and 90 pixels to spare lower the factor by 90 /
    // 360 = 0.25, to 0.15.
    if (step == 2.0 && used < width) {
        factor -= static_cast<double>(width - used) / (n * len);
        fit();
    }
    int x = Rightward ? Rect.Right - used : Rect.Left + used;
    for (int i = fitted - 1; i >= 0; --i) {
        const int size = sizeOf(i);
        const int top = Rect.Top + (Rect.Height() - size) / 2;
        const vcl::TRect cover
            = Rightward ? vcl::Bounds(x, top, size, size) : vcl::Bounds(x - size, top, size, size);
        DrawCoverCell(Canvas, Albums[From + i], From + i, false, vcl::TRect(), cover, Paint);
        x += Rightward ? advanceOf(size) : -advanceOf(size);
        Area.Bottom = top + len;
    }
}
