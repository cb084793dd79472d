#pragma once

// Small helpers the views share for registering elements with gElemManager.

#include "drawing/elem.h"

namespace vcl {
class TControl;
}

// The window whose cursor the views' cursor elements set (the registry's form); null without a
// registry or window, and then no cursor element is made.
vcl::TControl* ViewCursorControl();

// An element's Value or Param holding an object pointer, and back.
template <typename T>
std::intptr_t ElemValueOf(T* object)
{
    return reinterpret_cast<std::intptr_t>(object);
}
template <typename T>
T* ElemObject(std::intptr_t value)
{
    return reinterpret_cast<T*>(value);
}
