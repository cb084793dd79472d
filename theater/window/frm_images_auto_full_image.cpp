// The automatic full-screen picture of the theater window: after a quiet while in which a song
// plays in the active window, the main picture opens full screen; a key press or a mouse move
// closes what the timer opened and starts the quiet while again.

#include "audio/audio_manager.h"
#include "foundation/process/program_globals.h"
#include "platform/vcl/timer.h"
#include "theater/window/frm_images.h"
#include "theater/window/main_picture_handles.h"
#include "theater/window/main_picture_painter.h"
#include "theater/window/window_command_adapter.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_timer.h"

class TAutoFullImageWindowHost final : public TAutoFullImageHost {
public:
    explicit TAutoFullImageWindowHost(TFrmImages& w) : w_(w) {}

    bool Closing() const override { return gAppState > 1; }
    bool Started() const override { return w_.firstShowDone_; }
    bool AutoMaximize() const override { return w_.settings_.AlbumAnim.AutoMaximize; }
    bool ActiveAndFocused() const override { return w_.commandAdapter_->ApplicationActive(); }
    bool Playing() const override { return w_.audio_->GetPlayingSong() && w_.audio_->IsPlaying(); }
    bool FullScreenShown() const override { return w_.mainPainter_->IsFullScreenPic(); }
    bool ToggleFullscreenPic() override { return w_.mainPainter_->ToggleFullscreenPic(); }
    void ExitFullscreenPic() override { w_.mainPainter_->ExitFullscreenPic(); }

private:
    TFrmImages& w_;
};

void TFrmImages::createAutoFullImage()
{
    autoFullImageHost_ = std::make_unique<TAutoFullImageWindowHost>(*this);
    autoFullImage_ = std::make_unique<TAutoFullImage>(this, *autoFullImageHost_);
}

// "AlbumAnim" of the first show: the switch is read by the timer, the quiet while set here.
void TFrmImages::applyAutoFullImageSettings()
{
    if (!autoFullImage_)
        return;
    autoFullImage_->tmAutoFullImage->SetInterval(settings_.AlbumAnim.AutoMaximizeInterval);
    RestartTimer(autoFullImage_->tmAutoFullImage);
}

void TFrmImages::keepAutoFullImageSettings()
{
    if (autoFullImage_)
        settings_.AlbumAnim.AutoMaximizeInterval = autoFullImage_->tmAutoFullImage->Interval();
}

void TFrmImages::freeAutoFullImage()
{
    autoFullImage_.reset();
    autoFullImageHost_.reset();
}

void TWindowHosts::ResetAutoFullImageTimer()
{
    if (w_.autoFullImage_)
        w_.autoFullImage_->ResetAutoFullImageTimer();
}
