// The bars' painting: each row drawn into the off-screen picture and its clickable parts
// registered as elements whose handlers are TFilterBars' own.

#include "theater/window/filters/bars.h"

#include "drawing/colors.h"
#include "drawing/elem.h"
#include "drawing/elems.h"
#include "drawing/shapes.h"
#include "drawing/skin_manager.h"
#include "drawing/text_output.h"
#include "foundation/process/help_texts.h"
#include "library/model/album.h"
#include "library/model/album_orders.h"
#include "platform/vcl/canvas.h"
#include "theater/views/nav_history.h"
#include "theater/window/base/texts.h"
#include "theater/window/filters/filters.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Width of an arrow button. The skin-icon buttons in the rows below take this plus 4.
constexpr int kIconWidth = 16;
constexpr int kBarsLayer = 1;
// Serves twice: a band is widened to at least this many pixels, and the bands are left out
// altogether when the room for them is no wider than this.
constexpr int kBandMinWidth = 6;
// The entry maxima are upper limits only. Each bar divides its room by the number of entries and
// takes the smaller value, so few entries do not stretch across the window.
constexpr int kFolderEntryMax = 120;
constexpr int kGenreEntryMax = 70;
constexpr int kGenreEntryMaxFiltered = 80;
constexpr int kGenresCollapsedMax = 10;
// Besides capping the pages, this is the number of page buttons whose room is set aside before the
// real page count is known.
constexpr int kLetterPagesMax = 6;
constexpr int kFolderLevelEntryMax = 100;
// The room each level still to come keeps while a level is laid out (unless it is paged).
constexpr int kFolderLevelReserve = 100;
// The view options' names (help texts 690 to 694) by value 1 to 5, drawn from the right edge.
constexpr int kViewOptionOrder[] = {1, 3, 2, 4, 5};

vcl::TColor fill(const TColorElements& c, TColorElement e)
{
    return c[std::size_t(e)].Fill;
}
vcl::TColor text(const TColorElements& c, TColorElement e)
{
    return c[std::size_t(e)].Text;
}

// Gives an empty string when no help texts are loaded, so callers can pass or join the result
// without a test.
QString help(int id)
{
    return gHelpInfos ? gHelpInfos->GetHelpText(id) : QString();
}

// A click element whose handler runs `action`.
TElem* addClick(const vcl::TRect& rect, const QString& hint, int helpId, std::intptr_t value,
                std::function<void()> action)
{
    // Without an element manager the bars are still drawn but nothing is clickable. Callers that
    // attach a popup menu must therefore test the result first.
    if (!gElemManager)
        return nullptr;
    // The action is moved into the element's handler and runs after the painting has returned.
    // Actions must capture by value (this, indexes, strings), because a reference to a painting
    // local would dangle by the time of the click.
    return gElemManager->AddClickElem(
        rect, nullptr, hint, helpId,
        TElemEvent::From([action = std::move(action)](TElem*, int, int) { action(); }), 0, value);
}

// The images are named by pointer to member, so a caller can choose a pair without touching the
// manager. They are resolved only after the null test.
void drawIcon(vcl::TCanvas& canvas, const vcl::TRect& rect, TBitmap32 TSkinManager::*image,
              TBitmap32 TSkinManager::*inverted, vcl::TColor color)
{
    if (gSkinManager)
        gSkinManager->DrawIconCentered(canvas, rect, false, color, &(gSkinManager->*image),
                                       &(gSkinManager->*inverted));
}

// Draws the text centred in rect, elided to its width.
void drawEntryText(vcl::TCanvas& canvas, const vcl::TRect& rect, const QString& caption, vcl::TColor color,
                   bool bold)
{
    // The style has to be set before the text is elided and centred, since bold text is wider and
    // both steps measure with the current font.
    canvas.Font.Style = bold ? vcl::TFontStyles(vcl::fsBold) : 0;
    canvas.Font.Color = color;
    // A clear brush keeps the gradient or highlight beneath the letters. The solid brush and the
    // plain style are restored at the end, because callers go on to fill rectangles and measure
    // with the same canvas. The font colour is not restored.
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    const QString shown = ElideText(caption, canvas, rect.Width(), true, false);
    // Centres by the sum of the edges: in a cell from 100 to 180, a text 30 wide starts at (280 -
    // 30) / 2 = 125.
    canvas.TextOut((rect.Left + rect.Right - canvas.TextWidth(shown)) / 2,
                   (rect.Top + rect.Bottom - canvas.TextHeight(shown)) / 2, shown);
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.Font.Style = 0;
}

void highlight(vcl::TCanvas& canvas, const vcl::TRect& rect, vcl::TColor category)
{
    DrawGradientRect(canvas, rect, LightenColor(category, 55, false), true, false,
                     LightenColor(category, 15, false));
}

// Letter pages of a sorted name list: at most six, each labelled with the upper-case first
// letters of its first and last name.
struct TLetterPage {
    // Both are indexes into the name list and both are inclusive, so a page holds Last - First + 1
    // names.
    int First = 0, Last = 0;
    QString Label;
};

// Splits the names into runs of equal size, the last perhaps shorter. The list must already be
// sorted, or the first and last letters would not describe what lies between them. No names, or a
// perPage of zero or less, gives no pages.
std::vector<TLetterPage> letterPages(const QStringList& names, int perPage)
{
    std::vector<TLetterPage> pages;
    if (names.isEmpty() || perPage <= 0)
        return pages;
    // The page count is rounded up and capped, then the size is worked out again from the capped
    // count. With 50 names and perPage 4, 13 pages become 6 and the size becomes (50 + 5) / 6 = 9,
    // giving 0 to 8, 9 to 17 and so on up to 45 to 49. A page can thus exceed perPage, which is
    // why the callers trim the chosen page to their room.
    const int count = std::min(kLetterPagesMax, int((names.size() + perPage - 1) / perPage));
    const int size = int((names.size() + count - 1) / count);
    // Rounding the size up can also leave fewer pages than count: 9 names at perPage 1 give count
    // 6 and size 2, hence 5 pages. Callers must use the size of the result.
    for (int first = 0; first < names.size(); first += size) {
        const int last = std::min(int(names.size()) - 1, first + size - 1);
        const auto letter = [&](int i) { return names[i].left(1).toUpper(); };
        pages.push_back({first, last, letter(first) + QStringLiteral("..") + letter(last)});
    }
    return pages;
}

}  // namespace

void TFilterBars::Paint(vcl::TCanvas& canvas, const TBarsGeometry& g, const TColorElements& colors,
                        const vcl::TFont& font)
{
    // The rows start from this font. Those that shrink it put it back before they end, so one
    // crowded row does not make the next one smaller.
    canvas.Font = font;
    // The bars lie over the album browser's hover area: their elements go on a higher layer.
    const int layer = gElemManager ? gElemManager->SetLayer(kBarsLayer) : 0;
    // The list is filled again by paintExpandButton as the rows are drawn. Without the clearing,
    // buttons from the previous painting would stay in it at their old places.
    expandButtons_.clear();
    // The whole area first: the entries registered after it are found before it.
    if (gElemManager)
        gElemManager->AddPassiveElem(vcl::Rect(0, g.BarsTop, g.ClientWidth, g.BandsTop), kHelpBarsArea);
    // The navigation strip reads searchRight_, which paintFilterRow sets afterwards, so it works
    // with the value that stood before this pass.
    paintNavigation(canvas, g, colors);
    paintFilterRow(canvas, g, colors);
    if (g.ShowFolderRow)
        paintFolderGenreRow(canvas, g, colors);
    paintSortAndBands(canvas, g, colors);
    // Puts back the layer that was current on entry, so elements registered later do not land on
    // the bars' layer.
    if (gElemManager)
        gElemManager->SetLayer(layer);
}

// Draws the arrow, makes it clickable and records its rectangle with the bar's id in
// expandButtons_. The right edge is returned so that a bar laid out from the left can continue
// from there.
int TFilterBars::paintExpandButton(vcl::TCanvas& canvas, TBarId bar, int x, int top, int height,
                                   vcl::TColor color, int helpId)
{
    const vcl::TRect button = vcl::Rect(x, top, x + kIconWidth, top + height);
    const bool open = Expanded(bar);
    // Direction 1 is also used for the back arrow and 0 for the forward arrow, so an open bar's
    // arrow points the way back.
    DrawArrowInRect(canvas, button, open ? 1 : 0, color, color, 7, 4);
    addClick(button, help(helpId), helpId, bar, [this, bar] { ExpandClick(bar, 0); });
    expandButtons_.emplace_back(button, bar);
    return button.Right;
}

// ---- navigation strip ---------------------------------------------------------------------------

void TFilterBars::paintNavigation(vcl::TCanvas& canvas, const TBarsGeometry& g, const TColorElements& colors)
{
    const int m = g.Margin;
    // The strip lies above the bars, one margin clear of them. With BarsTop 400, BarHeight 20 and
    // Margin 4 it runs from 372 to 396, a height of BarHeight plus one margin.
    const int top = g.BarsTop - g.BarHeight - 2 * m;
    const int bottom = g.BarsTop - m;
    const int centre = g.ClientWidth / 2;
    // The caption box ends left of the window's centre and must stay clear of the search controls,
    // within 60 to 300 pixels. With ClientWidth 1000, Margin 4 and searchRight_ 148 this line
    // gives 500 - 148 - 60 = 292.
    int width = std::max(60, std::min(300, g.ClientWidth / 2 - searchRight_ - 60));
    // The second bound counts the real space between the search controls and the box: 500 - 16 -
    // 12 - 148 - 20 = 304, cut to 300, so 292 stands and the box runs from 184 to 476. This bound
    // is the tighter one only for margins above 8.
    width = std::min(width, std::max(60, std::min(300, centre - kIconWidth - 3 * m - searchRight_ - 20)));
    const int right = centre - kIconWidth - 2 * m;
    const vcl::TRect box = vcl::Rect(right - width, top, right, bottom);
    navigationLeft_ = box.Left;

    TNavHistory* history = host_.History();
    // Without a history the caption is empty, and both arrows below are drawn in their off colour.
    const QString caption = history ? history->GetLiveCaption() : QString();
    const bool shuffle = host_.ArtistShuffle();
    const vcl::TColor main = fill(colors, clrMain);
    if (shuffle)
        DrawGradientRect(canvas, box, LightenColor(main, 10, false), false, true,
                         LightenColor(main, 40, false));
    drawEntryText(canvas, vcl::Rect(box.Left + m, box.Top, box.Right - m, box.Bottom), caption,
                  shuffle ? text(colors, clrMain) : text(colors, clrHistory), false);
    // The region's passive element goes in before the click element on the same box, so the click
    // element is the one found there.
    if (gElemManager)
        gElemManager->AddPassiveElem(box, kHelpNavRegion);
    // A left click runs NavigationClick(5), while the popup menu is attached to the element. The
    // menu stays owned by navHistoryMenu_; the element gets only the raw pointer.
    if (TElem* elem
        = addClick(box, shuffle ? QString() : caption, shuffle ? kHelpNavCaptionShuffle : kHelpNavCaption, 5,
                   [this] { NavigationClick(5); }))
        elem->SetPopupMenu(navHistoryMenu_.get(), nullptr, 0);

    const bool back = history && history->HasBack();
    const bool forward = history && history->HasForward();
    const vcl::TColor off = DarkenColor(main, 40, false);
    // An arrow with nowhere to go is still drawn, darkened, so its neighbours keep their places,
    // but no element is registered for it. In the example above the back arrow takes 480 to 496
    // and the forward arrow 500 to 516.
    vcl::TRect arrow = vcl::Rect(right + m, top, right + m + kIconWidth, bottom);
    DrawArrowInRect(canvas, arrow, 1, back ? text(colors, clrHistory) : off,
                    back ? text(colors, clrHistory) : off, 8, 5);
    // `back` is true only when history is not null, so the caption can be read without another
    // test. The same holds for `forward` below.
    if (back)
        addClick(arrow, history->GetBackCaption(), kHelpNavBack, 1, [this] { NavigationClick(1); });
    // The new rectangle is built from the back arrow's right edge before the assignment replaces
    // it.
    arrow = vcl::Rect(arrow.Right + m, top, arrow.Right + m + kIconWidth, bottom);
    DrawArrowInRect(canvas, arrow, 0, forward ? text(colors, clrHistory) : off,
                    forward ? text(colors, clrHistory) : off, 8, 5);
    if (forward)
        addClick(arrow, history->GetForwardCaption(), kHelpNavForward, 2, [this] { NavigationClick(2); });

    vcl::TRect shuffleRect = vcl::Rect(arrow.Right + m, top, arrow.Right + m + kIconWidth + 4, bottom);
    if (shuffle)
        DrawGradientRect(canvas, shuffleRect, LightenColor(main, 10, false), false, true,
                         LightenColor(main, 40, false));
    drawIcon(canvas, shuffleRect, &TSkinManager::BtnShuffle18, &TSkinManager::BtnShuffle18Inv,
             text(colors, clrHistory));
    // Same hint, help id and action as the caption box, so the button and the box behave alike. If
    // one changes, the other has to follow.
    addClick(shuffleRect, shuffle ? QString() : caption, shuffle ? kHelpNavCaptionShuffle : kHelpNavCaption,
             5, [this] { NavigationClick(5); });
    const vcl::TRect next = vcl::Rect(shuffleRect.Right + m, top, shuffleRect.Right + m + 18, bottom);
    drawIcon(canvas, next, &TSkinManager::IconNext, &TSkinManager::IconNextInv, text(colors, clrHistory));
    addClick(next, help(681), 0, 9, [this] { NavigationClick(9); });
}

// ---- filter row --------------------------------------------------------------------------------

void TFilterBars::paintFilterRow(vcl::TCanvas& canvas, const TBarsGeometry& g, const TColorElements& colors)
{
    const int m = g.Margin;
    // The row is BarHeight + 4 high. paintFolderGenreRow starts at the same sum, so the two must
    // be changed together.
    const vcl::TRect row = vcl::Rect(0, g.BarsTop, g.ClientWidth, g.BarsTop + g.BarHeight + 4);
    const vcl::TColor category = fill(colors, clrCategory);
    DrawGradientRect(canvas, row, LightenColor(category, 10, false), true, false, category);
    DrawLine(canvas, 0, g.BarsTop - 1, fill(colors, clrCatSeparator), g.ClientWidth, g.BarsTop - 1);
    DrawLine(canvas, 0, g.BarsTop - 2, fill(colors, clrCatSeparator), g.ClientWidth, g.BarsTop - 2);

    // The search button, the search box and the search-plus toggle.
    const bool searching = filters_.IsSearchActive();
    // Only the shades below depend on this. The box gets its click element either way.
    const bool boxEnabled = searching || filters_.SearchBoxEnabled();
    // While a search is active and the box is empty, the searched text is shown instead, so the
    // user can see what the list is filtered by.
    const QString boxText
        = searching && filters_.SearchBoxText().isEmpty() ? filters_.SearchText : filters_.SearchBoxText();
    const vcl::TRect searchButton = vcl::Rect(m, row.Top, m + kIconWidth + 4, row.Bottom);
    if (searching)
        highlight(canvas, searchButton, category);
    drawIcon(canvas, searchButton, &TSkinManager::IconSearch, &TSkinManager::IconSearchInv,
             text(colors, clrCategory));
    // With no search active and nothing to show in the box, the icon is drawn but has no element,
    // so pressing it does nothing.
    if (searching || !boxText.isEmpty())
        addClick(searchButton, help(searching ? 442 : 441), searching ? 442 : 441, 0,
                 [this] { filters_.SearchButtonClick(); });
    // The box is 9 pixels lower than the row and centred by integer division: in a row of 24 it is
    // 15 high, with 4 pixels above and 5 below. Its width is a tenth of the window, but at least
    // 80.
    const int boxHeight = row.Height() - 9;
    const vcl::TRect box = vcl::Rect(searchButton.Right + 2, row.Top + (row.Height() - boxHeight) / 2,
                                     searchButton.Right + 2 + std::max(80, g.ClientWidth / 10),
                                     row.Top + (row.Height() - boxHeight) / 2 + boxHeight);
    canvas.Brush.Color = LightenColor(category, boxEnabled ? 64 : 32, false);
    canvas.FillRect(box);
    DrawRectFrame(canvas, box, LightenColor(category, boxEnabled ? 80 : 40, false), true, 1);
    // Derived from the brush that filled the box, so it has to be read before the selection branch
    // changes the brush.
    vcl::TColor boxTextColor = DarkenColor(canvas.Brush.Color, boxEnabled ? 64 : 32, false);
    if (filters_.SearchBoxTextSelected() && !boxText.isEmpty()) {
        // A selected text shows inverted, as a text field shows its selection.
        canvas.Brush.Color = boxTextColor;
        canvas.FillRect(vcl::Rect(box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2));
        boxTextColor = LightenColor(category, 64, false);
    }
    drawEntryText(canvas, vcl::Rect(box.Left + 2, box.Top, box.Right - 2, box.Bottom), boxText, boxTextColor,
                  false);
    // The box is painted, not a real control, so its click is handed on to the filters.
    addClick(box, help(443), kHelpSearchBox, 0, [this] { filters_.eAlbumSearchMouseDown(); });
    const vcl::TRect plus = vcl::Rect(box.Right + 2, row.Top, box.Right + 2 + kIconWidth + 4, row.Bottom);
    if (filters_.SearchPlus)
        highlight(canvas, plus, category);
    drawIcon(canvas, plus, &TSkinManager::IconSearchPlus, &TSkinManager::IconSearchPlusInv,
             text(colors, clrCategory));
    addClick(plus, help(filters_.SearchPlus ? 445 : 444), filters_.SearchPlus ? 445 : 444, 0,
             [this] { filters_.SearchPlusClick(); });
    // Set before the early return for a collapsed row, so paintNavigation has a current value
    // whether or not the entries are shown.
    searchRight_ = plus.Right;

    // The show-songs toggle at the right end.
    const vcl::TRect songs = vcl::Rect(row.Right - m - kIconWidth - 4, row.Top, row.Right - m, row.Bottom);
    if (host_.BrowserShowsTracks())
        highlight(canvas, songs, category);
    drawIcon(canvas, songs, &TSkinManager::IconShowTracks, &TSkinManager::IconShowTracksInv,
             text(colors, clrCategory));
    addClick(songs, help(kHelpShowSongs), kHelpShowSongs, 0, [this] { ShowSongsClick(0); });
    // The row's expand button left of the toggle: collapsed, the row keeps its search box and
    // the toggle.
    const int arrowLeft = songs.Left - m - kIconWidth;
    paintExpandButton(canvas, kBarFilterRow, arrowLeft, row.Top, row.Height(), text(colors, clrCategory),
                      FilterRowShown() ? kHelpFilterRowCollapse : kHelpFilterRowExpand);

    if (!FilterRowShown())
        return;
    // The entries: as wide as their texts with the padding, which shrinks when they do not fit;
    // then the font shrinks to the readable floor. Two entries closer than two word spaces read
    // as one entry of several words: neither the padding nor a separator's margin shrinks below
    // that. Entries that still find no room are left out whole rather than shown cut.
    const std::vector<int> entries = ShownEntries();
    // The room between the search controls and the arrow, less a margin on each side: with
    // searchRight_ 148 and arrowLeft 956 it is 952 - 152 = 800.
    const int free = arrowLeft - m - (searchRight_ + m);
    const vcl::TFont rowFont = canvas.Font;
    const bool otherActive = filters_.AnyMainFilterActive();
    // The "+" button an entry has while another filter is active.
    const auto hasPlus = [&](int entry) {
        const int code = kFilterEntryCodes[entry];
        return otherActive && !filters_.IsFilterEntryActive(entry) && code != 0 && code != 50;
    };
    int separatorWidth = 0, plusWidth = 0, textWidth = 0, textCount = 0, minGap = 0;
    // Leaves its sums in the locals above, which are captured by reference. After ShrinkFontUntil
    // they hold the widths of the last measurement, and the layout below relies on them. The sums
    // start from zero on each call because it can run once for each font size tried.
    const auto measure = [&] {
        minGap = 2 * canvas.TextWidth(QStringLiteral(" "));
        separatorWidth = canvas.TextWidth(QStringLiteral("|")) + std::max(m, minGap);
        plusWidth = canvas.TextWidth(QStringLiteral("+")) + 2;
        textWidth = 0;
        textCount = 0;
        // Captions are measured bold although only active ones are drawn bold, so switching a
        // filter on does not push its neighbours aside. The separator and the plus sign are
        // measured before this, in the plain style they are drawn in.
        canvas.Font.Style = vcl::fsBold;
        for (int entry : entries) {
            if (kFilterEntryCodes[entry] < 0) {
                textWidth += separatorWidth;
            } else {
                textWidth += canvas.TextWidth(aFilterNames.value(entry)) + (hasPlus(entry) ? plusWidth : 0);
                ++textCount;
            }
        }
        canvas.Font.Style = 0;
        // Tests with the smallest padding allowed. Wider padding is tried only afterwards, when
        // the font size is settled.
        return textWidth + textCount * minGap <= free;
    };
    ShrinkFontUntil(canvas, measure);
    // Begins with two margins and tightens if that overflows. With a margin of 4, free 800, ten
    // captions of 730 in total and minGap 6, 730 + 80 is too wide; the share of 7 is cut to the
    // margin 4 and raised to minGap, so the padding is 6.
    int padding = 2 * m;
    if (textCount > 0 && textWidth + textCount * padding > free)
        padding = std::max(minGap, std::min((free - textWidth) / textCount, m));
    const int total = textWidth + textCount * padding;
    // Centres the run in its room: a total of 790 in 800 starts 5 pixels in. When even the
    // smallest size is too wide, the run starts at the left edge and the loop drops entries from
    // the end.
    int x = searchRight_ + m + std::max(0, (free - total) / 2);
    const int runEnd = arrowLeft - m;
    // The entry's element (its value the entry index) opens the filter menu on a right click.
    const auto withFiltersMenu = [this](TElem* elem) {
        if (elem && FiltersMenu)
            elem->SetPopupMenu(FiltersMenu, nullptr, kFilterEntryMenuValue);
    };
    for (int entry : entries) {
        const int code = kFilterEntryCodes[entry];
        const bool active = filters_.IsFilterEntryActive(entry);
        if (code < 0) {
            // Stops the run instead of skipping this entry, so the entries shown are always an
            // unbroken beginning of the list.
            if (x + separatorWidth > runEnd)
                break;
            const vcl::TRect sep = vcl::Rect(x, row.Top, x + separatorWidth, row.Bottom);
            drawEntryText(canvas, sep, QStringLiteral("|"),
                          active ? text(colors, clrMain) : LightenColor(category, 40, false), false);
            // A separator can be clicked like an entry. The first one takes its hint from the
            // filters, the others from the hint table.
            withFiltersMenu(
                addClick(sep, entry == 0 ? filters_.FirstSeparatorHint() : aFilterHints.value(entry),
                         kHelpFirstFilterEntry + entry, entry, [this, entry] { EntryClick(entry); }));
            x = sep.Right;
            continue;
        }
        canvas.Font.Style = vcl::fsBold;
        // Must add up the same parts as the measurement above, in bold, or the run would no longer
        // fit the room it was tested for.
        const int width
            = canvas.TextWidth(aFilterNames.value(entry)) + (hasPlus(entry) ? plusWidth : 0) + padding;
        canvas.Font.Style = 0;
        // The trailing padding is not counted here, so the last entry may lose it rather than be
        // dropped. With runEnd 952, x 900, width 58 and padding 6, the entry just fits and its
        // cell is cut to end at 952.
        if (x + width - padding > runEnd)
            break;
        const vcl::TRect cell = vcl::Rect(x, row.Top + 1, std::min(x + width, runEnd), row.Bottom - 1);
        x += width;
        if (active)
            highlight(canvas, cell, category);
        vcl::TRect caption = cell;
        if (hasPlus(entry)) {
            const vcl::TRect plusButton = vcl::Rect(cell.Left, cell.Top, cell.Left + plusWidth, cell.Bottom);
            drawEntryText(canvas, plusButton, QStringLiteral("+"), text(colors, clrCategory), false);
            // The plus part passes its index raised by kCombineEntryBase, which is how EntryClick
            // tells it from a press on the caption. The caption then starts at the button's right
            // edge, so the two elements do not overlap.
            addClick(plusButton, aFilterHints.value(entry), kHelpFirstFilterEntry + entry,
                     kCombineEntryBase + entry, [this, entry] { EntryClick(kCombineEntryBase + entry); });
            caption.Left = plusButton.Right;
        }
        drawEntryText(canvas, caption, aFilterNames.value(entry), text(colors, clrCategory), active);
        withFiltersMenu(addClick(caption, aFilterHints.value(entry), kHelpFirstFilterEntry + entry, entry,
                                 [this, entry] { EntryClick(entry); }));
    }
    // Undoes the shrinking for the rows painted after this one.
    canvas.Font = rowFont;
}

// ---- folder and genre row ----------------------------------------------------------------------

void TFilterBars::paintFolderGenreRow(vcl::TCanvas& canvas, const TBarsGeometry& g,
                                      const TColorElements& colors)
{
    const int m = g.Margin;
    // Continues directly below the filter row, whose height is BarHeight + 4.
    const int top = g.BarsTop + g.BarHeight + 4;
    const vcl::TRect row = vcl::Rect(0, top, g.ClientWidth, top + g.BarHeight);
    const vcl::TColor category = fill(colors, clrCategory);
    const vcl::TColor font = text(colors, clrCategory);
    DrawGradientRect(canvas, row, LightenColor(category, 10, false), true, false, category);
    DrawLine(canvas, 0, row.Bottom, fill(colors, clrCatSeparator), g.ClientWidth, row.Bottom);
    // May be null when nothing is playing. The tests below check it before they read its folder or
    // genre.
    TAlbum* playing = host_.PlayingAlbum();

    // Folder bar, from the left: its button, then the start folders.
    int x = m;
    vcl::TRect button = vcl::Rect(x, row.Top, x + kIconWidth + 4, row.Bottom);
    if (filters_.Folders.Enabled)
        highlight(canvas, button, category);
    drawIcon(canvas, button, &TSkinManager::IconFolder, &TSkinManager::IconFolderInv, font);
    // The value -4 stands for the bar's own button, while the entries pass their index from 0
    // upwards. The genre bar does the same and adds -3 for a letter page.
    addClick(button, help(filters_.Folders.Enabled ? 461 : 460), filters_.Folders.Enabled ? 461 : 460, -4,
             [this] { filters_.StartFolderClick(-4); });
    x = button.Right + m;
    const QStringList folders = host_.StartFolders();
    const auto selected = [this](const QString& folder) {
        return filters_.Folders.Enabled && filters_.Folders.ContainsFolder(folder, true);
    };
    // The slash added to the folder keeps a mere name prefix from matching: an album in
    // D:/Music2/Live does not belong to D:/Music.
    const auto holdsPlaying = [playing](const QString& folder) {
        return playing && playing->Folder.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
    };
    std::vector<int> shownFolders;
    bool anySelected = false;
    // This needs a pass of its own, because a selection anywhere in the list changes which folders
    // a collapsed bar shows.
    for (int i = 0; i < folders.size(); ++i)
        anySelected = anySelected || selected(folders[i]);
    // Collapsed, the bar shows the selected folders, or without a selection those holding the
    // playing album. The list can come out empty.
    for (int i = 0; i < folders.size(); ++i)
        if (Expanded(kBarFolder) || (anySelected ? selected(folders[i]) : holdsPlaying(folders[i])))
            shownFolders.push_back(i);
    const int half = g.ClientWidth / 2;
    // The folders share the left half of the window, less two margins each. With half 500, x 28
    // and a margin of 4, five folders get 472 / 5 - 8 = 86 pixels, while three would get 149 and
    // are held to 120.
    const int folderWidth
        = shownFolders.empty() ? 0 : std::min(kFolderEntryMax, (half - x) / int(shownFolders.size()) - 2 * m);
    for (int i : shownFolders) {
        // So many folders that a cell would be under 8 pixels wide, or have no room at all, are
        // not drawn. The bar's button and its arrow still are.
        if (folderWidth < 8)
            break;
        const vcl::TRect cell = vcl::Rect(x, row.Top + 1, x + folderWidth, row.Bottom - 1);
        if (selected(folders[i]))
            highlight(canvas, cell, category);
        // Bold marks the folder of the playing album and the highlight marks the filter, so one
        // entry can carry both.
        drawEntryText(canvas, cell, QFileInfo(QDir::cleanPath(folders[i])).fileName(), font,
                      holdsPlaying(folders[i]));
        TElem* entry = addClick(cell, folders[i], 0, i, [this, i] { filters_.StartFolderClick(i); });
        if (entry && StartDirMenu)
            entry->SetPopupMenu(StartDirMenu, nullptr, 0);
        x = cell.Right + 2 * m;
    }
    // The sub-folder levels follow the start folders and may use the rest of the left half. The
    // returned x places the arrow and, further down, limits the genre bar.
    x = paintFolderLevels(canvas, row, x, half, m, colors);
    paintExpandButton(canvas, kBarFolder, x, row.Top, row.Height(), font, Expanded(kBarFolder) ? 407 : 406);

    // Genre bar, from the right: its button, then the genres (by letter pages when too many).
    int right = g.ClientWidth - m;
    button = vcl::Rect(right - kIconWidth - 4, row.Top, right, row.Bottom);
    const bool genresOn = filters_.Genres.Enabled;
    if (genresOn)
        highlight(canvas, button, category);
    drawIcon(canvas, button, &TSkinManager::IconGenre, &TSkinManager::IconGenreInv, font);
    addClick(button, help(genresOn ? 467 : 466), genresOn ? 467 : 466, -4, [this] { GenreClick(-4); });
    right = button.Left - m;
    // The click elements carry indexes into this list, not names, so they are valid only while the
    // list stays as it was when painted.
    const std::vector<TGenreCount>& genres = filters_.FilteredGenres;
    std::vector<int> shownGenres;
    if (Expanded(kBarGenre)) {
        for (int i = 0; i < int(genres.size()); ++i)
            shownGenres.push_back(i);
    } else {
        // Collapsed, the bar lists the filtered genres up to the maximum, or with the filter off
        // just the genre of the playing album, if it has one in the list.
        for (int i = 0; i < int(genres.size()) && int(shownGenres.size()) < kGenresCollapsedMax; ++i)
            if (genresOn ? filters_.Genres.IsGenreListed(genres[std::size_t(i)].Genre)
                         : (playing && genres[std::size_t(i)].Genre == playing->Genre))
                shownGenres.push_back(i);
    }
    // The genres keep to the right half, or start further right if the folder bar reaches past it,
    // and leave a place for their arrow. With right 972, half 500, x 200 and a margin of 4 the
    // room is 972 - 500 - 20 = 452.
    const int room = right - std::max(half, x + kIconWidth + m) - kIconWidth - m;
    const int entryMax = genresOn ? kGenreEntryMaxFiltered : kGenreEntryMax;
    const int minWidth = 4 * canvas.TextWidth(QStringLiteral("x"));
    int entryWidth = shownGenres.empty() ? 0 : std::min(entryMax, room / int(shownGenres.size()));
    // Forty genres in 452 pixels would get 11 each. If an x is 7 wide the minimum is 28, so the
    // bar changes to letter pages.
    if (!shownGenres.empty() && entryWidth < minWidth) {
        // Too many genres: pages of letters, the chosen page's genres after the page buttons.
        QStringList names;
        for (int i : shownGenres)
            names << genres[std::size_t(i)].Genre;
        const int pageButton = canvas.TextWidth(QStringLiteral("A..Z")) + m;
        // Room for the full number of page buttons is taken off first. With buttons of 34 pixels,
        // (452 - 204) / 28 gives 8 genres a page, so forty genres make 5 pages. At least one is
        // kept even when the buttons use up the room.
        const int perPage = std::max(1, (room - kLetterPagesMax * pageButton) / minWidth);
        const std::vector<TLetterPage> pages = letterPages(names, perPage);
        // The page chosen earlier is kept between paintings, and the list may have become shorter
        // since. The names are not empty and perPage is at least 1, so there is a page and the
        // upper bound is never below zero.
        GenrePage = std::clamp(GenrePage, 0, int(pages.size()) - 1);
        int px = std::max(half, x + kIconWidth + m);
        for (int p = 0; p < int(pages.size()); ++p) {
            const vcl::TRect cell = vcl::Rect(px, row.Top + 1, px + pageButton, row.Bottom - 1);
            if (p == GenrePage)
                highlight(canvas, cell, category);
            drawEntryText(canvas, cell, pages[std::size_t(p)].Label, font, p == GenrePage);
            addClick(cell, QString(), 0, -3, [this, p] { GenreClick(-3, p); });
            px = cell.Right;
        }
        const TLetterPage& page = pages[std::size_t(GenrePage)];
        shownGenres = std::vector<int>(shownGenres.begin() + page.First, shownGenres.begin() + page.Last + 1);
        // A page of one letter may hold more genres than the row has room for: its first ones.
        const int fit = std::max(1, (right - px - kIconWidth - m) / minWidth);
        if (int(shownGenres.size()) > fit)
            shownGenres.resize(std::size_t(fit));
        entryWidth = std::max(minWidth, (right - px - kIconWidth - m) / std::max(1, int(shownGenres.size())));
        right = std::min(right, px + entryWidth * int(shownGenres.size()));
    }
    paintExpandButton(canvas, kBarGenre, right - int(shownGenres.size()) * entryWidth - kIconWidth - m,
                      row.Top, row.Height(), font, Expanded(kBarGenre) ? 409 : 408);
    // Drawn from right to left in reverse order, so the row still reads in the order of the list.
    for (auto it = shownGenres.rbegin(); it != shownGenres.rend() && entryWidth > 0; ++it) {
        const int i = *it;
        const TGenreCount& genre = genres[std::size_t(i)];
        const vcl::TRect cell = vcl::Rect(right - entryWidth, row.Top + 1, right, row.Bottom - 1);
        if (genresOn && filters_.Genres.IsGenreListed(genre.Genre))
            highlight(canvas, cell, category);
        drawEntryText(canvas, cell, genre.Genre, font, playing && playing->Genre == genre.Genre);
        TElem* entry = addClick(cell, QStringLiteral("%1 (%2)").arg(genre.Genre).arg(genre.Albums), 0, i,
                                [this, i] { GenreClick(i); });
        if (entry && GenreMenu)
            entry->SetPopupMenu(GenreMenu, nullptr, 0);
        right = cell.Left;
    }
}

// Draws one group of sub-folders for each level on the path from the start folder to the selected
// one, each closed by its arrow. It returns the x after the last arrow, or x unchanged when the
// filter is off, no folder is selected or the selection lies under no start folder.
int TFilterBars::paintFolderLevels(vcl::TCanvas& canvas, const vcl::TRect& row, int x, int limit, int m,
                                   const TColorElements& colors)
{
    if (!filters_.Folders.Enabled || filters_.Folders.Strings.isEmpty())
        return x;
    // With several folders selected, the first one alone decides the path. The others still show
    // as highlighted where they appear in a level.
    const QString selected = QDir::cleanPath(filters_.Folders.Strings.front());
    QString start;
    // Looks for the start folder that is the selected folder or contains it. The loop runs to the
    // end, so with nested start folders the later one in the list is used.
    for (const QString& folder : host_.StartFolders()) {
        const QString root = QDir::cleanPath(folder);
        if (selected == root || selected.startsWith(root + QLatin1Char('/')))
            start = root;
    }
    if (start.isEmpty())
        return x;
    std::vector<TFolderLevel> levels = FolderLevels(start, selected, filters_.LibraryAlbumFolders(), true);
    // The selected folder's own sub-folders show while their level is expanded; collapsed, only
    // its arrow stands for it.
    const bool deepestCollapsed
        = !levels.empty() && levels.back().Parent == selected && !LevelExpanded(int(levels.size()) - 1);
    // Removed before the layout, so it neither takes room nor counts in the reserves. The vector's
    // new size is then the index of the removed level, which the last arrow below uses.
    if (deepestCollapsed)
        levels.pop_back();
    const vcl::TColor category = fill(colors, clrCategory);
    const vcl::TColor font = text(colors, clrCategory);
    TAlbum* playing = host_.PlayingAlbum();
    const int minWidth = 4 * canvas.TextWidth(QStringLiteral("x"));
    const int pageButton = canvas.TextWidth(QStringLiteral("A..Z")) + m;
    // The room the levels after one keep: 100 pixels each, or, for a level that is paged, its
    // page buttons and a few entries, so that a level of hundreds of folders stays usable.
    // The arrow that ends a level (and stands for a collapsed deepest level).
    const auto levelArrow = [&](int level, int at) {
        const vcl::TRect arrow = vcl::Rect(at, row.Top, at + kIconWidth, row.Bottom);
        const bool open = LevelExpanded(level);
        DrawArrowInRect(canvas, arrow, open ? 1 : 0, font, font, 7, 4);
        addClick(arrow, QString(), open ? kHelpFolderLevelOpen : kHelpFolderLevelClosed, level,
                 [this, level] { FolderLevelClick(level); });
        return arrow.Right;
    };
    const auto reserveAfter = [&](std::size_t li) {
        // Begins with the level's own arrow. Take a minimum width of 28 and page buttons of 34: a
        // later level of five folders needs 140, more than 100, so it keeps 6 * 34 + 4 * 28 = 316,
        // and one of three folders keeps 100. Together with the arrow that makes 432.
        int reserve = kIconWidth;
        for (std::size_t later = li + 1; later < levels.size(); ++later)
            reserve += int(levels[later].SubFolders.size()) * minWidth > kFolderLevelReserve
                ? kLetterPagesMax * pageButton + 4 * minWidth
                : kFolderLevelReserve;
        return reserve;
    };
    for (std::size_t li = 0; li < levels.size(); ++li) {
        const int room = limit - x - reserveAfter(li);
        QStringList folders = levels[li].SubFolders;
        if (!LevelExpanded(int(li))) {
            // A collapsed level shows just the folder that leads to the selection and those listed
            // in the filter. The list is a copy, so the level keeps its full set for the reserves.
            const QString onTheWay = ChildOnTheWay(levels[li].Parent, selected);
            folders.removeIf([&](const QString& folder) {
                return folder != onTheWay && !filters_.Folders.IsFolderListed(folder);
            });
        }
        // Ends the whole row of levels, not only this one, since a deeper level would have no
        // parent shown before it.
        if (room < minWidth || folders.isEmpty())
            break;
        int width = std::min(kFolderLevelEntryMax, room / int(folders.size()));
        int left = x;
        if (width < minWidth) {
            // More sub-folders than fit: pages of letters, the chosen page's folders after them.
            QStringList names;
            for (const QString& folder : folders)
                names << QFileInfo(folder).fileName();
            const int perPage = std::max(1, (room - kLetterPagesMax * pageButton) / minWidth);
            const std::vector<TLetterPage> pages = letterPages(names, perPage);
            // Each level remembers its own page. The reference lets the clamping correct the
            // stored value too, in case the level now has fewer pages than when the page was
            // chosen.
            int& page = FolderPages[li];
            page = std::clamp(page, 0, int(pages.size()) - 1);
            for (int p = 0; p < int(pages.size()) && left + pageButton <= limit; ++p) {
                const vcl::TRect cell = vcl::Rect(left, row.Top + 1, left + pageButton, row.Bottom - 1);
                if (p == page)
                    highlight(canvas, cell, category);
                drawEntryText(canvas, cell, pages[std::size_t(p)].Label, font, p == page);
                // The handler stores the page under the same level and asks for a repaint, and the
                // new page is laid out there. It captures the two numbers, not the reference,
                // which would be gone by then.
                addClick(cell, QString(), 0, -3, [this, li, p] {
                    FolderPages[li] = p;
                    host_.RepaintBars();
                });
                left = cell.Right;
            }
            const TLetterPage& shown = pages[std::size_t(page)];
            folders = folders.mid(shown.First, shown.Last - shown.First + 1);
            // What the page buttons leave is shared out again, with room kept for this level's
            // arrow and 100 pixels for each later level. The result is at least one folder, and
            // the limit test in the loop below decides whether that one can be drawn.
            const int fit = std::max(
                1,
                (limit - left - kIconWidth - kFolderLevelReserve * int(levels.size() - li - 1)) / minWidth);
            if (folders.size() > fit)
                folders = folders.mid(0, fit);
            width = minWidth;
        }
        for (const QString& folder : folders) {
            // Keeps the arrow's width free at the end, so the level can still be collapsed or
            // expanded when some of its folders are left out.
            if (left + width > limit - kIconWidth)
                break;
            const vcl::TRect cell = vcl::Rect(left, row.Top + 1, left + width, row.Bottom - 1);
            if (filters_.Folders.IsFolderListed(folder))
                highlight(canvas, cell, category);
            // The folder counts whether the album lies directly in it or deeper. The slash again
            // keeps folders that merely begin with the same name from matching.
            const bool holdsPlaying = playing
                && (playing->Folder == folder || playing->Folder.startsWith(folder + QLatin1Char('/')));
            drawEntryText(canvas, cell, QFileInfo(folder).fileName(), font, holdsPlaying);
            addClick(cell, folder, 0, 0, [this, folder, start] { filters_.SubFolderClick(folder, start); });
            left = cell.Right;
        }
        // The arrow follows the last folder drawn, and the next level starts one margin after it.
        x = levelArrow(int(li), left) + m;
    }
    // Of three levels with the last one collapsed, two remain and the arrow gets index 2, the
    // level it stands for. It is left out when it would pass the limit or when the index reaches
    // kFolderLevelsMax.
    if (deepestCollapsed && x + kIconWidth <= limit && int(levels.size()) < kFolderLevelsMax)
        x = levelArrow(int(levels.size()), x) + m;
    return x;
}

// ---- sort bar, preview bands, view options ------------------------------------------------------

void TFilterBars::paintSortAndBands(vcl::TCanvas& canvas, const TBarsGeometry& g,
                                    const TColorElements& colors)
{
    const int m = g.Margin;
    const vcl::TRect row = vcl::Rect(0, g.BandsTop, g.ClientWidth, g.BandsTop + g.BarHeight + 1);
    const vcl::TColor bands = fill(colors, clrPreviewBands);
    const vcl::TColor font = text(colors, clrPreviewBands);
    canvas.Brush.Color = bands;
    canvas.FillRect(row);

    // Sort bar: its button, then the active entry (all ten when expanded).
    int x
        = paintExpandButton(canvas, kBarSort, m, row.Top, row.Height(), font, Expanded(kBarSort) ? 463 : 462);
    const int order = host_.CurrentOrder();
    // The first entry's meaning depends on the default order, so its caption is chosen here
    // instead of being read from the table. Measuring and drawing both use this, which keeps the
    // widths true.
    const auto captionOf = [this](int entry) {
        if (entry == 0 && filters_.DefaultCompare == kAlbumOrderTitle)
            return QStringLiteral("Album");
        return mgSortTitles.value(entry);
    };
    std::vector<int> shown;
    // Collapsed, the entries whose order is the current one are kept. If none matches, the list is
    // empty, and the count is tested for zero further down.
    for (int entry = 0; entry < kSortEntryCount; ++entry)
        if (Expanded(kBarSort) || SortEntryOrder(entry, filters_.DefaultCompare) == order)
            shown.push_back(entry);
    // Each entry as wide as its bold text when the entries fit before the view options' arrow:
    // the padding shrinks first, then the font, to the readable floor; only when even that is
    // too wide are they held to an equal share and cut.
    const vcl::TFont barFont = canvas.Font;
    // What is left of the view options' arrow: with ClientWidth 1000, a margin of 4 and x 20 it is
    // 1000 - 8 - 16 - 20 = 956.
    const int room = g.ClientWidth - 2 * m - kIconWidth - x;
    const int count = int(shown.size());
    int texts = 0;
    const bool fits = ShrinkFontUntil(canvas, [&] {
        // Measured bold because the active entry is drawn bold; the entries then keep their places
        // when the order changes. The sum is reset because this may run for several font sizes.
        canvas.Font.Style = vcl::fsBold;
        texts = 0;
        for (int entry : shown)
            texts += canvas.TextWidth(captionOf(entry));
        canvas.Font.Style = 0;
        return texts + count * m <= room;
    });
    // Shares out what the texts and the margins between cells leave, up to two margins each. Ten
    // entries of 800 in total leave (956 - 800 - 40) / 10 = 11, which is held to 8.
    const int padding = count > 0 ? std::clamp((room - texts - count * m) / count, 0, 2 * m) : 0;
    const int maxWidth = std::max(0, (g.ClientWidth - 100) / kSortEntryCount);
    for (int entry : shown) {
        const bool active = SortEntryOrder(entry, filters_.DefaultCompare) == order;
        const QString caption = captionOf(entry);
        canvas.Font.Style = vcl::fsBold;
        const int textWidth = canvas.TextWidth(caption);
        canvas.Font.Style = 0;
        // When the texts do not fit at the smallest size, an entry is held to maxWidth, 90 for a
        // window of 1000, and drawEntryText shortens its caption.
        const int width = fits ? textWidth + padding : std::min(maxWidth, textWidth + 2 * m);
        const vcl::TRect cell = vcl::Rect(x + m, row.Top, x + m + width, row.Bottom);
        if (active)
            DrawGradientRect(canvas, cell, LightenColor(bands, 40, false), true, false,
                             LightenColor(bands, 10, false));
        drawEntryText(canvas, cell, caption, active ? text(colors, clrMain) : font, active);
        // During a search the first entry is drawn but has no element, so it cannot be chosen.
        if (!(entry == 0 && filters_.IsSearchActive()))
            addClick(cell, mgSortHints.value(entry), 0, entry, [this, entry] { SortClick(entry); });
        x = cell.Right;
    }
    // The bands measure their labels with this canvas too and must get the font from before the
    // shrinking.
    canvas.Font = barFont;
    const int bandsLeft = x + 2 * m;

    // View options at the right: the arrow, then five toggles leftwards when expanded.
    int right = g.ClientWidth - m;
    const vcl::TRect arrow = vcl::Rect(right - kIconWidth, row.Top, right, row.Bottom);
    paintExpandButton(canvas, kBarViewOptions, arrow.Left, row.Top, row.Height(), font,
                      Expanded(kBarViewOptions) ? 465 : 464);
    right = arrow.Left - m;
    if (Expanded(kBarViewOptions)) {
        // The value indexes ViewOptions and selects the name's help text, 689 + value, so the
        // order of drawing can change without touching either.
        for (int value : kViewOptionOrder) {
            const vcl::TRect toggle = vcl::Rect(right - 12, row.Top + 4, right, row.Bottom - 4);
            // An option that is on is filled with the text colour; one that is off shows the bar's
            // own colour inside its frame. The hint joins the on or off text to the option's name.
            canvas.Brush.Color = ViewOptions[std::size_t(value)] ? font : bands;
            canvas.FillRect(toggle);
            DrawRectFrame(canvas, toggle, font, true, 1);
            const QString hint = help(ViewOptions[std::size_t(value)] ? 696 : 695) + help(689 + value);
            addClick(toggle, hint, 0, value, [this, value] { ViewOptionClick(value); });
            right = toggle.Left - m;
        }
    }
    // Stays zero unless paintBands gets as far as working out a scale, so the scale of an earlier
    // painting does not outlive its bands.
    bandScale_ = 0;
    if (g.Maxi && right - bandsLeft > kBandMinWidth)
        paintBands(canvas, vcl::Rect(bandsLeft, row.Top + 1, right - m, row.Bottom - 1), colors);
}

void TFilterBars::paintBands(vcl::TCanvas& canvas, const vcl::TRect& rect, const TColorElements& colors)
{
    // Has to come before the first use of bandAlbums_, groups_ and bandsOrder_ in this painting.
    UpdateBandGroups();
    const std::vector<TAlbum*> row = host_.BrowserRowAlbums();
    if (bandAlbums_.empty() || row.empty())
        return;
    // Pixels per album, kept as a fraction because a large library has less than one pixel for
    // each. With 600 pixels and 1000 albums it is 0.6.
    const double scale = double(rect.Width()) / double(bandAlbums_.size());
    bandScale_ = scale;
    // Rounds from the album's index each time instead of adding up widths, so the rounding does
    // not build up and neighbouring bands share an edge. At 0.6, album 500 lies 300 pixels in.
    const auto xOf = [&](int index) { return rect.Left + int(std::lround(index * scale)); };

    // The part of the list the row shows (split where it wraps round the end).
    const auto indexOf = [this](TAlbum* album) {
        // An album that is not in the list gives the list's size, which the test below uses to
        // leave the window box out.
        return int(std::find(bandAlbums_.begin(), bandAlbums_.end(), album) - bandAlbums_.begin());
    };
    const int first = indexOf(row.front());
    const int last = indexOf(row.back());
    const vcl::TColor box = fill(colors, clrNavBarScrollControl);
    std::vector<vcl::TRect> windowBoxes;
    const auto drawWindow = [&](int from, int to) {
        // `to` is inclusive, hence the + 1: albums 500 to 509 at 0.6 cover 300 to 306. At least 2
        // pixels are kept so the box stays visible in a very long list.
        const vcl::TRect r
            = vcl::Rect(xOf(from), rect.Top, std::max(xOf(to + 1), xOf(from) + 2), rect.Bottom);
        canvas.Brush.Color = box;
        canvas.FillRect(r);
        DrawRectFrame(canvas, r, LightenColor(box, 20, false), false, 1);
        windowBoxes.push_back(r);
    };
    if (first < int(bandAlbums_.size()) && last < int(bandAlbums_.size())) {
        if (first <= last) {
            drawWindow(first, last);
        } else {
            // With 1000 albums and a row from 995 to 4, this draws 995 to 999 and then 0 to 4.
            drawWindow(first, int(bandAlbums_.size()) - 1);
            drawWindow(0, last);
        }
    }

    const vcl::TColor font = text(colors, clrPreviewBands);
    const int order = bandsOrder_;
    // The least width a band must have to get a label. For the played time this is a whole time
    // value, for the other orders a single letter.
    const int minRoom = canvas.TextWidth(order == kAlbumOrderSecondsPlayed ? QStringLiteral("100:00h")
                                                                           : QStringLiteral("x"));
    QString previous;
    // The bands have no fill of their own. Their labels are written over the window box drawn
    // before them, and the clear brush lets it show through.
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const TBandGroup& group = groups_[i];
        const int left = xOf(group.First);
        // A group of three albums at 0.6 would be 2 pixels wide and is widened to 6, so it can
        // reach over the next bands. Those are registered later and therefore win where they
        // overlap. The last band is cut at the right edge.
        const int right = std::max(left + kBandMinWidth, xOf(group.First + group.Count));
        const vcl::TRect band = vcl::Rect(left, rect.Top, std::min(right, rect.Right), rect.Bottom);
        // Neighbouring bands with the same label get it once, at the first of them, if that one is
        // wide enough.
        if (group.Label != previous && band.Width() >= minRoom) {
            int chars = group.Label.size();
            // Shortens the label a character at a time until it fits. The text is formed again for
            // each length, because what is drawn is ShownBandLabel's result and not simply the
            // label's beginning.
            while (chars > 0 && canvas.TextWidth(ShownBandLabel(group.Label, order, chars)) > band.Width())
                --chars;
            canvas.Font.Color = i % 2 ? LightenColor(font, 15, false) : font;
            canvas.TextOut(band.Left + 1, rect.Top + 2, ShownBandLabel(group.Label, order, chars));
        }
        previous = group.Label;
        TAlbum* firstAlbum = bandAlbums_[std::size_t(group.First)];
        QString hint = group.Label;
        // In title order the hint names the first and last album of the band, which says more than
        // the label. This relies on a group holding at least one album and lying within
        // bandAlbums_.
        if (order == kAlbumOrderTitle)
            hint = firstAlbum->GetTitleText() + QStringLiteral(" - ")
                + bandAlbums_[std::size_t(group.First + group.Count - 1)]->GetTitleText();
        // Both the element's value and the handler hold the bare album pointer, so the album has
        // to live as long as the element.
        addClick(band, hint, kBandElemId, reinterpret_cast<std::intptr_t>(firstAlbum),
                 [this, firstAlbum] { BandClick(firstAlbum); });
    }
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    // Registered after the bands, so that a press on the box starts its drag rather than
    // jumping to the band beneath it.
    if (gElemManager)
        for (const vcl::TRect& r : windowBoxes)
            gElemManager->AddClickElem(
                r, nullptr, QString(), kBandWindowElemId, TElemEvent::From([this](TElem* elem, int x, int y) {
                    // The handler gets the position relative to the element, while the host
                    // expects it in the coordinates of the painting, so the box's corner is added.
                    // For a box at left 300, a press at x 4 is passed on as 304.
                    host_.BandWindowPressed(vcl::TPoint(elem->Rect.Left + x, elem->Rect.Top + y));
                }),
                0, 0);
}
