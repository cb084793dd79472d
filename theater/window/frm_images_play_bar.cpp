// The play bar's popup menu: made with the views, its check marks set from the engine, the
// sleep timer, the outside-player option and the bar each time the bar's menu button opens it.

#include "audio/audio_manager.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "theater/views/player_controls.h"
#include "theater/window/ext_player_page.h"
#include "theater/window/frm_images.h"
#include "theater/window/play_bar_popup.h"
#include "theater/window/redraw_regions.h"
#include "theater/window/sleep_timer.h"
#include "theater/window/window_popup.h"

// The popup's reach into the window.
class TPlayBarPopupWindowHost final : public TPlayBarPopupHost {
public:
    explicit TPlayBarPopupWindowHost(TFrmImages& window) : w_(window) {}

    bool Started() const override { return w_.FirstShowDone(); }
    // Without an audio engine the three sound options read as off and their setters do nothing, so
    // the menu can be filled before or without one.
    bool Muted() const override { return w_.audio_ && w_.audio_->IsMuted(); }
    void SetMute(bool on) override
    {
        if (w_.audio_)
            w_.audio_->SetMute(on);
    }
    bool EqualizerEnabled() const override { return w_.audio_ && w_.audio_->GetEqualizerEnabled(); }
    void SetEqualizerEnabled(bool on) override
    {
        if (w_.audio_)
            w_.audio_->SetEqualizerEnabled(on);
    }
    bool AutoGain() const override { return w_.audio_ && w_.audio_->GetAutoGainEnabled(); }
    // Flips the engine's current state, where mute and the equalizer are given the state to take.
    void ToggleAutoGain() override
    {
        if (w_.audio_)
            w_.audio_->ToggleAutoGain();
    }
    bool SleepTimerRunning() const override { return w_.SleepTimer().Running(); }
    void ToggleSleepTimer() override { w_.SleepTimer().ToggleSleepTimer(); }
    bool ExtPlayerEnabled() const override { return w_.settings_.ExtPlayer.ExtPlayerEnabled; }
    void SetExtPlayerEnabled(bool on) override
    {
        // The change goes through the options page, so its check box and the menu agree. Without
        // the page nothing changes, and ExtPlayerEnabled() keeps reporting the stored setting.
        TExtPlayerPage* page = w_.ExtPlayerPage();
        if (!page)
            return;
        // The box must hold the new state before its click handler is run by hand.
        page->cbExtPlayerEnabled->SetChecked(on);
        page->cbExtPlayerEnabledClick();
    }
    void RedrawScreen() override { w_.RedrawScreen(0); }

private:
    TFrmImages& w_;
};

void TFrmImages::createPlayBarPopup()
{
    // The popup keeps working on the bar it is given by reference, so without a bar there is no
    // popup, and the two methods below then do nothing.
    if (!playerControls_)
        return;
    playBarPopupHost_ = std::make_unique<TPlayBarPopupWindowHost>(*this);
    playBarPopup_ = std::make_unique<TPlayBarPopup>(this, *playerControls_, *playBarPopupHost_, [this] {
        // The outside player's button option follows the bar's.
        if (TExtPlayerPage* page = ExtPlayerPage()) {
            // The page is brought in line with the bar before the redraw and the save, so all of
            // them work from the same ShowExtPlayer value.
            page->cbExtPlayerShowButton->SetChecked(playerControls_->ShowExtPlayer);
            page->cbExtPlayerShowButtonClick();
        }
        RedrawScreen(kRedrawLayoutChanged);
        playerControls_->SaveSettings(*gSettings);
    });
    // Gives the items their first state at creation; later openings refresh them again.
    ShowPlayBarMenu();
}

void TFrmImages::ShowPlayBarMenu()
{
    if (playBarPopup_)
        playBarPopup_->ShowPlayBarMenu();
}

void TFrmImages::PopupPlayBarMenu()
{
    if (!playBarPopup_)
        return;
    // The refresh comes before the opening because mute, the sleep timer or the outside player may
    // have changed elsewhere since the last time.
    ShowPlayBarMenu();
    Popup().MyPopup(playBarPopup_->mnPlaybar, -1, false, false, 0);
}
