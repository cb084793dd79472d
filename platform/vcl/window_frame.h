#pragma once

// The frame rectangle of a top-level window, as placements store it. Qt places a window by its
// frame but sizes it by its client area, and the frame's size is only known once the window
// system has framed it; a frame set before that would grow by the frame on every show and
// save. SetFrameGeometry therefore corrects the client size once when the frame appears, so
// a stored frame comes back exactly. Main thread only.

#include <QMargins>
#include <QRect>

class QWidget;

namespace vcl {

// The frame's widths on each side (all 0 before the window is framed, or without a frame).
QMargins FrameMargins(const QWidget& window);
// The frame rectangle the window returns to from maximised, minimised or full screen.
QRect NormalFrameGeometry(const QWidget& window);
void SetFrameGeometry(QWidget& window, const QRect& frame);

}  // namespace vcl
