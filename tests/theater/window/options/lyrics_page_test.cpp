// The "Lyrics" options page on a bare sheet with a recording host: what each control writes
// into the settings record and asks of the window, nothing before the window has started, the
// search boxes that need a source, and the font kept to sizes 7 to 14.

#include "theater/window/options/lyrics_page.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/prompt.h"

#include <QCheckBox>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Writes the requests down in the order they arrive, so a test can compare what was asked and in
// which sequence. The two flags are plain members that a test changes to play a window that has
// not started or an overlay that is hidden.
class RecordingHost final : public TLyricsPageHost {
public:
    bool Started() const override { return started; }
    void ApplyLyricsSettings() override { calls.append(QStringLiteral("apply")); }
    bool LyricsOverlayShown() const override { return overlayShown; }
    void RedrawMainPicture(int flags) override { calls.append(QStringLiteral("redraw %1").arg(flags)); }
    void QueueLatestAlbumLyrics() override { calls.append(QStringLiteral("queue")); }
    void SaveLyricsFont() override { calls.append(QStringLiteral("save font")); }

    bool started = true;
    bool overlayShown = true;
    QStringList calls;
};

// The page is given the sheet, the settings and the host, so it is declared last: members are
// built in this order and destroyed in reverse, and the page goes before what it refers to.
class LyricsPageTest : public testing::Test {
protected:
    LyricsPageTest() : page(&sheet, settings, host) {}

    // Clicks the Qt box inside the wrapper, as a user would. The state flips and the signals fire,
    // so the result depends on the state before the click.
    static void click(vcl::TCheckBox* box) { box->Box()->click(); }

    vcl::TForm sheet {nullptr};
    TTheaterSettings settings;
    RecordingHost host;
    TLyricsPage page;
};

TEST_F(LyricsPageTest, EachControlWritesItsSettingAndAsksTheWindowForWhatItChanges)
{
    // One step: what is done to the page, a check of the settings record afterwards, and the exact
    // requests the host should have received, in order.
    struct Case {
        const char* what;
        std::function<void(TLyricsPage&)> act;
        std::function<bool(const TTheaterSettings&)> written;
        QStringList calls;
    };
    // The steps share one page and one record and run from top to bottom, so their order matters.
    // A click flips a box from its present state: "centred rows" expects false because the setting
    // starts as true, and "automatic search on again" works only after the step that switched it
    // off. Of the two search steps, only switching on asks for anything, namely the queue.
    const Case cases[] = {
        {"transparency",
         [](TLyricsPage& p) { p.tbLyricsTransparency->SetPosition(200); },
         [](const TTheaterSettings& s) { return s.Lyrics.Transparency == 200; },
         {QStringLiteral("apply"), QStringLiteral("redraw 128")}},
        {"text brightness",
         [](TLyricsPage& p) { p.tbLyricsTextColor->SetPosition(120); },
         [](const TTheaterSettings& s) { return s.Lyrics.TextBrightness == 120; },
         {QStringLiteral("apply"), QStringLiteral("redraw 128")}},
        {"centred rows",
         [](TLyricsPage& p) { click(p.cbLyricsCenterText); },
         [](const TTheaterSettings& s) { return !s.Lyrics.CenterText; },
         {QStringLiteral("apply"), QStringLiteral("redraw 128")}},
        {"brightness compensation",
         [](TLyricsPage& p) { click(p.cbLyricsRenderBrightnessAdjust); },
         [](const TTheaterSettings& s) { return s.Lyrics.LyricsRenderBrightnessAdjust; },
         {QStringLiteral("apply"), QStringLiteral("redraw 129")}},
        {"automatic search off",
         [](TLyricsPage& p) { click(p.cbLyricsAutoSearch); },
         [](const TTheaterSettings& s) { return !s.Lyrics.AutoSearch; },
         {}},
        {"automatic search on again",
         [](TLyricsPage& p) { click(p.cbLyricsAutoSearch); },
         [](const TTheaterSettings& s) { return s.Lyrics.AutoSearch; },
         {QStringLiteral("queue")}},
        {"music files",
         [](TLyricsPage& p) { click(p.cbLyricsSearchInMusicFiles); },
         [](const TTheaterSettings& s) { return !s.Lyrics.SearchMusicFiles && s.Lyrics.SearchInternet; },
         {QStringLiteral("apply")}},
        {"abort after failures",
         [](TLyricsPage& p) { click(p.cbLyricsCancelSearchFailure); },
         [](const TTheaterSettings& s) { return !s.Lyrics.CancelSearch; },
         {QStringLiteral("apply")}},
        {"failures counted",
         [](TLyricsPage& p) { p.spLyricsCancelSearchSongCount->SetValue(8); },
         [](const TTheaterSettings& s) { return s.Lyrics.CancelSearchSongCount == 8; },
         {QStringLiteral("apply")}},
    };
    for (const Case& c : cases) {
        // Emptied before each step, so that the comparison sees this step's requests and not those
        // of the step before.
        host.calls.clear();
        c.act(page);
        // EXPECT rather than ASSERT lets the remaining steps run after a failure, and the name in
        // the message tells which one it was.
        EXPECT_TRUE(c.written(settings)) << c.what;
        EXPECT_EQ(host.calls, c.calls) << c.what;
    }
    // The overlay composed again only while it shows lyrics.
    host.overlayShown = false;
    host.calls.clear();
    // The position was left at 200 by the first step, so 10 is a real change. The settings are
    // still applied, but the redraw request that followed there is absent.
    page.tbLyricsTransparency->SetPosition(10);
    EXPECT_EQ(host.calls, QStringList {QStringLiteral("apply")});
}

TEST_F(LyricsPageTest, BeforeTheWindowHasStartedNothingIsWrittenOrAsked)
{
    // The page was already built by the fixture while the flag was true. The flag therefore has to
    // be asked for when a control changes, not remembered from construction.
    host.started = false;
    // A copy, because the page works on the fixture's own record, and comparing that with itself
    // would prove nothing.
    const TTheaterSettings before = settings;
    page.tbLyricsTransparency->SetPosition(5);
    click(page.cbLyricsAutoSearch);
    click(page.cbLyricsCenterText);
    page.spLyricsCancelSearchSongCount->SetValue(3);
    page.btnLyricsChangeFont->Click();
    EXPECT_EQ(settings.Lyrics.Transparency, before.Lyrics.Transparency);
    EXPECT_EQ(settings.Lyrics.AutoSearch, before.Lyrics.AutoSearch);
    EXPECT_EQ(settings.Lyrics.CenterText, before.Lyrics.CenterText);
    EXPECT_EQ(settings.Lyrics.CancelSearchSongCount, before.Lyrics.CancelSearchSongCount);
    EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(QStringLiteral(", ")).toStdString();
}

TEST_F(LyricsPageTest, TheControlsShowTheSettingsAndTheSearchBoxesNeedASource)
{
    // The record is changed behind the page's back, so the controls follow only when ShowSettings
    // is called.
    settings.Lyrics.Transparency = 90;
    settings.Lyrics.TextBrightness = 150;
    settings.Lyrics.CancelSearchSongCount = 4;
    settings.Lyrics.SearchMusicFiles = false;
    settings.Lyrics.SearchInternet = false;
    page.ShowSettings();
    EXPECT_EQ(page.tbLyricsTransparency->Position(), 90);
    EXPECT_EQ(page.tbLyricsTextColor->Position(), 150);
    EXPECT_EQ(page.spLyricsCancelSearchSongCount->Value(), 4);
    // Setting a control from code could raise the same change event as a user's hand. An empty
    // list shows that filling the page does not come back as requests to the window.
    EXPECT_TRUE(host.calls.isEmpty()) << "showing is no change";
    // Reads the three controls anew at each call, so the same lambda serves before and after the
    // click.
    const auto enabled = [this] {
        return std::vector<bool> {page.cbLyricsAutoSearch->Enabled(),
                                  page.cbLyricsCancelSearchFailure->Enabled(),
                                  page.spLyricsCancelSearchSongCount->Enabled()};
    };
    EXPECT_EQ(enabled(), std::vector<bool>({false, false, false}));
    // One source is enough: the music files stay switched off, and the internet alone enables all
    // three controls.
    click(page.cbLyricsSearchInInternet);
    EXPECT_EQ(enabled(), std::vector<bool>({true, true, true}));
    EXPECT_TRUE(settings.Lyrics.SearchInternet);
}

TEST_F(LyricsPageTest, AChosenFontIsKeptToSizesSevenToFourteenAndSaved)
{
    vcl::ScriptedPrompt prompt;
    // Starts with another family and a size outside the range, so neither the family nor the size
    // checked below can be left over from the start.
    settings.Gui.LyricsFont = QFont(QStringLiteral("DejaVu Serif"), 30);
    struct Case {
        int chosen;
        int kept;
    };
    // 20 is cut to 14, 5 is raised to 7, and 11 lies inside the range and passes unchanged.
    for (const Case c : {Case {20, 14}, Case {5, 7}, Case {11, 11}}) {
        vcl::TFont font;
        font.Name = QStringLiteral("DejaVu Sans Mono");
        font.Size = c.chosen;
        // One answer is queued for each click and used up by it, so none is left for the click
        // after the loop.
        prompt.FontAnswers.push_back(font);
        host.calls.clear();
        page.btnLyricsChangeFont->Click();
        EXPECT_EQ(settings.Gui.LyricsFont.family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(settings.Gui.LyricsFont.pointSize(), c.kept) << c.chosen;
        // The list comparison includes the order: the font is saved first, then the lyrics
        // settings are applied, then the picture is redrawn.
        EXPECT_EQ(host.calls,
                  QStringList(
                      {QStringLiteral("save font"), QStringLiteral("apply"), QStringLiteral("redraw 128")}));
    }
    host.calls.clear();
    page.btnLyricsChangeFont->Click();  // no answer: cancelled
    // 11 is what the last round of the loop left behind. A cancelled dialog keeps it and asks
    // nothing of the window.
    EXPECT_EQ(settings.Gui.LyricsFont.pointSize(), 11);
    EXPECT_TRUE(host.calls.isEmpty());
}

}  // namespace
