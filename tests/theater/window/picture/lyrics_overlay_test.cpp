/*
 * Tests the text laid over the main picture, from pure calculations up to a full paint. Opacity,
 * layout, paging and link classification are checked on their own first; the paint tests then draw
 * into bitmaps and inspect the pixels and the elements put in the link list. Paging is a cycle: a
 * layout reports the line where it stopped, and that line, or 0 after the end, starts the next
 * page. Links are collected during the paint and opened separately through a replaceable browser
 * opener.
 */
#include "drawing/elem.h"
#include "online/services/web_browser.h"
#include "theater/window/picture/lyrics_overlay.h"

#include <gtest/gtest.h>

namespace {

// The number makes each line distinct, and the default length keeps it short enough to fit one row
// in the boxes used here.
QStringList shortLines(int count, int length = 20)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("line %1 ").arg(i) + QString(length, QLatin1Char('x'));
    return lines;
}

}  // namespace

TEST(LyricsOverlay, TheDarknessFollowsTheSquareOfTheTime)
{
    struct Case {
        int darkness;
        double brightness;
        int t, e;
        bool out;
        int expectDark, expectText;
    };
    // The factor is (e / t) squared: 150 of 300 ms gives 0.25, so 185 becomes 46 and 255 becomes
    // 64. Fading out uses 1 - 0.25, giving 139 and 191. At 295 ms the factor is about 0.967:
    // darkness comes to 179 and is raised to the full 185, while the text stays at 247. A t of 0
    // means no transition, so no division may take place.
    const Case cases[] = {
        {185, 1.0, 0, 0, false, 185, 255},  // no transition
        {185, 1.0, 300, 150, false, 46, 64},  // f = 0.25
        {185, 1.0, 300, 295, false, 185, 247},  // within 6 of full: full
        {185, 1.0, 300, 150, true, 139, 191},  // fading out
        {185, 2.0, 0, 0, false, 255, 255},  // kept to 255
        {185, 1.0, 300, 30, false, 2, 3},  // text 9 or less: nothing drawn
    };
    for (const Case& c : cases) {
        const TOverlayOpacity o = OverlayOpacities(c.darkness, c.brightness, c.t, c.e, c.out);
        EXPECT_EQ(o.Darkness, c.expectDark) << c.e;
        EXPECT_EQ(o.Text, c.expectText) << c.e;
    }
}

TEST(LyricsOverlay, ShortTextsAreCentredLongLinesAreNot)
{
    vcl::TCanvas measure;
    // Four rows leave most of the 500 pixel height free, so the first row must start well below
    // the top.
    const TLyricsLayout four = LayoutLyrics(shortLines(4), 0, 500, 500, measure, true);
    EXPECT_TRUE(four.CentredVertically);
    EXPECT_GT(four.Rows.front().Y, 100);
    EXPECT_EQ(four.Columns, 1);
    EXPECT_TRUE(four.AtEnd);
    EXPECT_FALSE(four.PageMarker);

    QStringList withLong = shortLines(4);
    // One line too wide for the column is enough to turn centring off for the whole text, which
    // then starts at the top.
    withLong[2] = QString(200, QLatin1Char('w'));
    const TLyricsLayout notCentred = LayoutLyrics(withLong, 0, 500, 500, measure, true);
    EXPECT_FALSE(notCentred.CentredVertically);
    EXPECT_LT(notCentred.Rows.front().Y, 20);
    EXPECT_GT(notCentred.Rows.size(), 4u);  // the long line takes several rows
    // Wrapped rows may run over the column by up to the width of two letters, so the limit is not
    // exact.
    for (const TLyricsRow& row : notCentred.Rows)
        EXPECT_LE(measure.TextWidth(row.Text),
                  notCentred.ColumnWidth + measure.TextWidth(QStringLiteral("ww")));
}

TEST(LyricsOverlay, ALongTextTakesTwoColumnsAndPagesBackToTheFirstLine)
{
    vcl::TCanvas measure;
    const QStringList lines = shortLines(200);
    // Box width decides the columns: the same text takes two at 600 pixels and one at 350.
    const TLyricsLayout first = LayoutLyrics(lines, 0, 600, 400, measure, false);
    EXPECT_EQ(first.Columns, 2);
    EXPECT_TRUE(first.PageMarker);
    EXPECT_FALSE(first.AtEnd);
    int xs = 0;
    for (const TLyricsRow& row : first.Rows)
        xs = std::max(xs, row.X);
    // A row starting beyond 200 of 600 pixels cannot belong to the first column.
    EXPECT_GT(xs, 600 / 3);  // the second column
    EXPECT_EQ(LayoutLyrics(lines, 0, 350, 400, measure, false).Columns, 1);

    int firstLine = 0;
    int pages = 0;
    std::vector<bool> shown(lines.size());
    // Walks the pages as a user would and marks each line that gets a row. NextLyricsPage is
    // called before the loop is left, so after the last page firstLine holds the wrapped value 0.
    for (;;) {
        const TLyricsLayout page = LayoutLyrics(lines, firstLine, 600, 400, measure, false);
        for (const TLyricsRow& row : page.Rows)
            shown[size_t(row.Line)] = true;
        ++pages;
        firstLine = NextLyricsPage(page.NextLine, int(lines.size()));
        if (page.AtEnd)
            break;
        // Stops the test if paging never reaches the end, for instance when a page does not
        // advance.
        ASSERT_LT(pages, 50);
    }
    EXPECT_EQ(firstLine, 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), int(lines.size()));  // every line, the last too
}

TEST(LyricsOverlay, APageThatStopsJustBeforeTheLastLineIsNotTheLastPage)
{
    vcl::TCanvas measure;
    const TLyricsLayout full = LayoutLyrics(shortLines(200), 0, 300, 400, measure, false);
    const int perPage = full.NextLine;
    const int from = full.LinesPerPage;
    // From line `from` a page holds perPage lines: the last line of this text is left over.
    const QStringList lines = shortLines(from + perPage + 1);
    const TLyricsLayout page = LayoutLyrics(lines, from, 300, 400, measure, false);
    // The case depends on stopping exactly one line short, so the test ends here if the layout did
    // not.
    ASSERT_EQ(page.NextLine, int(lines.size()) - 1);
    EXPECT_FALSE(page.AtEnd);
    EXPECT_EQ(NextLyricsPage(page.NextLine, int(lines.size())), int(lines.size()) - 1);
}

TEST(LyricsOverlay, ThePaintDarkensTheBoxAndAPageMarkerTurnsThePage)
{
    // A white source makes the darkening directly readable: 255 less a darkness of 128 leaves 127.
    TBitmap32 source;
    source.SetSize(300, 300);
    source.Clear(0xFFFFFFFF);
    TBitmap32 dest;
    TLyricsOverlay overlay;
    overlay.SetLines(shortLines(200), false);
    TOverlaySettings settings;
    settings.OverlayDarkness = 128;
    settings.PageMarker = QStringLiteral("more");
    TElemList links;
    TOverlayPaint paint;
    paint.Dest = &dest;
    paint.Source = &source;
    paint.Area = QRect(0, 0, 300, 300);
    // Elements are placed in window coordinates, so Origin is added to positions inside the area.
    // That is why the marker's left edge must be at least 40.
    paint.Origin = QPoint(40, 50);
    paint.Links = &links;
    const QRect written = overlay.PaintOverlayText(paint, settings);
    EXPECT_FALSE(written.isEmpty());
    EXPECT_NEAR(int(dest.Pixel(299, 0) & 0xFF), 255 - 128, 1);  // a corner without text
    // The lines hold no link markup, so the one element is the page marker, present because 200
    // lines do not fit.
    ASSERT_EQ(links.Count(), 1);
    EXPECT_EQ(links.GetElem(0)->Value, TLyricsOverlay::kPageValue);
    EXPECT_GE(links.GetElem(0)->Rect.Left, 40);
    // Read before turning, since TurnPage makes this line the first line of the next page.
    const int next = overlay.NextLine();
    EXPECT_GT(next, 0);
    overlay.TurnPage();
    EXPECT_EQ(overlay.FirstLine(), next);
    links.FreeElems();

    // A 5 MB text pages through without trouble.
    overlay.SetLines(QStringList {QString(5 * 1024 * 1024, QLatin1Char('z'))}, false);
    EXPECT_FALSE(overlay.PaintOverlayText(paint, settings).isEmpty());
    // A single line can fill more than a page, so the end depends on the rows left to show and not
    // on the number of lines.
    EXPECT_FALSE(overlay.AtEnd());
    links.FreeElems();
}

TEST(LyricsOverlay, LinkKindsAndWhatOpens)
{
    struct Case {
        QString kind, text;
        TOverlayLinkKind expect;
        QString target;
    };
    // The kind is matched without regard to case. A target follows it after "=" or a space;
    // without one the link's text is the target, less the leading "*" for an artist. "artisturl"
    // also begins with "artist" and must still give its own kind. An unknown kind gives None and
    // an empty target.
    const Case cases[] = {
        {QStringLiteral("url"), QStringLiteral("http://a.example/"), TOverlayLinkKind::Url,
         QStringLiteral("http://a.example/")},
        {QStringLiteral("URL=http://b.example/x"), QStringLiteral("B"), TOverlayLinkKind::Url,
         QStringLiteral("http://b.example/x")},
        {QStringLiteral("url http://c.example"), QStringLiteral("C"), TOverlayLinkKind::Url,
         QStringLiteral("http://c.example")},
        {QStringLiteral("cmd=FilterSimilarSelect:Nova"), QStringLiteral("similar"), TOverlayLinkKind::Command,
         QStringLiteral("FilterSimilarSelect:Nova")},
        {QStringLiteral("Artist"), QStringLiteral("*Nova Lanterns"), TOverlayLinkKind::Artist,
         QStringLiteral("Nova Lanterns")},
        {QStringLiteral("artisturl=http://d.example/n"), QStringLiteral("Nova"), TOverlayLinkKind::ArtistUrl,
         QStringLiteral("http://d.example/n")},
        {QStringLiteral("tag"), QStringLiteral("shoegaze"), TOverlayLinkKind::Tag,
         QStringLiteral("shoegaze")},
        {QStringLiteral("img"), QStringLiteral("x"), TOverlayLinkKind::None, QString()},
    };
    for (const Case& c : cases) {
        const TOverlayLink link = ClassifyOverlayLink(c.kind, c.text);
        EXPECT_EQ(link.Kind, c.expect) << c.kind.toStdString();
        EXPECT_EQ(link.Target, c.target) << c.kind.toStdString();
    }

    QStringList opened;
    // Replaces the browser for the whole process, so addresses are recorded and nothing is
    // launched.
    SetBrowserOpener([&](const QString& address) {
        opened << address;
        return true;
    });
    EXPECT_TRUE(OpenOverlayUrl(QStringLiteral("https://a.example/page")));
    EXPECT_FALSE(
        OpenOverlayUrl(ClassifyOverlayLink(QStringLiteral("url=file:///etc/passwd"), QString()).Target));
    EXPECT_FALSE(OpenOverlayUrl(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(OpenOverlayUrl(QStringLiteral("a.example/no-scheme")));
    // The opener holds a reference to the local list and has to be removed before the list is
    // destroyed.
    SetBrowserOpener({});
    // Comparing the whole list shows that the refused addresses never reached the opener.
    EXPECT_EQ(opened, QStringList {QStringLiteral("https://a.example/page")});
}

TEST(LyricsOverlay, ArtistTextLinksBecomeElementsAtTheirScreenPlace)
{
    TBitmap32 source;
    source.SetSize(400, 400);
    source.Clear(0xFF000000);
    TBitmap32 dest;
    TLyricsOverlay overlay;
    overlay.SetLines({QStringLiteral("Nova Lanterns play [url=http://n.example/]their page[/] and "
                                     "[url=file:///etc/passwd]a file[/] and [tag]dream pop[/].")},
                     true);
    TOverlaySettings settings;
    TElemList links;
    TOverlayPaint paint;
    paint.Dest = &dest;
    paint.Source = &source;
    paint.Area = QRect(0, 0, 400, 400);
    paint.Origin = QPoint(100, 10);
    paint.ArtistLayout = true;
    paint.Header = QStringLiteral("Nova Lanterns");
    paint.Links = &links;
    overlay.PaintOverlayText(paint, settings);
    // Two url links and one tag, in the order of the text. The artist's name, though it is also
    // the header, makes no element without markup.
    ASSERT_EQ(links.Count(), 3);
    EXPECT_EQ(links.GetElem(0)->Value, TLyricsOverlay::kLinkValue);
    // The element carries the link's target, not the words shown for it. The cast relies on link
    // elements being TTextElem.
    EXPECT_EQ(static_cast<TTextElem*>(links.GetElem(0))->Text, QStringLiteral("http://n.example/"));
    EXPECT_GE(links.GetElem(0)->Rect.Left, 100);
    EXPECT_EQ(links.GetElem(2)->Param, int(TOverlayLinkKind::Tag));
    // Empties the list so that the count after the next paint covers that paint alone.
    links.FreeElems();

    // During the fade no links are made.
    paint.TransitionMs = 300;
    // Halfway through the fade, where the factor is 0.25, the paint runs but must leave the list
    // empty.
    paint.ElapsedMs = 150;
    overlay.PaintOverlayText(paint, settings);
    EXPECT_EQ(links.Count(), 0);
}
