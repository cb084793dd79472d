/*
 * Works out the picture box for a handle drag and, separately, opens the full-screen picture after
 * a quiet period. The drag function keeps no state and computes from the starting box and the
 * total offset. In TAutoFullImage the timer opens the view and marks this in Tag, while user input
 * goes through ResetAutoFullImageTimer, which closes a view so marked and restarts the wait.
 */
#include "theater/window/picture/handles.h"

#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

#include <algorithm>

QRect DragMainImageBox(int kind, const QRect& start, int dx, int dy, const TBoxDragLimits& limits)
{
    const int l0 = start.left();
    const int t0 = start.top();
    const int w0 = start.width();
    const int h0 = start.height();
    const int minSide = limits.MinSide;
    // std::clamp needs its lower bound not above the upper, so a small window must not push the
    // maximum below MinSide. The std::max in leftOf serves the same purpose.
    const int maxSide = std::max(limits.MinSide, limits.Usable);
    const int minLeft = 3 * limits.HistoryCellMax;
    auto side = [&](int value) { return std::clamp(value, minSide, maxSide); };
    auto leftOf = [&](int value, int upper) { return std::clamp(value, minLeft, std::max(minLeft, upper)); };
    const int maxLeft = limits.ClientWidth - 3 * limits.HistoryCellMax - minSide;

    int left = l0;
    int width = w0;
    int height = h0;
    switch (kind) {
    case 1: {
        // The right edge stays put while no limit applies: from width 400, dx = -50 gives side 450
        // and moves left by -50.
        const int s = side(w0 - dx);
        width = height = s;
        left = leftOf(l0 - (s - w0), maxLeft);
        break;
    }
    case 2:
        left = leftOf(l0 + dx, maxLeft);
        width = side(w0 - dx);
        height = side(h0 + dy);
        break;
    case 3:
        width = height = side(h0 + dy);
        break;
    case 4:
        width = side(w0 + dx);
        height = side(h0 + dy);
        break;
    case 5:
        width = height = side(w0 + dx);
        break;
    case 6:
        left = leftOf(l0 + dx, limits.ClientWidth - 3 * limits.HistoryCellMax - w0);
        break;
    default:
        break;
    }
    // For kind 4 from 400 x 400, dx = 30 and dy = 10 give 430 and 410, so the box becomes 430
    // square.
    if (kind == 2 || kind == 4)
        width = height = dx > 0 ? std::max(width, height) : std::min(width, height);
    return QRect(left, t0, width, height);
}

TAutoFullImage::TAutoFullImage(vcl::TComponent* owner, TAutoFullImageHost& host)
    : vcl::TComponent(owner), host_(host)
{
    tmAutoFullImage
        = NewStoppedTimer(this, kDefaultIntervalMs, [this](vcl::TComponent*) { tmAutoFullImageTimer(); });
    RestartTimer(tmAutoFullImage);
}

void TAutoFullImage::tmAutoFullImageTimer()
{
    if (host_.Closing() || !host_.Started() || !tmAutoFullImage->Enabled())
        return;
    if (!host_.AutoMaximize() || !host_.ActiveAndFocused() || !host_.Playing() || host_.FullScreenShown())
        return;
    // Marked only when the toggle succeeded, so a view opened by other means is not closed by the
    // next key or mouse move.
    if (host_.ToggleFullscreenPic())
        Tag = 1;
}

void TAutoFullImage::ResetAutoFullImageTimer()
{
    if (!host_.Started() || host_.Closing())
        return;
    if (Tag == 1) {
        if (host_.FullScreenShown())
            host_.ExitFullscreenPic();
        Tag = 0;
    }
    RestartTimer(tmAutoFullImage);
}

void TAutoFullImage::MouseMoved(QPoint position)
{
    // The comparison is with the last accepted position, so slow drift adds up: steps of one pixel
    // count at the third. The first position is accepted whatever it is.
    const bool moved = !hasMouse_ || std::abs(position.x() - lastMouse_.x()) > kMouseSlack
        || std::abs(position.y() - lastMouse_.y()) > kMouseSlack;
    if (!moved)
        return;
    hasMouse_ = true;
    lastMouse_ = position;
    ResetAutoFullImageTimer();
}

void TAutoFullImage::SetTimeoutMinutes(int minutes)
{
    if (host_.Closing())
        return;
    // Out-of-range values are clamped: 0 becomes 1 minute, 45 becomes 20 minutes or 1200000 ms.
    tmAutoFullImage->SetInterval(std::clamp(minutes, 1, 20) * 60000);
    RestartTimer(tmAutoFullImage);
}

int TAutoFullImage::TimeoutMinutes() const
{
    return tmAutoFullImage->Interval() / 60000;
}
