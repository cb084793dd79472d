#pragma once

// How the options pages make their controls: each owned and parented by the page's sheet,
// named as the form names it (so the language's texts and the tests find it), at its place.

#include "platform/vcl/controls.h"
#include "platform/vcl/page_controls.h"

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

// A sheet of an options page control, named and captioned as the form has it.
inline vcl::TTabSheet* MakeOptionSheet(vcl::TPageControl* pages, const char* name, const char* caption,
                                       bool tabVisible = true)
{
    auto* page = new vcl::TTabSheet(pages);
    page->Name = QString::fromLatin1(name);
    page->SetCaption(QString::fromLatin1(caption));
    page->SetTabVisible(tabVisible);
    return page;
}
