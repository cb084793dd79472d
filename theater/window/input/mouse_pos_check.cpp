/*
 * Runs a timer whose tick passes the cursor's client position, or a point outside, to the host's
 * region check.
 */
#include "theater/window/input/mouse_pos_check.h"

#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

#include <QScopeGuard>

TMousePosCheck::TMousePosCheck(vcl::TComponent* owner, TMousePosCheckHost& host)
    : vcl::TComponent(owner),
      tmMousePosCheck(NewStoppedTimer(this, kIntervalMs, [this](vcl::TComponent*) { onMousePosCheck(); })),
      host_(host)
{
    tmMousePosCheck->Name = QStringLiteral("tmMousePosCheck");
}

void TMousePosCheck::onMousePosCheck()
{
    if (host_.Closing() || !tmMousePosCheck->Enabled() || busy_)
        return;
    busy_ = true;
    // Set up before the menu test, so that the early return there clears the mark as well.
    const auto clearBusy = qScopeGuard([this] { busy_ = false; });
    if (host_.PopupMenuOpen())
        return;
    host_.CheckRegionAt(host_.IsForegroundWindow() ? host_.ClientCursorPos() : vcl::TPoint(-1, -1));
}
