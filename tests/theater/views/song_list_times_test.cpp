// The times a song list shows besides each song's length: the list's total (or what remains of
// it) in the row above the list, and the time cell of the song in play, which the window's
// redraw repaints on its own while the song plays.

#include "drawing/colors.h"
#include "library/filters/set_filters.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tests/theater/views/song_list_fixture.h"
#include "theater/views/list_metrics.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

namespace {

using zv::test::TextCall;
using zv::test::TextCalls;

// The tests read the list's drawing back from the recorder's log: FindText looks for a drawn text,
// FillsOf for the brushes used on a rectangle. Expected positions are computed from measured text
// widths, so they follow the font instead of fixed pixels.
class SongListTimesTest : public zv::test::SongListTest {
protected:
    // Three songs of 25:00, 33:20 and 3:20 (1:01:40 in all); the second plays at 8:20, so
    // 28:20 remain of the list.
    void SetUp() override
    {
        SongListTest::SetUp();
        const unsigned lengths[] = {1500, 2000, 200};
        for (int i = 0; i < 3; ++i) {
            zv::test::TrackSpec track = zv::test::SongSpec(QStringLiteral("Artist"), QStringLiteral("Album"),
                                                           QStringLiteral("Song %1").arg(i + 1), i + 1,
                                                           QStringLiteral("/music/a/%1.mp3").arg(i));
            track.duration = lengths[i];
            songs.push_back(zv::test::AddSong(*album, track));
        }
        source.AddAlbum(album.get());
        // The position is 500 s into a song of 2000 s, on a deck that is both playing and current.
        // With another deck current, DrawPlayTime draws nothing, so a test of the cell needs the
        // two to agree.
        window.inPlay.Song = songs[1];
        window.inPlay.Position = 500;
        window.inPlay.Length = 2000;
        window.inPlay.Playing = true;
        window.playingDeck = 1;
        window.currentDeck = 1;
        measure.Font = window.scheme.clrSongs.Font;
    }

    // Rereads the whole log into calls and returns a pointer into that vector, or null if the text
    // was not drawn. The next FindText replaces the vector, so use a result before searching
    // again.
    const TextCall* FindText(const QString& text) const
    {
        calls = TextCalls(recorder);
        const auto found
            = std::find_if(calls.begin(), calls.end(), [&](const TextCall& c) { return c.text == text; });
        return found == calls.end() ? nullptr : &*found;
    }
    // The brushes of the fills of exactly this rectangle.
    QStringList FillsOf(const vcl::TRect& r) const
    {
        const QString prefix = QStringLiteral("FillRect(%1,%2,%3,%4) brush=")
                                   .arg(r.Left)
                                   .arg(r.Top)
                                   .arg(r.Right)
                                   .arg(r.Bottom);
        QStringList brushes;
        for (const QString& line : recorder.LinesOf(QStringLiteral("FillRect")))
            if (line.startsWith(prefix))
                brushes.append(line.mid(prefix.size()));
        return brushes;
    }
    // Writes a colour as the log does, with eight upper-case digits: 0xFFFF becomes "0x0000FFFF".
    // The prefix is added after toUpper, which keeps its x small.
    static QString BrushText(vcl::TColor color)
    {
        return QStringLiteral("0x")
            + QString::number(color, 16).rightJustified(8, QLatin1Char('0')).toUpper();
    }

    // A canvas of the test's own, so setting a font for measuring leaves the window's canvas as
    // the list left it.
    vcl::TCanvas measure;
    mutable std::vector<TextCall> calls;
};

TEST_F(SongListTimesTest, TheTotalStandsInTheRowAboveTheListLeftOfTheButtonAndTheStars)
{
    struct Case {
        const char* name;
        bool show;
        int mode;
        bool playlistButton;
        TRenderFlags options;
        const char* text;
    };
    const Case cases[] = {
        {"total", true, 0, false, TRenderFlags {10}, "1:01:40"},
        {"what remains from the song in play", true, 1, false, TRenderFlags {10}, "- 28:20"},
        {"left of the playlist button", true, 0, true, TRenderFlags {10}, "1:01:40"},
        {"left of the stars", true, 0, false, TRenderFlags {10, 17}, "1:01:40"},
        {"stars on the left take nothing", true, 0, false, TRenderFlags {10, 17, 19}, "1:01:40"},
        {"switched off", false, 0, false, TRenderFlags {10}, nullptr},
    };
    const vcl::TRect rect = vcl::Rect(10, 60, 310, 260);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = MakeRenderer();
        list->ShowTotalTime = c.show;
        list->TotalTimeMode = c.mode;
        list->ShowPlaylistButton = c.playlistButton;
        // Without this the text of an earlier case would still be found, and the "switched off"
        // case would fail.
        recorder.Clear();
        gElemManager->ResetElems(false);
        Paint(*list, rect, c.options);
        // Both texts are looked for in each case: the one for the current mode must be there and
        // the other must not. With the total switched off, neither may appear.
        EXPECT_EQ(FindText(QStringLiteral("1:01:40")) != nullptr, c.show && c.mode == 0);
        EXPECT_EQ(FindText(QStringLiteral("- 28:20")) != nullptr, c.show && c.mode == 1);
        if (c.text == nullptr)
            continue;
        const QString text = QString::fromLatin1(c.text);
        const TextCall* total = FindText(text);
        ASSERT_NE(total, nullptr);
        // The total ends at 310 - 17 = 293 beside the playlist button, otherwise gSpacing short of
        // 310. Option 17 moves it further left by the stars' width and a gap, unless option 19
        // puts the stars on the left.
        int right = rect.Right - (c.playlistButton ? 17 : gSpacing);
        if (c.options.Has(17) && !c.options.Has(19))
            right -= gSpacing + gRatingWidth;
        EXPECT_EQ(total->x + measure.TextWidth(text), right);
        // The row lies outside the rectangle given to Paint: the cell is gLineHeight - 1 high and
        // ends at 58, two pixels above the list's top at 60.
        EXPECT_EQ(total->y, rect.Top - (gLineHeight - 1) - 2);
        // Its cell in the header colours (the scheme's, as the list sets none of its own).
        const int x = right - measure.TextWidth(text) - gSpacing;
        EXPECT_EQ(FillsOf(vcl::Rect(x, total->y, right, total->y + gLineHeight - 1)),
                  QStringList {BrushText(window.scheme.clrSongHeader.Color)});
    }
}

TEST_F(SongListTimesTest, ThePlayTimeCellIsRepaintedAloneWithTheNewPosition)
{
    struct Case {
        const char* name;
        int currentDeck;
        bool remaining;
        bool selected;
        const char* text;  // null: nothing is drawn
    };
    // One second on from 500, the position reads 8:21 and the remainder is 2000 - 501 = 1499 s, or
    // 24:59.
    const Case cases[] = {
        {"position", 1, false, false, "8:21"},
        {"remaining time", 1, true, false, "-24:59"},
        {"selected song", 1, false, true, "8:21"},
        {"another deck current", 0, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = MakeRenderer();
        // The case before left the position at 501 and perhaps another deck current, so both are
        // put back before the full paint.
        window.inPlay.Position = 500;
        window.currentDeck = 1;
        window.remainingTime = c.remaining;
        if (c.selected)
            list->SelectedSongs->Toggle(songs[1]);
        recorder.Clear();
        gElemManager->ResetElems(false);
        Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
        const QString painted = c.remaining ? QStringLiteral("-25:00") : QStringLiteral("8:20");
        const TextCall* cell = FindText(painted);
        ASSERT_NE(cell, nullptr) << "the song in play shows no time";
        EXPECT_TRUE(cell->bold);
        // The song in play is written in bold.
        measure.Font.Style = vcl::fsBold;
        // Copied from the full paint, which records where the time was drawn; DrawPlayTime is then
        // checked against this place.
        const vcl::TRect rect = list->PlayTimeRect;
        EXPECT_EQ(rect,
                  vcl::Rect(cell->x, cell->y, cell->x + measure.TextWidth(painted),
                            cell->y + measure.TextHeight(painted)));

        window.inPlay.Position = 501;
        window.currentDeck = c.currentDeck;
        // From here the log holds just what DrawPlayTime draws, so an empty log proves it did
        // nothing and a single text call proves the rest of the row was left alone.
        recorder.Clear();
        vcl::TCanvas& canvas = window.offscreen.Canvas();
        // Starts from the plain font, so that the last check of the case can tell whether
        // DrawPlayTime put the style back after writing in bold.
        canvas.Font = window.scheme.clrSongs.Font;
        list->DrawPlayTime(canvas);
        if (c.text == nullptr) {
            EXPECT_TRUE(recorder.Lines().isEmpty()) << recorder.Lines().join(QLatin1Char('\n')).toStdString();
            continue;
        }
        const QString text = QString::fromLatin1(c.text);
        const TextCall* now = FindText(text);
        ASSERT_NE(now, nullptr);
        // FindText has just refilled calls, so this counts the texts drawn since the log was
        // cleared.
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_TRUE(now->bold);
        // The new text is aligned to the right, ending one pixel inside the old cell, so a change
        // of width moves its left edge.
        EXPECT_EQ(now->x + measure.TextWidth(text), rect.Right - 1);
        EXPECT_EQ(now->y, rect.Top);
        // The cell is cleared in the row's colour first (lightened when the song is selected).
        const vcl::TColor back
            = c.selected ? LightenColor(list->PlayingRowBackColor, 40, false) : list->PlayingRowBackColor;
        EXPECT_EQ(FillsOf(rect), QStringList {BrushText(back)});
        EXPECT_FALSE(canvas.Font.Style & vcl::fsBold) << "the canvas keeps its bold font";
    }
}

}  // namespace
