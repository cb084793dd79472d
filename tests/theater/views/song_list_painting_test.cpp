/*
 * Tests what a song list paints and which mouse elements it registers, by rendering offscreen and
 * reading back the recorded text calls, the registered elements and the renderer's own counters.
 * Some tests draw a single row and check pixel positions; others paint a whole list through the
 * fixture. The outcome depends on row height, list width, rating filter, deck and clock, which
 * each test sets before it paints. Tests that paint repeatedly clear the recorder in between, so
 * that earlier text is not counted again.
 */
#include "tests/theater/views/song_list_fixture.h"

#include "foundation/process/help_texts.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "theater/views/list_metrics.h"
#include "theater/views/list_navigator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using zv::test::TextCall;
using zv::test::TextCalls;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class SongListPaintingTest : public zv::test::SongListTest {};

TEST_F(SongListPaintingTest, IconSizeFollowsTheRowHeight)
{
    struct Case {
        int rowHeight;
        int size;
        int width;
    };
    // The expected widths are one and a half times the size, rounded up: 8 gives 12, 11 gives 17
    // and 6 gives 9.
    for (const Case& c : {Case {16, 8, 12}, Case {20, 11, 17}, Case {13, 6, 9}}) {
        // The height is set before the renderer is made, because the sizes are read from a
        // renderer that has not painted yet.
        gLineHeight = c.rowHeight;
        const auto list = MakeRenderer();
        EXPECT_EQ(list->IconSize, c.size) << c.rowHeight;
        EXPECT_EQ(list->IconWidth, c.width) << c.rowHeight;
    }
}

TEST_F(SongListPaintingTest, NumbersAreRightAlignedOnTwoDigits)
{
    MakeSongs(12);
    const auto list = MakeRenderer();
    window.offscreen.Canvas().Font = window.scheme.clrSongs.Font;
    window.offscreen.Canvas().Font.Height = -9;
    // The positions below are worked out for digits 6 pixels wide, so another font width must stop
    // the test here instead of failing further down.
    ASSERT_EQ(window.offscreen.Canvas().TextWidth(QStringLiteral("0")), 6) << "the test needs digits 6 wide";
    list->DigitWidth = 6;
    const vcl::TRect row = vcl::Rect(20, 40, 320, 56);
    const int cellLeft = row.Left + gSpacing - 1;
    // songs[6] is track 7 and songs[11] is track 12, one number of each length. With digits 6
    // wide, "12" has to end 12 pixels after cellLeft.
    for (TSong* song : {songs[6], songs[11]}) {
        recorder.Clear();
        vcl::TRect text;
        list->DrawSongRow(window.offscreen.Canvas(), row, song, vcl::clWhite, TRenderFlags {13}, false, text);
        const auto calls = TextCalls(recorder);
        const QString number = QString::number(song->TrackNumber());
        const auto found
            = std::find_if(calls.begin(), calls.end(), [&](const TextCall& c) { return c.text == number; });
        ASSERT_NE(found, calls.end()) << number.toStdString();
        // One digit: 4 pixels in; two digits end where two digit cells end.
        if (number.size() == 1)
            EXPECT_EQ(found->x - cellLeft, 4);
        else
            EXPECT_EQ(found->x + window.offscreen.Canvas().TextWidth(number), cellLeft + 2 * 6);
        EXPECT_EQ(found->y, row.Top);
        // The text starts at the same place after one digit and after two, so the titles line up
        // down the list.
        EXPECT_EQ(text.Left, row.Left + gSpacing + 20);
    }
}

// The title and the artist share the row left of the time column: in a narrow list neither
// runs into the length at the row's right end.
TEST_F(SongListPaintingTest, TitleAndArtistEndBeforeTheTimeColumn)
{
    MakeSongs(1);
    const auto list = MakeRenderer();
    vcl::TCanvas& canvas = window.offscreen.Canvas();
    canvas.Font = window.scheme.clrSongs.Font;
    for (const int width : {160, 200, 320}) {
        recorder.Clear();
        // The same renderer draws each width, and LastArtist would carry over from the row before;
        // clearing it gives each width the same starting state.
        list->LastArtist.clear();
        const vcl::TRect row = vcl::Rect(10, 40, 10 + width, 56);
        vcl::TRect text;
        list->DrawSongRow(canvas, row, songs[0], vcl::clWhite, TRenderFlags {10, 13}, false, text);
        const auto calls = TextCalls(recorder);
        // Neither title, artist nor album has a colon, so the first text with one is the song's
        // length.
        const auto time = std::find_if(calls.begin(), calls.end(),
                                       [](const TextCall& c) { return c.text.contains(QLatin1Char(':')); });
        ASSERT_NE(time, calls.end()) << width;
        EXPECT_LE(time->x + canvas.TextWidth(time->text), row.Right) << width;
        for (const TextCall& c : calls) {
            // The length cannot end before its own start, and the track number is not under test
            // here.
            if (&c == &*time || c.text == QStringLiteral("1"))
                continue;
            EXPECT_LE(c.x + canvas.TextWidth(c.text), time->x) << width << " " << c.text.toStdString();
        }
    }
}

TEST_F(SongListPaintingTest, ANarrowListDropsTheTimeColumnAndForcesNoNumbers)
{
    MakeSongs(3);
    const auto list = MakeRenderer();
    struct Case {
        int width;
        bool times;
    };
    // At 140 pixels the lengths and the track numbers both go; at 300 both are painted, although
    // option 13 is not passed. The three titles appear either way.
    for (const Case& c : {Case {140, false}, Case {300, true}}) {
        recorder.Clear();
        gElemManager->ResetElems(false);
        Paint(*list, vcl::Rect(0, 20, c.width, 200), TRenderFlags {10});
        const auto calls = TextCalls(recorder);
        const auto count = [&](const QString& text) {
            return std::count_if(calls.begin(), calls.end(),
                                 [&](const TextCall& t) { return t.text == text; });
        };
        EXPECT_EQ(count(QStringLiteral("3:00")), c.times ? 3 : 0) << c.width;
        // Texts are compared whole, so the title "Song 2" does not count as the number 2.
        EXPECT_EQ(count(QStringLiteral("2")), c.times ? 1 : 0) << c.width;
        EXPECT_EQ(PaintedTitles().size(), 3u);
    }
}

TEST_F(SongListPaintingTest, AnOverflowingListReservesARowForItsNavigationBar)
{
    MakeSongs(30);
    const auto list = MakeRenderer();
    // The handlers do nothing. They are set so that the bar's buttons and the wheel element can be
    // told apart from the rows by the handler they carry.
    list->OnScrollClick = TElemEvent::From([](TElem*, int, int) {});
    list->OnListWheel = TElemWheelEvent::From([](TElem*, bool, unsigned, const vcl::TPoint&) {});
    const vcl::TRect rect = vcl::Rect(0, 0, 300, 200);
    const vcl::TRect painted = Paint(*list, rect, TRenderFlags {10});

    // Rows overlap by one pixel, so the pitch is one less than the height. With a height of 16 the
    // pitch is 15 and the reduced bottom 184: eleven rows fit, since 10 * 15 + 30 = 180, while a
    // twelfth would need 195. The painted area then ends at 11 * 15 + 16 = 181.
    const int rp = gLineHeight - 1;
    const int bottom = rect.Bottom - gLineHeight;
    EXPECT_TRUE(list->Overflow);
    // Rows are painted while their top plus two pitches stays within the reduced bottom.
    const int rows = list->RowsPainted;
    EXPECT_LE(rect.Top + (rows - 1) * rp + 2 * rp, bottom);
    EXPECT_GT(rect.Top + rows * rp + 2 * rp, bottom);
    EXPECT_EQ(PaintedTitles().size(), size_t(rows));
    EXPECT_EQ(painted.Bottom, rect.Top + rows * rp + gLineHeight);
    EXPECT_EQ(CountElems(list->OnScrollClick), 2);  // the down buttons only, at the top
    const auto elems = zv::test::RegisteredElems();
    EXPECT_EQ(std::count_if(elems.begin(), elems.end(), [](const TElem* e) { return bool(e->OnMouseWheel); }),
              1);
}

TEST_F(SongListPaintingTest, AListThatFitsHasNoBarAndNoWheel)
{
    MakeSongs(3);
    const auto list = MakeRenderer();
    // Both handlers are set as in the overflowing case, so the missing bar and wheel element
    // follow from the list fitting and not from a handler left out.
    list->OnScrollClick = TElemEvent::From([](TElem*, int, int) {});
    list->OnListWheel = TElemWheelEvent::From([](TElem*, bool, unsigned, const vcl::TPoint&) {});
    Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
    EXPECT_FALSE(list->Overflow);
    EXPECT_EQ(list->RowsPainted, 3);
    EXPECT_EQ(CountElems(list->OnScrollClick), 0);
    const auto elems = zv::test::RegisteredElems();
    EXPECT_TRUE(
        std::none_of(elems.begin(), elems.end(), [](const TElem* e) { return bool(e->OnMouseWheel); }));
    EXPECT_EQ(CountElems(onRow), 3);
}

TEST_F(SongListPaintingTest, EmptyListsExplainWhyByListAndDeck)
{
    MakeSongs(2, {-2, -2});
    // Both songs are rated -2, which this filter turns away, so a list that does hold songs still
    // paints as an empty one.
    TFilterRating onlyGood(2, 3, -1, 3, false, true);
    struct Case {
        const char* name;
        bool playlist;
        bool songs;
        int deck;
        int helpText;
        bool link;
        bool filteredText;
    };
    // Filtered lists share help text 711, but deck 1 offers a link with it and deck 2 a plain
    // sentence. On deck 0 an empty playlist gets no link, while an empty list that is no playlist
    // does.
    const Case cases[] = {
        {"empty playlist", true, false, 0, 710, false, false},
        {"filtered on deck 1", false, true, 1, 711, true, false},
        {"filtered on deck 2", false, true, 2, 711, false, true},
        {"no songs on deck 0", false, false, 0, 712, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path decides the kind: with a file path the compilation counts as a playlist, with a
        // null string it does not.
        TCompilation list(QStringLiteral("list"), c.playlist ? QStringLiteral("/lists/a.m3u") : QString());
        if (c.songs)
            list.AddAlbum(album.get());
        auto renderer = MakeRenderer();
        renderer->SongSource = &list;
        renderer->Deck = c.deck;
        renderer->RatingFilter = &onlyGood;
        renderer->OnFilterLinkClick = TElemEvent::From([](TElem*, int, int) {});
        recorder.Clear();
        gElemManager->ResetElems(false);
        const vcl::TRect painted = Paint(*renderer, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});

        const auto calls = TextCalls(recorder);
        const auto shows = [&](const QString& text) {
            return std::any_of(calls.begin(), calls.end(), [&](const TextCall& t) { return t.text == text; });
        };
        EXPECT_TRUE(shows(gHelpInfos->GetHelpText(c.helpText)));
        EXPECT_EQ(CountElems(renderer->OnFilterLinkClick), c.link ? 1 : 0);
        EXPECT_EQ(shows(QStringLiteral("all songs have been filtered out")), c.filteredText);
        // The explanation takes two rows and one pixel in each case, 33 pixels at a row height of
        // 16.
        EXPECT_EQ(painted.Bottom, 2 * gLineHeight + 1);
        // This compilation dies at the end of the pass, but the album and its songs are needed by
        // the next one, so the lists let go of them first.
        list.Members->Clear();
        list.Songs->Clear();
    }
}

TEST_F(SongListPaintingTest, ThePlayingSongShowsThroughTheRatingFilterWhileItsDeckIsCurrent)
{
    MakeSongs(3, {3, -2, 3});
    TFilterRating onlyGood(2, 3, -1, 3, false, true);
    const auto list = MakeRenderer();
    list->RatingFilter = &onlyGood;
    // Song 2 is rated -2 and would be filtered out; playing on deck 1 is what can bring it back.
    window.inPlay.Song = songs[1];
    window.playingDeck = 1;

    window.currentDeck = 1;
    Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
    EXPECT_EQ(PaintedTitles(),
              (std::vector<QString> {QStringLiteral("Song 1"), QStringLiteral("Song 2"),
                                     QStringLiteral("Song 3")}));
    recorder.Clear();
    // Only the current deck changes. The song still plays on deck 1, yet the filter now applies to
    // it as to the others.
    window.currentDeck = 0;
    Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
    EXPECT_EQ(PaintedTitles(), (std::vector<QString> {QStringLiteral("Song 1"), QStringLiteral("Song 3")}));
}

TEST_F(SongListPaintingTest, AfterFortySecondsTheListReturnsToThePlayingSongAndRepaintsOnce)
{
    MakeSongs(40);
    zv::test::RecordingOwner owner;
    const auto list = MakeRenderer(&owner);
    // Plays the part of an owner that scrolls to the playing song, and does so while the list is
    // in the middle of painting.
    owner.onShowPlayingSong = [&]() { list->TopIndex = 20; };
    // The last scroll lies 39 seconds back, just short of the forty; the 2 seconds added later
    // make it 41 and set off the return.
    list->LastScrollTick = clock.Peek() - 39000;
    Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
    EXPECT_EQ(owner.showPlayingSongCalls, 0);
    EXPECT_EQ(PaintedTitles().front(), QStringLiteral("Song 1"));

    clock.Advance(2000);
    recorder.Clear();
    gElemManager->ResetElems(false);
    Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
    EXPECT_EQ(owner.showPlayingSongCalls, 1);
    // The recorder may hold titles from before and after the jump, so only the last one is
    // checked. From top index 20 the first row is Song 21, which makes the last one Song 20 +
    // RowsPainted.
    const auto titles = PaintedTitles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), QStringLiteral("Song %1").arg(20 + list->RowsPainted));
    // The first paint's elements were rolled back: one row element per row shown.
    EXPECT_EQ(CountElems(onRow), list->RowsPainted);
    EXPECT_EQ(list->TopIndex, 20);
}

TEST_F(SongListPaintingTest, RatingStarsAreRegisteredForTheWindowsRatingClick)
{
    MakeSongs(2, {1, 3});
    const auto list = MakeRenderer();
    // The handler is bound to the recording window through its services interface, so a click on
    // the stars ends up in window.ratingClicks.
    list->OnRatingClick
        = TElemEvent::Of<&TTheaterViewServices::RatingClick>(static_cast<TTheaterViewServices*>(&window));
    Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10, 17});
    int stars = 0;
    for (const TElem* e : zv::test::RegisteredElems())
        if (e->OnMouseDown == list->OnRatingClick) {
            ++stars;
            EXPECT_EQ(e->Id, 312);
            EXPECT_TRUE(e->NoHighlight);
            // The element spans five stars whatever the rating: the songs here have 1 and 3, and
            // both must be clickable over the full width.
            EXPECT_EQ(e->Rect.Width(), 5 * gRatingStarSize);
            EXPECT_LE(e->Rect.Right, 300);
        }
    EXPECT_EQ(stars, 2);
    // Half a row down and a little in from the right edge, the point falls on the first row's
    // stars, so the window must receive the address of songs[0].
    gElemManager->MouseDown(vcl::TPoint(list->ListRect.Right - 17 - gSpacing - 25, gLineHeight / 2));
    ASSERT_EQ(window.ratingClicks.size(), 1u);
    EXPECT_EQ(window.ratingClicks[0], reinterpret_cast<std::intptr_t>(songs[0]));
}

}  // namespace
