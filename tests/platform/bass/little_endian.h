#pragma once

#include <QByteArray>

#include <cstdint>

namespace bass_test {

// Appends the number in little-endian byte order, as the file headers store it.
inline void Put32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace bass_test
