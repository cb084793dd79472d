#pragma once

#include "foundation/text/string_list.h"

#include <cstdint>

namespace identify_test {

// The number a parser stored in the object slot of the list's item.
inline int numberAt(const TXStringList& list, int index)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(list.GetObject(index)));
}

}  // namespace identify_test
