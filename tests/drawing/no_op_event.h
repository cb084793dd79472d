#pragma once

#include "drawing/elem.h"

namespace drawing_test {

// A handler that does nothing: an element that has one reacts to the event.
inline TElemEvent noop()
{
    return TElemEvent::From([](TElem*, int, int) {});
}

}  // namespace drawing_test
