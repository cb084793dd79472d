#pragma once

// Placing a control of a dialog built in code: its parent, its bounds and, when given, its
// caption, in one call that returns the control so that it can be kept in a field.

#include "platform/vcl/controls.h"

#include <QString>

template <typename T>
T* placed(vcl::TWinControl* parent, T* control, int left, int top, int width, int height,
          const QString& caption = QString())
{
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    if (!caption.isEmpty())
        control->SetCaption(caption);
    return control;
}
