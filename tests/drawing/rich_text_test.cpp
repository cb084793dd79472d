/*
 * Checks how marked-up text is split into runs, wrapped, paged and reported as links. The fixture
 * draws into a bitmap whose canvas has a recorder, and the tests read the recorded TextOut lines
 * instead of pixels, either raw for positions or through runs() for texts. Links arrive through a
 * handler that collects them. The recorder and the link list grow with every draw inside one test,
 * while each test starts with a new fixture. The position is passed by reference, so after a draw
 * pos_ tells where the next page begins.
 */
#include "drawing/rich_text.h"
#include "platform/vcl/canvas_recorder.h"
#include "tests/support/test_font.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// One call of the link handler, with the place of the link in bitmap pixels.
struct Link {
    QString tag;
    QString text;
    int x;
    int y;
    int width;
    int height;
};

class RichText : public testing::Test {
protected:
    void SetUp() override
    {
        const QString family = zv::test::loadTestFont();
        // A fatal failure here keeps the test body from running, so no position is checked against
        // a wrong font.
        ASSERT_FALSE(family.isEmpty()) << "the test font DejaVu Sans is missing (fonts-dejavu-core)";
        bitmap_.SetSize(400, 300);
        bitmap_.Canvas().Font.Name = family;
        bitmap_.Canvas().Font.Size = 10;
        bitmap_.Canvas().SetRecorder(&recorder_);
        onLink_
            = [this](const QString& tag, const QString& text, int x, int y, int w, int h, TElemList* list) {
                  links_.push_back({tag, text, x, y, w, h});
                  // The element list must come back to the handler as the same object that was
                  // passed in.
                  EXPECT_EQ(list, &list_);
                  return true;
              };
    }

    int draw(const QString& text, int width = 380, int height = 280, int pos = 0, bool measure = false)
    {
        // Every call starts from the argument, not from where the last draw stopped; to continue a
        // page, pos_ has to be passed explicitly.
        pos_ = pos;
        return DrawRichText(&bitmap_, measure, 10, 10, width, height, text, pos_, onLink_, &list_,
                            0xFF000000);
    }

    // The texts drawn, in order, with "_" marking underlined ones.
    QStringList runs() const
    {
        QStringList texts;
        // The first group is the text drawn. The second matches only when the letters after a
        // comma in the font part include a u, the sign for underlined.
        static const QRegularExpression pattern(
            QStringLiteral("^TextOut\\(-?\\d+,-?\\d+,\"(.*)\"\\) font=.*?(,[a-z]*u[a-z]*)? brush"));
        for (const QString& line : recorder_.LinesOf(QStringLiteral("TextOut"))) {
            const QRegularExpressionMatch match = pattern.match(line);
            texts.append(match.captured(2).isEmpty() ? match.captured(1)
                                                     : QLatin1Char('_') + match.captured(1));
        }
        return texts;
    }

    // The cast is needed because this method is const and Canvas() is called on a non-const
    // bitmap. Measuring with the fixture's own font keeps expected positions free of fixed pixel
    // widths.
    int width(const QString& text) const { return const_cast<TBitmap32&>(bitmap_).Canvas().TextWidth(text); }

    TBitmap32 bitmap_;
    vcl::TCanvasRecorder recorder_;
    TElemList list_;
    TRichTextLinkEvent onLink_;
    std::vector<Link> links_;
    int pos_ = 0;
};

TEST_F(RichText, RunsAndAnUnderlinedLink)
{
    draw(QStringLiteral("a [url=x]Link[\\url] b"));
    EXPECT_EQ(runs(),
              QStringList(
                  {QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("_Link"), QStringLiteral(" b")}));
    ASSERT_EQ(links_.size(), 1u);
    EXPECT_EQ(links_[0].tag, QStringLiteral("url=x"));
    EXPECT_EQ(links_[0].text, QStringLiteral("Link"));
    // The blank before the link is a run of its own, so the link starts after the two runs' widths
    // added together, which need not equal the width of both measured as one text.
    EXPECT_EQ(links_[0].x, 10 + width(QStringLiteral("a")) + width(QStringLiteral(" ")));
    EXPECT_EQ(links_[0].y, 10);
    EXPECT_EQ(links_[0].width, width(QStringLiteral("Link")));
}

struct MarkupCase {
    const char* name;
    const char* text;
    std::vector<const char*> runs;
    std::vector<const char*> linkTags;
};

// WithParamInterface adds the parameter to the existing fixture, so the table cases share its
// drawing and recording.
class RichTextMarkup : public RichText, public testing::WithParamInterface<MarkupCase> {};

TEST_P(RichTextMarkup, Runs)
{
    draw(QString::fromUtf8(GetParam().text));
    QStringList expected;
    for (const char* run : GetParam().runs) {
        expected.append(QString::fromUtf8(run));
    }
    EXPECT_EQ(runs(), expected);
    QStringList tags;
    for (const Link& link : links_) {
        tags.append(link.tag);
    }
    QStringList expectedTags;
    for (const char* tag : GetParam().linkTags) {
        expectedTags.append(QString::fromUtf8(tag));
    }
    // Compares the reported tags, not only the runs: an unknown tag is drawn plain yet must still
    // appear here.
    EXPECT_EQ(tags, expectedTags);
}

// The less obvious rows: a tag that directly follows a closing tag is not read as one, so its
// brackets are drawn in part and it gives no link; a tag that is never closed ends the drawing, so
// the text after it is lost. The names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextMarkup,
    testing::Values(
        MarkupCase {"short_bracket_dropped", "[ab]abc", {"abc"}, {}},
        MarkupCase {"unknown_tag_plain_but_reported", "[bold]strong[\\bold]", {"strong"}, {"bold"}},
        MarkupCase {
            "artist_underlined", "by [artist]Nick Drake[\\artist]", {"by", " ", "_Nick Drake"}, {"artist"}},
        MarkupCase {"back_to_back_second_is_plain",
                    "[url=a]A[\\url][url=b]B[\\url]",
                    {"_A", "[url=", "b]B"},
                    {"url=a"}},
        MarkupCase {"punctuation_ends_runs", "one,two.three", {"one,", "two.", "three"}, {}},
        MarkupCase {"blank_leads_the_next_run", "x (y)", {"x", " ", "(y)"}, {}},
        MarkupCase {"unbalanced_bracket_ends", "ab [url=x]never", {"ab", " "}, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RichText, BreaksAndTheirPairs)
{
    const int height = draw(QStringLiteral("a\r\nb\n\nc"));
    const QStringList lines = recorder_.LinesOf(QStringLiteral("TextOut"));
    ASSERT_EQ(lines.size(), 3);
    // Lines are one text height plus 3 apart, and the last one adds its height plus 2. With a text
    // height of 16, the lines start at y = 10, 29 and 67, and the total is 3 * 19 + 18 = 75. The
    // empty line takes up room but records no TextOut.
    const int lineHeight = bitmap_.Canvas().TextHeight(QStringLiteral("IyHg"));
    // CR LF is one break; LF LF two.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("TextOut(10,%1,").arg(10 + lineHeight + 3)));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("TextOut(10,%1,").arg(10 + 3 * (lineHeight + 3))));
    EXPECT_EQ(height, 3 * (lineHeight + 3) + lineHeight + 2);
}

TEST_F(RichText, NoWrapLineEndsInDotsAndTheNextLineGoesOn)
{
    const QString longLine
        = QStringLiteral("\x02") + QStringLiteral("word ").repeated(40) + QStringLiteral("\nnext");
    draw(longLine, 200);
    const QStringList drawn = runs();
    ASSERT_GE(drawn.size(), 3);
    // The dots are a run of their own, and the rest of the long line is skipped up to the line
    // break, so "next" follows directly.
    EXPECT_EQ(drawn[drawn.size() - 2], QStringLiteral(" ..."));
    EXPECT_EQ(drawn.last(), QStringLiteral("next"));
}

TEST_F(RichText, NoWrapLineThatFitsHasNoDots)
{
    draw(QStringLiteral("\x02short line\nnext"), 380);
    EXPECT_FALSE(runs().contains(QStringLiteral(" ...")));
}

TEST_F(RichText, WordWiderThanTheBoxGoesToTheNextLineWhole)
{
    const QString word = QStringLiteral("Supercalifragilistic");
    // The box is too narrow for the long word even on an empty line. The word is still kept in one
    // piece, and the text after it needs a third line.
    draw(QStringLiteral("a ") + word + QStringLiteral(" b"), width(QStringLiteral("a Super")));
    const QStringList lines = recorder_.LinesOf(QStringLiteral("TextOut"));
    ASSERT_EQ(lines.size(), 3);
    const int lineHeight = bitmap_.Canvas().TextHeight(QStringLiteral("IyHg"));
    // The word follows the opening quote directly, so the blank before it is dropped at the wrap.
    EXPECT_TRUE(
        lines[1].startsWith(QStringLiteral("TextOut(10,%1,\"%2\")").arg(10 + lineHeight + 3).arg(word)))
        << lines[1].toStdString();
}

TEST_F(RichText, MeasureOnlyGivesTheUnlimitedHeightAndDrawsNothing)
{
    const QString text
        = QStringLiteral("Some words [url=x]and a link[\\url] that wrap over several lines of the box");
    // The box is only 10 high, but measuring ignores that limit. This has to come before the real
    // draw below, because the checks for nothing drawn need an empty recorder and link list.
    const int measured = draw(text, 120, 10, 0, true);
    EXPECT_TRUE(recorder_.Lines().isEmpty());
    EXPECT_TRUE(links_.empty());
    EXPECT_EQ(measured, draw(text, 120, 100000));
}

TEST_F(RichText, PosAtOrBeyondTheEndGivesZero)
{
    // Position 3 is just past the last character: nothing is drawn, the height is 0 and the
    // position stays as it was.
    EXPECT_EQ(draw(QStringLiteral("abc"), 380, 280, 3), 0);
    EXPECT_EQ(pos_, 3);
    EXPECT_EQ(draw(QString(), 380, 280, 0), 0);
}

TEST_F(RichText, PageAfterABreakContinuesAtTheNextLine)
{
    const int lineHeight = bitmap_.Canvas().TextHeight(QStringLiteral("IyHg"));
    const QString text = QStringLiteral("first\n   second");
    // Room for one line: the second is not drawn, but counted.
    const int height = draw(text, 380, lineHeight + 2);
    EXPECT_EQ(runs(), QStringList({QStringLiteral("first")}));
    EXPECT_EQ(height, lineHeight + 3 + lineHeight + 2);
    // The next page starts at index 9: the break and the three blanks after it are skipped along
    // with the first line.
    EXPECT_EQ(pos_, text.indexOf(QStringLiteral("second")));
}

// A page that would begin with a wrapped run continues at that run, so the next page shows it.
TEST_F(RichText, PageThatWouldBeginWithAWrappedRunDoesNotSkipIt)
{
    const int lineHeight = bitmap_.Canvas().TextHeight(QStringLiteral("IyHg"));
    const QString text = QStringLiteral("alpha beta gamma");
    // The width has no room left for "gamma", and the height allows only one line, so the page
    // ends exactly where a wrap would occur.
    draw(text, width(QStringLiteral("alpha beta ")), lineHeight + 2);
    EXPECT_EQ(runs(), QStringList({QStringLiteral("alpha"), QStringLiteral(" beta")}));
    // Without this, runs() would also return the runs of the first page.
    recorder_.Clear();
    draw(text, 380, 280, pos_);
    EXPECT_EQ(runs(), QStringList({QStringLiteral("gamma")}));
}

}  // namespace
