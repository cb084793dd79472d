/*
 * Does rectangle arithmetic on the layout in client pixels: one function tells whether a repaint
 * may stay quick, one gives the area of a redraw kind, and one cuts the surroundings of the main
 * picture box to a redraw area. Whether the box ends at or above BandsTop decides on which side of
 * it the browser's area is taken.
 */
#include "theater/window/base/redraw_regions.h"

namespace {

vcl::TRect intersect(const vcl::TRect& a, const vcl::TRect& b)
{
    const QRect r = a.ToQRect().intersected(b.ToQRect());
    return r.isEmpty() ? vcl::TRect() : vcl::TRect::FromQRect(r);
}

}  // namespace

bool IsQuickRepaint(std::uint16_t flags, bool redrawNeeded, bool quickOnly)
{
    return flags != 0 && (flags & (kRedrawLayoutChanged | kRedrawOverlayChanged | kRedrawResized)) == 0
        && !redrawNeeded && !quickOnly;
}

vcl::TRect RedrawRect(TRedrawKind kind, const TTheaterLayout& layout, QSize client, TShownLists lists)
{
    const vcl::TRect& box = layout.MainImageRect;
    const int w = client.width();
    const int h = client.height();
    const bool boxAboveBrowser = box.Bottom <= layout.BandsTop;
    switch (kind) {
    case TRedrawKind::Complete:
        break;
    case TRedrawKind::UpToPlayBar:
        return vcl::Rect(0, 0, w, layout.PlayBarRect.Bottom + 4);
    case TRedrawKind::BrowserOnly:
        return boxAboveBrowser ? vcl::Rect(0, layout.BandsTop, w, h) : vcl::Rect(0, 0, w, box.Top);
    case TRedrawKind::SongListsOnly:
        // A box reaching below BandsTop makes this kind use the rectangle of ListsAreaOnly.
        if (boxAboveBrowser)
            return vcl::Rect(layout.LeftListRect.Right + 2, box.Top, layout.RightListRect.Left + 2, h);
        [[fallthrough]];
    case TRedrawKind::ListsAreaOnly: {
        // With a single list shown, the area keeps 4 pixels away from the box on that list's side;
        // with both or neither, it spans both list places.
        const bool onlyCustom = lists.Custom && !lists.Artist;
        const bool onlyArtist = lists.Artist && !lists.Custom;
        const int left = onlyCustom ? box.Right + 4 : layout.LeftListRect.Left + 2;
        const int right = onlyArtist ? box.Left - 4 : layout.RightListRect.Right + 2;
        return vcl::Rect(left, 0, right, layout.BandsTop - 2 * layout.LineHeight);
    }
    }
    return vcl::Rect(0, 0, w, h);
}

std::array<vcl::TRect, 5> FinalCopyPieces(const TTheaterLayout& layout, QSize client,
                                          const vcl::TRect& redraw)
{
    const vcl::TRect& box = layout.MainImageRect;
    const int w = client.width();
    // A box bottom of 506 and bars of 20 give 586, where the side pieces end and the full-width
    // piece starts.
    const int below = box.Bottom + 4 * layout.BarHeight;
    return {
        intersect(vcl::Rect(0, 0, box.Left, below), redraw),
        intersect(vcl::Rect(0, below, w, client.height()), redraw),
        intersect(vcl::Rect(box.Right, 0, w, below), redraw),
        intersect(vcl::Rect(box.Left, box.Bottom, box.Right, below), redraw),
        intersect(vcl::Rect(box.Left, 0, box.Right, box.Top - 1), redraw),
    };
}
