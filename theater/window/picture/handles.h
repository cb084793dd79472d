#pragma once

// The main picture box resized or moved by hand with the handles around it, and the automatic
// full-screen picture after a quiet while. Window thread.

#include "platform/vcl/component.h"

#include <QPoint>
#include <QRect>

namespace vcl {
class TTimer;
}

// ---- the handles --------------------------------------------------------------------------

// The handle kinds: 1 left edge, 2 lower left corner, 3 bottom edge, 4 lower right corner,
// 5 right edge, 6 move.
struct TBoxDragLimits {
    int MinSide = 0;  // gMainImageMin
    int Usable = 0;  // BarsTop - (play bar height + gLineHeight + 3 gBarHeight)
    int HistoryCellMax = 0;  // gHistoryCellMax
    int ClientWidth = 0;
};

// The box after a drag by (dx, dy) from the press on a handle of the kind, starting from Start:
// sides kept to MinSide..Usable, the left edge to 3 x HistoryCellMax .. client width - 3 x
// HistoryCellMax - MinSide (for a move, less the box width instead); the corners make the box
// square, with the larger side while the drag goes right, else the smaller.
QRect DragMainImageBox(int Kind, const QRect& Start, int DX, int DY, const TBoxDragLimits& Limits);

// ---- the automatic full-screen picture ------------------------------------------------------

class TAutoFullImageHost {
public:
    virtual ~TAutoFullImageHost() = default;
    virtual bool Closing() const = 0;
    virtual bool Started() const = 0;  // the theater has started
    virtual bool AutoMaximize() const = 0;  // cbMainImageAutoMaximize
    virtual bool ActiveAndFocused() const = 0;
    virtual bool Playing() const = 0;  // the engine plays a song
    virtual bool FullScreenShown() const = 0;
    virtual bool ToggleFullscreenPic() = 0;
    virtual void ExitFullscreenPic() = 0;
};

class TAutoFullImage : public vcl::TComponent {
public:
    static constexpr int kDefaultIntervalMs = 300000;
    static constexpr int kMouseSlack = 2;

    // tmAutoFullImage runs from the start, as at design.
    TAutoFullImage(vcl::TComponent* owner, TAutoFullImageHost& host);

    // Tag (the component's own) is 1 while the view was opened by the timer.
    vcl::TTimer* tmAutoFullImage;

    void tmAutoFullImageTimer();
    // Every key press, and mouse moves of more than 2 pixels (MouseMoved): closes a view the
    // timer opened and starts the quiet period again.
    void ResetAutoFullImageTimer();
    void MouseMoved(QPoint position);
    // eMainImageMaximizeTimeout: 1..20 minutes.
    void SetTimeoutMinutes(int minutes);
    int TimeoutMinutes() const;

private:
    TAutoFullImageHost& host_;
    QPoint lastMouse_;
    bool hasMouse_ = false;
};
