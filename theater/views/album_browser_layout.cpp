// The album browser's geometry: the cover size for a number of columns, the rows under the
// covers and the layout for a client size.

#include "covers/manager/pic_info.h"
#include "theater/views/album_browser.h"
#include "theater/views/list_metrics.h"
#include "theater/views/theater_view_services.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this cover size a tall enough window tries one column less.
constexpr int kSmallCoverSize = 130;
// Windows at most this high keep their columns whatever the cover size.
constexpr int kLowWindowHeight = 350;

}  // namespace

int TAlbumBrowser::CoverSizeForCount(int Count) const
{
    if (Count == 0)
        return gDefaultCoverSize;
    const int width = (Services.GetClientRect().Width() - 2 * Margin - (Count - 1) * CoverGap) / Count;
    // An odd width rounds up to the next even one.
    return 2 * static_cast<int>(std::trunc(width / 2.0 + 0.5));
}

int TAlbumBrowser::InfoRowsHeight(bool IncludeSongs, bool ForMirror) const
{
    int h = 0;
    if (!ShowSongs) {
        if (ShowArtistInfo && ShowAlbumInfo)
            h = gCaptionHeight + gLineHeight;
        else if (ShowArtistInfo || ShowAlbumInfo)
            h = gCaptionHeight;
    }
    if (Mirror && !ShowSongs && ForMirror)
        h = std::max(std::max(0, h - 8), CYMirror);
    if (ShowSongs && IncludeSongs)
        h += CYSongs;
    return h;
}

bool TAlbumBrowser::InfoRowsVisible() const
{
    return (ShowAlbumInfo || ShowArtistInfo) && !ShowSongs;
}

vcl::TRect TAlbumBrowser::TracksAreaRect() const
{
    vcl::TRect rect = BrowserRect;
    rect.Top -= 5 * gCaptionHeight;
    return rect;
}

void TAlbumBrowser::CalcLayout(int Width, int Height)
{
    const int gap = Mirror ? 6 : OverdrawTop;
    CoversPerRow
        = kBaseCoversPerRow + (IsWiderThanTall(Width, Height) ? 1 : 0) + Services.GetCoversPerRowCorrection();
    CoverSize = CoverSizeForCount(CoversPerRow);
    if (CoverSize < kSmallCoverSize && gDefaultCoverSize > CoverSize && Height > kLowWindowHeight
        && CoverSizeForCount(CoversPerRow - 1) != CoverSize) {
        --CoversPerRow;
        CoverSize = CoverSizeForCount(CoversPerRow);
    }

    // What is left for the mirror and the song lists once the covers and the lists above the
    // browser have their room.
    const int spare = Height - CoverSize - 14 * gCaptionHeight - 150;
    CYMirror = std::max(0, std::min(spare, std::min(CYMirror, CoverSize)));
    CYSongs = std::max(0, std::min(spare, CYSongs));

    AreaRect.Bottom = Height - InfoRowsHeight(true, true);
    SongsBand.Bottom = AreaRect.Bottom + CYSongs;
    CoverBand.Bottom = AreaRect.Bottom - gap;
    SongsBand.Top = gLineHeight + CoverBand.Bottom + gSpacing;
    CoverBand.Top = CoverBand.Bottom - CoverSize;
    AreaRect.Top = CoverBand.Top - OverdrawTop - gSpacing;
    BrowserRect = vcl::Rect(0, AreaRect.Top, Width, Height);

    // Caption rows under a row without mirror stay put while the covers slide.
    const int slideBottom
        = (!Mirror || ShowSongs) && InfoRowsVisible() ? Height - InfoRowsHeight(false, false) : Height;
    SlideArea = vcl::Rect(Margin - 4, AreaRect.Top, Width - (Margin - 4), slideBottom);
}
