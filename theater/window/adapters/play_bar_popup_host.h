#pragma once

// The theater window's answers to the play bar's popup menu (menus/play_bar_popup.h): the engine's
// mute, equalizer and automatic gain, the sleep timer, the outside player's option and the
// repaint. It touches only what its constructor is handed: the window, the views' seam, the
// settings record and the parts listed below. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/menus/play_bar_popup.h"

class TAudioManager;
class TExtPlayerPage;
class TSleepTimer;
class TTheaterViewServices;
class TTheaterWindow;
struct TTheaterSettings;

class TPlayBarPopupWindowHost final : public TPlayBarPopupHost {
public:
    TPlayBarPopupWindowHost(TTheaterWindow& window, TTheaterViewServices& views, TTheaterSettings& settings,
                            TWindowPart<TAudioManager> audio, TWindowPart<TSleepTimer> sleepTimer,
                            TWindowPart<TExtPlayerPage> extPlayerPage);

    bool Started() const override;
    bool Muted() const override;
    void SetMute(bool on) override;
    bool EqualizerEnabled() const override;
    void SetEqualizerEnabled(bool on) override;
    bool AutoGain() const override;
    void ToggleAutoGain() override;
    bool SleepTimerRunning() const override;
    void ToggleSleepTimer() override;
    bool ExtPlayerEnabled() const override;
    // The outside player's page takes the option as its box's click would.
    void SetExtPlayerEnabled(bool on) override;
    void RedrawScreen() override;

private:
    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TTheaterSettings& settings_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<TSleepTimer> sleepTimer_;
    TWindowPart<TExtPlayerPage> extPlayerPage_;
};
