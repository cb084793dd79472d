#include "theater/window/filters/quick_help_overlay.h"

#include "drawing/elems.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

// The quick-help overlay over a plain screen: the bubbles of the page's entries that have an
// element, blended at 192 of 255 where drawn and the screen itself elsewhere.

namespace {

constexpr QRgb kScreen = 0xFF204060;

class QuickHelpOverlay : public testing::Test {
protected:
    void SetUp() override
    {
        // 980 and 470 are overview entries, 900 a detail one, 120 one whose element is not
        // painted now.
        const QString file = zv::test::TempEnv::root() + QStringLiteral("/help2-test.txt");
        zv::test::writeAll(file,
                           "[980]\n0;0;1\nThe bars\nFilter the albums\n"
                           "[470]\n0;0;7\nHistory\n"
                           "[120]\n0;0;8\nNowhere\n"
                           "[900]\n0;0;4\nAll albums\n"
                           "[999]\n0;0;0\npadding so the file is long enough to be read\n");
        ASSERT_TRUE(infos.LoadFromFile(file));
        elems.AddPassiveElem(vcl::Rect(300, 500, 500, 540), 980);
        // At the window's top left: its bubble above it is pushed back inside.
        elems.AddPassiveElem(vcl::Rect(0, 0, 40, 20), 470);
        elems.AddPassiveElem(vcl::Rect(100, 300, 140, 320), 900);
        screen.fill(kScreen);
    }

    THelpInfos2 infos;
    TElems elems {nullptr, nullptr, nullptr};
    QImage screen {640, 600, QImage::Format_ARGB32};
    QFont font {QStringLiteral("DejaVu Sans"), 9};
    TQuickHelpOverlay overlay;
};

TEST_F(QuickHelpOverlay, TheOverviewShowsTheBubblesOfItsEntriesThatHaveAnElementInsideTheWindow)
{
    overlay.Paint(screen, infos, elems, font, 6);
    ASSERT_EQ(overlay.Bubbles.size(), 2u);  // 980 and 470; 120 has no element, 900 is a detail
    for (const QRect& bubble : overlay.Bubbles)
        EXPECT_TRUE(QRect(QPoint(0, 0), screen.size()).contains(bubble)) << bubble.x() << "," << bubble.y();
    // In the order of their ids: 980's bubble is the second, centred above its element, 8 pixels
    // up.
    const QRect bars = overlay.Bubbles[1];
    EXPECT_EQ(bars.bottom() + 1, 500 - 8);
    EXPECT_NEAR(bars.left() + bars.width() / 2.0, 400, 1);

    overlay.Page2 = true;
    overlay.Paint(screen, infos, elems, font, 6);
    ASSERT_EQ(overlay.Bubbles.size(), 1u);  // 900 only (999 has no element)
}

TEST_F(QuickHelpOverlay, BubblesAreBlendedAt192OverTheScreenAndTheRestIsTheScreen)
{
    const QImage& result = overlay.Paint(screen, infos, elems, font, 6);
    ASSERT_EQ(result.size(), screen.size());
    // Far from every bubble: the screen.
    EXPECT_EQ(result.pixel(600, 200), kScreen | 0xFF000000);
    // Inside a bubble, clear of its text (its right part, below the lines): white at 192 of 255.
    const QRect& bubble = overlay.Bubbles.front();
    const QRgb inside = result.pixel(bubble.right() - 3, bubble.center().y());
    const auto mixed = [](int under) { return (255 * 192 + under * 63) / 255; };
    EXPECT_EQ(qRed(inside), mixed(qRed(kScreen)));
    EXPECT_EQ(qGreen(inside), mixed(qGreen(kScreen)));
    EXPECT_EQ(qBlue(inside), mixed(qBlue(kScreen)));
}

// A bubble is as wide as its widest line: each line shows whole, in either text style and
// whatever the font, never cut short with "...".
TEST_F(QuickHelpOverlay, EveryLineOfABubbleShowsWhole)
{
    const QString file = zv::test::TempEnv::root() + QStringLiteral("/help2-whole.txt");
    zv::test::writeAll(file,
                       "[980]\n0;0;1\nFilter bars\nClick a filter to show only the albums it matches,\n"
                       "\nthe plus sign adds it to the filters already on.\nRight-click for more.\n"
                       "[470]\n0;0;7\nPlaylist history\nThe albums played last, newest at the top; "
                       "click one to play it again.\n");
    ASSERT_TRUE(infos.LoadFromFile(file));
    elems.AddPassiveElem(vcl::Rect(250, 200, 390, 220), 470);
    for (const int style : {2, 0})
        for (const int points : {7, 8, 9, 10, 11, 12, 13}) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", " << points << " points");
            for (const auto& [id, entry] : infos.Pages())
                entry->DisplayMode = std::uint8_t(style);
            font.setPointSize(points);
            overlay.Paint(screen, infos, elems, font, 6);
            ASSERT_EQ(overlay.BubbleLines.size(), 2u);
            for (std::size_t i = 0; i < overlay.BubbleLines.size(); ++i) {
                QStringList expected = infos.Pages().at(i == 0 ? 470 : 980)->Lines;
                expected.removeAll(QString());
                EXPECT_EQ(overlay.BubbleLines[i].join(QLatin1Char('|')).toStdString(),
                          expected.join(QLatin1Char('|')).toStdString());
            }
        }
}

}  // namespace
