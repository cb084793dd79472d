#pragma once

// Whether two colours are alike: each channel at most `tolerance` apart (what a JPEG cover or a
// blended pixel keeps of the colour it was made with).

#include <QColor>

#include <cstdlib>

namespace zv::test {

inline bool NearColor(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace zv::test
