// The window's answers about the main picture to the hover highlight, the mouse and the
// window's sizing: the full-screen view, and the shown picture kept on screen while the window
// is resized.

#include "theater/window/frm_images.h"
#include "theater/window/main_picture_box.h"
#include "theater/window/main_picture_painter.h"
#include "theater/window/window_hosts.h"

bool TWindowHosts::FullScreenPictureShown() const
{
    return FullScreenActive();
}

void TWindowHosts::RestoreSavedMainPicture()
{
    if (w_.mainBox_)
        w_.mainBox_->RestoreMainPicToBuffer();
}

void TWindowHosts::LeaveQuickHelpAndFullScreenPicture()
{
    w_.LeaveQuickHelp();
    if (w_.mainPainter_)
        w_.mainPainter_->ExitFullscreenPic();
}

void TWindowHosts::DrawShownPictureDraft()
{
    if (w_.mainBox_ && w_.mainBox_->DrawShownMainPicture())
        PresentRect(MainImageRect());
}
