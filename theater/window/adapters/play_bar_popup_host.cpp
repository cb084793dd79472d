// The window's answers to the play bar's popup menu.

#include "theater/window/adapters/play_bar_popup_host.h"

#include "audio/audio_manager.h"
#include "platform/vcl/std_controls.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/options/ext_player_page.h"
#include "theater/window/playback/sleep_timer.h"

// Passes the play bar menu's questions and switches straight on to the engine, the sleep timer,
// the settings and the outside player's options page, and keeps no state of its own. The engine is
// tested on each use: without one, mute, equalizer and automatic gain read as off and their
// switches do nothing. The sleep timer is used untested, so it must exist before the menu asks for
// it. The outside player's option is read from the settings but switched through its page.
TPlayBarPopupWindowHost::TPlayBarPopupWindowHost(TTheaterWindow& window, TTheaterViewServices& views,
                                                 TTheaterSettings& settings, TWindowPart<TAudioManager> audio,
                                                 TWindowPart<TSleepTimer> sleepTimer,
                                                 TWindowPart<TExtPlayerPage> extPlayerPage)
    : window_(window), views_(views), settings_(settings), audio_(audio), sleepTimer_(sleepTimer),
      extPlayerPage_(extPlayerPage)
{}

bool TPlayBarPopupWindowHost::Started() const
{
    return window_.FirstShowDone();
}

bool TPlayBarPopupWindowHost::Muted() const
{
    return audio_ && audio_->IsMuted();
}

void TPlayBarPopupWindowHost::SetMute(bool on)
{
    if (audio_)
        audio_->SetMute(on);
}

bool TPlayBarPopupWindowHost::EqualizerEnabled() const
{
    return audio_ && audio_->GetEqualizerEnabled();
}

void TPlayBarPopupWindowHost::SetEqualizerEnabled(bool on)
{
    if (audio_)
        audio_->SetEqualizerEnabled(on);
}

bool TPlayBarPopupWindowHost::AutoGain() const
{
    return audio_ && audio_->GetAutoGainEnabled();
}

void TPlayBarPopupWindowHost::ToggleAutoGain()
{
    if (audio_)
        audio_->ToggleAutoGain();
}

bool TPlayBarPopupWindowHost::SleepTimerRunning() const
{
    return sleepTimer_->Running();
}

void TPlayBarPopupWindowHost::ToggleSleepTimer()
{
    sleepTimer_->ToggleSleepTimer();
}

bool TPlayBarPopupWindowHost::ExtPlayerEnabled() const
{
    return settings_.ExtPlayer.ExtPlayerEnabled;
}

void TPlayBarPopupWindowHost::SetExtPlayerEnabled(bool on)
{
    TExtPlayerPage* page = extPlayerPage_.get();
    if (!page)
        return;
    // The click handler is given no value, so the box must hold the new state before the handler
    // runs.
    page->cbExtPlayerEnabled->SetChecked(on);
    page->cbExtPlayerEnabledClick();
}

void TPlayBarPopupWindowHost::RedrawScreen()
{
    views_.RedrawScreen(0, nullptr);
}
