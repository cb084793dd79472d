/*
 * Darkens a picture and paints lyrics or an artist text over it, page by page. PaintOverlayText
 * works out the opacities and hands over to paintLyrics or paintArtist, which start at firstLine_
 * and record in nextLine_ and atEnd_ where the page stopped. TurnPage moves firstLine_ from those
 * two values, so a new page needs a paint between two turns. For lyrics the positions count lines,
 * for an artist text they count characters of the joined text. The members are shared under lock_,
 * which the private painters expect to be held already.
 */
#include "theater/window/picture/lyrics_overlay.h"

#include "drawing/blending.h"
#include "drawing/color32.h"
#include "drawing/colors.h"
#include "drawing/elem.h"
#include "drawing/rich_text.h"
#include "online/services/web_browser.h"

#include <QFontMetrics>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxRowsPerLine = 1000;
constexpr int kMinRowChars = 20;
constexpr int kSampleChars = 400;

QString cleanLine(const QString& line)
{
    QString s = line;
    s.replace(QLatin1Char('\t'), QStringLiteral("   "));
    return s.trimmed();
}

// The rows of one line: cut at an estimated number of characters, ending at a blank where a
// row does not end the line (never below 20 characters).
QStringList cutLine(const QString& line, int rowWidth, const vcl::TCanvas& measure)
{
    QStringList rows;
    const QStringView all(line);
    qsizetype pos = 0;
    while (pos < all.size() && rows.size() < kMaxRowsPerLine) {
        while (pos < all.size() && all[pos] == QLatin1Char(' '))
            ++pos;
        const QStringView rest = all.mid(pos);
        if (rest.isEmpty())
            break;
        // Measured on a sample, so a huge line costs no more per row than a normal one.
        const QString sample = rest.left(kSampleChars).toString();
        // At least 1, since the width is a divisor below and a sample may measure zero.
        const int width = std::max(1, measure.TextWidth(sample));
        // An estimate from the average character width: a sample of 400 characters measuring 2000
        // pixels gives 60 characters for a row of 300.
        qsizetype chars
            = std::min(rest.size(), qsizetype(std::lround(double(rowWidth) * sample.size() / width)));
        // At least one character per row, so that pos advances even when the row is narrower than
        // a character.
        chars = std::max<qsizetype>(chars, 1);
        if (chars < rest.size()) {
            // One character more is searched, so a blank right after a full row lets the whole row
            // stand. A blank before position 20 is ignored and the word is cut instead, which
            // avoids very short rows.
            const qsizetype blank = rest.left(chars + 1).lastIndexOf(QLatin1Char(' '));
            if (blank >= kMinRowChars)
                chars = blank;
        }
        rows << rest.left(chars).trimmed().toString();
        pos += chars;
    }
    // An empty line still gives one empty row, so the gaps between verses keep their height.
    if (rows.isEmpty())
        rows << QString();
    return rows;
}

}  // namespace

// Adapts the darkening to the picture: the mean intensity over 156, so brighter pictures are
// darkened more. The cap keeps opacity times factor at 240 or less. With opacity 120 and a mean of
// 234 the factor is 1.5, giving 180; with opacity 200 the cap of 1.2 applies, giving 240.
double OverlayBrightnessFactor(const TBitmap32& bitmap, const QRect& area, int opacity)
{
    const QRect r = area.intersected(QRect(0, 0, bitmap.Width(), bitmap.Height()));
    // Leaving early also keeps zero out of both divisions below.
    if (opacity <= 10 || r.isEmpty())
        return 1.0;
    long long sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const TColor32* line = bitmap.ScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x)
            sum += Intensity(line[x]);
    }
    const double mean = double(sum) / (double(r.width()) * r.height());
    return std::min(mean / 156.0, 240.0 / opacity);
}

// Both opacities grow with the square of the elapsed share, so a fade starts slowly. For a full
// darkness of 200, halfway through the transition the share is 0.25, giving darkness 50 and text
// 64; fading out gives the complements, 150 and 191. Without a transition the values are final at
// once: full, or zero when fading out.
TOverlayOpacity OverlayOpacities(int overlayDarkness, double brightness, int transitionMs, int elapsedMs,
                                 bool fadingOut)
{
    TOverlayOpacity o;
    const int full = std::clamp(int(overlayDarkness * brightness), 0, 255);
    o.Darkness = full;
    o.Text = 255;
    if (transitionMs > 0) {
        const double f = std::pow(double(elapsedMs) / transitionMs, 2);
        o.Darkness = std::min(full, int(f * full + 0.5));
        // The last few steps are skipped by jumping to the full value; in a fade out this becomes
        // zero.
        if (full - o.Darkness <= 6)
            o.Darkness = full;
        o.Text = std::min(255, int(f * 255 + 0.5));
    }
    if (fadingOut) {
        o.Darkness = full - o.Darkness;
        o.Text = 255 - o.Text;
    }
    return o;
}

TLyricsLayout LayoutLyrics(const QStringList& lines, int firstLine, int width, int height,
                           const vcl::TCanvas& measure, bool centre)
{
    TLyricsLayout l;
    const int count = int(lines.size());
    const int usableW = width - width / 15;
    const int usableH = height - 24;
    int left = usableW / 30;
    const int topStart = usableH / 50;
    int top = topStart;
    l.LineHeight = measure.TextHeight(QStringLiteral("',")) + 2;
    const int m = l.LineHeight;
    l.LinesPerPage = std::max(0, (usableH - 24) / m);
    // An empty list gives 0 here, and a position left over from a longer text is pulled back to
    // the last line.
    firstLine = std::clamp(firstLine, 0, std::max(0, count - 1));
    // The choice counts source lines still to show, before long ones are cut into rows. A last
    // page with few lines left can therefore have one column where the page before had two.
    l.Columns = count - firstLine > l.LinesPerPage && width > 350 ? 2 : 1;
    // For a width of 900, usableW is 840, which gives one column of 798 or two of 399.
    l.ColumnWidth = l.Columns == 2 ? (usableW - usableW / 20) / 2 : usableW - usableW / 20;
    bool longLine = false;
    for (const QString& line : lines)
        longLine = longLine || line.size() > 150;
    // A short text stands in the middle, unless a long line would make a block of it anyway.
    if (count < l.LinesPerPage && !longLine) {
        l.CentredVertically = true;
        // With 600 usable pixels and 10 lines of 20, the block starts 200 lower. The count is of
        // source lines, which is why long lines, cut into several rows, rule this out.
        top += usableH / 2 - (count * m) / 2;
    }
    int column = 0;
    l.NextLine = count;
    bool stop = false;
    for (int i = firstLine; i < count && !stop; ++i) {
        const QStringList rows = cutLine(cleanLine(lines[i]), l.ColumnWidth, measure);
        for (const QString& row : rows) {
            // A row needs three line heights between its top and the usable bottom, which keeps
            // the foot of the page free.
            if (usableH < top + 3 * m) {
                if (column + 1 < l.Columns) {
                    ++column;
                    top = topStart;
                    left += l.ColumnWidth + 2 * (usableW / 30);
                } else {
                    // Pages start at whole lines, so a line cut off in the middle of its rows is
                    // shown from its first row on the next page.
                    l.NextLine = i;
                    stop = true;
                    break;
                }
            }
            TLyricsRow r;
            r.Line = i;
            r.Text = row;
            r.X = centre ? (width - usableW) / 2 + left + l.ColumnWidth / 2 - measure.TextWidth(row) / 2
                         : left + 10;
            r.Y = top;
            l.Rows.push_back(r);
            top += m;
        }
    }
    // A page that stops before the last line is not the last page.
    l.AtEnd = l.NextLine >= count;
    // The last page of a longer text carries the marker too, because turning there leads back to
    // the start.
    l.PageMarker = !l.AtEnd || firstLine > 0;
    return l;
}

int NextLyricsPage(int nextLine, int lineCount)
{
    return nextLine >= lineCount ? 0 : nextLine;
}

// Sorts a tag of the text into a link kind and its target; an unknown tag keeps the kind the
// struct starts with. Prefixes are tested on the lower-case copy, but the target is cut from k, so
// the case of an address or command survives.
TOverlayLink ClassifyOverlayLink(const QString& kind, const QString& text)
{
    TOverlayLink link;
    link.Caption = text;
    const QString k = kind.trimmed();
    const QString lower = k.toLower();
    if (k == QStringLiteral("url")) {
        link.Kind = TOverlayLinkKind::Url;
        link.Target = text;
    } else if (lower.startsWith(QStringLiteral("url ")) || lower.startsWith(QStringLiteral("url="))) {
        link.Kind = TOverlayLinkKind::Url;
        link.Target = k.mid(4);
    } else if (lower.startsWith(QStringLiteral("cmd="))) {
        link.Kind = TOverlayLinkKind::Command;
        link.Target = k.mid(4);
    } else if (lower == QStringLiteral("artist")) {
        link.Kind = TOverlayLinkKind::Artist;
        // A leading star is dropped from the target only; the caption still shows it.
        link.Target = text.startsWith(QLatin1Char('*')) ? text.mid(1) : text;
    } else if (lower.startsWith(QStringLiteral("artisturl="))) {
        link.Kind = TOverlayLinkKind::ArtistUrl;
        link.Target = k.mid(10);
    } else if (lower == QStringLiteral("tag")) {
        link.Kind = TOverlayLinkKind::Tag;
        link.Target = text;
    }
    return link;
}

// Accepts an address only if it parses strictly, names a host and uses http or https. Link targets
// come out of displayed text, so file paths and other schemes must not reach the browser call.
bool OpenOverlayUrl(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return false;
    return OpenUrlInBrowser(url.toString());
}

void TLyricsOverlay::SetLines(const QStringList& lines, bool artistText)
{
    std::lock_guard lock(lock_);
    lines_ = lines;
    artistText_ = artistText;
    firstLine_ = nextLine_ = 0;
    // Until the first paint no next page is known; with this set, TurnPage stays at the start
    // instead of using a stale position.
    atEnd_ = true;
}

QStringList TLyricsOverlay::Lines() const
{
    std::lock_guard lock(lock_);
    return lines_;
}

bool TLyricsOverlay::IsArtistText() const
{
    std::lock_guard lock(lock_);
    return artistText_;
}

int TLyricsOverlay::FirstLine() const
{
    std::lock_guard lock(lock_);
    return firstLine_;
}

int TLyricsOverlay::NextLine() const
{
    std::lock_guard lock(lock_);
    return nextLine_;
}

bool TLyricsOverlay::AtEnd() const
{
    std::lock_guard lock(lock_);
    return atEnd_;
}

void TLyricsOverlay::TurnPage()
{
    std::lock_guard lock(lock_);
    // The joined length must be built with the same separator as in paintArtist, because nextLine_
    // is a character position in that string.
    const int count = artistText_ ? int(lines_.join(QLatin1Char('\n')).size()) : int(lines_.size());
    firstLine_ = atEnd_ ? 0 : NextLyricsPage(nextLine_, count);
}

QRect TLyricsOverlay::PaintOverlayText(const TOverlayPaint& paint, const TOverlaySettings& settings)
{
    if (!paint.Dest || !paint.Source)
        return QRect();
    // Held for the whole paint, so SetLines cannot swap the text between laying it out and
    // recording the page end.
    std::lock_guard lock(lock_);
    // With the same bitmap for both, the painting is done in place; otherwise the source stays
    // untouched.
    if (paint.Dest != paint.Source) {
        paint.Dest->SetSize(paint.Source->Width(), paint.Source->Height());
        TransferImage(paint.Dest->Image(), QPoint(0, 0), paint.Source->Image(), dmOpaque, 255);
    }
    const TOverlayOpacity o = OverlayOpacities(settings.OverlayDarkness, paint.Brightness, paint.TransitionMs,
                                               paint.ElapsedMs, paint.FadingOut);
    // Text this faint is skipped together with the darkening, leaving the plain picture and the
    // page position as they were. At 100 of 1000 ms the text opacity is 3, so that frame ends
    // here.
    if (o.Text <= 9)
        return QRect();
    const QRect area = paint.Area.intersected(QRect(0, 0, paint.Dest->Width(), paint.Dest->Height()));
    const bool withText = !lines_.isEmpty();
    // An artist text is painted without the darkening; an empty one still gets it. The painter
    // lives in this block because Qt allows one active painter on an image at a time.
    if (paint.Darken && !(paint.ArtistLayout && withText)) {
        QPainter p(&paint.Dest->Image());
        p.fillRect(area, QColor(0, 0, 0, o.Darkness));
    }
    return paint.ArtistLayout ? paintArtist(paint, settings, o.Text) : paintLyrics(paint, settings, o.Text);
}

QRect TLyricsOverlay::paintLyrics(const TOverlayPaint& paint, const TOverlaySettings& settings, int textAlpha)
{
    const QRect area = paint.Area;
    vcl::TCanvas& canvas = paint.Dest->Canvas();
    canvas.Font = settings.Font;
    if (area.width() > 700)
        canvas.Font.Size += 1;
    QPainter p(&paint.Dest->Image());
    // The layout measures on the canvas while this painter draws, so both must use the same font
    // or the rows would be misplaced.
    p.setFont(canvas.Font.ToQFont());
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(textAlpha / 255.0);
    p.setPen(QColor(settings.TextGrey, settings.TextGrey, settings.TextGrey));
    const QFontMetrics fm(canvas.Font.ToQFont());

    if (lines_.isEmpty()) {
        // Nothing to show: the overlay says where the text would come from.
        const QStringList texts = settings.EmptyTexts;
        int y = area.top() + area.height() / 2 - fm.height();
        for (const QString& t : texts) {
            p.drawText(area.left() + (area.width() - fm.horizontalAdvance(t)) / 2, y + fm.ascent(), t);
            y += fm.height() + 2;
        }
        firstLine_ = nextLine_ = 0;
        atEnd_ = true;
        return area;
    }
    const TLyricsLayout layout
        = LayoutLyrics(lines_, firstLine_, area.width(), area.height(), canvas, settings.CenterText);
    QRect written;
    for (const TLyricsRow& row : layout.Rows) {
        const QPoint at(area.left() + row.X, area.top() + row.Y);
        // drawText takes the baseline, while the layout gives the top of the row, hence the
        // ascent.
        p.drawText(at.x(), at.y() + fm.ascent(), row.Text);
        written |= QRect(at, QSize(fm.horizontalAdvance(row.Text), layout.LineHeight));
    }
    // Ended by hand, since addPageMarker opens its own painter on the same image.
    p.end();
    // firstLine_ is left alone, so the repeated frames of a fade show the same page.
    nextLine_ = layout.NextLine;
    atEnd_ = layout.AtEnd;
    if (layout.PageMarker)
        addPageMarker(paint, settings, textAlpha);
    // A page of blank rows has no written width; the whole area is reported instead.
    return written.isEmpty() ? area : written;
}

// Builds the page from the bottom up: the header stands on the lowest line and the text ends just
// above it. DrawRichText runs twice, first to measure the height and then to draw at the place
// found from it.
QRect TLyricsOverlay::paintArtist(const TOverlayPaint& paint, const TOverlaySettings& settings, int textAlpha)
{
    const QRect area = paint.Area;
    TBitmap32& dest = *paint.Dest;
    dest.Canvas().Font = settings.Font;
    const QFontMetrics fm(settings.Font.ToQFont());
    const int margin = std::max(4, area.width() / 30);
    int bottom = area.bottom() - 4;
    {
        // This painter must be gone before the rich text and the page marker are drawn on the same
        // image, so it has a block of its own.
        QPainter p(&dest.Image());
        p.setFont(settings.Font.ToQFont());
        p.setOpacity(textAlpha / 255.0);
        p.setPen(QColor(vcl::GetRValue(settings.ArtistTextColor), vcl::GetGValue(settings.ArtistTextColor),
                        vcl::GetBValue(settings.ArtistTextColor)));
        if (!paint.Header.isEmpty()) {
            p.drawText(area.left() + margin, bottom - fm.descent(), paint.Header);
            bottom -= fm.height() + 4;
        }
    }
    const QString text = lines_.join(QLatin1Char('\n'));
    const int width = area.width() - 2 * margin;
    const int top = area.top() + margin;
    // The measuring pass gets its own copy of the position, so that the drawing pass starts from
    // the same character.
    int measurePos = firstLine_;
    const int needed = DrawRichText(&dest, true, 0, 0, width, 0, text, measurePos, {}, nullptr, 0);
    // Short text sits at the bottom, long text starts at the top: with top 20 and bottom 400, a
    // needed height of 150 gives 250, and 600 gives 20.
    const int y = std::max(top, bottom - needed);
    int pos = firstLine_;
    // Links are made only at full text opacity, so the frames of a fade add no click areas.
    const bool makeLinks = textAlpha >= 255 && paint.Links;
    const QPoint origin = paint.Origin;
    auto onLink = [&](const QString& tag, const QString& shown, int x, int ly, int w, int h,
                      TElemList* list) {
        if (!makeLinks || !list)
            return false;
        const TOverlayLink link = ClassifyOverlayLink(tag, shown);
        if (link.Kind == TOverlayLinkKind::None)
            return false;
        auto* elem = new TTextElem(link.Target);
        elem->Value = kLinkValue;
        elem->Param = int(link.Kind);
        elem->Caption = link.Caption;
        elem->Hint = link.Target;
        // The text positions are relative to the bitmap; Origin shifts them to the coordinates
        // used by the list of links.
        elem->Rect = vcl::Rect(origin.x() + x, origin.y() + ly, origin.x() + x + w, origin.y() + ly + h);
        list->AddElem(elem);
        return true;
    };
    const TColor32 color = Color32FromWindow(settings.ArtistTextColor);
    DrawRichText(&dest, false, area.left() + margin, y, width, bottom - y, text, pos, onLink, paint.Links,
                 color);
    nextLine_ = pos;
    // The page also counts as the last when a single character remains, so a trailing line break
    // does not open an empty page.
    atEnd_ = nextLine_ >= int(text.size()) - 1;
    if (!atEnd_ || firstLine_ > 0)
        addPageMarker(paint, settings, textAlpha);
    return QRect(area.left() + margin, y, width, bottom - y);
}

// Draws the marker in the lower right corner and makes it clickable under the same opacity rule as
// the links. Callers must have ended their own painter on the bitmap first.
void TLyricsOverlay::addPageMarker(const TOverlayPaint& paint, const TOverlaySettings& settings,
                                   int textAlpha)
{
    if (settings.PageMarker.isEmpty())
        return;
    const QFontMetrics fm(settings.Font.ToQFont());
    const QRect area = paint.Area;
    const int w = fm.horizontalAdvance(settings.PageMarker);
    const QRect r(area.right() - w - 8, area.bottom() - fm.height() - 4, w, fm.height());
    QPainter p(&paint.Dest->Image());
    p.setFont(settings.Font.ToQFont());
    p.setOpacity(textAlpha / 255.0);
    p.setPen(QColor(settings.TextGrey, settings.TextGrey, settings.TextGrey));
    p.drawText(r.left(), r.top() + fm.ascent(), settings.PageMarker);
    if (paint.Links && textAlpha >= 255) {
        auto* elem = new TElem(kPageValue, 0);
        // The + 1 turns QRect's inclusive right and bottom into outer edges, so the click area
        // covers the full marker.
        elem->Rect = vcl::Rect(paint.Origin.x() + r.left(), paint.Origin.y() + r.top(),
                               paint.Origin.x() + r.right() + 1, paint.Origin.y() + r.bottom() + 1);
        paint.Links->AddElem(elem);
    }
}
