// TWindowHosts as the command protocol's host for the main picture's codes: the album or the
// artist picture, the next or previous picture and the full-screen picture. The hotkeys share
// them through TKeysAdapter.

#include "covers/manager/main_picture.h"
#include "theater/window/frm_images.h"
#include "theater/window/main_picture_painter.h"
#include "theater/window/main_picture_timing.h"
#include "theater/window/window_hosts.h"

void TWindowHosts::ShowAlbumPicture()
{
    if (w_.mainPainter_ && w_.mainPainter_->SetMode(1))
        w_.RedrawScreen(MainPicFlags::kModeSwitch);
}

void TWindowHosts::ShowArtistPicture()
{
    if (w_.mainPainter_ && w_.mainPainter_->SetMode(2))
        w_.RedrawScreen(MainPicFlags::kModeSwitch);
}

void TWindowHosts::ToggleFullscreenPicture()
{
    if (w_.mainPainter_)
        w_.mainPainter_->ToggleFullscreenPic();
}

void TWindowHosts::ShowNextImage()
{
    if (w_.mainPicture_) {
        w_.mainPicture_->StepMainPicture(1);
        w_.RedrawScreen(MainPicFlags::kNewPicture);
    }
}

void TWindowHosts::ShowPreviousImage()
{
    if (w_.mainPicture_) {
        w_.mainPicture_->StepMainPicture(-1);
        w_.RedrawScreen(MainPicFlags::kNewPicture);
    }
}
