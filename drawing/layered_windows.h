#pragma once

#include "platform/vcl/graphics.h"
#include "platform/vcl/surface.h"

#include <QImage>
#include <QWidget>

// Translucent and colour-keyed windows: a window made "layered" shows with a constant alpha,
// optionally with the pixels of one colour cut out. Here the facility is Qt's window opacity and
// widget mask, which every platform offers (on one without compositing they show opaque), so
// the functions are always bound. Main thread only.

// Binds the functions once (here: notes that they are available); true when bound.
bool BindLayeredWindowFunctions();
// Whether the window is layered now.
bool IsLayeredWindow(const QWidget& Window);
// Makes the owner-drawn window layered and shows Bitmap as its content at constant alpha 254.
void ShowLayeredBitmap(vcl::TOwnerDrawSurface& Form, const QImage& Bitmap);
// A new constant alpha of min(254, Alpha) for the window, content unchanged.
void SetLayeredAlpha(QWidget& Form, int Alpha);
// Alpha 255 makes the window plain again (true). Otherwise it becomes layered with that alpha
// and, unless KeyColor is clNone, the pixels of KeyColor cut out of an owner-drawn window's
// picture; true.
bool SetLayeredAttributes(QWidget& Window, int Alpha, vcl::TColor KeyColor);
