/*
 * Paints the album browser into an offscreen surface and checks the result in three ways: the
 * slots' rectangles and albums, the elements registered for the mouse, and the texts or pixels
 * drawn. A test sets the options and fields first and then calls PaintRow, since layout and
 * elements are renewed by painting; where a cursor position depends on a slot, it paints once to
 * learn the rectangle and again to see the effect. Text is caught by a recorder attached to the
 * canvas for one paint, while badges are found by comparing two images. Clicks go through the
 * global element manager to the registered elements.
 */
#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/skin_manager.h"
#include "foundation/files/file_operations.h"
#include "foundation/process/help_texts.h"
#include "foundation/text/formatting.h"
#include "library/model/album.h"
#include "library/model/song_list.h"
#include "platform/vcl/cursors.h"
#include "tags/facade/mp3_tag.h"
#include "tests/theater/views/browser_fixture.h"
#include "theater/views/list_metrics.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

namespace zv::test {
namespace {

// Returns the first registered element that matches, in the order RegisteredElems gives them, or
// null. The pointer belongs to the element list, so look it up again after a repaint instead of
// keeping it.
const TElem* findElem(const std::function<bool(const TElem&)>& match)
{
    for (const TElem* elem : RegisteredElems())
        if (match(*elem))
            return elem;
    return nullptr;
}

bool sameRect(const vcl::TRect& a, const vcl::TRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// --- short albums --------------------------------------------------------------------------

struct ShortCase {
    int seconds;
    // Share of the cover size that the picture keeps; 1.0 means full size, and then no play time
    // is expected either.
    double factor;
};

// In songs mode the hovered cover shows a card of the album; its size is the whole count of the
// unit (an album of a few hundred MB in MB, no decimals).
TEST_F(BrowserTest, TheSongsModeCardGivesTheAlbumsSizeInWholeUnits)
{
    MakeAlbums(10);
    browser->Mirror = false;
    browser->ShowSongs = true;
    browser->CYSongs = 150;
    constexpr std::int64_t kMiB = 1024 * 1024;
    // The first song holds 300 MiB and 700 KiB, about 300.68 MiB. Rounding would give 301, so the
    // expected "300 MB" shows that the fraction is cut off.
    albums[1]->Songs->GetSong(0)->Tag->FileSize = 300 * kMiB + 700 * 1024;
    // This paint lays out the slots; the cursor can be put on the second cover only when its
    // rectangle is known. The card itself is drawn by the second, recorded paint.
    PaintRow();
    browser->PreviewTracksOnCover = true;
    browser->PreviewAlbum = albums[1].get();
    const vcl::TRect picture = browser->Slots[1].PictureRect;
    input.SetCursorPos(vcl::TPoint(picture.Left + 10, picture.Top + 10));
    vcl::TCanvasRecorder recorder;
    host.offscreen.Canvas().SetRecorder(&recorder);
    PaintRow();
    // The canvas was given the address of a local recorder, so it is detached before the recorder
    // goes out of scope, and before later paints could add to it.
    host.offscreen.Canvas().SetRecorder(nullptr);

    // Checked before the texts, because a cover that did not expand would make a missing size
    // misleading.
    ASSERT_TRUE(browser->Slots[1].Expanded);
    QStringList texts;
    for (const TextCall& call : TextCalls(recorder))
        texts.append(call.text);
    EXPECT_TRUE(texts.contains(QStringLiteral("300 MB"))) << texts.join(u'|').toStdString();
    // Catches a size with decimals, such as "300.7 MB", drawn beside or instead of the whole one.
    EXPECT_TRUE(texts.filter(QStringLiteral("300.")).isEmpty());
}

class BrowserShortAlbums : public BrowserTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(BrowserShortAlbums, PictureShrinksByPlayTimeAndShowsTheTime)
{
    const ShortCase c = GetParam();
    // The step function is checked by itself first, so a wrong factor can be told from a wrong
    // layout below.
    EXPECT_DOUBLE_EQ(TAlbumBrowser::ShortAlbumFactor(c.seconds), c.factor);

    MakeAlbums(1, c.seconds);
    host.window.options = {QStringLiteral("cbABViewShortAlbumsSmallerImage"),
                           QStringLiteral("cbABViewShortAlbumsDisplayTime")};
    vcl::TCanvasRecorder recorder;
    host.offscreen.Canvas().SetRecorder(&recorder);
    PaintRow();
    host.offscreen.Canvas().SetRecorder(nullptr);

    const TBrowserSlot& slot = browser->Slots[0];
    // The product is truncated, not rounded: a cover size of 205 at 0.9 is 184.5 and gives 184.
    // The offset then divides an odd rest of 21 down to 10.
    const int size = static_cast<int>(std::trunc(browser->CoverSize * c.factor));
    EXPECT_EQ(slot.PictureRect.Width(), size);
    EXPECT_EQ(slot.PictureRect.Height(), size);
    // Centred in the cell, raised by two pixels.
    EXPECT_EQ(slot.PictureRect.Left, slot.CellRect.Left + (browser->CoverSize - size) / 2);
    EXPECT_EQ(slot.PictureRect.Top, slot.CellRect.Top + (browser->CoverSize - size) / 2 - 2);

    bool timeShown = false;
    for (const TextCall& call : TextCalls(recorder))
        timeShown = timeShown || call.text == FormatDuration(c.seconds, true, true, false);
    // The time must be missing at full size as well as present on a smaller picture, so both
    // directions are tested with one comparison.
    EXPECT_EQ(timeShown, c.factor < 1.0) << c.seconds;
}

// The values sit on the edges of the steps: 300 seconds still belongs to 0.6 and 301 to 0.7, while
// 1199 is the last second at 0.9 and 1200 already has the full size.
INSTANTIATE_TEST_SUITE_P(PlayTimes, BrowserShortAlbums,
                         ::testing::Values(ShortCase {300, 0.6}, ShortCase {301, 0.7}, ShortCase {600, 0.7},
                                           ShortCase {900, 0.8}, ShortCase {1199, 0.9}, ShortCase {1200, 1.0},
                                           ShortCase {3000, 1.0}));

TEST_F(BrowserTest, ShortAlbumsKeepTheirSizeWithoutTheOption)
{
    // 300 seconds would shrink the picture to 0.6 with the option on; no option is set here.
    MakeAlbums(1, 300);
    PaintRow();
    EXPECT_EQ(browser->Slots[0].PictureRect.Width(), browser->CoverSize);
}

// Over the mirror the captions have no band behind them: each line is edged in the browser's
// background, one pixel around, before it is drawn in the mirror's text colour. On a band, and
// without the mirror, a line is drawn once.
TEST_F(BrowserTest, CaptionsOverTheMirrorAreEdgedInTheBackground)
{
    struct Case {
        bool mirror;
        bool songs;
        // Expected only for the mirror without song lists; with the lists shown the edge is absent
        // even though the mirror is on.
        bool edged;
    };
    MakeAlbums(3);
    for (const Case c : {Case {true, false, true}, Case {false, false, false}, Case {true, true, false}}) {
        SCOPED_TRACE(QStringLiteral("mirror %1 songs %2").arg(c.mirror).arg(c.songs).toStdString());
        browser->Mirror = c.mirror;
        browser->ShowSongs = c.songs;
        browser->ShowArtistInfo = true;
        browser->ShowAlbumInfo = true;
        browser->MirrorTextColor = vcl::clWhite;
        // A new recorder for each case keeps the calls of the previous paint out of the groups
        // counted below.
        vcl::TCanvasRecorder recorder;
        host.offscreen.Canvas().SetRecorder(&recorder);
        PaintRow();
        host.offscreen.Canvas().SetRecorder(nullptr);

        for (const QString& text : {QStringLiteral("Artist"), QStringLiteral("Album 1")}) {
            std::vector<TextCall> lines;
            for (const TextCall& call : TextCalls(recorder))
                if (call.text == text)
                    lines.push_back(call);
            ASSERT_FALSE(lines.empty()) << text.toStdString();
            // Per cover: the edge's four calls (when edged), then the text.
            const size_t perCover = c.edged ? 5 : 1;
            // The calls are read in groups of five or one. A remainder would mean that a line was
            // edged incompletely, and the groups after it would mix two covers.
            ASSERT_EQ(lines.size() % perCover, 0u) << text.toStdString();
            for (size_t i = 0; i + perCover <= lines.size(); i += perCover) {
                // The text comes last in its group, over its edge, so its position is the origin
                // for the offsets.
                const TextCall& shown = lines[i + perCover - 1];
                std::vector<std::pair<int, int>> offsets;
                // Runs over the four edge calls of a group of five; for a group of one the
                // condition fails at once and nothing is collected.
                for (size_t k = i; k + 1 < i + perCover; ++k) {
                    offsets.emplace_back(lines[k].x - shown.x, lines[k].y - shown.y);
                    EXPECT_NE(lines[k].color, shown.color);
                    // The edge has a single colour: each of its calls is compared with the first
                    // of the group.
                    EXPECT_EQ(lines[k].color, lines[i].color);
                }
                // The order matters too, as the vectors are compared element by element: left,
                // right, up, down.
                if (c.edged)
                    EXPECT_EQ(offsets, (std::vector<std::pair<int, int>> {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}));
            }
        }
    }
}

// Over the mirror the caption reads on what lies under it: on a yellow, turquoise or silver
// reflection the light mirror text of the built-in scheme gives way to a colour that contrasts
// at least 4.5 : 1 with it, and the edge around the text still differs from the text.
TEST_F(BrowserTest, CaptionsOverALightMirrorContrastWithIt)
{
    MakeAlbums(3);
    browser->Mirror = true;
    browser->ShowSongs = false;
    browser->ShowArtistInfo = true;
    browser->ShowAlbumInfo = true;
    // A light grey. It would be hard to read on any of the three light colours below, so the paint
    // has to replace it.
    browser->MirrorTextColor = 0xC9C9C9;
    const struct {
        const char* name;
        vcl::TColor color;  // 0x00BBGGRR
    } covers[] = {{"yellow", 0x00E0F0}, {"turquoise", 0xD0E040}, {"silver", 0xC0C0C0}};
    for (const auto& cover : covers) {
        SCOPED_TRACE(cover.name);
        // Both fields get the same colour, so the contrast can be measured against one known
        // value.
        browser->BackColor = cover.color;
        browser->BandColor = cover.color;
        vcl::TCanvasRecorder recorder;
        host.offscreen.Canvas().SetRecorder(&recorder);
        PaintRow();
        host.offscreen.Canvas().SetRecorder(nullptr);
        std::vector<TextCall> lines;
        for (const TextCall& call : TextCalls(recorder))
            if (call.text == QStringLiteral("Artist"))
                lines.push_back(call);
        ASSERT_FALSE(lines.empty());
        // Four edge calls and the text for each cover, as in the test before; the text is at index
        // 4 of each group and the edge starts at index 0.
        ASSERT_EQ(lines.size() % 5, 0u);
        for (size_t i = 0; i < lines.size(); i += 5) {
            // The recorder keeps colours as strings. The first two characters are skipped and the
            // rest is read as hexadecimal to get a number that ContrastRatio can use.
            const vcl::TColor shown = lines[i + 4].color.mid(2).toUInt(nullptr, 16);
            EXPECT_GE(ContrastRatio(shown, cover.color), 4.5) << lines[i + 4].color.toStdString();
            EXPECT_NE(lines[i].color, lines[i + 4].color);
        }
    }
}

// --- the row ---------------------------------------------------------------------------------

TEST_F(BrowserTest, RowWrapsOnceAroundAShortList)
{
    MakeAlbums(3);
    // Moves the current album on by one, so the row starts at the second album and has to wrap to
    // reach the first: 1, 2, 0.
    iterator->NextAlbum(1);
    PaintRow();
    const std::vector<TAlbum*> expected {albums[1].get(), albums[2].get(), albums[0].get()};
    EXPECT_EQ(browser->VisibleAlbums, expected);
    EXPECT_EQ(browser->Slots[2].Album, albums[0].get());
    // Three albums fill three slots. The fourth stays empty, because a short list is not repeated
    // to fill the row.
    EXPECT_EQ(browser->Slots[3].Album, nullptr);
    // The columns follow each other at a cover and a gap.
    EXPECT_EQ(browser->Slots[1].CellRect.Left - browser->Slots[0].CellRect.Left,
              browser->CoverSize + browser->CoverGap);
}

TEST_F(BrowserTest, LongListFillsTheRowAndRegistersEveryCover)
{
    // Forty albums are meant to be more than the row can hold, so that slot i shows album i
    // without wrapping.
    MakeAlbums(40);
    PaintRow();
    // The row may hold more covers than CoversPerRow but not fewer; the loop therefore runs over
    // the visible albums and not over that number.
    ASSERT_GE(static_cast<int>(browser->VisibleAlbums.size()), browser->CoversPerRow);
    for (size_t i = 0; i < browser->VisibleAlbums.size(); ++i) {
        const TBrowserSlot& slot = browser->Slots[i];
        EXPECT_EQ(slot.Album, albums[i].get());
        // An assertion that stops the test, since the lines after it read through this pointer.
        ASSERT_NE(slot.CoverElem, nullptr);
        EXPECT_TRUE(sameRect(slot.CoverElem->Rect, slot.PictureRect));
        EXPECT_EQ(slot.CoverElem->Value, reinterpret_cast<std::intptr_t>(albums[i].get()));
        EXPECT_EQ(slot.CoverElem->HighlightKind, 22);
        EXPECT_EQ(slot.CoverElem->Cursor, vcl::crHandPoint);
    }
    // The wheel covers the browser.
    const TElem* wheel = findElem([](const TElem& e) { return e.Id == TAlbumBrowser::kWheelId; });
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->Rect.Bottom, browser->BrowserRect.Bottom);
}

TEST_F(BrowserTest, WindowTooNarrowForCoversPaintsOnlyTheButtons)
{
    MakeAlbums(5);
    // At 90 pixels nothing is left for a cover between the margins. The size comes out as zero or
    // less, and the row must then stay empty while the scroll buttons are still registered.
    SetClientSize(90, 700);
    PaintRow();
    EXPECT_LE(browser->CoverSize, 0);
    EXPECT_TRUE(browser->VisibleAlbums.empty());
    EXPECT_EQ(browser->Slots[0].Album, nullptr);
    EXPECT_FALSE(ElemsWithId(TAlbumBrowser::kScrollForwardId).empty());
}

TEST_F(BrowserTest, ListWithoutCurrentAlbumPaintsNoButtons)
{
    // No albums are made in this test, so there is no current album and nothing to scroll.
    PaintRow();
    EXPECT_TRUE(ElemsWithId(TAlbumBrowser::kScrollForwardId).empty());
    EXPECT_TRUE(ElemsWithId(TAlbumBrowser::kScrollBackId).empty());
    // Five pixels in from the left edge, on the side where a scroll strip would start, the plain
    // background must show.
    EXPECT_EQ(host.offscreen.Canvas().Pixel(5, browser->BrowserRect.Top + 5), browser->BackColor);
}

// --- scroll buttons ----------------------------------------------------------------------------

struct ButtonCase {
    const char* name;
    // Page buttons take the corners and shorten the scroll strips between them. The two flags are
    // independent, so all four combinations are run.
    bool pageButtons;
    bool oneWay;
};

class BrowserButtons : public BrowserTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(BrowserButtons, IdsAndRectanglesOfTheMode)
{
    const ButtonCase c = GetParam();
    MakeAlbums(20);
    if (c.pageButtons)
        host.window.options.insert(QStringLiteral("cbABScrollingShowPageButtons"));
    if (c.oneWay)
        host.window.options.insert(QStringLiteral("cbABScrollingOneWay"));
    PaintRow();

    // Width of the buttons in the split and page modes. With a margin of 30 it is 26, and a page
    // button is 3 * 26 = 78 high.
    const int m = browser->Margin - 4;
    const int r = browser->BrowserRect.Right;
    const int top = browser->BrowserRect.Top;
    // The buttons end with the slide area and not with the browser's rectangle, whose bottom may
    // differ.
    const int bottom = browser->SlideArea.Bottom;
    // Zero without page buttons, which lets the strips below run over the full height with the
    // same formulas.
    const int page = c.pageButtons ? 3 * m : 0;
    struct Expected {
        vcl::TRect rect;
        int id;
    };
    std::vector<Expected> expected;
    if (c.pageButtons) {
        // The page buttons are placed crosswise: forward at the top right and bottom left, back at
        // the top left and bottom right.
        expected.push_back({vcl::Rect(r - m, top, r, top + page), TAlbumBrowser::kPageForwardId});
        expected.push_back({vcl::Rect(0, bottom - page, m, bottom), TAlbumBrowser::kPageForwardId});
        expected.push_back({vcl::Rect(0, top, m, top + page), TAlbumBrowser::kPageBackId});
        expected.push_back({vcl::Rect(r - m, bottom - page, r, bottom), TAlbumBrowser::kPageBackId});
    }
    const int stripTop = top + page;
    const int stripBottom = bottom - page;
    const int mid = (stripTop + stripBottom) / 2;
    // One direction per side, back on the left and forward on the right. The left strip is Margin
    // - 2 wide and the right one Margin - 4, so they are not mirror images.
    if (c.oneWay) {
        expected.push_back(
            {vcl::Rect(0, stripTop, browser->Margin - 2, stripBottom), TAlbumBrowser::kScrollBackId});
        expected.push_back(
            {vcl::Rect(r - browser->Margin + 4, stripTop, r, stripBottom), TAlbumBrowser::kScrollForwardId});
    } else {
        // Each strip is cut at the middle, and the sides are opposite: the upper half scrolls
        // forward on the right and back on the left, and the lower halves do the reverse. Both
        // directions can thus be reached from either side.
        expected.push_back({vcl::Rect(r - m, stripTop, r, mid), TAlbumBrowser::kScrollForwardId});
        expected.push_back({vcl::Rect(r - m, mid, r, stripBottom), TAlbumBrowser::kScrollBackId});
        expected.push_back({vcl::Rect(0, stripTop, m, mid), TAlbumBrowser::kScrollBackId});
        expected.push_back({vcl::Rect(0, mid, m, stripBottom), TAlbumBrowser::kScrollForwardId});
    }

    std::vector<const TElem*> buttons;
    // Buttons are picked by their traits and place, not by the expected ids, so that an unexpected
    // one is counted as well. The Value of 0 leaves out elements that carry an album, and the last
    // condition keeps to the two margins.
    for (const TElem* e : RegisteredElems())
        if (e->OnMouseDown && e->Value == 0 && e->Id != 0 && e->Cursor == vcl::crArrow && e->Rect.Top >= top
            && e->Rect.Bottom <= bottom
            && (e->Rect.Right <= browser->Margin || e->Rect.Left >= r - browser->Margin))
            buttons.push_back(e);
    // Together with the search below this makes the match complete: each expected rectangle is
    // found, and the equal count leaves no room for another button.
    ASSERT_EQ(buttons.size(), expected.size()) << c.name;
    for (const Expected& want : expected) {
        const TElem* found = nullptr;
        for (const TElem* e : buttons)
            if (sameRect(e->Rect, want.rect))
                found = e;
        ASSERT_NE(found, nullptr) << c.name << " " << want.rect.Left << "," << want.rect.Top;
        EXPECT_EQ(found->Id, want.id) << c.name;
        EXPECT_EQ(found->PopupMenu, kSuppressPopupMenu);
    }
    // The halves of a split strip know each other.
    if (!c.oneWay)
        for (const TElem* e : buttons)
            if (e->Rect.Top >= stripTop && e->Rect.Bottom <= stripBottom) {
                // Param holds the other half's address as an integer. The link must lead back to
                // the same element, and the two halves must scroll in opposite directions.
                const auto* partner = reinterpret_cast<const TElem*>(e->Param);
                ASSERT_NE(partner, nullptr);
                EXPECT_EQ(reinterpret_cast<const TElem*>(partner->Param), e);
                EXPECT_NE(partner->Id, e->Id);
            }
}

INSTANTIATE_TEST_SUITE_P(Modes, BrowserButtons,
                         ::testing::Values(ButtonCase {"split", false, false},
                                           ButtonCase {"one way", false, true},
                                           ButtonCase {"pages and split", true, false},
                                           ButtonCase {"pages and one way", true, true}),
                         RowName());

// --- the cover's elements ------------------------------------------------------------------------

TEST_F(BrowserTest, AddToPlaylistSquareOnlyWhileTheCursorIsOnThePicture)
{
    MakeAlbums(10);
    PaintRow();
    // Copied, because the loop repaints and the slot's own rectangle is written again; the cursor
    // points and the expected square refer to the first layout.
    const vcl::TRect picture = browser->Slots[1].PictureRect;
    const vcl::TRect column = browser->Slots[1].ColumnRect;
    struct Case {
        const char* where;
        vcl::TPoint cursor;
        bool square;
    };
    const Case cases[] = {
        {"on the picture", vcl::TPoint(picture.Left + 3, picture.Top + picture.Height() / 2), true},
        {"under the picture", vcl::TPoint(picture.Left + 3, column.Bottom - 2), false},
        {"outside", vcl::TPoint(5000, 5000), false},
    };
    for (const Case& c : cases) {
        input.SetCursorPos(c.cursor);
        PaintRow();
        // Both values are needed: the parameter marks the square, and the album's address ties it
        // to this cover.
        const TElem* square = findElem([&](const TElem& e) {
            return e.Param == TAlbumBrowser::kAddButtonParam
                && e.Value == reinterpret_cast<std::intptr_t>(albums[1].get());
        });
        EXPECT_EQ(square != nullptr, c.square) << c.where;
        if (square) {
            // The square is the top right corner, a quarter of the picture in each direction: on a
            // picture of 200 by 200 it is 50 by 50.
            EXPECT_TRUE(sameRect(square->Rect,
                                 vcl::Rect(picture.Right - picture.Width() / 4, picture.Top, picture.Right,
                                           picture.Top + picture.Height() / 4)));
            EXPECT_EQ(square->Cursor, vcl::crArrow);
        }
    }

    // A click on the square adds the album to the playlist and repaints the window.
    input.SetCursorPos(vcl::TPoint(picture.Right - 3, picture.Top + 3));
    // The square exists only after a paint with the cursor on the picture, so the cursor is set
    // and the row painted before the click.
    PaintRow();
    // Read after the paint, so that the increase comes from the click.
    const int redraws = host.redraws;
    EXPECT_TRUE(gElemManager->MouseDown(vcl::TPoint(picture.Right - 3, picture.Top + 3)));
    EXPECT_EQ(host.window.playlist, std::vector<TAlbum*> {albums[1].get()});
    EXPECT_GT(host.redraws, redraws);
    // The square lies on top of the cover; the click must not reach the cover's own handler too.
    EXPECT_EQ(host.window.albumMouseDowns, 0);
}

TEST_F(BrowserTest, CoverClickGoesToTheWindowUnlessCtrlOrShiftIsHeld)
{
    MakeAlbums(10);
    PaintRow();
    const vcl::TRect picture = browser->Slots[2].PictureRect;
    // The bottom left corner keeps the click away from the square at the top right, which would
    // add to the playlist.
    const vcl::TPoint point = vcl::TPoint(picture.Left + 4, picture.Bottom - 4);
    struct Case {
        int key;
        int downs;
    };
    // A key of 0 stands for a plain click, the one case in which the window hears of it.
    for (const Case c : {Case {0, 1}, Case {vcl::VK_CONTROL, 0}, Case {vcl::VK_SHIFT, 0}}) {
        host.window.albumMouseDowns = 0;
        if (c.key)
            input.SetKeyDown(c.key, true);
        gElemManager->MouseDown(point);
        // Released before the check, so that no key is still down when the next case clicks.
        if (c.key)
            input.SetKeyDown(c.key, false);
        EXPECT_EQ(host.window.albumMouseDowns, c.downs) << c.key;
    }
    EXPECT_TRUE(host.window.playlist.empty());
}

TEST_F(BrowserTest, ExpandedSlotHasNoCoverElementButAnOverlayElement)
{
    MakeAlbums(10);
    // Lays out the slots for the cursor position below; the cover expands in the second paint,
    // when the preview album is set and the cursor is on its picture.
    PaintRow();
    browser->PreviewTracksOnCover = true;
    browser->PreviewAlbum = albums[1].get();
    const vcl::TRect picture = browser->Slots[1].PictureRect;
    input.SetCursorPos(vcl::TPoint(picture.Left + 10, picture.Top + 10));
    PaintRow();

    const TBrowserSlot& slot = browser->Slots[1];
    EXPECT_TRUE(slot.Expanded);
    EXPECT_EQ(slot.CoverElem, nullptr);
    EXPECT_FALSE(browser->Slots[0].Expanded);
    EXPECT_NE(browser->Slots[0].CoverElem, nullptr);
    const auto value = reinterpret_cast<std::intptr_t>(albums[1].get());
    // The usual cover element would have exactly the picture's rectangle. The overlay element has
    // the same album and the same left, top and right, but reaches down to the bottom of the
    // browser, so the two can be told apart by size.
    EXPECT_EQ(
        findElem([&](const TElem& e) { return e.Value == value && sameRect(e.Rect, slot.PictureRect); }),
        nullptr);
    const TElem* overlay = findElem([&](const TElem& e) {
        return e.Value == value && e.HighlightKind == 22
            && sameRect(e.Rect,
                        vcl::Rect(slot.PictureRect.Left, slot.PictureRect.Top, slot.PictureRect.Right,
                                  browser->BrowserRect.Bottom));
    });
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Cursor, vcl::crArrow);
    // The overlay's grey frame ends 192/255 opaque over what was there (the background here).
    const vcl::TColor corner = host.offscreen.Canvas().Pixel(slot.PictureRect.Left, slot.PictureRect.Top);
    // The blend in numbers: 0x20 is 32 and 0xAA is 170, so 32 + 138 * 192 / 255 gives 32 + 103 =
    // 135. The tolerance of 2 leaves room for rounding in the drawing.
    const int expected = 0x20 + (0xAA - 0x20) * 192 / 255;
    // Background and frame are both grey, so the three colour bytes are held to the same value.
    for (const int shift : {0, 8, 16})
        EXPECT_NEAR(int(corner >> shift & 0xFF), expected, 2) << shift;
}

// --- badges ------------------------------------------------------------------------------------

struct BadgeCase {
    const char* name;
    // In the cases below 2 and 3 bring the star and -2 the grey star, while 0 and 1 bring neither.
    int rating;
    bool isNew;
    bool popular;
    bool forgotten;
    // The badges expected, right to left.
    std::vector<TBitmap32 TSkinManager::*> badges;
    // Pixels added to a badge's top, by the same index as badges. With 4 the badge ends four
    // pixels below the picture's bottom edge.
    std::vector<int> lifts;
};

class BrowserBadges : public BrowserTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(BrowserBadges, BadgesByAlbumState)
{
    const BadgeCase c = GetParam();
    MakeAlbums(3);
    browser->Mirror = false;
    TAlbum* album = albums[0].get();
    album->Rating = c.rating;
    if (c.isNew) {
        // Both file times are set to now, so the album counts as new whichever of them is looked
        // at.
        const std::uint64_t now = FileTimeFromDateTime(QDateTime::currentDateTimeUtc());
        album->SetCreationTime64(now);
        album->SetWriteTime64(now);
    }
    if (c.popular)
        host.window.popular.insert(album);
    if (c.forgotten)
        host.window.forgotten.insert(album);

    PaintRow();
    // A copy of its own, taken before the second paint goes over the same surface. Album state is
    // equal in both paints and only the options differ, so any difference between the images comes
    // from the badges.
    const QImage without = host.offscreen.Image().copy();
    host.window.options = {QStringLiteral("SymbolNewVisible"), QStringLiteral("SymbolGreatVisible"),
                           QStringLiteral("SymbolUnratedVisible"), QStringLiteral("SymbolPopularVisible"),
                           QStringLiteral("SymbolForgottenVisible")};
    PaintRow();
    const QImage with = host.offscreen.Image();

    const vcl::TRect p = browser->Slots[0].PictureRect;
    // QRect takes a width and a height, not right and bottom. The area reaches 40 pixels past the
    // picture on both sides and over the browser's full height, so a stray badge beside or below
    // the cover is seen too.
    const QRect column(p.Left - 40, browser->BrowserRect.Top, p.Width() + 80, browser->BrowserRect.Height());
    if (c.badges.empty()) {
        EXPECT_EQ(with.copy(column), without.copy(column)) << c.name;
        return;
    }
    // The right edge for the next badge, moving left. With a right edge of 300, badges 24 wide and
    // a spacing of 4, the first starts at 276 and the second at 272 - 24 = 248.
    int r = p.Right;
    for (size_t i = 0; i < c.badges.size(); ++i) {
        const TBitmap32& badge = gSkinManager->*(c.badges[i]);
        r -= badge.Width();
        const QRect area(r, p.Bottom - badge.Height() + c.lifts[i], badge.Width(), badge.Height());
        EXPECT_NE(with.copy(area), without.copy(area)) << c.name << " badge " << i;
        r -= gSpacing;
    }
    // Nothing left of the last badge changed.
    const QRect rest(p.Left, p.Top, r - p.Left - 1, p.Height());
    EXPECT_EQ(with.copy(rest), without.copy(rest)) << c.name;
}

// The last case fixes the order when several apply: new at the right, then the star, then the
// heart.
INSTANTIATE_TEST_SUITE_P(
    States, BrowserBadges,
    ::testing::Values(BadgeCase {"plain", 0, false, false, false, {}, {}},
                      BadgeCase {"top rated", 2, false, false, false, {&TSkinManager::StarBlack32}, {4}},
                      BadgeCase {"unrated", -2, false, false, false, {&TSkinManager::GreyStarBlack32}, {4}},
                      BadgeCase {"new", 0, true, false, false, {&TSkinManager::Exclamation32}, {3}},
                      BadgeCase {"popular", 1, false, true, false, {&TSkinManager::Heart24}, {4}},
                      BadgeCase {"forgotten", 0, false, false, true, {&TSkinManager::HeartGray24}, {4}},
                      BadgeCase {
                          "new top rated popular",
                          3,
                          true,
                          true,
                          false,
                          {&TSkinManager::Exclamation32, &TSkinManager::StarBlack32, &TSkinManager::Heart24},
                          {3, 4, 4}}),
    RowName());

// --- the empty browser ---------------------------------------------------------------------------

struct EmptyCase {
    const char* name;
    bool scanning;
    int folders;
    bool filterOn;
    // Number of the help text expected in the browser, or 0 when nothing may be drawn.
    int helpId;
    // The hint with the window's caption in quotes is drawn as a line of its own before the text.
    bool withHint;
    // The id reported when the link is clicked, or 0 when there must be no link.
    int linkId;
};

class BrowserEmpty : public BrowserTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(BrowserEmpty, MessageAndLinkOfTheState)
{
    const EmptyCase c = GetParam();
    host.window.scanning = c.scanning;
    host.window.folders = c.folders;
    host.window.filterOn = c.filterOn;
    host.window.caption = QStringLiteral("Jazz");
    vcl::TCanvasRecorder recorder;
    host.offscreen.Canvas().SetRecorder(&recorder);
    PaintRow();
    host.offscreen.Canvas().SetRecorder(nullptr);

    // Holds each text of the paint in drawing order. It is compared as a whole, so an additional
    // line fails the test just as a missing one does.
    std::vector<QString> texts;
    for (const TextCall& call : TextCalls(recorder))
        texts.push_back(call.text);
    std::vector<QString> expected;
    if (c.helpId != 0) {
        const QString text = gHelpInfos->GetHelpText(c.helpId);
        // An empty help text would make the comparison below say nothing about the right message.
        ASSERT_FALSE(text.isEmpty()) << c.helpId;
        if (c.withHint)
            expected = {gHelpInfos->GetHelpHint(c.helpId) + QStringLiteral(" 'Jazz' "), text};
        else
            expected = {text};
    }
    EXPECT_EQ(texts, expected) << c.name;

    // Covers have the hand cursor as well, but no albums are made here, so an element with that
    // cursor can only be the link.
    const TElem* link = findElem([](const TElem& e) { return e.Cursor == vcl::crHandPoint; });
    if (c.linkId == 0) {
        EXPECT_EQ(link, nullptr) << c.name;
    } else {
        ASSERT_NE(link, nullptr) << c.name;
        EXPECT_EQ(link->Id, c.linkId);
        // The link is the last line drawn, widened by the spacing.
        EXPECT_TRUE(gElemManager->MouseDown(link->Rect.ToQRect().center()));
        EXPECT_EQ(host.window.links, std::vector<int> {c.linkId});
    }
}

// Scanning comes before the missing folders: both first cases have no folders, yet while scanning
// the other message appears, and without a link.
INSTANTIATE_TEST_SUITE_P(States, BrowserEmpty,
                         ::testing::Values(EmptyCase {"scanning", true, 0, false, 737, false, 0},
                                           EmptyCase {"no folders", false, 0, false, 725, false, 1},
                                           EmptyCase {"filtered", false, 2, true, 1010, true, 6},
                                           EmptyCase {"nothing to say", false, 2, false, 0, false, 0}),
                         RowName());

TEST_F(BrowserTest, NoMessageOverAFullRow)
{
    MakeAlbums(2);
    // Without folders an empty row would show text 725. The two albums must be enough to suppress
    // it, even though they do not fill the row.
    host.window.folders = 0;
    vcl::TCanvasRecorder recorder;
    host.offscreen.Canvas().SetRecorder(&recorder);
    PaintRow();
    host.offscreen.Canvas().SetRecorder(nullptr);
    for (const TextCall& call : TextCalls(recorder))
        EXPECT_NE(call.text, gHelpInfos->GetHelpText(725));
}

}  // namespace
}  // namespace zv::test
