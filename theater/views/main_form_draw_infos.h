#pragma once

// One rendered frame of the theater window's main picture, travelling from the worker that
// renders it to the window thread: the worker creates it, draws into its bitmap, adds the
// picture's elements to its private element list and posts it (PostMainPictureFrame); the
// window's handler takes it over (TakeMainPictureFrame) and frees it. Never shared: the
// worker's until posted, the window's afterwards; a frame the window never handles (refused
// post, window destroyed with it queued) is freed by the post.

#include "drawing/draw_infos.h"
#include "platform/win/win_types.h"

#include <memory>

// The main picture's frame message: wParam kMainPictureFrameKind, lParam the frame.
inline constexpr win::UINT WM_MAIN_PICTURE_FRAME = win::WM_USER + 250;
inline constexpr win::WPARAM kMainPictureFrameKind = 1;

class TMainFormDrawInfos : public TKXDrawInfos {
public:
    // Kind 0, a private (unregistered) element list, every flag clear.
    TMainFormDrawInfos();

    // The frame is final (opaque, at full alpha, or the renderer's last): the window redraws
    // its picture overlay and adopts the frame's elements as the main picture's.
    bool Complete = false;
    // The window slides the new picture in.
    bool Animate = false;
    // The picture mode changed with this frame (the worker copies its work item's flag).
    bool ModeChanged = false;
    // The text overlay is painted into the frame (its text rectangle is then set).
    bool OverlayPainted = false;
};

// Posts the frame to the window; false, with the frame freed, when the post is refused.
bool PostMainPictureFrame(win::HWND Window, std::unique_ptr<TMainFormDrawInfos> Frame);
// The window's handler takes over the frame of a WM_MAIN_PICTURE_FRAME.
std::unique_ptr<TMainFormDrawInfos> TakeMainPictureFrame(win::LPARAM LParam);
