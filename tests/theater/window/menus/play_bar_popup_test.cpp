// The play bar's popup: the check marks follow the state of the moment when it opens, each
// switch drives its own part only after the start-up, and the bar's menu button opens it.

#include "theater/window/menus/play_bar_popup.h"

#include "platform/vcl/menus.h"
#include "tests/support/view_host.h"
#include "theater/views/player_controls.h"

#include <gtest/gtest.h>

namespace {

// The state is held in public flags, so a test can set it before the popup opens and read it after
// a click. The setters store what they are given and the toggles flip, with no check of started
// here: holding a click back before the start-up is left to the popup.
class PopupStateHost : public TPlayBarPopupHost {
public:
    bool Started() const override { return started; }
    bool Muted() const override { return muted; }
    void SetMute(bool on) override { muted = on; }
    bool EqualizerEnabled() const override { return equalizer; }
    void SetEqualizerEnabled(bool on) override { equalizer = on; }
    bool AutoGain() const override { return autoGain; }
    void ToggleAutoGain() override { autoGain = !autoGain; }
    bool SleepTimerRunning() const override { return sleeping; }
    void ToggleSleepTimer() override { sleeping = !sleeping; }
    bool ExtPlayerEnabled() const override { return extPlayer; }
    void SetExtPlayerEnabled(bool on) override { extPlayer = on; }
    void RedrawScreen() override { ++redraws; }

    // The equalizer starts on and the other four switches off, so the click test covers both
    // directions.
    bool started = true, muted = false, equalizer = true, autoGain = false, sleeping = false,
         extPlayer = false;
    int redraws = 0;
};

class PlayBarPopup : public ::testing::Test {
protected:
    zv::test::ViewHost view {QSize(800, 600)};
    TPlayerControls bar {view};
    vcl::TPopupMenu owner {nullptr};
    PopupStateHost host;
    // popup is declared last because it is given the other members and has to be destroyed before
    // them. The callback does nothing, as no test here looks at it.
    TPlayBarPopup popup {&owner, bar, host, [] {}};
};

TEST_F(PlayBarPopup, TheChecksShowTheStateOfTheMomentItOpens)
{
    // The five values are the opposite of the host's defaults, so a check mark that was not
    // renewed on opening would show.
    host.muted = true;
    host.equalizer = false;
    host.autoGain = true;
    host.sleeping = true;
    host.extPlayer = true;
    // The layout is set on the bar, not on the popup: opening has to read it from there, check
    // mnPlayBarLayout1 and disable the bitrate item.
    bar.Layout = 1;
    popup.ShowPlayBarMenu();
    EXPECT_TRUE(popup.mnPlaybarMuteActive->Checked());
    EXPECT_FALSE(popup.mnPlaybarEqualizerActive->Checked());
    EXPECT_TRUE(popup.mnPlaybarAutogainActive->Checked());
    EXPECT_TRUE(popup.mnPlaybarSleepTimerActive->Checked());
    EXPECT_TRUE(popup.mnPlaybarExtPlayerActive->Checked());
    EXPECT_TRUE(popup.Layout.mnPlayBarLayout1->Checked());
    EXPECT_FALSE(popup.Layout.mnPlayBarShowBitrate->Enabled());
    EXPECT_EQ(popup.mnPlaybar->Items()->FindByName(QStringLiteral("mnPlaybarLayout")), popup.mnPlaybarLayout);
}

TEST_F(PlayBarPopup, EachSwitchDrivesItsPartAndTheChecksFollowWhatItDid)
{
    popup.ShowPlayBarMenu();
    const struct {
        vcl::TMenuItem* item;
        // A pointer to member names the flag, so one loop can read the same flag in the host and
        // in its copy.
        bool PopupStateHost::*state;
    } cases[] = {{popup.mnPlaybarMuteActive, &PopupStateHost::muted},
                 {popup.mnPlaybarEqualizerActive, &PopupStateHost::equalizer},
                 {popup.mnPlaybarAutogainActive, &PopupStateHost::autoGain},
                 {popup.mnPlaybarSleepTimerActive, &PopupStateHost::sleeping},
                 {popup.mnPlaybarExtPlayerActive, &PopupStateHost::extPlayer}};
    for (const auto& c : cases) {
        const bool before = host.*c.state;
        // A full copy of the host, taken before the click, is what the flags of the other switches
        // are compared with.
        const PopupStateHost others = host;
        c.item->Click();
        EXPECT_EQ(host.*c.state, !before) << c.item->Name.toStdString();
        EXPECT_EQ(c.item->Checked(), !before) << c.item->Name.toStdString();
        // The others stay as they were.
        for (const auto& other : cases) {
            if (other.state != c.state) {
                EXPECT_EQ(host.*other.state, others.*other.state) << c.item->Name.toStdString();
            }
        }
    }
    // Five clicks give one redraw each, and opening the popup gives none.
    EXPECT_EQ(host.redraws, 5);
}

TEST_F(PlayBarPopup, BeforeTheStartUpASwitchChangesNothing)
{
    host.started = false;
    popup.ShowPlayBarMenu();
    for (vcl::TMenuItem* item :
         {popup.mnPlaybarMuteActive, popup.mnPlaybarAutogainActive, popup.mnPlaybarExtPlayerActive})
        item->Click();
    EXPECT_FALSE(host.muted);
    EXPECT_FALSE(host.autoGain);
    EXPECT_FALSE(host.extPlayer);
    // The mark must stay off too: it follows the host's state, which did not change, and not the
    // click.
    EXPECT_FALSE(popup.mnPlaybarMuteActive->Checked());
    EXPECT_EQ(host.redraws, 0);
}

}  // namespace
