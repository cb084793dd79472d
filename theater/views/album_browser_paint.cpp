// The album browser's row: the background, the scroll buttons in the margins, the columns from
// the window's current album, the empty browser's messages, and the repaint of single columns.

#include "theater/views/album_browser.h"

#include "covers/pictures/sized_copies.h"
#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "drawing/shapes.h"
#include "drawing/text_output.h"
#include "drawing/transitions.h"
#include "foundation/process/help_texts.h"
#include "library/model/album.h"
#include "library/model/album_list_iterator.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/surface.h"
#include "theater/views/album_browser_window.h"
#include "theater/views/list_metrics.h"
#include "theater/views/theater_view_services.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Arrows of the page buttons: two of this size in boxes of kPageArrowBox pixels.
constexpr int kPageArrowSize = 6;
constexpr int kPageArrowBox = 8;
constexpr int kArrowRight = 0;
constexpr int kArrowLeft = 1;
// Ids of help texts, chosen in paintEmptyMessage by the reason why the row is empty.
constexpr int kHelpNoFolders = 725;
constexpr int kHelpScanning = 737;
constexpr int kHelpFiltered = 1010;
constexpr int kCaptionElideWidth = 150;
constexpr int kMessageFontSize = 12;

// The current element list of the registry comes back however the paint ends.
class ElemListScope {
public:
    // Remembers whether a registry existed at the push, so the destructor pops only after a push.
    explicit ElemListScope(TElemList* list) : active_(gElemManager != nullptr)
    {
        if (active_)
            gElemManager->PushElemList(list);
    }
    ~ElemListScope()
    {
        if (active_)
            gElemManager->PopElemList();
    }
    ElemListScope(const ElemListScope&) = delete;
    ElemListScope& operator=(const ElemListScope&) = delete;

private:
    bool active_;
};

QString helpText(int Id)
{
    return gHelpInfos ? gHelpInfos->GetHelpText(Id) : QString();
}

// A button element of the margins: arrow cursor, no popup menu.
TElem* addButton(const vcl::TRect& rect, int id, TElemEvent onClick)
{
    // gElemManager must exist here; paintScrollButtons tests it before each call. Both directions
    // share one handler, and the id tells the scroll loops which way to go.
    TElem* elem = gElemManager->AddClickElem(rect, kSuppressPopupMenu, QString(), id, onClick, 0, 0);
    if (elem)
        elem->Cursor = vcl::crArrow;
    return elem;
}

// The next album of the row: past the last album of the list it starts again from the first.
void advanceWrapping(TAlbumListIterator& iterator)
{
    // With a single album this lands on the same one again, which paintRow takes as the end of the
    // row.
    if (iterator.IsLast())
        iterator.FirstAlbum();
    else
        iterator.NextAlbum(1);
    if (!iterator.IsValid())
        iterator.FirstAlbum();
}

}  // namespace

// Paints the whole browser and registers its elements anew. Amount is the scroll distance in
// albums and goes back to the caller as 0 when no slide is to be played. The order matters: the
// layout comes before the slide's rectangle and offset, and the row comes before paintEmptyMessage
// and UpdateHover, which read the slots.
bool TAlbumBrowser::Paint(vcl::TCanvas& Canvas, vcl::TBitmap& Bitmap, int& Amount)
{
    ElemListScope scope(ElemList);
    // The elements of the last paint end here. Pointers to them must not be used afterwards, which
    // is why the scroll loops copy rectangles and ids first.
    if (gElemManager)
        ElemList->FreeElems();
    ResetSlots(false);
    Copies->NextRound();
    const vcl::TRect client = Services.GetClientRect();
    CalcLayout(client.Width(), client.Height());

    // A slide needs columns common to the old and the new row, hence fewer than CoversPerRow, and
    // is prepared only while scrolling. With covers of 200 and a gap of 10, an Amount of 1 gives
    // an offset of -210, one column to the left.
    if (Amount != 0 && std::abs(Amount) < CoversPerRow && (gScrollAnimating || InScrollLoop)) {
        const vcl::TRect slide
            = vcl::Rect(SlideArea.Left, SlideArea.Top, SlideArea.Right, BrowserRect.Bottom);
        Anim = std::make_unique<TAnimInfo>(slide, Services.GetAnimStep(), nullptr, ScrollTime, 0,
                                           -Amount * (CoverSize + CoverGap));
        Anim->FrameMs = kSlideFrameMs;
    } else {
        // ScrollBy passes its ScrollAmount by reference and so sees the 0 too; paintRow then fills
        // the full background.
        Amount = 0;
    }

    paintRow(Canvas, Bitmap, Amount);
    Services.BrowserWindow().SetFocusedAlbumOnce(GetFirstAlbumName());
    paintEmptyMessage(Canvas);
    if (gElemManager)
        FocusTracker->AddTrackedElem(TracksAreaRect(), 0, 0);
    // The whole row has just been redrawn, so the column left needs no repaint of its own, and
    // copying to the screen is the caller's part.
    UpdateHover(false, false);
    return true;
}

void TAlbumBrowser::paintRow(vcl::TCanvas& Canvas, vcl::TBitmap& Bitmap, int Amount)
{
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    int x = Margin;
    const int top = CoverBand.Top - 1;
    if (Amount == 0)
        fillBackground(Canvas, BrowserRect.Left, BrowserRect.Right);

    TAlbumListIterator* current = window.GetCurrentAlbumIterator();
    if (!current || !current->CurrentAlbum()) {
        // No album passes the filters: none is shown, so none may be clicked or counted either.
        VisibleAlbums.clear();
        return;
    }
    // A clone walks the row, so the window's own iterator stays on the first cover.
    auto iterator = current->CloneAlbumIterator();
    preloadAround(*iterator, -1, Amount);
    paintScrollButtons(Canvas);

    // Read before the clear: the number of columns from the last paint, needed to tell old covers
    // from new ones.
    const int previous = static_cast<int>(VisibleAlbums.size());
    VisibleAlbums.clear();
    const int start = iterator->GetIndex();
    // The covers may not fit: a window that narrow shows the background and the buttons.
    for (int i = 0; CoverSize > 0 && i < kSlotCount && x < BrowserRect.Right - 2 * Margin + 4; ++i) {
        TAlbum* album = iterator->CurrentAlbum();
        if (!album)
            break;
        VisibleAlbums.push_back(album);
        // Covers that were in the row before the scroll. With five columns and an Amount of 2,
        // columns 0 to 2 show what columns 2 to 4 held, and 3 and 4 are new; with -2, columns 0
        // and 1 are new. Without a slide it is false for each column.
        const bool onScreen = (Amount < 0 && i >= -Amount) || (Amount > 0 && i < previous - Amount);
        if (onScreen) {
            PaintCover(Canvas, Bitmap, album, false, i, x, top, false);
        } else {
            if (Amount != 0) {
                // A strip takes in the gap after its cover but ends at most one pixel past the
                // slide area. The first and the last strip also cover the space out to that area's
                // edges.
                const int right
                    = std::min(x + CoverSize + CoverGap + 1, BrowserRect.Right - (Margin - 4) + 1);
                if (i == 0)
                    fillBackground(Canvas, SlideArea.Left, right);
                else if (i == previous - 1)
                    fillBackground(Canvas, x - 4, SlideArea.Right + 1);
                else
                    fillBackground(Canvas, std::max(SlideArea.Left, x - 4), right);
            }
            PaintCover(Canvas, Bitmap, album, true, i, x, top, false);
        }
        x += CoverSize + CoverGap;
        window.SetLastVisibleIndex(iterator->GetIndex());
        advanceWrapping(*iterator);
        // A list shorter than the row is shown once, not repeated: three albums from index 1 on
        // give 1, 2, 0 and stop.
        if (iterator->GetIndex() == start)
            break;
    }
    preloadAround(*iterator, 1, Amount);
    // Stored after both preloadAround calls, because they read the previous amount from it.
    gLastScrollAmount = Amount;

    if (gElemManager)
        gElemManager->AddWheelElem(
            vcl::Rect(BrowserRect.Left, AreaRect.Top, BrowserRect.Right, BrowserRect.Bottom), QString(),
            kWheelId, window.GetBrowserWheelHandler(), 0, 0);
}

// Fills the browser's height between X1 and X2, in two colours when caption rows show. While song
// lists show, InfoRowsHeight(false, true) is 0, so the split lies at the bottom edge and the
// second rectangle is empty.
void TAlbumBrowser::fillBackground(vcl::TCanvas& Canvas, int X1, int X2)
{
    Canvas.Brush.Color = BackColor;
    if ((Mirror && !ShowSongs) || NoInfoRows()) {
        Canvas.FillRect(vcl::Rect(X1, BrowserRect.Top, X2, BrowserRect.Bottom));
        return;
    }
    const int split = BrowserRect.Bottom - InfoRowsHeight(false, true);
    Canvas.FillRect(vcl::Rect(X1, BrowserRect.Top, X2, split));
    Canvas.Brush.Color = BandColor;
    Canvas.FillRect(vcl::Rect(X1, split, X2, BrowserRect.Bottom));
}

void TAlbumBrowser::paintScrollButtons(vcl::TCanvas& Canvas)
{
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    const int m = Margin - 4;
    const int r = BrowserRect.Right;
    const vcl::TColor color = ScrollControlsColor;
    Canvas.Pen.Color = color;
    Canvas.Brush.Color = color;
    const TElemEvent pageClick = TElemEvent::Of<&TAlbumBrowser::PageScrollLoop>(this);
    const TElemEvent stepClick = TElemEvent::Of<&TAlbumBrowser::ScrollButtonLoop>(this);
    const bool registers = gElemManager != nullptr;

    // With a Margin of 24 the strips are 20 wide and the page buttons 60 high. With the option off
    // the height is 0, and the step buttons take the whole strip.
    const int pageHeight = window.IsOptionOn(QStringLiteral("cbABScrollingShowPageButtons")) ? 3 * m : 0;
    const int upperBottom = BrowserRect.Top + pageHeight;
    const int lowerTop = SlideArea.Bottom - pageHeight;
    if (pageHeight > 0) {
        struct PageButton {
            vcl::TRect rect;
            int id;
        };
        // Forward sits top right and bottom left, back in the other two corners, so each margin
        // offers both directions.
        const PageButton pages[] = {
            {vcl::Rect(r - m, BrowserRect.Top, r, upperBottom), kPageForwardId},
            {vcl::Rect(0, lowerTop, m, SlideArea.Bottom), kPageForwardId},
            {vcl::Rect(0, BrowserRect.Top, m, upperBottom), kPageBackId},
            {vcl::Rect(r - m, lowerTop, r, SlideArea.Bottom), kPageBackId},
        };
        for (const PageButton& page : pages) {
            const int direction = page.id == kPageForwardId ? kArrowRight : kArrowLeft;
            const int cx = (page.rect.Left + page.rect.Right) / 2;
            const int cy = (page.rect.Top + page.rect.Bottom) / 2;
            for (const int left : {cx - kPageArrowBox, cx})
                DrawArrowInRect(
                    Canvas,
                    vcl::Rect(left, cy - kPageArrowBox / 2, left + kPageArrowBox, cy + kPageArrowBox / 2),
                    direction, color, color, kPageArrowSize, kPageArrowSize);
            if (registers)
                addButton(page.rect, page.id, pageClick);
        }
    }

    const int c = (SlideArea.Top + SlideArea.Bottom) / 2;
    if (window.IsOptionOn(QStringLiteral("cbABScrollingOneWay"))) {
        const int b = Margin / 2;
        DrawTriangle(Canvas, vcl::TPoint(gSpacing + b, c - b), vcl::TPoint(gSpacing + b, c + b),
                     vcl::TPoint(gSpacing, c), color, color);
        DrawTriangle(Canvas, vcl::TPoint(r - gSpacing - b, c - b), vcl::TPoint(r - gSpacing - b, c + b),
                     vcl::TPoint(r - gSpacing, c), color, color);
        // One button per margin, back on the left and forward on the right. No partner is set, so
        // the loop follows just this one rectangle.
        if (registers) {
            addButton(vcl::Rect(0, upperBottom, Margin - 2, lowerTop), kScrollBackId, stepClick);
            addButton(vcl::Rect(r - Margin + 4, upperBottom, r, lowerTop), kScrollForwardId, stepClick);
        }
        return;
    }

    // Split strips: each half scrolls one way, and each knows its partner for the loop.
    const int mid = (upperBottom + lowerTop) / 2;
    struct Half {
        vcl::TRect rect;
        int id;
    };
    const Half right[] = {{vcl::Rect(r - m, upperBottom, r, mid), kScrollForwardId},
                          {vcl::Rect(r - m, mid, r, lowerTop), kScrollBackId}};
    const Half left[] = {{vcl::Rect(0, upperBottom, m, mid), kScrollBackId},
                         {vcl::Rect(0, mid, m, lowerTop), kScrollForwardId}};
    for (const Half* pair : {right, left}) {
        TElem* elems[2] = {nullptr, nullptr};
        for (int k = 0; k < 2; ++k) {
            const int direction = pair[k].id == kScrollForwardId ? kArrowRight : kArrowLeft;
            DrawArrowInRect(Canvas, pair[k].rect, direction, color, color, Margin / 2, Margin / 2);
            if (registers)
                elems[k] = addButton(pair[k].rect, pair[k].id, stepClick);
        }
        // Each half keeps the other in Param, so ScrollButtonLoop can change direction when the
        // held mouse crosses the middle. The pointers hold until the next Paint frees both
        // elements.
        if (elems[0] && elems[1]) {
            elems[0]->Param = reinterpret_cast<std::intptr_t>(elems[1]);
            elems[1]->Param = reinterpret_cast<std::intptr_t>(elems[0]);
        }
    }
}

// Explains an empty row, and draws nothing if no case applies. The order of the cases matters: a
// scan under way takes precedence over missing folders, and those over a filter.
void TAlbumBrowser::paintEmptyMessage(vcl::TCanvas& Canvas)
{
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    if (Slots[0].Album || !window.IsStarted())
        return;
    QString first;
    QString second;
    int linkId = 0;
    if (window.IsScanning()) {
        first = helpText(kHelpScanning);
    } else if (window.GetStartDirectoryCount() == 0) {
        first = helpText(kHelpNoFolders);
        linkId = kNoFoldersLinkId;
    } else if (window.AnyAlbumFilterOn()) {
        first = HelpHint(kHelpFiltered);
        second = helpText(kHelpFiltered);
        linkId = kFilterLinkId;
    } else {
        return;
    }

    const vcl::TFont saved = Canvas.Font;
    Canvas.Font = Services.ColorScheme().clrMain.Font;
    Canvas.Font.Size = kMessageFontSize;
    Canvas.Font.Height = 0;
    Canvas.Font.Style = vcl::fsBold;
    // Text goes over the background without a box of its own. The solid brush has to come back at
    // the end, since fillBackground sets just the colour.
    Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    if (!second.isEmpty()) {
        const QString caption
            = ElideText(window.GetHistoryCaption(), Canvas, kCaptionElideWidth, true, false);
        first += QStringLiteral(" '") + caption + QStringLiteral("' ");
    }
    const int height = Canvas.TextHeight(QStringLiteral("Ag"));
    const int middle = (BrowserRect.Top + BrowserRect.Bottom) / 2;
    // With lines of 16 and the middle at 300, a single text starts at 284. With two texts the
    // first starts at 268 and, if it is one line long, the second at 316.
    int y = middle - (second.isEmpty() ? 1 : 2) * height;
    const int centre = (BrowserRect.Left + BrowserRect.Right) / 2;
    // A note wider than the browser (a narrow window) wraps into centred lines that fit it.
    const int maxWidth = std::max(1, BrowserRect.Width() - 2 * gSpacing);
    // The box of the text drawn last, which the link covers.
    int blockTop = y;
    int widest = 0;
    // Leaves y at the top of the last line, not below it; the second text and the link's bottom
    // edge count from there. blockTop and widest start anew in each call and so describe the last
    // text.
    const auto drawLines = [&](const QString& text) {
        blockTop = y;
        widest = 0;
        const QStringList lines = WrapTextLines(text, Canvas, maxWidth);
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                y += height;
            const int width = Canvas.TextWidth(lines[i]);
            widest = std::max(widest, width);
            Canvas.TextOut(centre - width / 2, y, lines[i]);
        }
    };
    drawLines(first);
    if (!second.isEmpty()) {
        y += 3 * height;
        Canvas.Font.Style = vcl::fsUnderline;
        drawLines(second);
    }
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    // The link's handler acts on the element's value: it is the link's id.
    if (linkId != 0 && gElemManager)
        if (TElem* link = gElemManager->AddClickElem(
                vcl::Rect(centre - widest / 2 - gSpacing, blockTop - 1, centre + widest / 2 + gSpacing,
                          y + height + 2),
                nullptr, QString(), linkId, window.GetMessageLinkHandler(), 0, linkId))
            link->Cursor = vcl::crHandPoint;
    Canvas.Font = saved;
}

// Redraws one column where it stands; an album in no slot is skipped. This also runs outside
// Paint, so it needs its own scope to have new elements go into this browser's list.
void TAlbumBrowser::repaintColumn(vcl::TCanvas& Canvas, TAlbum* Album, bool FadeIn)
{
    const int index = SlotIndexOf(Album);
    if (index < 0)
        return;
    const TBrowserSlot& slot = Slots[size_t(index)];
    const int x = slot.CellRect.Left;
    const int top = slot.CellRect.Top;
    fillBackground(Canvas, x - 2, slot.CellRect.Right + 2);
    {
        ElemListScope scope(ElemList);
        PaintCover(Canvas, Services.OffscreenBitmap(), Album, true, index, x, top, FadeIn);
    }
}

// Redraws a column and, with ToScreen, copies it down to the browser's bottom edge, so the caption
// rows go with it. The hover highlight is taken off before the redraw and set up again after it.
void TAlbumBrowser::RepaintSlot(TAlbum* Album, bool ToScreen)
{
    const int index = SlotIndexOf(Album);
    if (index < 0)
        return;
    Services.EraseHoverHighlight(ToScreen, false);
    const vcl::TRect cell = Slots[size_t(index)].CellRect;
    const vcl::TRect column = vcl::Rect(cell.Left - 2, cell.Top, cell.Right + 2, BrowserRect.Bottom);
    repaintColumn(Services.OffscreenBitmap().Canvas(), Album, false);
    if (ToScreen)
        Services.CopyToScreen(column);
    Services.UpdateHoverHighlight();
}

// Redraws the column whose preview comes and the one whose preview goes; either album may be null.
// PreviewAlbum must have its new value before the call, as both callers see to, because no preview
// state is passed to PaintCover.
void TAlbumBrowser::RepaintPreviewChange(vcl::TCanvas& Canvas, TAlbum* NewAlbum, TAlbum* OldAlbum)
{
    Services.EraseHoverHighlight(true, false);
    const int bottom = BrowserRect.Bottom - (ShowSongs ? InfoRowsHeight(false, false) : 0);
    auto screenRect = [&](TAlbum* album) {
        const int index = SlotIndexOf(album);
        if (index < 0)
            return vcl::TRect();
        const vcl::TRect picture = Slots[size_t(index)].PictureRect;
        return vcl::Rect(picture.Left, picture.Top, picture.Right, bottom);
    };
    // The rectangle shown is the one painted: take it after the repaint.
    if (NewAlbum) {
        // Fades in only when no preview was up before; from cover to cover the change is
        // immediate.
        repaintColumn(Canvas, NewAlbum, OldAlbum == nullptr);
        Services.CopyToScreen(screenRect(NewAlbum));
    }
    if (OldAlbum && OldAlbum != NewAlbum) {
        repaintColumn(Canvas, OldAlbum, false);
        Services.CopyToScreen(screenRect(OldAlbum));
    }
    Services.UpdateHoverHighlight();
}
