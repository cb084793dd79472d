#pragma once

// How the options pages make their controls: each owned and parented by the page's sheet,
// named as the form names it (so the language's texts and the tests find it), at its place.

#include "platform/vcl/controls.h"

#include <QString>

template <class T>
T* MakeOptionControl(vcl::TWinControl* parent, const char* name, const vcl::TRect& bounds,
                     const QString& caption = {})
{
    auto* control = new T(parent);
    control->Name = QString::fromLatin1(name);
    control->SetParent(parent);
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    if (!caption.isEmpty())
        control->SetCaption(caption);
    return control;
}
