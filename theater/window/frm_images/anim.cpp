// The theater window's animations: the fade-out that ends its closing sequence, and the
// animation options' page with the settings of the first show.

#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "foundation/text/log.h"
#include "platform/vcl/timer.h"
#include "theater/window/adapters/animation_page_host.h"
#include "theater/window/base/exit_animation.h"
#include "theater/window/input/browser_mouse.h"
#include "theater/window/options/animation_page.h"
#include "theater/window/options/panel.h"

#include <QWidget>

void TFrmImages::exitAnimation()
{
    const auto& anim = settings_.AlbumAnim;
    if (!Widget()->isVisible() || WindowState() != vcl::TWindowState::wsNormal || !anim.ExitAnim
        || !settingsContext().ExitAnimAvailable)
        return;
    LogLine(QStringLiteral("Start fading out"));
    // The screen may still owe the last frames of the main picture: the fade shows the whole
    // picture the buffer holds.
    if (displayMode_ != 1)
        CopyToScreen(vcl::Rect(0, 0, ClientWidth(), ClientHeight()));
    if (audio_ && audio_->IsPlaying() && !audio_->IsMuted())
        audio_->FadeOutCurrent(kExitAudioFadeMs);
    RunExitAnimation(anim.ExitAnimDuration, [this](int alpha) {
        // A window without its native window takes no opacity; on an X server without a
        // compositor the opacity is taken and simply not shown.
        if (!Widget()->windowHandle())
            return false;
        SetAlphaBlend(true, alpha);
        return true;
    });
    LogLine(QStringLiteral("End fading out"));
}

void TFrmImages::createAnimationPage()
{
    if (miniPlayer_ || !parts_.options_)
        return;
    parts_.animationPageHost_ = std::make_unique<TAnimationPageWindowHost>(
        *this, common_, *this, settings_, parts_.mainBox_, parts_.mainPainter_, parts_.autoFullImage_,
        parts_.browserMouse_);
    parts_.animationPage_
        = std::make_unique<TAnimationPage>(parts_.options_->tabGUI, *parts_.animationPageHost_, settings_);
}

void TFrmImages::showAnimationSettings()
{
    if (parts_.mainPainter_)
        ApplyMainPictureFade(*parts_.mainPainter_, settings_);
    if (parts_.browserMouse_)
        parts_.browserMouse_->tmImagesAutoScroll->SetInterval(settings_.AlbumAnim.AutoScrollDelay);
    if (parts_.animationPage_)
        parts_.animationPage_->ShowSettings();
}
