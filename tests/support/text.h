#pragma once

#include <QString>

namespace zv::test {

// A text written in a test as a UTF-8 literal.
inline QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace zv::test
