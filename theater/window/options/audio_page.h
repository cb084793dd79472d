#pragma once

// The "Audio" options page's playback and output controls (on tabSoundFX's sheet): the volume
// source, gapless playback or cross-fading with their fade-over times, silence skipping and the
// output buffer length. Each change goes into the settings' "AudioManager" values and to the
// engine, but only once the window's first show is done, so loading the controls never reaches
// the engine twice. Switching between gapless and cross-fading keeps the playing song at its
// second. Window thread only.

#include "theater/window/base/settings.h"

#include <functional>

class TAudioManager;

namespace vcl {
class TButton;
class TCheckBox;
class TLabel;
class TRadioButton;
class TSpinEdit;
class TWinControl;
}  // namespace vcl

using TAudioSettings = decltype(TTheaterSettings::Audio);

// What the page reaches of the engine (TAudioManager).
class TAudioOptionsEngine {
public:
    virtual ~TAudioOptionsEngine() = default;
    virtual bool FirstShowDone() const = 0;
    // The second the current deck's song plays at; -1 without a current deck or song in play.
    virtual int PlayingSecond() = 0;
    virtual void SetSingleBuffer(bool on) = 0;
    virtual void SeekToPosition(int seconds) = 0;
    virtual void SetUseTrackFadeOverUser(bool on) = 0;
    virtual void SetUseTrackFadeOverAuto(bool on) = 0;
    virtual void SetFadeOverDurationUser(int ms) = 0;
    virtual void SetFadeOverDurationAuto(int ms) = 0;
    virtual void SetSkipSilence(bool on) = 0;
    virtual void SetSilenceDetectStart(int ms) = 0;
    virtual void SetDetectGap(bool on) = 0;
    virtual void SetGapDetectVolume(int volume) = 0;
    virtual void SetUseWaveVolume(bool on) = 0;
    // The new length (the engine keeps it within its limits); the length it kept.
    virtual int SetBufferLength(int ms) = 0;
};

// The engine itself behind TAudioOptionsEngine; firstShowDone tells whether the window's first
// show is done.
class TAudioManagerOptions : public TAudioOptionsEngine {
public:
    TAudioManagerOptions(TAudioManager& engine, std::function<bool()> firstShowDone);
    bool FirstShowDone() const override { return firstShowDone_(); }
    int PlayingSecond() override;
    void SetSingleBuffer(bool on) override;
    void SeekToPosition(int seconds) override;
    void SetUseTrackFadeOverUser(bool on) override;
    void SetUseTrackFadeOverAuto(bool on) override;
    void SetFadeOverDurationUser(int ms) override;
    void SetFadeOverDurationAuto(int ms) override;
    void SetSkipSilence(bool on) override;
    void SetSilenceDetectStart(int ms) override;
    void SetDetectGap(bool on) override;
    void SetGapDetectVolume(int volume) override;
    void SetUseWaveVolume(bool on) override;
    int SetBufferLength(int ms) override;

private:
    TAudioManager& engine_;
    std::function<bool()> firstShowDone_;
};

// The values the engine takes from the settings when the window is made that it has no
// constructor argument for: fade-over switches and times, gap detection and silence.
void ApplyFadeOverSettings(TAudioManager& engine, const TAudioSettings& settings);

class TAudioPage {
public:
    // The controls are made on `parent` (owned by it) from the settings. `writeBufferSize`
    // writes the settings' option values (the buffer length is written when applied).
    TAudioPage(vcl::TWinControl* parent, TAudioOptionsEngine& engine, TAudioSettings& settings,
               std::function<void()> writeBufferSize);

    vcl::TRadioButton* rbVolumeUseWindows;
    vcl::TRadioButton* rbVolumeUsePrivate;
    vcl::TRadioButton* rbSFXGapless;
    vcl::TRadioButton* rbSFXCrossfade;
    vcl::TCheckBox* cbSFXGaplessSkipSilence;
    vcl::TSpinEdit* spGapDetectionStart;
    vcl::TCheckBox* cbTrackFadeOverUser;
    vcl::TCheckBox* cbTrackFadeOverAuto;
    vcl::TSpinEdit* spTrackFadeOverUserDuration;
    vcl::TSpinEdit* spTrackFadeOverAutoDuration;
    vcl::TCheckBox* cbSFXDetectGap;  // hidden
    vcl::TSpinEdit* spGapDetectVolume;  // hidden; position = value / 5
    vcl::TSpinEdit* spAudioBufferSize;
    vcl::TButton* btnAudioBufferSizeApply;

    // The fade-over and silence controls from the settings (the first-run wizard changes them).
    void LoadFadeOverOptions();

    void rbVolumeUseWindowsClick();
    void rbSFXCrossfadeClick();
    void cbTrackFadeOverUserClick();
    void spTrackFadeOverAutoDurationChange();
    void cbSFXDetectGapClick();
    void spGapDetectVolumeChange();
    void spGapDetectionStartChange();
    void cbSFXGaplessSkipSilenceClick();
    void btnAudioBufferSizeApplyClick();

private:
    void enableModeControls();

    TAudioOptionsEngine& engine_;
    TAudioSettings& settings_;
    std::function<void()> writeBufferSize_;
    bool loading_ = false;
};
