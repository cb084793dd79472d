// The "Multimedia Keyboard + Remote Control" and "ATI - Remote control" pages on bare sheets:
// the switches kept in the settings record and handed on to the media keys, the boxes that are
// only shown, the enabling, the remote registration, and the layout.

#include "theater/window/options/mm_keys_page.h"
#include "theater/window/options/remote_page.h"

#include "platform/registry/registry.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/layout_faults.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

void click(vcl::TCheckBox* box)
{
    box->Box()->click();
}

// The media keys only asked for their switches.
class IdleHost : public TMediaKeysHost {
public:
    bool TheaterStarted() const override { return false; }
    void HandleCommand(std::uint32_t, std::int32_t) override {}
    void ExecuteWindowCommand(int) override {}
    void PauseTheater() override {}
    void StopCurrentDeck() override {}
    void PlayPause() override {}
    void Play() override {}
    int SongLengthSeconds() const override { return 0; }
    int SongPositionSeconds() const override { return 0; }
    void SeekSong(int) override {}
};

class MMKeysPageTest : public ::testing::Test {
protected:
    MMKeysPageTest() { sheet_.SetBounds(0, 0, 700, 420); }

    vcl::TPanel sheet_ {nullptr};
    TKeysSettings keys_;
    QList<bool> changes_;
    TMMKeysPage page_ {&sheet_, keys_, [this](bool background) { changes_ << background; }};
};

// Each key's box switches its application command off in what the media keys are given, and
// the hook is told again (not started or stopped).
TEST_F(MMKeysPageTest, EachKeysBoxSwitchesItsCommand)
{
    keys_.MMVolumeUp = keys_.MMVolumeDown = keys_.MMMute = true;
    page_.ReadSettings();
    struct Case {
        vcl::TCheckBox* box;
        int command;
    };
    const Case cases[] = {
        {page_.cbMMMute, 8},       {page_.cbMMVolumeDown, 9}, {page_.cbMMVolumeUp, 10},
        {page_.cbMMNextTrack, 11}, {page_.cbMMPrevTrack, 12}, {page_.cbMMStop, 13},
        {page_.cbMMPlayPause, 14}, {page_.cbMMPlay, 46},      {page_.cbMMPause, 47},
    };
    IdleHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(c.box->Checked());
        changes_.clear();
        click(c.box);
        EXPECT_EQ(changes_, QList<bool> {false});
        const TMediaKeyOptions options = MediaKeyOptionsOf(keys_);
        // Only this command's switch is off: the others (and the ones switched before) as read.
        for (const Case& other : cases) {
            const bool before = &other <= &c;
            const auto enabledIn = [&](const TMediaKeyOptions& o) {
                TMediaKeys keys(nullptr, host, o);
                return keys.Enabled(other.command);
            };
            EXPECT_EQ(enabledIn(options), !before) << other.command;
        }
    }
}

// The two radio pairs keep both halves, and what the stop and pause keys do follows them.
TEST_F(MMKeysPageTest, TheStopAndPauseActionsKeepBothHalvesOfTheirPair)
{
    page_.ReadSettings();
    EXPECT_TRUE(page_.rbMMStopAsPause->Checked());
    EXPECT_TRUE(page_.rbMMPausePlayPause->Checked());
    page_.rbMMStopAsStop->Click();
    page_.rbMMPausePauseOnly->Click();
    EXPECT_FALSE(page_.rbMMStopAsPause->Checked()) << "a pair is a group of its own";
    EXPECT_FALSE(page_.rbMMPausePlayPause->Checked());
    EXPECT_FALSE(keys_.MMStopAsPause);
    EXPECT_TRUE(keys_.MMStopAsStop);
    EXPECT_TRUE(keys_.MMPausePauseOnly);
    EXPECT_FALSE(keys_.MMPausePlayPause);
    EXPECT_FALSE(MediaKeyOptionsOf(keys_).StopAsPause);
    EXPECT_TRUE(MediaKeyOptionsOf(keys_).PauseOnly);
    EXPECT_EQ(changes_, (QList<bool> {false, false}));

    // Read back from a record that says the opposite.
    keys_.MMStopAsPause = true;
    keys_.MMPausePauseOnly = false;
    page_.ReadSettings();
    EXPECT_TRUE(page_.rbMMStopAsPause->Checked());
    EXPECT_FALSE(page_.rbMMStopAsStop->Checked());
    EXPECT_TRUE(page_.rbMMPausePlayPause->Checked());
}

// "MMUse" and "MMHook" start or stop the background keys; without "MMUse" neither the hook box
// nor the functions can be changed.
TEST_F(MMKeysPageTest, TheSupportSwitchEnablesTheRestAndReachesTheBackground)
{
    keys_.MMUse = false;
    page_.ReadSettings();
    EXPECT_FALSE(page_.cbMMHook->Enabled());
    EXPECT_FALSE(page_.gbMMFunctions->Enabled());
    EXPECT_FALSE(MediaKeyOptionsOf(keys_).Use);

    click(page_.cbMMUse);
    EXPECT_TRUE(keys_.MMUse);
    EXPECT_TRUE(page_.cbMMHook->Enabled());
    EXPECT_TRUE(page_.gbMMFunctions->Enabled());
    click(page_.cbMMHook);
    EXPECT_FALSE(keys_.MMHook);
    EXPECT_FALSE(MediaKeyOptionsOf(keys_).Hook);
    EXPECT_EQ(changes_, (QList<bool> {true, true}));
}

// Fast forward and rewind are kept and shown only; the first two cannot be changed at all.
TEST_F(MMKeysPageTest, TheFastForwardBoxesAreOnlyShown)
{
    keys_.MMFastForwardWhenHeldDown = false;
    page_.ReadSettings();
    EXPECT_FALSE(page_.cbMMFastForwardWhenHeldDown->Checked());
    EXPECT_FALSE(page_.cbMMFastForward->Enabled());
    EXPECT_FALSE(page_.cbMMRewind->Enabled());
    click(page_.cbMMFastForward);
    EXPECT_TRUE(keys_.MMFastForward) << "a disabled box takes no click";
    click(page_.cbMMRewindWhenHeldDown);
    EXPECT_FALSE(keys_.MMRewindWhenHeldDown);
    click(page_.cbMMFastForwardWhenHeldDown);
    EXPECT_TRUE(keys_.MMFastForwardWhenHeldDown);
}

TEST_F(MMKeysPageTest, NothingOverlapsOrIsCut)
{
    page_.ReadSettings();
    sheet_.Widget()->show();
    EXPECT_EQ(zv::test::LayoutFaults(sheet_.Widget()).join(QLatin1Char('\n')).toStdString(), "");
}

const QString kRemoteSoftwareKey = QStringLiteral("\\Software\\ATI Technologies\\MultiMedia\\Remote Control");
const QString kRemotePluginKey = kRemoteSoftwareKey + QStringLiteral("\\Plug-Ins\\Zorvane");

// With the software the group registers and removes the plug-in; without it, it is disabled and
// writes nothing.
TEST(RemotePageTest, TheGroupRegistersThePlugInOnlyWithTheSoftware)
{
    vcl::TPanel sheet {nullptr};
    registry::TRegistry reg;
    {
        TRemotePage absent(&sheet, false, QStringLiteral("/opt/zorvane"));
        EXPECT_FALSE(absent.rbATIRemote->Enabled());
        absent.rbATIRemoteClick();
        EXPECT_FALSE(reg.KeyExists(kRemotePluginKey));
    }
    ASSERT_TRUE(reg.CreateKey(kRemoteSoftwareKey));
    TRemotePage page(&sheet, true, QStringLiteral("/opt/zorvane"));
    EXPECT_EQ(page.rbATIRemote->Items(),
              (QStringList {QStringLiteral("Enabled"), QStringLiteral("Disabled")}));
    EXPECT_EQ(page.rbATIRemote->ItemIndex(), 0);
    page.rbATIRemote->SetItemIndex(1);
    page.rbATIRemoteClick();
    EXPECT_FALSE(reg.KeyExists(kRemotePluginKey));
    page.rbATIRemote->SetItemIndex(0);
    page.rbATIRemoteClick();
    EXPECT_TRUE(reg.KeyExists(kRemotePluginKey));
    page.rbATIRemote->SetItemIndex(1);
    page.rbATIRemoteClick();
    EXPECT_FALSE(reg.KeyExists(kRemotePluginKey));
    EXPECT_TRUE(reg.KeyExists(kRemoteSoftwareKey)) << "the software's own key stays";
    ASSERT_TRUE(reg.DeleteKey(kRemoteSoftwareKey));
}

}  // namespace
