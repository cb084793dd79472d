/*
 * Checks how text is shortened, wrapped, sized and drawn on a canvas. Every test runs on a fixture
 * that loads one known font and logs the canvas calls, and the results are judged by that log, by
 * the returned values and by the font and brush left behind. Widths are measured with the same
 * canvas instead of being written as pixel numbers, so the expectations follow the font's real
 * metrics. A measured width holds just for the font size set at that moment, so the order of
 * setting a size and measuring matters.
 */
#include "drawing/colors.h"
#include "drawing/text_output.h"
#include "platform/vcl/canvas_recorder.h"
#include "tests/support/test_font.h"

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared and destroyed in reverse. The canvas points at
// both the image and the recorder, so it has to stay last.
class TextOutput : public testing::Test {
protected:
    void SetUp() override
    {
        const QString family = zv::test::loadTestFont();
        // A fatal failure in SetUp makes the test framework skip the test body, so no width is
        // measured with a substitute font.
        ASSERT_FALSE(family.isEmpty()) << "the test font DejaVu Sans is missing (fonts-dejavu-core)";
        canvas_.Font.Name = family;
        canvas_.Font.Size = 10;
        canvas_.SetRecorder(&recorder_);
    }

    // Measures with the canvas's current font; call it again after changing the size.
    int width(const QString& text) const { return canvas_.TextWidth(text); }

    vcl::TCanvasRecorder recorder_;
    QImage image_ {300, 40, QImage::Format_ARGB32};
    vcl::TCanvas canvas_ {&image_};
};

struct ElideCase {
    const char* name;
    const char* text;
    // The width allowed, as the width of this text (so the cases hold for the test font).
    const char* widthOf;
    bool withEllipsis;
    bool wordMode;
    const char* expected;
};

// Uses WithParamInterface because TestWithParam would bring in testing::Test a second time, next
// to the one from the fixture.
class Elision : public TextOutput, public testing::WithParamInterface<ElideCase> {};

TEST_P(Elision, Result)
{
    const ElideCase& c = GetParam();
    const QString result = ElideText(QString::fromUtf8(c.text), canvas_, width(QString::fromUtf8(c.widthOf)),
                                     c.withEllipsis, c.wordMode);
    EXPECT_EQ(result, QString::fromUtf8(c.expected));
}

// Word mode ends a shortened text with three dots, character mode with two, and without the
// ellipsis nothing is added. The last word kept has no trailing blank. Two cases return a text
// that is too wide: "Help!" in word mode, and a single character even at a width of 0. The names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Elision,
    testing::Values(ElideCase {"fits_unchanged", "Abbey Road", "Abbey Road", true, true, "Abbey Road"},
                    ElideCase {"words_with_three_dots", "The Dark Side of the Moon", "The Dark Side...", true,
                               true, "The Dark Side..."},
                    ElideCase {"words_without_dots", "The Dark Side of the Moon", "The Dark Side", false,
                               true, "The Dark Side"},
                    ElideCase {"short_text_left_in_word_mode", "Help!", "He", true, true, "Help!"},
                    ElideCase {"characters_with_two_dots", "Revolver", "Revo..", true, false, "Revo.."},
                    ElideCase {"characters_without_dots", "Revolver", "Revol", false, false, "Revol"},
                    ElideCase {"single_character_left", "W", "", true, false, "W"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TextOutput, FitFontSizeStopsAtTheFirstSizeThatNoLongerFits)
{
    const QString text = QStringLiteral("Placeholder");
    canvas_.Font.Size = 13;
    const int fitsAt13 = width(text);
    // Sizes go up in steps of two from 7. The width was measured at 13, so 7, 9, 11 and 13 fit and
    // 15 is the first that does not. That 15 is both returned and left in the canvas, so the
    // result is one step past the last size that fits.
    const int size = FitFontSize(text, canvas_, fitsAt13, 40, 7, 100);
    EXPECT_EQ(size, 15);
    EXPECT_EQ(canvas_.Font.Size, 15);
}

TEST_F(TextOutput, FitFontSizeWithATextThatNeverFitsGivesTheSmallest)
{
    // At a width of 1 already the first size is too wide, so the search ends at 7.
    EXPECT_EQ(FitFontSize(QStringLiteral("Placeholder"), canvas_, 1, 40, 3, 100), 7);
}

TEST_F(TextOutput, FitFontSizeStopsBeforeReachingMaxSize)
{
    // 7 and 9 fit and their next sizes stay below 12; 11's next size, 13, would reach it.
    EXPECT_EQ(FitFontSize(QStringLiteral("x"), canvas_, 1000, 12, 7, 1000), 11);
}

TEST_F(TextOutput, ShrinkFontStopsAtTheFirstSizeThatFitsAndNeverGoesBelowTheFloor)
{
    const QString text = QStringLiteral("Published");
    canvas_.Font.Size = 8;
    const int at8 = width(text);
    EXPECT_TRUE(ShrinkFontToFit(text, canvas_, at8));
    EXPECT_EQ(canvas_.Font.Size, 8) << "a text that fits keeps its font";

    canvas_.Font.Size = 12;
    // Starts from 12 and may only go down, so it ends at the size the width was measured for.
    EXPECT_TRUE(ShrinkFontToFit(text, canvas_, at8));
    EXPECT_EQ(canvas_.Font.Size, 8) << "the largest size that fits";

    // A font given in pixels steps down from its own size in points.
    canvas_.Font.Height = 16;
    // False tells the caller that the text is still too wide. The font is then left at the floor
    // size, not put back to what it was.
    EXPECT_FALSE(ShrinkFontToFit(text, canvas_, 1));
    EXPECT_EQ(canvas_.Font.Size, kReadableFontFloor);
    // The pixel height has to be cleared, as the font is now given by its size in points.
    EXPECT_EQ(canvas_.Font.Height, 0);

    // Already at the floor: nothing smaller is tried.
    canvas_.Font.Size = 6;
    EXPECT_FALSE(ShrinkFontToFit(text, canvas_, 1));
    EXPECT_EQ(canvas_.Font.Size, 6);
}

TEST_F(TextOutput, WrapBreaksAtBlanksIntoLinesThatFit)
{
    const QString text = QStringLiteral("No music folders are set up yet.");
    // The limit is exactly the width of the first expected line, so a line as wide as the limit
    // still counts as fitting. The blank at the break belongs to neither line.
    const int max = width(QStringLiteral("No music folders"));
    const QStringList lines = WrapTextLines(text, canvas_, max);
    EXPECT_EQ(lines, (QStringList {QStringLiteral("No music folders"), QStringLiteral("are set up yet.")}));
    for (const QString& line : lines)
        EXPECT_LE(width(line), max) << line.toStdString();

    EXPECT_EQ(WrapTextLines(text, canvas_, width(text)), QStringList {text}) << "a text that fits";
    // Blanks alone give no lines at all, not one empty line.
    EXPECT_TRUE(WrapTextLines(QStringLiteral("  "), canvas_, max).isEmpty());
    // A word wider than the line is cut on a line of its own; the words around it keep theirs.
    const QStringList cut = WrapTextLines(QStringLiteral("a Supercalifragilistic b"), canvas_,
                                          width(QStringLiteral("Superca")));
    ASSERT_EQ(cut.size(), 3);
    EXPECT_EQ(cut[0], QStringLiteral("a"));
    EXPECT_TRUE(cut[1].endsWith(QStringLiteral(".."))) << cut[1].toStdString();
    EXPECT_LE(width(cut[1]), width(QStringLiteral("Superca")));
    EXPECT_EQ(cut[2], QStringLiteral("b"));
}

TEST_F(TextOutput, CenteredPadsHalfTheSpareWidth)
{
    const QString text = QStringLiteral("Abc");
    // The last argument is the right edge, not a width: the room is 110 - 10 = 100. The return
    // value is that same right edge.
    EXPECT_EQ(TextOutCentered(canvas_, 10, 5, 0, vcl::clRed, text, 110), 110);
    // Half of the spare width, rounded up: a text 29 wide leaves 71, which gives a pad of 36 and a
    // start at x 46.
    const int pad = (100 - width(text) + 1) / 2;
    EXPECT_TRUE(recorder_.Lines().last().startsWith(QStringLiteral("TextOut(%1,5,\"Abc\")").arg(10 + pad)));
    // The text is drawn with a clear brush, so what is behind it stays visible.
    EXPECT_TRUE(recorder_.Lines().last().contains(QStringLiteral("brush=clear")));
}

TEST_F(TextOutput, CenteredClippedClipsOnlyATooWideText)
{
    vcl::TRect rect;
    // Only 20 pixels are free between 10 and 30, so the text goes through TextRect, which clips
    // it, and rect receives those limits.
    TextOutCenteredClipped(canvas_, 10, 5, rect, 0, kKeepFontColor, QStringLiteral("A rather long title"),
                           30);
    EXPECT_EQ(recorder_.LinesOf(QStringLiteral("TextRect")).size(), 1);
    EXPECT_EQ(rect.Left, 10);
    EXPECT_EQ(rect.Right, 30);
    TextOutCenteredClipped(canvas_, 10, 5, rect, 0, kKeepFontColor, QStringLiteral("A"), 100);
    // The log holds both calls, so a count of 1 also shows that the clipped text made no TextOut.
    EXPECT_EQ(recorder_.LinesOf(QStringLiteral("TextOut")).size(), 1);
}

TEST_F(TextOutput, MatchHighlightDrawsTheMatchInBlackOnTheHighlight)
{
    vcl::TRect rect;
    canvas_.Font.Color = vcl::clGreen;
    // The search ignores case but the text is drawn as it is spelled, so "beat" marks "Beat". The
    // line is split into the part before the match, the match and the rest, each with its own
    // TextOut.
    TextOutMatchHighlighted(canvas_, 0, 0, rect, 0, vcl::clBlue, vcl::clYellow, QStringLiteral("beat"),
                            QStringLiteral("The Beatles"), 290);
    const QStringList texts = recorder_.LinesOf(QStringLiteral("TextOut"));
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("TextOut(0,0,\"The \")"))) << texts[0].toStdString();
    // Recorded colours have blue in the high byte: 0x00FF0000 is clBlue, and the yellow of the
    // fill is 0x0000FFFF.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("0x00FF0000"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("\"Beat\""))) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("0x00000000"))) << texts[1].toStdString();
    EXPECT_TRUE(texts[2].contains(QStringLiteral("\"les\""))) << texts[2].toStdString();
    const QStringList fills = recorder_.LinesOf(QStringLiteral("FillRect"));
    ASSERT_EQ(fills.size(), 1);
    EXPECT_TRUE(fills[0].contains(QStringLiteral("0x0000FFFF"))) << fills[0].toStdString();
    // The black used for the match does not last, but the green from before the call is not
    // brought back either: the canvas keeps the text colour it was given.
    EXPECT_EQ(canvas_.Font.Color, vcl::clBlue);
}

TEST_F(TextOutput, MatchBeyondTheWidthShowsDotsAndTheTextFromTheMatch)
{
    vcl::TRect rect;
    const QString text = QStringLiteral("A very long album title with Needle");
    // Leaves room for the dots and the match plus 2 pixels, far less than the text in front of the
    // match needs. The beginning is dropped so that the match can be seen.
    TextOutMatchHighlighted(canvas_, 0, 0, rect, 0, kKeepFontColor, vcl::clYellow, QStringLiteral("needle"),
                            text, width(QStringLiteral("...Needle")) + 2);
    const QStringList texts = recorder_.LinesOf(QStringLiteral("TextOut"));
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("\"...\""))) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("\"Needle\""))) << texts[1].toStdString();
}

TEST_F(TextOutput, NoMatchDrawsElidedWithoutHighlight)
{
    vcl::TRect rect;
    TextOutMatchHighlighted(canvas_, 0, 0, rect, 0, kKeepFontColor, vcl::clYellow, QStringLiteral("zzz"),
                            QStringLiteral("Abbey Road"), 200);
    EXPECT_TRUE(recorder_.LinesOf(QStringLiteral("FillRect")).isEmpty());
    EXPECT_EQ(recorder_.LinesOf(QStringLiteral("TextOut")).size(), 1);
}

TEST_F(TextOutput, ShadedWithoutAmountsDrawsOpaqueInTheRectangle)
{
    vcl::TRect rect;
    canvas_.Brush.Color = vcl::clNavy;
    // With both amounts at 0 no gradient is drawn, and the canvas's own brush fills behind the
    // text: clNavy, recorded as 0x00800000.
    TextOutShaded(canvas_, 0, 0, rect, 0, 0, 0, kKeepFontColor, QStringLiteral("Hi"), 100);
    const QStringList lines = recorder_.LinesOf(QStringLiteral("TextRect"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("brush=0x00800000"))) << lines[0].toStdString();
}

TEST_F(TextOutput, ShadedWithAmountsFillsAGradientAndKeepsTheBrush)
{
    vcl::TRect rect;
    canvas_.Brush.Color = vcl::clNavy;
    TextOutShaded(canvas_, 0, 0, rect, 10, 40, 0, kKeepFontColor, QStringLiteral("Hi"), 100);
    // More than two fills show that the background is built from many strips instead of one flat
    // rectangle.
    EXPECT_GT(recorder_.LinesOf(QStringLiteral("FillRect")).size(), 2);
    EXPECT_EQ(canvas_.Brush.Color, vcl::clNavy);
}

TEST_F(TextOutput, Centered32DrawsThroughTheBitmapsCanvasAndRestoresTheSize)
{
    vcl::TCanvasRecorder global;
    // Records the canvas inside the bitmap without attaching a recorder to it. The pointer refers
    // to a local object, so it is reset before any check; an ASSERT placed in between could return
    // early and leave it dangling.
    vcl::SetGlobalCanvasRecorder(&global);
    TBitmap32 bitmap;
    bitmap.SetSize(100, 40);
    bitmap.Canvas().Font.Name = canvas_.Font.Name;
    bitmap.Canvas().Font.Size = 9;
    vcl::TRect rect;
    TextOutCentered32(bitmap, 0, 30, rect, true, 12, 0, vcl::clWhite, QStringLiteral("Cover"), 100);
    vcl::SetGlobalCanvasRecorder(nullptr);
    EXPECT_EQ(global.LinesOf(QStringLiteral("TextOut")).size(), 1);
    // The text is drawn at size 12, after which the bitmap's own 9 has to be back for later
    // drawing.
    EXPECT_EQ(bitmap.Canvas().Font.Size, 9);
    // The text ends at 30 or higher, so here the given y of 30 limits the text from below instead
    // of being its top.
    EXPECT_LT(rect.Bottom, 31);
}

}  // namespace
