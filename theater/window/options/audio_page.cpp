/*
 * Lays out the volume, track change and output buffer options, and takes each user change to the
 * settings and then to the engine. The page knows only TAudioOptionsEngine; TAudioManagerOptions
 * forwards its calls to the real TAudioManager, through setters or plain members.
 * ApplyFadeOverSettings hands stored values to that engine without the page. The change handlers
 * write nothing while loading_ is set or before the window's first show, while the buffer length
 * waits for its Apply button.
 */
#include "theater/window/options/audio_page.h"

#include "audio/audio_device.h"
#include "audio/audio_manager.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/options/page_controls.h"

using vcl::Bounds;

// ---- the engine ------------------------------------------------------------------------------

TAudioManagerOptions::TAudioManagerOptions(TAudioManager& engine, std::function<bool()> firstShowDone)
    : engine_(engine), firstShowDone_(std::move(firstShowDone))
{}

// Zero is a real position, the very start of a song, so callers must test for a negative result
// and not for zero.
int TAudioManagerOptions::PlayingSecond()
{
    TAudioDevice* deck = engine_.GetCurrentDeck();
    if (!deck || !engine_.GetCurrentSongInPlay())
        return -1;
    return deck->GetPositionSeconds();
}

void TAudioManagerOptions::SetSingleBuffer(bool on)
{
    engine_.SetSingleBuffer(on);
}

void TAudioManagerOptions::SeekToPosition(int seconds)
{
    engine_.SeekToPosition(seconds);
}

void TAudioManagerOptions::SetUseTrackFadeOverUser(bool on)
{
    // This switch is a plain member of the engine, while its automatic counterpart goes through a
    // setter; ApplyFadeOverSettings keeps the same split.
    engine_.UseTrackFadeOverUser = on;
}

void TAudioManagerOptions::SetUseTrackFadeOverAuto(bool on)
{
    engine_.SetUseTrackFadeOverAuto(on);
}

void TAudioManagerOptions::SetFadeOverDurationUser(int ms)
{
    engine_.SetFadeOverDurationUser(ms);
}

void TAudioManagerOptions::SetFadeOverDurationAuto(int ms)
{
    engine_.SetFadeOverDurationAuto(ms);
}

void TAudioManagerOptions::SetSkipSilence(bool on)
{
    engine_.SetSkipSilence(on);
}

void TAudioManagerOptions::SetSilenceDetectStart(int ms)
{
    engine_.SilenceDetectStart = ms;
}

void TAudioManagerOptions::SetDetectGap(bool on)
{
    engine_.DetectGap = on;
}

void TAudioManagerOptions::SetGapDetectVolume(int volume)
{
    engine_.GapDetectVolume = volume;
}

void TAudioManagerOptions::SetUseWaveVolume(bool on)
{
    engine_.SetUseWaveVolume(on);
}

// Reads the length back after setting it instead of returning ms, so the page stores and shows
// what the engine really uses.
int TAudioManagerOptions::SetBufferLength(int ms)
{
    engine_.SetBufferLength(ms);
    return engine_.GetBufferLength();
}

// Does not ask whether the first show is done, unlike the page's handlers. It leaves out the
// single buffer, wave volume and buffer length, which therefore have to reach the engine another
// way.
void ApplyFadeOverSettings(TAudioManager& engine, const TAudioSettings& settings)
{
    engine.UseTrackFadeOverUser = settings.UseTrackFadeOverUser;
    engine.SetUseTrackFadeOverAuto(settings.UseTrackFadeOverAuto);
    engine.SetFadeOverDurationUser(settings.FadeOverDurationUser);
    engine.SetFadeOverDurationAuto(settings.FadeOverDurationAuto);
    engine.DetectGap = settings.DetectGap;
    engine.GapDetectVolume = settings.GapDetectVolume;
    // No control on the page edits this value; it goes from the record to the engine as stored.
    engine.GapDetectionStart = settings.GapDetectionStart;
    engine.SilenceDetectStart = settings.SilenceDetectStart;
    engine.SetSkipSilence(settings.SkipSilence);
}

// ---- the page --------------------------------------------------------------------------------

namespace {

// There is no default step, so each caller states one that suits its range. Range and step are set
// before the first value.
vcl::TSpinEdit* spin(vcl::TWinControl* parent, const char* name, const vcl::TRect& bounds, int min, int max,
                     int step)
{
    auto* edit = MakeOptionControl<vcl::TSpinEdit>(parent, name, bounds);
    edit->SetRange(min, max);
    edit->SetIncrement(step);
    return edit;
}

}  // namespace

TAudioPage::TAudioPage(vcl::TWinControl* parent, TAudioOptionsEngine& engine, TAudioSettings& settings,
                       std::function<void()> writeBufferSize)
    : engine_(engine), settings_(settings), writeBufferSize_(std::move(writeBufferSize))
{
    auto* volume = MakeOptionControl<vcl::TGroupBox>(parent, "gbVolume", Bounds(8, 8, 584, 74),
                                                     QStringLiteral("Volume"));
    rbVolumeUseWindows
        = MakeOptionControl<vcl::TRadioButton>(volume, "rbVolumeUseWindows", Bounds(12, 20, 440, 22),
                                               QStringLiteral("Use Shared Wave Volume (default)"));
    rbVolumeUsePrivate = MakeOptionControl<vcl::TRadioButton>(
        volume, "rbVolumeUsePrivate", Bounds(12, 44, 440, 22), QStringLiteral("Use Private Volume"));

    // Radio buttons exclude one another within their parent, so this pair needs a group box apart
    // from the volume pair.
    auto* mode = MakeOptionControl<vcl::TGroupBox>(parent, "gbSFXMode", Bounds(8, 88, 584, 200),
                                                   QStringLiteral("Track Changes"));
    rbSFXGapless = MakeOptionControl<vcl::TRadioButton>(mode, "rbSFXGapless", Bounds(12, 20, 440, 22),
                                                        QStringLiteral("Gapless Playback"));
    cbSFXGaplessSkipSilence
        = MakeOptionControl<vcl::TCheckBox>(mode, "cbSFXGaplessSkipSilence", Bounds(32, 44, 330, 22),
                                            QStringLiteral("Skip absolute silence at the end of the track"));
    MakeOptionControl<vcl::TLabel>(mode, "", Bounds(368, 47, 70, 18), QStringLiteral("maximum"));
    // Goes by another name than its setting: the value is loaded from and stored to
    // SilenceDetectStart, not GapDetectionStart.
    spGapDetectionStart = spin(mode, "spGapDetectionStart", Bounds(442, 44, 70, 22), 200, 10000, 200);
    MakeOptionControl<vcl::TLabel>(mode, "", Bounds(518, 47, 30, 18), QStringLiteral("ms"));
    rbSFXCrossfade = MakeOptionControl<vcl::TRadioButton>(
        mode, "rbSFXCrossfade", Bounds(12, 76, 440, 22),
        QStringLiteral("Crossfade the volume when switching from track to track"));
    cbTrackFadeOverUser = MakeOptionControl<vcl::TCheckBox>(
        mode, "cbTrackFadeOverUser", Bounds(32, 100, 400, 22),
        QStringLiteral("Fade over when track is changed manually by user"));
    spTrackFadeOverUserDuration
        = spin(mode, "spTrackFadeOverUserDuration", Bounds(442, 100, 80, 22), 100, 10000, 100);
    cbTrackFadeOverAuto = MakeOptionControl<vcl::TCheckBox>(
        mode, "cbTrackFadeOverAuto", Bounds(32, 126, 400, 22),
        QStringLiteral("Fade over when track is changed automatically by player"));
    spTrackFadeOverAutoDuration
        = spin(mode, "spTrackFadeOverAutoDuration", Bounds(442, 126, 80, 22), 1000, 30000, 1000);
    // Hidden, yet loaded and wired like the others, so it keeps in step with the record.
    cbSFXDetectGap = MakeOptionControl<vcl::TCheckBox>(mode, "cbSFXDetectGap", Bounds(32, 160, 200, 22));
    cbSFXDetectGap->SetVisible(false);
    // Positions 1 to 20 stand for a GapDetectVolume of 5 to 100.
    spGapDetectVolume = spin(mode, "spGapDetectVolume", Bounds(240, 160, 60, 22), 1, 20, 1);
    spGapDetectVolume->SetVisible(false);

    auto* buffer = MakeOptionControl<vcl::TGroupBox>(parent, "gbAudioBuffer", Bounds(8, 294, 584, 76),
                                                     QStringLiteral("Output Buffer (ms)"));
    spAudioBufferSize = spin(buffer, "spAudioBufferSize", Bounds(12, 22, 80, 22), 200, 5000, 100);
    btnAudioBufferSizeApply = MakeOptionControl<vcl::TButton>(
        buffer, "btnAudioBufferSizeApply", Bounds(100, 20, 90, 26), QStringLiteral("Apply"));
    MakeOptionControl<vcl::TLabel>(
        buffer, "", Bounds(12, 50, 560, 18),
        QStringLiteral("Note: the new buffer size will only be used for the next tracks"));

    // The first fill comes before the handlers are attached below, so the starting values cannot
    // come back as user changes.
    loading_ = true;
    (settings_.UseWaveVolume ? rbVolumeUseWindows : rbVolumeUsePrivate)->SetChecked(true);
    // Set only here and after Apply; LoadFadeOverOptions does not touch the buffer length.
    spAudioBufferSize->SetValue(settings_.BufferSize);
    LoadFadeOverOptions();
    loading_ = false;
    enableModeControls();

    // Both buttons lead to one handler that looks only at rbVolumeUseWindows, so the outcome is
    // the same whichever of them reports the click.
    rbVolumeUseWindows->OnClick = [this](vcl::TComponent*) { rbVolumeUseWindowsClick(); };
    rbVolumeUsePrivate->OnClick = [this](vcl::TComponent*) { rbVolumeUseWindowsClick(); };
    rbSFXGapless->OnClick = [this](vcl::TComponent*) { rbSFXCrossfadeClick(); };
    rbSFXCrossfade->OnClick = [this](vcl::TComponent*) { rbSFXCrossfadeClick(); };
    cbTrackFadeOverUser->OnClick = [this](vcl::TComponent*) { cbTrackFadeOverUserClick(); };
    cbTrackFadeOverAuto->OnClick = [this](vcl::TComponent*) { cbTrackFadeOverUserClick(); };
    // The two durations also share a handler, which stores both on a change of either.
    spTrackFadeOverUserDuration->OnChange = [this](vcl::TComponent*) { spTrackFadeOverAutoDurationChange(); };
    spTrackFadeOverAutoDuration->OnChange = [this](vcl::TComponent*) { spTrackFadeOverAutoDurationChange(); };
    cbSFXDetectGap->OnClick = [this](vcl::TComponent*) { cbSFXDetectGapClick(); };
    spGapDetectVolume->OnChange = [this](vcl::TComponent*) { spGapDetectVolumeChange(); };
    spGapDetectionStart->OnChange = [this](vcl::TComponent*) { spGapDetectionStartChange(); };
    cbSFXGaplessSkipSilence->OnClick = [this](vcl::TComponent*) { cbSFXGaplessSkipSilenceClick(); };
    btnAudioBufferSizeApply->OnClick = [this](vcl::TComponent*) { btnAudioBufferSizeApplyClick(); };
}

// Can be called again once the handlers are attached, which is why it guards itself with loading_.
// Without that, setting the user duration could run the shared handler, which would store the
// automatic edit's old value over the one still to be loaded.
void TAudioPage::LoadFadeOverOptions()
{
    // Restored at the end instead of cleared, because the constructor calls this during its own
    // fill and needs the flag to stay set.
    const bool wasLoading = loading_;
    loading_ = true;
    (settings_.SingleBuffer ? rbSFXGapless : rbSFXCrossfade)->SetChecked(true);
    cbTrackFadeOverUser->SetChecked(settings_.UseTrackFadeOverUser);
    cbTrackFadeOverAuto->SetChecked(settings_.UseTrackFadeOverAuto);
    spTrackFadeOverUserDuration->SetValue(settings_.FadeOverDurationUser);
    spTrackFadeOverAutoDuration->SetValue(settings_.FadeOverDurationAuto);
    cbSFXGaplessSkipSilence->SetChecked(settings_.SkipSilence);
    spGapDetectionStart->SetValue(settings_.SilenceDetectStart);
    cbSFXDetectGap->SetChecked(settings_.DetectGap);
    // Whole division: 50 shows as 10, and so does 52. The record keeps its 52 until the user moves
    // the edit.
    spGapDetectVolume->SetValue(settings_.GapDetectVolume / 5);
    loading_ = wasLoading;
    // Comes after the last box is set, since the enabled states depend on the mode and both
    // fade-over boxes together.
    enableModeControls();
}

// The mode decides first, then each duration also needs its own box. When cross-fading with only
// the user box ticked, the user duration is enabled and the automatic one is not. In gapless mode
// both boxes and durations are disabled but keep their values.
void TAudioPage::enableModeControls()
{
    const bool gapless = rbSFXGapless->Checked();
    cbSFXGaplessSkipSilence->SetEnabled(gapless);
    spGapDetectionStart->SetEnabled(gapless);
    cbTrackFadeOverUser->SetEnabled(!gapless);
    cbTrackFadeOverAuto->SetEnabled(!gapless);
    spTrackFadeOverUserDuration->SetEnabled(!gapless && cbTrackFadeOverUser->Checked());
    spTrackFadeOverAutoDuration->SetEnabled(!gapless && cbTrackFadeOverAuto->Checked());
}

void TAudioPage::rbVolumeUseWindowsClick()
{
    // Leaves before the record is touched, so a click that comes too early changes neither
    // settings nor engine. The other change handlers use the same test.
    if (loading_ || !engine_.FirstShowDone())
        return;
    settings_.UseWaveVolume = rbVolumeUseWindows->Checked();
    engine_.SetUseWaveVolume(settings_.UseWaveVolume);
}

void TAudioPage::rbSFXCrossfadeClick()
{
    // Runs before the test below, so the controls follow the chosen mode even when nothing may be
    // stored yet.
    enableModeControls();
    if (loading_ || !engine_.FirstShowDone())
        return;
    settings_.SingleBuffer = rbSFXGapless->Checked();
    // Must be read before the buffer mode changes, as it is the place to return to. A song at
    // second 83 is sent back to 83 after the switch, and one at 0 is sent to 0; with -1 nothing is
    // playing and the seek is left out. Only whole seconds are kept.
    const int second = engine_.PlayingSecond();
    engine_.SetSingleBuffer(settings_.SingleBuffer);
    if (second >= 0)
        engine_.SeekToPosition(second);
}

// Serves both fade-over boxes: it first enables the duration that belongs to each, then stores and
// forwards both switches, including the one that did not change.
void TAudioPage::cbTrackFadeOverUserClick()
{
    enableModeControls();
    if (loading_ || !engine_.FirstShowDone())
        return;
    settings_.UseTrackFadeOverUser = cbTrackFadeOverUser->Checked();
    settings_.UseTrackFadeOverAuto = cbTrackFadeOverAuto->Checked();
    engine_.SetUseTrackFadeOverUser(settings_.UseTrackFadeOverUser);
    engine_.SetUseTrackFadeOverAuto(settings_.UseTrackFadeOverAuto);
}

void TAudioPage::spTrackFadeOverAutoDurationChange()
{
    if (loading_ || !engine_.FirstShowDone())
        return;
    // Both edits are read whichever changed, so each must already hold its proper value when this
    // runs; loading_ ensures that during a fill.
    settings_.FadeOverDurationUser = spTrackFadeOverUserDuration->Value();
    settings_.FadeOverDurationAuto = spTrackFadeOverAutoDuration->Value();
    engine_.SetFadeOverDurationUser(settings_.FadeOverDurationUser);
    engine_.SetFadeOverDurationAuto(settings_.FadeOverDurationAuto);
}

void TAudioPage::cbSFXDetectGapClick()
{
    if (loading_ || !engine_.FirstShowDone())
        return;
    settings_.DetectGap = cbSFXDetectGap->Checked();
    engine_.SetDetectGap(settings_.DetectGap);
}

void TAudioPage::spGapDetectVolumeChange()
{
    if (loading_ || !engine_.FirstShowDone())
        return;
    // The reverse of the division in LoadFadeOverOptions: position 7 is stored as 35. An edit
    // therefore always leaves a multiple of 5.
    settings_.GapDetectVolume = spGapDetectVolume->Value() * 5;
    engine_.SetGapDetectVolume(settings_.GapDetectVolume);
}

void TAudioPage::spGapDetectionStartChange()
{
    if (loading_ || !engine_.FirstShowDone())
        return;
    settings_.SilenceDetectStart = spGapDetectionStart->Value();
    engine_.SetSilenceDetectStart(settings_.SilenceDetectStart);
}

void TAudioPage::cbSFXGaplessSkipSilenceClick()
{
    if (loading_ || !engine_.FirstShowDone())
        return;
    settings_.SkipSilence = cbSFXGaplessSkipSilence->Checked();
    engine_.SetSkipSilence(settings_.SkipSilence);
}

// Needs no loading_ test, because filling the page never presses the button.
void TAudioPage::btnAudioBufferSizeApplyClick()
{
    if (!engine_.FirstShowDone())
        return;
    // The engine comes first here and the record second: if 5000 is asked for and the engine keeps
    // 4000, then 4000 is stored and shown.
    settings_.BufferSize = engine_.SetBufferLength(spAudioBufferSize->Value());
    spAudioBufferSize->SetValue(settings_.BufferSize);
    // The callback may be empty; the new length then stays in the record only. It runs last, so it
    // finds the length the engine kept.
    if (writeBufferSize_)
        writeBufferSize_();
}
