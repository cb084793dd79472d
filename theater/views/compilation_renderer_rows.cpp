// The song-list panel's rows as the mouse meets them: the covers of the rows with their
// add and remove buttons, and the row recorded under a point.

#include "theater/views/compilation_renderer.h"

#include "covers/pictures/item_pictures.h"
#include "drawing/elems.h"
#include "drawing/skin_graphic.h"
#include "drawing/skin_manager.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/song.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

#include <algorithm>

namespace comp_rows {

// The small cover pictures of rows.
constexpr int kRowCoverKind = 5;
// Params of the cover button: add to the playlist, remove from it.
constexpr int kAddParam = 2;
constexpr int kRemoveParam = 4;
constexpr double kHoveredOpacity = 1.2;
constexpr double kRestingOpacity = 0.8;

// The comparisons are strict, so rectangles that only share an edge do not intersect: rows
// spanning 0..20 and 20..40 vertically count as apart.
bool intersects(const vcl::TRect& a, const vcl::TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}  // namespace comp_rows

// Draws the row's cover into the offscreen bitmap, then replaces the panel's cover button where
// the hover rule allows it. ToScreen additionally copies the row's rectangle to the screen, so a
// single row can be refreshed without a full repaint.
void TCompilationRenderer::DrawRowCover(TModelItem* Object, const vcl::TRect& Rect, bool OnlyWhenHovered,
                                        bool ToScreen, TElemEvent OnEnter, TElemEvent OnLeave, int RowIndex)
{
    using namespace comp_rows;
    // An empty Rect asks for the position recorded in the row table. An item with no recorded row
    // gets the tiny rectangle GetRowRect falls back to.
    const vcl::TRect rect = Rect.IsEmpty() ? GetRowRect(Object) : Rect;
    vcl::TCanvas& canvas = services_.OffscreenBitmap().Canvas();
    if (TMainPicture* main = services_.MainPicture())
        DrawFirstPicture(*main, canvas, rect, kRowCoverKind, Object);

    const bool hovered = gElemManager && gElemManager->IsCursorInRect(rect);
    // Without the mouse on the row, an existing button is left alone; the cover drawn above is
    // still copied out at the end.
    if (OnlyWhenHovered && !hovered) {
        services_.UpdateHoverHighlight();
    } else {
        // In hover mode only a button overlapping this row is replaced. The pointer goes into a
        // local first because deleting the element runs its OnDestroy handler, which clears
        // CoverButtonElem. The element leaves the list before it is freed, so the list holds no
        // dangling pointer.
        if (CoverButtonElem && ElemList && (!OnlyWhenHovered || intersects(CoverButtonElem->Rect, rect))) {
            TElem* old = CoverButtonElem;
            ElemList->RemoveElem(old);
            delete old;
        }
        if (Kind <= 1 && gElemManager && ElemList) {
            const int width = rect.Width();
            // The side is a quarter of the width but at least 24, and never above three sevenths
            // of the width. A width of 120 gives 30, 80 gives 24, and 40 gives 17 because the cap
            // wins.
            const int c = std::min(width * 3 / 7, std::max(24, width / 4));
            // The clickable square sits in the cover's top right corner and is 2 pixels larger
            // than the graphic centred in it.
            const vcl::TRect button = vcl::Rect(rect.Right - c - 2, rect.Top, rect.Right, rect.Top + c + 2);
            const bool onButton = gElemManager->IsCursorInRect(button);
            TSkinGraphic* graphic = gSkinManager
                ? (Kind == 0 ? gSkinManager->RoundMinus.get() : gSkinManager->RoundPlus.get())
                : nullptr;
            if (graphic)
                gSkinManager->BlendSkinGraphicCentered(canvas, *graphic,
                                                       onButton ? kHoveredOpacity : kRestingOpacity,
                                                       vcl::clWhite, c, c, button);
            CoverButtonElem = gElemManager->AddClickElemTo(
                ElemList, button, nullptr, QString(), 0, SongList->OnPlaylistButtonClick,
                Kind == 0 ? kRemoveParam : kAddParam, ElemValueOf(Object), vcl::crHandPoint);
            if (CoverButtonElem) {
                CoverButtonElem->SetHoverEvents(OnEnter, OnLeave);
                // The hovered button is drawn less transparent instead of brightened.
                CoverButtonElem->OnHighlightEnter = TElemHighlightEvent::Of<&TElems::AcceptHighlight>();
                // Shifted by one, so that row 0 is stored as 1 and stays distinct from the value
                // 0.
                CoverButtonElem->HighlightValue = RowIndex + 1;
                // Whoever frees the element (a repaint, the registry's reset) forgets it here.
                CoverButtonElem->OnDestroy
                    = TElemNotifyEvent::From([this](TElem*) { CoverButtonElem = nullptr; });
            }
        }
    }
    if (ToScreen)
        services_.CopyToScreen(rect);
}

// Returns the first recorded row of the item, or a one-pixel rectangle when it has none. That
// fallback is not empty, so callers cannot detect a missing row with IsEmpty.
vcl::TRect TCompilationRenderer::GetRowRect(TModelItem* Object) const
{
    // Only the first RowTableCount entries are considered, and the bound by the vector's size
    // keeps the index valid if the count is larger.
    const int count = std::min(SongList->RowTableCount, static_cast<int>(SongList->RowTable.size()));
    for (int i = 0; i < count; ++i)
        if (SongList->RowTable[static_cast<std::size_t>(i)].Item == Object)
            return SongList->RowTable[static_cast<std::size_t>(i)].Rect;
    return vcl::Rect(1, 1, 2, 2);
}

TModelItem* TCompilationRenderer::RowAtPoint(const vcl::TPoint& Point, bool Nearest) const
{
    const int count = std::min(SongList->RowTableCount, static_cast<int>(SongList->RowTable.size()));
    TModelItem* found = nullptr;
    for (int i = 0; i < count; ++i) {
        const TRowTableEntry& row = SongList->RowTable[static_cast<std::size_t>(i)];
        // The nearest search relies on rows being stored from top to bottom. It stops at the first
        // row starting below the point, and it ignores the left edge, so a point left of a row
        // still finds it. With rows at 10..20 and 30..40, y = 15 finds the first and y = 25 finds
        // nothing.
        if (Nearest) {
            if (row.Rect.Top > Point.y())
                return nullptr;
            if (row.Rect.Bottom >= Point.y() && row.Rect.Right >= Point.x())
                return row.Item;
        } else if (row.Rect.Contains(Point)) {
            // The exact search keeps going, so where rectangles overlap the row recorded last
            // wins.
            found = row.Item;
        }
    }
    return found;
}

bool TCompilationRenderer::HasExcludedSongs(TAlbum* Item, TFilterInExclude* Set) const
{
    // A null Set means the panel's own exclusions.
    const TFilterInExclude* set = Set ? Set : SongList->ExcludedSongs.get();
    if (!Item || set->IsEmpty())
        return false;
    auto* compilation = dynamic_cast<TCompilation*>(Item);
    for (TModelItem* item : set->GetItems()) {
        auto* song = dynamic_cast<TSong*>(item);
        if (!song)
            continue;
        // A playlist or group is asked whether it holds the song, while a plain album is matched
        // through the song's Album pointer.
        if (compilation ? compilation->ContainsSong(song) : song->Album == Item)
            return true;
    }
    return false;
}
