/*
 * Puts the audio, equalizer and sleep timer pages on bare forms, works their controls as a user
 * would and checks both ends: the calls that reach a recording engine or host, and the values kept
 * in the settings struct. The pages write into the struct they are given, so a test can store that
 * struct, read it into a new one and build a second page from it. The sleep timer runs on a fake
 * clock, so its minute passes within one call.
 */
#include "theater/window/options/audio_page.h"
#include "theater/window/options/equalizer_page.h"
#include "theater/window/options/sleep_timer_page.h"

#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>

#include <map>

// The "Audio" page's controls on recording engines: what reaches the engine and when, what the
// settings keep across a closing and the next start, the equalizer bars and the sleep timer.

namespace {

// Takes the place of the audio engine: Shown, Second and KeptBufferLimit decide what the page is
// told, while Calls and Values keep what it sent.
class RecordingAudioEngine : public TAudioOptionsEngine {
public:
    bool Shown = true;
    int Second = -1;
    int KeptBufferLimit = 5000;
    std::vector<QString> Calls;
    // Holds the last value for each name, whereas Calls keeps the order and the repeats; clearing
    // Calls leaves these values in place.
    std::map<QString, int> Values;

    bool FirstShowDone() const override { return Shown; }
    int PlayingSecond() override { return Second; }
    void SetSingleBuffer(bool on) override { record("SingleBuffer", on); }
    void SeekToPosition(int seconds) override { record("Seek", seconds); }
    void SetUseTrackFadeOverUser(bool on) override { record("FadeOverUser", on); }
    void SetUseTrackFadeOverAuto(bool on) override { record("FadeOverAuto", on); }
    void SetFadeOverDurationUser(int ms) override { record("DurationUser", ms); }
    void SetFadeOverDurationAuto(int ms) override { record("DurationAuto", ms); }
    void SetSkipSilence(bool on) override { record("SkipSilence", on); }
    void SetSilenceDetectStart(int ms) override { record("SilenceDetectStart", ms); }
    void SetDetectGap(bool on) override { record("DetectGap", on); }
    void SetGapDetectVolume(int volume) override { record("GapDetectVolume", volume); }
    void SetUseWaveVolume(bool on) override { record("WaveVolume", on); }
    int SetBufferLength(int ms) override
    {
        // Records the length asked for but returns the one kept, so a test can tell the two apart:
        // with a limit of 2000, a request for 3500 is recorded as 3500 and answered with 2000.
        record("Buffer", ms);
        return std::min(ms, KeptBufferLimit);
    }

private:
    // Switches arrive here as int, so on is kept as 1 and off as 0.
    void record(const char* name, int value)
    {
        Calls.push_back(QString::fromLatin1(name));
        Values[QString::fromLatin1(name)] = value;
    }
};

// Goes through Qt's click(), which does nothing on a disabled button, so a control that is
// switched off stays unchanged just as it does for a user.
void userClick(vcl::TRadioButton* button)
{
    button->Button()->click();
}

void userClick(vcl::TCheckBox* box)
{
    box->Box()->click();
}

TEST(AudioPage, NothingReachesTheEngineBeforeTheFirstShow)
{
    vcl::TForm sheet(nullptr);
    RecordingAudioEngine engine;
    engine.Shown = false;
    TAudioSettings settings;
    TAudioPage page(&sheet, engine, settings, nullptr);
    // Three different ways to the engine are tried, a radio button, a spin box and the Apply
    // button, since each has its own handler.
    userClick(page.rbSFXCrossfade);
    page.spTrackFadeOverAutoDuration->SetValue(9000);
    page.btnAudioBufferSizeApply->Click();
    EXPECT_TRUE(engine.Calls.empty());
    EXPECT_TRUE(settings.SingleBuffer) << "the settings keep what the engine has";
}

// Gapless enables the silence controls, cross-fading the fade-over boxes, and each duration
// only with its box; switching keeps the playing song at its second.
TEST(AudioPage, SwitchingModesEnablesItsControlsAndKeepsTheSongAtItsSecond)
{
    vcl::TForm sheet(nullptr);
    RecordingAudioEngine engine;
    engine.Second = 42;
    TAudioSettings settings;
    // Set before the page is built, so the box for automatic fading starts unchecked and its
    // duration has to stay disabled in cross-fade mode too.
    settings.UseTrackFadeOverAuto = false;
    TAudioPage page(&sheet, engine, settings, nullptr);
    EXPECT_TRUE(page.cbSFXGaplessSkipSilence->Enabled());
    EXPECT_FALSE(page.cbTrackFadeOverUser->Enabled());

    userClick(page.rbSFXCrossfade);
    // Comparing the whole list fixes the order as well: the mode is switched first, then the song
    // is brought back to second 42.
    EXPECT_EQ(engine.Calls, (std::vector<QString> {QStringLiteral("SingleBuffer"), QStringLiteral("Seek")}));
    EXPECT_EQ(engine.Values[QStringLiteral("SingleBuffer")], 0);
    EXPECT_EQ(engine.Values[QStringLiteral("Seek")], 42);
    EXPECT_FALSE(settings.SingleBuffer);
    EXPECT_FALSE(page.spGapDetectionStart->Enabled());
    EXPECT_TRUE(page.spTrackFadeOverUserDuration->Enabled());
    EXPECT_FALSE(page.spTrackFadeOverAutoDuration->Enabled()) << "its box is off";

    engine.Second = -1;  // nothing in play: no seek
    // Cleared so that the seek from the first switch cannot be taken for one made by the second.
    engine.Calls.clear();
    userClick(page.rbSFXGapless);
    EXPECT_EQ(engine.Calls, std::vector<QString> {QStringLiteral("SingleBuffer")});
}

TEST(AudioPage, ApplyWritesTheBufferLengthTheEngineKept)
{
    vcl::TForm sheet(nullptr);
    RecordingAudioEngine engine;
    engine.KeptBufferLimit = 2000;
    TAudioSettings settings;
    int writes = 0;
    TAudioPage page(&sheet, engine, settings, [&] { ++writes; });
    page.spAudioBufferSize->SetValue(3500);
    EXPECT_TRUE(engine.Calls.empty()) << "only Apply hands the length on";
    page.btnAudioBufferSizeApply->Click();
    EXPECT_EQ(engine.Values[QStringLiteral("Buffer")], 3500);
    // The engine's answer counts, not the request: min(3500, 2000) = 2000 goes into the settings
    // and back into the spin box.
    EXPECT_EQ(settings.BufferSize, 2000);
    EXPECT_EQ(page.spAudioBufferSize->Value(), 2000);
    EXPECT_EQ(writes, 1);
}

// What the user sets on the page is what the next start reads and shows.
TEST(AudioPage, ChangesSurviveAClosingAndTheNextStart)
{
    vcl::TForm sheet(nullptr);
    RecordingAudioEngine engine;
    TTheaterSettings settings;
    {
        // The inner block destroys the page before anything is stored, so the values must already
        // be in the settings by then and cannot be handed over late.
        TAudioPage page(&sheet, engine, settings.Audio, nullptr);
        userClick(page.rbVolumeUsePrivate);
        userClick(page.rbSFXCrossfade);
        userClick(page.cbTrackFadeOverUser);
        page.spTrackFadeOverAutoDuration->SetValue(12000);
        userClick(page.cbSFXGaplessSkipSilence);  // disabled in cross-fade mode: no change
        // The control is disabled in cross-fade mode, yet a value set from code still reaches the
        // settings, and 3000 is expected back after the restart.
        page.spGapDetectionStart->SetValue(3000);
        page.spAudioBufferSize->SetValue(2500);
        page.btnAudioBufferSizeApply->Click();
    }
    EXPECT_EQ(engine.Values[QStringLiteral("WaveVolume")], 0);
    EXPECT_EQ(engine.Values[QStringLiteral("FadeOverUser")], 0);
    EXPECT_EQ(engine.Values[QStringLiteral("DurationAuto")], 12000);

    TkxIniFile ini(gRegistryRoot + QStringLiteral("\\AudioPageTest\\RoundTrip"));
    const TTheaterSettingsContext context;
    // The settings are written at both moments, after an option change and at closing, so the one
    // read at creation finds whatever either of them stores.
    for (TSettingsMoment m : {TSettingsMoment::Option, TSettingsMoment::Close})
        WriteTheaterSettings(ini, m, context, settings);
    // A new struct with the defaults, so the changed values below can only have come from the
    // store.
    TTheaterSettings next;
    ReadTheaterSettings(ini, TSettingsMoment::Create, context, next);
    EXPECT_FALSE(next.Audio.UseWaveVolume);
    EXPECT_FALSE(next.Audio.SingleBuffer);
    EXPECT_FALSE(next.Audio.UseTrackFadeOverUser);
    EXPECT_EQ(next.Audio.FadeOverDurationAuto, 12000);
    EXPECT_EQ(next.Audio.SilenceDetectStart, 3000);
    EXPECT_EQ(next.Audio.BufferSize, 2500);

    vcl::TForm nextSheet(nullptr);
    // Nothing is set on this second page; what it shows comes from its constructor and the
    // settings that were read.
    TAudioPage shown(&nextSheet, engine, next.Audio, nullptr);
    EXPECT_TRUE(shown.rbVolumeUsePrivate->Checked());
    EXPECT_TRUE(shown.rbSFXCrossfade->Checked());
    EXPECT_FALSE(shown.cbTrackFadeOverUser->Checked());
    EXPECT_EQ(shown.spTrackFadeOverAutoDuration->Value(), 12000);
    EXPECT_EQ(shown.spAudioBufferSize->Value(), 2500);
}

// Keeps the last gain for each band. Automatic gain is ignored, as the test is about the bars and
// the switch.
class RecordingEqualizerEngine : public TEqualizerEngine {
public:
    std::map<int, float> Bands;
    bool Enabled = false;
    bool FirstShowDone() const override { return true; }
    void SetEqualizerBand(int band, float gainDb) override { Bands[band] = gainDb; }
    void SetEqualizerEnabled(bool on) override { Enabled = on; }
    void SetAutoGain(int, bool) override {}
};

TEST(EqualizerPage, ABarMovedByTheUserSetsItsBandAndTheResetCentresEveryBar)
{
    vcl::TForm sheet(nullptr);
    RecordingEqualizerEngine engine;
    TEffectsSettings settings;
    TEqualizerOptions options(engine, settings);
    TEqualizerPage page(&sheet, options, settings);
    EXPECT_FALSE(page.tbEQ[0]->Enabled()) << "the bars follow the switch";
    userClick(page.cbEqualizer);
    EXPECT_TRUE(engine.Enabled);
    EXPECT_TRUE(page.tbEQ[0]->Enabled());

    // The bar runs from top to bottom, so the gain is 15 less the position: 0 gives +15 dB, 30
    // gives -15 dB and 10 gives 5 dB.
    const std::pair<int, float> moves[] = {{0, 15.0f}, {30, -15.0f}, {10, 5.0f}};
    for (const auto& [position, gain] : moves) {
        page.tbEQ[2]->SetPosition(position);
        EXPECT_EQ(engine.Bands[2], gain) << position;
        // The settings keep the bar's position and not the gain, so the reset position is 15 while
        // the gain is 0.
        EXPECT_EQ(settings.EQ[2], position);
    }
    page.btnEqualizerReset->Click();
    // The last move left this band at 5 dB, so a gain of 0 shows that the reset reached the engine
    // and not just the bars.
    EXPECT_EQ(engine.Bands[2], 0.0f);
    for (vcl::TTrackBar* bar : page.tbEQ)
        EXPECT_EQ(bar->Position(), 15);
}

// Counts as playing until the first pause, so the timer finds something to pause and sees that it
// worked. Neither standby nor hibernation is offered unless a test sets Suspend.
class SleepHost : public TSleepTimerHost {
public:
    bool Suspend = false;
    int Pauses = 0;
    bool Closing() const override { return false; }
    bool Playing() const override { return Pauses == 0; }
    void PausePlayback() override { ++Pauses; }
    bool CanSuspend() override { return Suspend; }
    bool CanHibernate() override { return false; }
    void SuspendSystem(bool) override {}
    void HideOptionsWindow() override {}
    void SleepTimerChanged() override {}
    void CloseBySleepTimer(TSleepAction) override {}
};

TEST(SleepTimerPage, StartShowsTheTimeLeftAndPauseFollowsAfterTheMinutes)
{
    // Time stands still until Advance is called. The clock is declared first so that it outlives
    // the timer and the page, which are destroyed before it.
    vcl::FakeClock clock(0);
    vcl::TForm sheet(nullptr);
    SleepHost host;
    TSleepTimerSettings settings;
    TSleepTimer timer(nullptr, host, settings);
    TSleepTimerPage page(&sheet, timer, settings);
    EXPECT_FALSE(page.rbSleepAction[2]->Enabled()) << "no standby offered";
    EXPECT_TRUE(page.rbSleepAction[0]->Checked());
    EXPECT_EQ(page.btnToggleSleepTimer->Caption(), QStringLiteral("Start"));

    page.spSuspendTimeout->SetValue(1);
    page.btnToggleSleepTimer->Click();
    EXPECT_EQ(page.btnToggleSleepTimer->Caption(), QStringLiteral("Stop"));
    // Compared with the timer's own text while the clock stands still, so the two cannot drift
    // apart between the calls.
    EXPECT_EQ(page.lblSleepRemainingTime->Caption(), timer.RemainingText());
    EXPECT_FALSE(page.lblSleepRemainingTime->Caption().isEmpty());
    // One minute is 60 * 1000 = 60000 ms; the pause falls due within this call, and the timer then
    // stops by itself.
    clock.Advance(60 * 1000);
    EXPECT_EQ(host.Pauses, 1);
    EXPECT_FALSE(timer.Running());

    userClick(page.rbSleepAction[1]);
    // The choice is kept as the number of the action, so the order of the buttons has to match the
    // values of TSleepAction.
    EXPECT_EQ(settings.Mode, int(TSleepAction::Exit));
}

}  // namespace
