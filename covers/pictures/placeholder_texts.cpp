/*
 * Writes the title, artist and status lines of placeholders and paints the disc or silhouette
 * behind them. The canvas form writes only text and colours the names from a hash of the artist;
 * the bitmap form can paint a background first and uses one colour throughout. Both save the
 * canvas font in a TFontKeeper, switch to the placeholder font with useFont, fit the size to the
 * rectangle and write through writeCentered. The order matters, because line positions are
 * computed from text heights measured in the fitted font.
 */
#include "covers/pictures/placeholder_texts.h"

#include "covers/manager/pic_info.h"
#include "covers/pictures/placeholder_style.h"
#include "drawing/bitmap32.h"
#include "drawing/colors.h"
#include "drawing/text_output.h"
#include "foundation/text/log.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "platform/vcl/canvas.h"

#include <QPainter>

#include <exception>

namespace {

constexpr int kFirstFontSize = 7;

// The largest font size for a width: the canvas form grows one step earlier (from 200) than
// the bitmap form (from 300), and further (40 from 600).
int canvasSizeLimit(int width)
{
    if (width < 120)
        return 10;
    if (width < 200)
        return 12;
    if (width < 300)
        return 16;
    if (width < 400)
        return 20;
    if (width < 500)
        return 24;
    return width < 600 ? 32 : 40;
}

int bitmapSizeLimit(int width)
{
    if (width < 120)
        return 10;
    if (width < 300)
        return 12;
    if (width < 400)
        return 16;
    if (width < 500)
        return 20;
    return width < 600 ? 24 : 32;
}

vcl::TColor textColor(vcl::TColor color)
{
    // clNone means the caller has no colour of its own.
    return color == vcl::clNone ? gPlaceholderTextColor : color;
}

// Restores the canvas font's size and style, whatever happens while writing.
class TFontKeeper {
public:
    // Must be created before useFont, or it would save the placeholder font's values. The font's
    // colour and the brush style are not saved and stay as useFont set them.
    explicit TFontKeeper(vcl::TCanvas& canvas)
        : canvas_(canvas), size_(canvas.Font.Size), height_(canvas.Font.Height), style_(canvas.Font.Style)
    {}
    ~TFontKeeper()
    {
        canvas_.Font.Size = size_;
        canvas_.Font.Height = height_;
        canvas_.Font.Style = style_;
    }
    TFontKeeper(const TFontKeeper&) = delete;
    TFontKeeper& operator=(const TFontKeeper&) = delete;

private:
    vcl::TCanvas& canvas_;
    int size_;
    int height_;
    vcl::TFontStyles style_;
};

void useFont(vcl::TCanvas& canvas, vcl::TColor color, vcl::TFontStyles style)
{
    // The assignment replaces the whole font, so height, colour and style have to be set after it.
    // The clear brush keeps text from filling a box over the picture.
    canvas.Font = gPlaceholderFont;
    canvas.Font.Height = 0;
    canvas.Font.Color = color;
    canvas.Font.Style = style;
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
}

void writeCentered(vcl::TCanvas& canvas, const vcl::TRect& rect, int y, vcl::TColor color,
                   const QString& text, int maxWidth, bool ellipsis)
{
    if (text.isEmpty())
        return;
    // The text is shortened to maxWidth first, then centred between the rectangle's left and right
    // edges.
    const QString shown = ElideText(text, canvas, maxWidth, ellipsis, true);
    TextOutCentered(canvas, rect.Left, y, 0, color, shown, rect.Right);
}

void drawOwnDisc(TBitmap32& bitmap, const vcl::TRect& rect, bool artistStyle)
{
    const vcl::TColor back = artistStyle ? gArtistBackColor : gPlaceholderBackColor;
    const int w = rect.Width();
    const int h = rect.Height();
    QPainter painter(&bitmap.Image());
    painter.fillRect(rect.ToQRect(), vcl::ToQColor(back));
    // All shades derive from the one background colour: rim 20 lighter, disc 40 lighter, and the
    // hole in the plain background colour so that it looks punched through.
    painter.setPen(vcl::ToQColor(LightenColor(back, 20, false)));
    painter.setBrush(vcl::ToQColor(LightenColor(back, 40, false)));
    painter.drawEllipse(QRect(QPoint(w / 30, h / 30), QPoint(w - w / 30 - 1, h - h / 30 - 1)));
    // At a width of 300 the disc runs from 10 to 289 and the hole from 130 to 169. QRect built
    // from two points includes both corners, hence the -1.
    const int hole = static_cast<int>(w / 2.3);
    const int holeY = static_cast<int>(h / 2.3);
    painter.setPen(vcl::ToQColor(back));
    painter.setBrush(vcl::ToQColor(back));
    painter.drawEllipse(QRect(QPoint(hole, holeY), QPoint(w - hole - 1, h - holeY - 1)));
}

TBitmap32* backgroundPicture(bool artistStyle, int width)
{
    // Without a silhouette, artists get the disc as well.
    if (artistStyle && gSilhouettePicture)
        return gSilhouettePicture.get();
    // The thumb is used up to its own width, so it is not enlarged: a thumb of 200 serves width
    // 200, while 201 takes the full picture. Null, when no disc is loaded, makes the caller paint
    // its own.
    if (gEmptyCDThumb && gEmptyCDThumb->Width() < width && gEmptyCDPicture)
        return gEmptyCDPicture.get();
    return gEmptyCDThumb.get();
}

}  // namespace

vcl::TColor ArtistColor(const QString& artist)
{
    // The colour comes from the name alone, so an artist keeps the same one without any table.
    return WindowFromColor32(TextHashCode(artist, false));
}

void PlaceholderNames(TModelItem* item, QString& title, QString& artist)
{
    // Cleared first, so an item that is neither song nor album gives two empty names. A song gives
    // no title, only its artist.
    title.clear();
    artist.clear();
    TAlbum* album = nullptr;
    TSong* song = nullptr;
    SplitAlbumOrSong(item, album, song);
    if (song) {
        artist = song->Artist();
    } else if (album) {
        title = album->GetTitleText();
        artist = album->GetArtistText();
    }
}

void DrawPlaceholderTextCanvas(vcl::TCanvas& canvas, const vcl::TRect& rect, const QString& artist,
                               vcl::TColor color, const QString& status, const QString& title)
{
    if (artist.isEmpty() && status.isEmpty() && title.isEmpty())
        return;
    // Kept outside the try block, so the font is restored after an exception has been logged as
    // well.
    const TFontKeeper keeper(canvas);
    try {
        const int w = rect.Width();
        const int h = rect.Height();
        const vcl::TFontStyles bold = w > 120 ? vcl::TFontStyles {vcl::fsBold} : 0u;
        const int limit = canvasSizeLimit(w);
        // The names take their colour from the artist; the color argument reaches only the status
        // line.
        const vcl::TColor hashColor = ArtistColor(artist);
        useFont(canvas, textColor(color), bold);
        if (!title.isEmpty()) {
            canvas.Font.Style = bold | (gPlaceholderItalic ? vcl::TFontStyles {vcl::fsItalic} : 0u);
            // The size is fitted before the height is measured. In a 300 x 300 rectangle the title
            // gets 225 pixels of width and a size limit of 20; its line ends at 100 and the
            // artist's starts at 200.
            FitFontSize(title, canvas, w - w / 4, limit, kFirstFontSize, h / 8);
            const int y = rect.Top + h / 2 - h / 6 - canvas.TextHeight(title);
            writeCentered(canvas, rect, y, DarkenColor(hashColor, 30, false), title, w - 24, false);
        }
        if (!artist.isEmpty()) {
            canvas.Font.Style = bold;
            FitFontSize(artist, canvas, w - w / 4, limit, kFirstFontSize, h / 8);
            writeCentered(canvas, rect, rect.Top + h / 2 + h / 6, hashColor, artist, w - 24, false);
        }
        if (!status.isEmpty() && w > gSmallPictureSize) {
            canvas.Font.Style = 0;
            canvas.Font.Size = w >= 250 ? 8 : 7;
            // The gap below the status grows with the square of the height: at the main picture's
            // size it starts 16 + 32 = 48 pixels above the bottom, at half that size 16 + 8 = 24.
            const double share = static_cast<double>(h) / gMainPictureSize;
            const int y = rect.Top + h - 16 - static_cast<int>(share * share * 32);
            writeCentered(canvas, rect, y, textColor(color), status, w - 6, false);
        }
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception while rendering dummy image"));
    }
}

void DrawPlaceholderTextCanvasFor(vcl::TCanvas& canvas, const vcl::TRect& rect, TModelItem* item,
                                  vcl::TColor color, const QString& status)
{
    QString title;
    QString artist;
    PlaceholderNames(item, title, artist);
    DrawPlaceholderTextCanvas(canvas, rect, artist, color, status, title);
}

void DrawPlaceholderTextOn(TBitmap32& bitmap, const vcl::TRect& rect, vcl::TColor color,
                           const QString& status, const QString& title, const QString& artist)
{
    // The bitmap's canvas gets the text form as it is, so no background is painted and existing
    // pixels stay.
    DrawPlaceholderTextCanvas(bitmap.Canvas(), rect, artist, color, status, title);
}

void DrawPlaceholderText32(TBitmap32& bitmap, const vcl::TRect& rect, bool artistStyle, vcl::TColor color,
                           bool noBackground, const QString& status, const QString& title,
                           const QString& artist)
{
    const int w = rect.Width();
    const int h = rect.Height();
    const vcl::TColor colour = textColor(color);
    // Comes before the test for empty texts, so a placeholder without texts still gets its
    // background.
    if (!noBackground) {
        if (TBitmap32* background = backgroundPicture(artistStyle, w))
            background->DrawTo(bitmap, QRect(0, 0, bitmap.Width(), bitmap.Height()));
        else
            drawOwnDisc(bitmap, rect, artistStyle);
    }
    if (title.isEmpty() && artist.isEmpty() && status.isEmpty())
        return;
    vcl::TCanvas& canvas = bitmap.Canvas();
    const TFontKeeper keeper(canvas);
    useFont(canvas, colour, 0);
    // One size serves both names, so the wider one decides it; both then fit three quarters of the
    // width.
    const QString& wider = canvas.TextWidth(title) > canvas.TextWidth(artist) ? title : artist;
    FitFontSize(wider, canvas, w - w / 4, bitmapSizeLimit(w), kFirstFontSize, h / 8);
    const int line = canvas.TextHeight(artist.isEmpty() ? title : artist);
    const vcl::TFontStyles titleStyle = gPlaceholderItalic ? vcl::TFontStyles {vcl::fsItalic} : 0u;
    if (w > gSmallPictureSize) {
        canvas.Font.Style = titleStyle;
        writeCentered(canvas, rect, rect.Top + h / 2 - h / 6 - line, colour, title, w - 6, true);
        canvas.Font.Style = 0;
        writeCentered(canvas, rect, rect.Top + h / 2 + h / 6, colour, artist, w - 6, true);
        // Set before the next line measures the status, whose height places it 6 pixels above the
        // bottom edge.
        canvas.Font.Size = 8;
        writeCentered(canvas, rect, rect.Top + h - 6 - canvas.TextHeight(status), colour, status, w - 6,
                      true);
    } else {
        // Small pictures leave out the status and put the artist first. With a height of 100 and
        // lines of 20, the artist is at 20 and the title at 60, one line apart around the middle.
        writeCentered(canvas, rect, rect.Top + h / 2 - line - line / 2, colour, artist, w - 6, true);
        canvas.Font.Style = titleStyle;
        writeCentered(canvas, rect, rect.Top + h / 2 + line / 2, colour, title, w - 6, true);
    }
}

void DrawPlaceholderText32For(TBitmap32& bitmap, const vcl::TRect& rect, bool artistStyle, vcl::TColor color,
                              bool noBackground, const QString& status, TModelItem* item)
{
    QString title;
    QString artist;
    PlaceholderNames(item, title, artist);
    DrawPlaceholderText32(bitmap, rect, artistStyle, color, noBackground, status, title, artist);
}
