/*
 * Answers the hint panel's questions about the window and passes a resting cursor on as a move.
 * The answers are read afresh from the window, the views and the element registry at each call. A
 * move goes to the mouse handling first, then to the registry.
 */
#include "theater/window/adapters/hint_host.h"

#include "drawing/elems.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/common.h"
#include "theater/window/base/window.h"
#include "theater/window/input/mouse_input.h"

namespace {

constexpr int kMiniDisplayMode = 1;

}  // namespace

THintHost::THintHost(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                     TWindowPart<TTheaterMouse> mouse)
    : window_(window), common_(common), views_(views), mouse_(mouse)
{}

bool THintHost::MiniMode() const
{
    return views_.DisplayMode() == kMiniDisplayMode;
}

bool THintHost::HintsEnabled() const
{
    return gElemManager && gElemManager->HintsEnabled;
}

bool THintHost::HoverFollows() const
{
    return !window_.MiniPlayer() && window_.FirstShowDone() && !common_.Closing() && common_.WindowActive();
}

vcl::TPoint THintHost::ClientCursorPos() const
{
    // Without a registry the point lies outside the client area, so it matches nothing in the
    // window.
    return gElemManager ? gElemManager->GetClientCursorPos() : vcl::TPoint(-1, -1);
}

void THintHost::MoveWithoutButtons(const vcl::TPoint& point)
{
    // The 0 says that no button or modifier key is down.
    if (mouse_)
        mouse_->FormMouseMove(0, point.x(), point.y());
    // The mouse handling skips a move that goes nowhere: the registry looks again all the same.
    if (gElemManager)
        gElemManager->MouseMove(point, false);
}
