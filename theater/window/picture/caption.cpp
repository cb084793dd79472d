/*
 * Lays out and paints a one-line bar under a box and, in the same pass, registers a clickable
 * element for each item painted. Fixed items grow from the left edge, while cells are taken from
 * the right edge inwards; the link icons come last because they fill whatever gap remains between
 * the two. CaptionBarNumbers decides which picture numbers fit, and TBarPainter carries the
 * canvas, colours and offsets that the items share. Painting uses canvas coordinates, and the
 * offsets are added only to the elements.
 */
#include "theater/window/picture/caption.h"

#include "drawing/colors.h"
#include "drawing/elem.h"
#include "drawing/shapes.h"

#include <algorithm>

using namespace CaptionValues;

// With a box of 600, cells of 20 and a delete button, 600 / 2 / 20 - 3 gives 12 numbers. For 30
// pictures and current 20, First is 20 - 11 / 2 = 15; for current 29 it would be 24 and is pulled
// back to 18, so that the row still ends at the last picture.
TCaptionNumbers CaptionBarNumbers(int pictureCount, int current, int boxWidth, int cellWidth, bool withDelete)
{
    TCaptionNumbers n;
    if (pictureCount <= 0)
        return n;
    n.Arrows = pictureCount >= 2;
    // A single picture keeps its number however narrow the box is, since the fit is not asked.
    if (pictureCount == 1) {
        n.Count = 1;
        return n;
    }
    // The numbers share half the box with the two arrows and, if present, the delete cell. The
    // lower bound of 1 prevents a division by zero.
    const int fit = boxWidth / 2 / std::max(1, cellWidth) - (withDelete ? 3 : 2);
    // A narrow box can make fit negative; Count is then 0 while Arrows stays set.
    n.Count = std::max(0, std::min(pictureCount, fit));
    if (n.Count == 0)
        return n;
    current = std::clamp(current, 0, pictureCount - 1);
    n.First = std::max(0, current - (n.Count - 1) / 2);
    // Cannot go below 0, because Count is at most pictureCount.
    n.First = std::min(n.First, pictureCount - n.Count);
    return n;
}

namespace {

struct TBarPainter {
    vcl::TCanvas& canvas;
    const TCaptionBarColors& colors;
    bool makeElems;
    bool plain;
    TElemList* elems;
    int offsetX;
    int offsetY;
    int top;
    int height;
    TAlbum* album;

    // Answers null when no elements are wanted, so a caller must test the result before setting
    // more on it. QRect's right and bottom are inclusive, hence the + 1 for the exclusive edges of
    // the VCL rectangle.
    TElem* addElem(const QRect& r, int value, int param, int highlight) const
    {
        if (!makeElems || !elems)
            return nullptr;
        auto* elem = new TElem(value, param);
        elem->Rect = vcl::Rect(r.left() + offsetX, r.top() + offsetY, r.right() + 1 + offsetX,
                               r.bottom() + 1 + offsetY);
        elem->SetHighlight(std::uint8_t(highlight), album, value);
        elem->PopupItem = album;
        elems->AddElem(elem);
        return elem;
    }

    // A highlighted item: a vertical gradient from the bar colour lightened by base + top to
    // base + bottom, with the panel's text colour.
    void highlight(const QRect& r, int base, int topExtra, int bottomExtra) const
    {
        if (plain)
            return;
        // Both ends start from the same lit colour: an extra of 0, as at the bottom of the album
        // tab, leaves that end at the base shade.
        const vcl::TColor lit = LightenColor(colors.Background, base, true);
        DrawGradientRect(canvas, vcl::Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1),
                         LightenColor(lit, topExtra, true), true, false,
                         LightenColor(lit, bottomExtra, true));
    }

    // A globe: its outline, a meridian and the equator.
    void linkIcon(const QRect& r, vcl::TColor color) const
    {
        // In a 20 pixel square the globe is 14 wide and starts 3 pixels in; the meridian is inset
        // by 14 / 4 = 3 on each side.
        const int side = std::max(4, std::min(r.width(), r.height()) - 6);
        const QRect globe(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
        canvas.Brush.Style = vcl::TBrushStyle::bsClear;
        canvas.Pen.Color = color;
        canvas.Ellipse(vcl::Rect(globe.left(), globe.top(), globe.right() + 1, globe.bottom() + 1));
        canvas.Ellipse(vcl::Rect(globe.left() + side / 4, globe.top(), globe.right() + 1 - side / 4,
                                 globe.bottom() + 1));
        canvas.MoveTo(globe.left(), globe.center().y());
        canvas.LineTo(globe.right() + 1, globe.center().y());
    }

    void text(const QRect& r, const QString& s, vcl::TColor color) const
    {
        // A clear brush keeps the highlight gradient visible behind the letters.
        canvas.Brush.Style = vcl::TBrushStyle::bsClear;
        canvas.Font.Color = color;
        canvas.TextOut(r.left() + (r.width() - canvas.TextWidth(s)) / 2,
                       r.top() + (r.height() - canvas.TextHeight(s)) / 2, s);
    }
};

}  // namespace

QRect DrawMainPicCaptionBar(vcl::TCanvas& canvas, const TCaptionBarColors& colors, bool makeElems, bool plain,
                            TElemList* elems, int offsetX, int offsetY, const QRect& box,
                            const TCaptionBarState& state, THelpTextSource helpText)
{
    if (!state.HasLatestAlbum)
        return QRect();
    const int height = canvas.TextHeight(QStringLiteral("Ag")) + 4;
    // bottom() is the box's last row, so a box ending at row 299 puts the bar at 306.
    const int top = box.bottom() + 1 + 6;
    const QRect bar(box.left(), top, box.width(), height);
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.Brush.Color = colors.Background;
    canvas.FillRect(vcl::Rect(bar.left(), bar.top(), bar.right() + 1, bar.bottom() + 1));
    if (state.IsPlaylist)
        return bar;

    TBarPainter p {canvas, colors, makeElems, plain, elems, offsetX, offsetY, top, height, state.Album};
    const QString albumTab = helpText(741);
    const QString artistTab = helpText(742);
    const int margin = 4;
    // Both tabs take the width of the longer label, but at most a seventh of the box.
    const int tabWidth = std::min(
        std::max(canvas.TextWidth(albumTab), canvas.TextWidth(artistTab)) + 2 * margin, box.width() / 7);
    int x = box.left();
    for (int mode = 1; mode <= 2; ++mode) {
        const QRect tab(x, top, tabWidth, height);
        const bool active = state.Mode == mode;
        if (active)
            p.highlight(tab, mode == 1 ? 35 : 30, mode == 1 ? 20 : 30, mode == 1 ? 0 : 5);
        p.text(tab, mode == 1 ? albumTab : artistTab, active && !plain ? colors.PanelText : colors.Text);
        p.addElem(tab, mode == 1 ? kAlbumTab : kArtistTab, 0, 22);
        x += tabWidth;
    }

    x += tabWidth / 3;
    // Any mode but 2 counts as album here, although only modes 1 and 2 highlight a tab.
    const bool album = state.Mode != 2;
    const QString overlay = helpText(album ? (state.OverlayOn ? 753 : 743) : (state.OverlayOn ? 758 : 748));
    // One width for the switch in both modes and states: it keeps its place, so that a second
    // click lands on it again.
    int overlayWidth = 0;
    for (const int id : {743, 748, 753, 758})
        overlayWidth = std::max(overlayWidth, canvas.TextWidth(helpText(id)));
    const QRect overlayRect(x, top, overlayWidth + 2 * margin, height);
    if (state.OverlayOn)
        p.highlight(overlayRect, 30, 30, 5);
    p.text(overlayRect, overlay, state.OverlayOn && !plain ? colors.PanelText : colors.Text);
    p.addElem(overlayRect, album ? kLyricsSwitch : kInfoSwitch, 0, 22);

    // Right-aligned cells: delete, ">", "<", then the numbers from the right.
    const int cell = canvas.TextWidth(QStringLiteral("99")) + 3;
    int right = box.left() + box.width();
    // Each call moves right one cell inwards, so the order of the calls is the order on the
    // screen, and right remains the limit for what follows.
    auto nextCell = [&] {
        right -= cell;
        return QRect(right, top, cell, height);
    };
    if (state.HasEntry) {
        const QRect del = nextCell();
        p.text(del, helpText(763), state.MouseOverPicture ? colors.PanelText : colors.Text);
        p.addElem(del, kDelete, 0, 18);
    }
    // Passing HasEntry reserves the delete cell exactly when it was drawn above.
    const TCaptionNumbers numbers
        = CaptionBarNumbers(state.PictureCount, state.Current, box.width(), cell, state.HasEntry);
    if (numbers.Arrows) {
        const QRect next = nextCell();
        p.text(next, QStringLiteral(">"), colors.Text);
        p.addElem(next, kArrow, 1, 18);
        const QRect previous = nextCell();
        p.text(previous, QStringLiteral("<"), colors.Text);
        p.addElem(previous, kArrow, -1, 18);
    }
    // Steps over the whole block at once, so that the numbers can then run upwards from left to
    // right.
    right -= numbers.Count * cell;
    for (int i = 0; i < numbers.Count; ++i) {
        // The element carries the 0-based index, which cannot collide with the negative
        // CaptionValues; the label shows one more.
        const int index = numbers.First + i;
        const QRect r(right + i * cell, top, cell, height);
        const bool current = index == state.Current;
        if (current)
            p.highlight(r, 30, 30, 5);
        p.text(r, QString::number(index + 1), current && !plain ? colors.PanelText : colors.Text);
        p.addElem(r, index, 0, 18);
    }

    // The links after the overlay switch, as many as fit before the numbers.
    int linkLeft = overlayRect.right() + 1 + margin;
    // Icons are squares of the bar's height. By now right is the left edge of the numbers, or of
    // the cells beside them when Count is 0.
    for (int i = 0; i < state.Links.size() && linkLeft + height <= right - margin; ++i) {
        const QRect icon(linkLeft, top, height, height);
        p.linkIcon(icon, colors.Text);
        if (TElem* elem = p.addElem(icon, kLink, i, 18)) {
            elem->Hint = state.Links[i];
            elem->PopupMenu = state.LinkMenu;
            elem->PopupValue = kAlbumLinks;
        }
        linkLeft += height;
    }
    return bar;
}
