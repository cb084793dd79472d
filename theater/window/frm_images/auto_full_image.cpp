// The automatic full-screen picture of the theater window: after a quiet while in which a song
// plays in the active window, the main picture opens full screen; a key press or a mouse move
// closes what the timer opened and starts the quiet while again.

#include "platform/vcl/timer.h"
#include "theater/window/adapters/auto_full_image_host.h"
#include "theater/window/base/timer.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/picture/handles.h"

void TFrmImages::createAutoFullImage()
{
    parts_.autoFullImage_ = std::make_unique<TAutoFullImage>(this, *parts_.autoFullImageHost_);
}

// "AlbumAnim" of the first show: the switch is read by the timer, the quiet while set here.
void TFrmImages::applyAutoFullImageSettings()
{
    if (!parts_.autoFullImage_)
        return;
    parts_.autoFullImage_->tmAutoFullImage->SetInterval(settings_.AlbumAnim.AutoMaximizeInterval);
    RestartTimer(parts_.autoFullImage_->tmAutoFullImage);
}

void TFrmImages::keepAutoFullImageSettings()
{
    if (parts_.autoFullImage_)
        settings_.AlbumAnim.AutoMaximizeInterval = parts_.autoFullImage_->tmAutoFullImage->Interval();
}

void TFrmImages::freeAutoFullImage()
{
    parts_.autoFullImage_.reset();
}
