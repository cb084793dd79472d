// The animation options on the real window's "GUI" sheet, offscreen: each control changed as a
// user would writes its setting, the window acts on it (the main picture's enlargement and fade,
// the automatic full-screen picture's quiet while, the album auto-scroll's pace, the enabled
// durations), the close stores it, and the next window's page shows it again.

#include "theater/window/frm_images/frm_images.h"

#include "audio/bass_setup.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "tests/support/event_pump.h"
#include "tests/support/library_host.h"
#include "theater/window/input/browser_mouse.h"
#include "theater/window/options/animation_page.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/handles.h"
#include "theater/window/picture/painter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace animation_options_test {

// Runs each test against a real TFrmImages that reads the process-wide gSettings when it is built
// and writes it back when it is destroyed. SetUp opens a window, the tests drive the page's
// controls and compare the settings record, the window's parts and the store, and TearDown puts
// the stored values back. The store is the only thing passed from one window to the next, so a
// test that wants a second window resets the first, reads or writes the store, and then calls
// open().
class FrmImagesAnimationOptionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The static runs the environment setup once per process; later tests assert the kept
        // result, so a failed setup fails each of them.
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        open();
    }
    // The next windows of this process start from the design values again (the close stored
    // what a test set).
    void TearDown() override
    {
        // The window goes first because its close writes the settings; closed after the lines
        // below, it would overwrite the restored values with the test's.
        window.reset();
        // The cross-fade link, FadeMainImage and the window fading are not restored here: a new
        // window starts them as designed whatever the store holds.
        const QString anim = QStringLiteral("AlbumAnim");
        gSettings->WriteSectionInteger(QStringLiteral("Images"), QStringLiteral("MaxImageMag"), 5);
        gSettings->WriteSectionBool(anim, QStringLiteral("AutoMaximize"), false);
        // Milliseconds, while the page's field counts minutes: 300000 is 5 minutes.
        gSettings->WriteSectionInteger(anim, QStringLiteral("AutoMaximizeInterval"), 300000);
        gSettings->WriteSectionInteger(anim, QStringLiteral("FadeMainImageDuration"), 1200);
        gSettings->WriteSectionBool(anim, QStringLiteral("ExitAnim"), false);
        gSettings->WriteSectionInteger(anim, QStringLiteral("ExitAnimDuration"), 800);
        gSettings->WriteSectionBool(anim, QStringLiteral("StartupAnim"), false);
        gSettings->WriteSectionInteger(anim, QStringLiteral("AutoScrollDelay"), 400);
    }

    // A failed ASSERT leaves only this helper. Called from SetUp, it makes gtest skip the test
    // body.
    void open()
    {
        // The assignment builds the new window before it releases an old one, so callers reset the
        // old one first; otherwise the new window would read the store before the old one had
        // written it.
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        // The first show is completed by events after Show() returns, so the loop is pumped before
        // the tests touch the page.
        ASSERT_TRUE(zv::test::pumpUntil([this] { return window->FirstShowDone(); }));
        ASSERT_NE(window->Parts().AnimationPage(), nullptr);
    }
    // Dereferences the current window, so it may not be called between window.reset() and open(),
    // and a reference kept from before a reset is dangling.
    TAnimationPage& page() { return *window->Parts().AnimationPage(); }
    const TTheaterSettings& settings() { return window->Settings(); }

    // Declared before the window so that it is there before the window opens and is destroyed
    // after it.
    vcl::ScriptedPrompt prompt;
    std::unique_ptr<TFrmImages> window;
};

// What the user does to one control, what the settings record then holds, and what the
// window does with it (none where the window reads the record itself when it acts: the timer
// of the automatic full-screen picture, and the close, whose wait the exit animation's window
// tests show).
struct OptionRow {
    const char* name;
    std::function<void(TAnimationPage&)> change;
    std::function<bool(const TTheaterSettings&)> stored;
    std::function<bool(TFrmImages&)> acted;
};

// Clicks the Qt box itself, which flips its state and sends the signals of a user's click. The
// result therefore depends on the state before, and a disabled box ignores the click.
void click(vcl::TCheckBox* box)
{
    box->Box()->click();
}

TEST_F(FrmImagesAnimationOptionsTest, EachControlWritesItsSettingAndTheWindowActsOnIt)
{
    // The rows share one window and run in this order, so each starts from what the earlier ones
    // left.
    const OptionRow rows[] = {
        {"cbMaxImageMag 300%", [](TAnimationPage& p) { p.cbMaxImageMag->Combo()->setCurrentIndex(9); },
         [](const TTheaterSettings& s) { return s.Images.MaxImageMag == 9; },
         [](TFrmImages& w) {
             // The setting is the list index, and the percentage is what is added to the picture's
             // size: index 9, 300%, gives 1 + 3 = 4.0, and 300 x 4 = 1200.
             return w.Parts().MainPictureBox()->Shared().MaxMagnification.load() == 4.0
                 && w.Parts().AnimationPage()->lblImageMagExplanation->Caption()
                 == QStringLiteral("e.g.: 300x300 --> 1200x1200");
         }},
        {"cbMaxImageMag None", [](TAnimationPage& p) { p.cbMaxImageMag->Combo()->setCurrentIndex(0); },
         [](const TTheaterSettings& s) { return s.Images.MaxImageMag == 0; },
         [](TFrmImages& w) {
             // Index 0 adds nothing: the factor is 1.0 and 300 stays 300.
             return w.Parts().MainPictureBox()->Shared().MaxMagnification.load() == 1.0
                 && w.Parts().AnimationPage()->lblImageMagExplanation->Caption()
                 == QStringLiteral("e.g.: 300x300 --> 300x300");
         }},
        {"cbMainImageAutoMaximize", [](TAnimationPage& p) { click(p.cbMainImageAutoMaximize); },
         [](const TTheaterSettings& s) { return s.AlbumAnim.AutoMaximize; }, nullptr},
        {"eMainImageMaximizeTimeout 7",
         [](TAnimationPage& p) { p.eMainImageMaximizeTimeout->Spin()->setValue(7); },
         [](const TTheaterSettings& s) { return s.AlbumAnim.AutoMaximizeInterval == 7 * 60000; },
         [](TFrmImages& w) { return w.Parts().AutoFullImage()->tmAutoFullImage->Interval() == 7 * 60000; }},
        {"eFadeMainImageDuration 700",
         [](TAnimationPage& p) { p.eFadeMainImageDuration->Spin()->setValue(700); },
         [](const TTheaterSettings& s) { return s.AlbumAnim.FadeMainImageDuration == 700; },
         [](TFrmImages& w) { return w.Parts().MainPicturePainter()->FadeDurationMs == 700; }},
        {"cbLinkFadeOverToCrossover", [](TAnimationPage& p) { click(p.cbLinkFadeOverToCrossover); },
         [](const TTheaterSettings& s) { return s.AlbumAnim.LinkAlbumArtFadeOverToVolumeCrossover; },
         [](TFrmImages& w) { return w.Parts().MainPicturePainter()->LinkToCrossfade; }},
        {"cbFadeMainImage off", [](TAnimationPage& p) { click(p.cbFadeMainImage); },
         [](const TTheaterSettings& s) { return !s.AlbumAnim.FadeMainImage; },
         [](TFrmImages& w) {
             // The box starts checked, so the one click turns the fade off, and its duration field
             // must become disabled with it.
             return !w.Parts().MainPicturePainter()->FadeOption
                 && !w.Parts().AnimationPage()->eFadeMainImageDuration->Enabled();
         }},
        {"cbExitAnimation", [](TAnimationPage& p) { click(p.cbExitAnimation); },
         [](const TTheaterSettings& s) { return s.AlbumAnim.ExitAnim; },
         [](TFrmImages& w) { return w.Parts().AnimationPage()->eExitAnimDuration->Enabled(); }},
        {"eExitAnimDuration 1500", [](TAnimationPage& p) { p.eExitAnimDuration->Spin()->setValue(1500); },
         [](const TTheaterSettings& s) { return s.AlbumAnim.ExitAnimDuration == 1500; }, nullptr},
        {"cbStartupAnimation", [](TAnimationPage& p) { click(p.cbStartupAnimation); },
         [](const TTheaterSettings& s) { return s.AlbumAnim.StartupAnim; },
         [](TFrmImages& w) { return w.Parts().AnimationPage()->spStartupAnimDuration->Enabled(); }},
        {"eAlbumsAutoScrollDelay 250",
         [](TAnimationPage& p) { p.eAlbumsAutoScrollDelay->Spin()->setValue(250); },
         [](const TTheaterSettings& s) { return s.AlbumAnim.AutoScrollDelay == 250; },
         [](TFrmImages& w) { return w.Parts().BrowserMouse()->tmImagesAutoScroll->Interval() == 250; }},
        {"cbGUIFading", [](TAnimationPage& p) { click(p.cbGUIFading); },
         [](const TTheaterSettings& s) { return s.Fading.Active; },
         [](TFrmImages& w) {
             return w.Parts().AnimationPage()->eFadeTimeOut->Enabled()
                 && w.Parts().AnimationPage()->eFadeSpeed->Enabled();
         }},
    };
    // The design states the rows start from.
    ASSERT_FALSE(page().cbExitAnimation->Checked()) << "the tests' environment has it off";
    // Must start disabled, or the row that expects it enabled after the click would prove nothing.
    ASSERT_FALSE(page().eExitAnimDuration->Enabled());
    // The click rows flip their boxes, so the expected end states hold only from these start
    // states.
    ASSERT_FALSE(page().cbMainImageAutoMaximize->Checked());
    ASSERT_FALSE(page().cbLinkFadeOverToCrossover->Checked());
    ASSERT_TRUE(page().cbFadeMainImage->Checked());
    ASSERT_FALSE(page().cbGUIFading->Checked());
    ASSERT_FALSE(page().eFadeTimeOut->Enabled());
    // These controls are hidden from the user but stay wired: click() and setValue() work on them
    // without their being visible.
    for (vcl::TControl* hidden : {static_cast<vcl::TControl*>(page().cbStartupAnimation),
                                  static_cast<vcl::TControl*>(page().eAlbumsAutoScrollDelay),
                                  static_cast<vcl::TControl*>(page().cbGUIFading)})
        EXPECT_FALSE(hidden->Visible()) << hidden->Name.toStdString();
    // No events are pumped between a change and its checks, so the setting and the window's
    // reaction must be in place when the control's signal returns.
    for (const OptionRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.change(page());
        EXPECT_TRUE(row.stored(settings()));
        // A row with nullptr holds an empty std::function, and calling that would throw.
        if (row.acted)
            EXPECT_TRUE(row.acted(*window));
    }
}

// The close stores what the page set; the next window's page shows it (the values the store
// keeps; "FadeMainImage", the link to the cross-fade and the window fading start as designed).
TEST_F(FrmImagesAnimationOptionsTest, TheCloseStoresThePagesValuesAndTheNextWindowShowsThem)
{
    // The values chosen here differ from those TearDown restores, such as 7 against 5 and 12
    // minutes against 5, so a window that fell back to its defaults would fail.
    page().cbMaxImageMag->Combo()->setCurrentIndex(7);
    page().eMainImageMaximizeTimeout->Spin()->setValue(12);
    click(page().cbMainImageAutoMaximize);
    page().eFadeMainImageDuration->Spin()->setValue(1800);
    page().eExitAnimDuration->Spin()->setValue(2500);
    page().eAlbumsAutoScrollDelay->Spin()->setValue(600);
    click(page().cbLinkFadeOverToCrossover);
    // Destroying the window stores its settings; the store is read only after this.
    window.reset();
    const QString anim = QStringLiteral("AlbumAnim");
    // ReadBoolValue takes its section from SetSection, so the section is chosen anew at each call.
    // The default false lets a missing key fail the checks.
    const auto storedBool = [&anim](const char* key) {
        gSettings->SetSection(anim);
        return gSettings->ReadBoolValue(QString::fromLatin1(key), false);
    };
    // The default -1 is no list index, so a missing key cannot pass for a stored one.
    EXPECT_EQ(gSettings->ReadSectionInteger(QStringLiteral("Images"), QStringLiteral("MaxImageMag"), -1), 7);
    EXPECT_EQ(gSettings->ReadSectionInteger(anim, QStringLiteral("AutoMaximizeInterval"), 0), 12 * 60000);
    EXPECT_TRUE(storedBool("AutoMaximize"));
    EXPECT_EQ(gSettings->ReadSectionInteger(anim, QStringLiteral("FadeMainImageDuration"), 0), 1800);
    EXPECT_EQ(gSettings->ReadSectionInteger(anim, QStringLiteral("ExitAnimDuration"), 0), 2500);
    EXPECT_EQ(gSettings->ReadSectionInteger(anim, QStringLiteral("AutoScrollDelay"), 0), 600);
    EXPECT_TRUE(storedBool("LinkAlbumArtFadeOverToVolumeCrossover"));

    open();
    EXPECT_EQ(page().cbMaxImageMag->ItemIndex(), 7);
    // Index 7 gives the factor 3.0, and 300 x 3 = 900.
    EXPECT_EQ(page().lblImageMagExplanation->Caption(), QStringLiteral("e.g.: 300x300 --> 900x900"));
    EXPECT_EQ(window->Parts().MainPictureBox()->Shared().MaxMagnification.load(), 3.0);
    EXPECT_EQ(page().eMainImageMaximizeTimeout->Value(), 12);
    EXPECT_TRUE(page().cbMainImageAutoMaximize->Checked());
    EXPECT_EQ(window->Parts().AutoFullImage()->tmAutoFullImage->Interval(), 12 * 60000);
    EXPECT_EQ(page().eFadeMainImageDuration->Value(), 1800);
    EXPECT_EQ(window->Parts().MainPicturePainter()->FadeDurationMs, 1800);
    EXPECT_EQ(page().eExitAnimDuration->Value(), 2500);
    EXPECT_EQ(page().eAlbumsAutoScrollDelay->Value(), 600);
    EXPECT_EQ(window->Parts().BrowserMouse()->tmImagesAutoScroll->Interval(), 600);
    // The close stored this link as true, as checked above, yet a new window does not take it up.
    EXPECT_FALSE(page().cbLinkFadeOverToCrossover->Checked()) << "off at every start";
    EXPECT_FALSE(window->Parts().MainPicturePainter()->LinkToCrossfade);
}

// Stored values the controls cannot show keep their values when the page shows them: the two
// largest enlargements have no list item, and a quiet while of 90 s shows as one minute.
TEST_F(FrmImagesAnimationOptionsTest, StoredValuesTheControlsCannotShowSurviveThePage)
{
    // Closed before the writes below, as its close would replace them with its own values.
    window.reset();
    gSettings->WriteSectionInteger(QStringLiteral("Images"), QStringLiteral("MaxImageMag"), 11);
    gSettings->WriteSectionInteger(QStringLiteral("AlbumAnim"), QStringLiteral("AutoMaximizeInterval"),
                                   90000);
    open();
    // With no item for index 11 the list selects nothing; the caption and the picture box get the
    // factor 6.0 from the setting, not from the list, and 300 x 6 = 1800.
    EXPECT_EQ(page().cbMaxImageMag->ItemIndex(), -1);
    EXPECT_EQ(page().lblImageMagExplanation->Caption(), QStringLiteral("e.g.: 300x300 --> 1800x1800"));
    // Showing the page must not count as a change by the user, which would write the list's -1
    // over the 11.
    EXPECT_EQ(settings().Images.MaxImageMag, 11);
    EXPECT_EQ(window->Parts().MainPictureBox()->Shared().MaxMagnification.load(), 6.0);
    // 90000 / 60000 is 1.5, and the field shows the whole minutes only.
    EXPECT_EQ(page().eMainImageMaximizeTimeout->Value(), 1);
    // Were the shown minute written back, this would be 60000.
    EXPECT_EQ(settings().AlbumAnim.AutoMaximizeInterval, 90000);
    EXPECT_EQ(window->Parts().AutoFullImage()->tmAutoFullImage->Interval(), 90000);
}

}  // namespace animation_options_test
