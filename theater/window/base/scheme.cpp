/*
 * Turns the window's fill and text colours into the views' scheme, then hands part of a finished
 * scheme to the album browser's own fields. The two steps are separate calls, so new colours reach
 * the browser only after the scheme is built again and applied again.
 */
#include "theater/window/base/scheme.h"

#include "theater/views/album_browser.h"

TTheaterColorScheme SchemeFromColorElements(const TColorElements& elements, const vcl::TFont& font)
{
    const auto elem = [&](TColorElement which) {
        TColorSchemeElem result;
        result.Color = elements[which].Fill;
        // The whole font is assigned first and its colour set afterwards; in the other order the
        // assignment would overwrite the element's text colour.
        result.Font = font;
        result.Font.Color = elements[which].Text;
        return result;
    };
    TTheaterColorScheme scheme;
    scheme.clrMain = elem(clrMain);
    scheme.clrSongs = elem(clrSongs);
    scheme.clrSongsSeparator = elem(clrSongsSeparator);
    scheme.clrSongHeader = elem(clrSongHeader);
    scheme.clrRating = elem(clrRating);
    scheme.clrArtistAlbumInfo = elem(clrArtistAlbumInfo);
    scheme.clrFrames = elem(clrFrames);
    scheme.clrPlaylistFocusFrame = elem(clrPlaylistFocusFrame);
    scheme.clrDummy = elem(clrDummy);
    scheme.clrPlaylistHeader = elem(clrPlaylistHeader);
    scheme.clrPlayBar = elem(clrPlayBar);
    scheme.clrPlayBarControls = elem(clrPlayBarControls);
    scheme.clrAlbumBrowser = elem(clrAlbumBrowser);
    scheme.clrAlbumBrowserMirrorFont = elem(clrAlbumBrowserMirrorFont);
    scheme.clrPreviewBands = elem(clrPreviewBands);
    scheme.clrAlbumBrowserScrollControls = elem(clrAlbumBrowserScrollControls);
    return scheme;
}

void ApplySchemeToBrowser(const TTheaterColorScheme& scheme, TAlbumBrowser& browser)
{
    browser.BackColor = scheme.clrAlbumBrowser.Color;
    browser.TextColor = scheme.clrAlbumBrowser.Font.Color;
    // The bands repeat the browser's own pair of colours; clrPreviewBands plays no part here.
    browser.BandColor = scheme.clrAlbumBrowser.Color;
    browser.BandTextColor = scheme.clrAlbumBrowser.Font.Color;
    browser.MirrorTextColor = scheme.clrAlbumBrowserMirrorFont.Font.Color;
    // Uses the element's text colour, not its fill.
    browser.ScrollControlsColor = scheme.clrAlbumBrowserScrollControls.Font.Color;
    browser.MainTextColor = scheme.clrMain.Font.Color;
}
