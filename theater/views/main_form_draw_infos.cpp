/*
 * Passes ownership of a rendered frame through a window message; TakeMainPictureFrame must get the
 * lParam of the message that PostMainPictureFrame posted.
 */
#include "theater/views/main_form_draw_infos.h"

#include "platform/win/owned_post.h"

TMainFormDrawInfos::TMainFormDrawInfos() : TKXDrawInfos(0, false)
{}

bool PostMainPictureFrame(win::HWND Window, std::unique_ptr<TMainFormDrawInfos> Frame)
{
    return win::PostOwnedMessage(Window, WM_MAIN_PICTURE_FRAME, kMainPictureFrameKind, std::move(Frame));
}

std::unique_ptr<TMainFormDrawInfos> TakeMainPictureFrame(win::LPARAM LParam)
{
    return win::TakeOwnedObject<TMainFormDrawInfos>(LParam);
}
