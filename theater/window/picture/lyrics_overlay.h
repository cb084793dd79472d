#pragma once

// The text over the main picture: the lyrics of the playing song (album mode) or the artist's
// information with its links (artist mode), faded in and out over the picture, laid out in one
// or two columns and turned page by page. The overlay's lines have their own lock: the main
// picture's worker paints from them (PaintOverlayText) while the window thread changes them.
//
// The layout and the fade's opacities are pure functions; the links of the artist text become
// elements (value kLinkValue, -21, the link's kind as Param) whose clicks the window handles.

#include "drawing/bitmap32.h"
#include "platform/vcl/graphics.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <mutex>
#include <vector>

class TElemList;

// ---- the fade ---------------------------------------------------------------------------------

struct TOverlayOpacity {
    int Darkness = 0;  // black over the picture, 0..255
    int Text = 255;  // the text's opacity; nothing is drawn at 9 or less
};
// D = clamp(trunc(darkness x brightness), 0, 255); during a transition of T ms at e ms, f =
// (e / T)^2, darkness min(D, trunc(f D + 0.5)) (D within 6 of it), text min(255, trunc(f 255 +
// 0.5)); fading out takes both from their full values.
TOverlayOpacity OverlayOpacities(int OverlayDarkness, double Brightness, int TransitionMs, int ElapsedMs,
                                 bool FadingOut);

// How much the text's darkening follows a bright picture: the area's mean brightness (Intensity)
// / 156, at most 240 / Opacity; 1 when Opacity is 10 or less.
double OverlayBrightnessFactor(const TBitmap32& Bitmap, const QRect& Area, int Opacity);

// ---- the lyrics layout ------------------------------------------------------------------------

struct TLyricsRow {
    int Line = 0;
    QString Text;
    int X = 0;
    int Y = 0;
};

struct TLyricsLayout {
    int Columns = 1;
    int ColumnWidth = 0;
    int LineHeight = 0;
    int LinesPerPage = 0;
    bool CentredVertically = false;
    std::vector<TLyricsRow> Rows;
    int NextLine = 0;  // the first line not drawn
    bool AtEnd = true;
    bool PageMarker = false;
};

// Lays out the lines from FirstLine in a W x H area with the canvas's font: a usable width of W
// - W/15 and height of H - 24, two columns when the rest does not fit one page and W > 350, a
// short text (fewer lines than a page, none over 150 characters) centred
// vertically, rows cut at blanks (never shorter than 20 characters) and centred in their
// column when Centre.
TLyricsLayout LayoutLyrics(const QStringList& Lines, int FirstLine, int Width, int Height,
                           const vcl::TCanvas& Measure, bool Centre);
// The page after the shown one: NextLine, or the first line again after the last page.
int NextLyricsPage(int NextLine, int LineCount);

// ---- links ------------------------------------------------------------------------------------

enum class TOverlayLinkKind { None, Url, Command, Artist, ArtistUrl, Tag };

struct TOverlayLink {
    TOverlayLinkKind Kind = TOverlayLinkKind::None;
    QString Caption;  // what the link shows
    QString Target;  // the address, command, artist name or tag
};

// A link of the artist text as the markup gives it (its kind, case-insensitive, and its text):
// "url" (the text is the address), "url "/"url=" + address, "cmd=" + command, "artist" (a
// leading "*" dropped), "artisturl=" + address, "tag"; anything else is no link.
TOverlayLink ClassifyOverlayLink(const QString& Kind, const QString& Text);
// Opens an address of a link in the browser, only when it is an http or https address.
bool OpenOverlayUrl(const QString& Address);

// ---- the overlay ------------------------------------------------------------------------------

struct TOverlaySettings {
    vcl::TFont Font;  // LyricsFont
    int OverlayDarkness = 255 - 70;
    int TextGrey = 210;
    bool CenterText = true;
    // The darkening behind the text follows the picture's brightness (OverlayBrightnessFactor).
    bool BrightnessAdjust = false;
    vcl::TColor ArtistTextColor = 0x00FFFFFF;
    // Help texts 950 to 955 (the empty overlay's messages and the page marker).
    QStringList EmptyTexts;
    QString PageMarker;
};

struct TOverlayPaint {
    TBitmap32* Dest = nullptr;
    const TBitmap32* Source = nullptr;
    QRect Area;  // in the bitmaps
    QPoint Origin;  // the bitmaps' origin on the screen
    double Brightness = 1.0;
    int TransitionMs = 0;
    int ElapsedMs = 0;
    bool FadingOut = false;
    bool ArtistLayout = false;
    bool Darken = true;  // album mode and the full-screen view
    QString Header;  // artist layout: the artist's name line
    TElemList* Links = nullptr;  // receives the link and page-marker elements
};

class TLyricsOverlay {
public:
    static constexpr int kLinkValue = -21;
    static constexpr int kPageValue = -22;

    // Replaces the lines (under the lock) and starts at the first line again.
    void SetLines(const QStringList& lines, bool artistText);
    QStringList Lines() const;
    bool IsArtistText() const;

    // Paints the overlay (any thread; the lines under the lock); answers the rectangle written,
    // empty when nothing was drawn.
    QRect PaintOverlayText(const TOverlayPaint& paint, const TOverlaySettings& settings);
    // The page marker's click: FirstLine moves to the next page (the first after the last).
    void TurnPage();
    int FirstLine() const;
    int NextLine() const;
    bool AtEnd() const;

private:
    QRect paintLyrics(const TOverlayPaint& paint, const TOverlaySettings& settings, int textAlpha);
    QRect paintArtist(const TOverlayPaint& paint, const TOverlaySettings& settings, int textAlpha);
    void addPageMarker(const TOverlayPaint& paint, const TOverlaySettings& settings, int textAlpha);

    mutable std::recursive_mutex lock_;
    QStringList lines_;
    bool artistText_ = false;
    int firstLine_ = 0;
    int nextLine_ = 0;
    bool atEnd_ = true;
};
