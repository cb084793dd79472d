#include "foundation/gui/program_cursors.h"

#include "platform/vcl/cursors.h"

#include <QPixmap>

#include <cstddef>

// The picture's bytes, generated from the PNG file by the build (hand_point_cursor.cpp.in).
extern const unsigned char kHandPointCursorPng[];
extern const std::size_t kHandPointCursorPngSize;

namespace {

// The tip of the index finger.
constexpr int kHotSpotX = 11;
constexpr int kHotSpotY = 1;

}  // namespace

void LoadProgramCursors()
{
    QPixmap picture;
    if (!picture.loadFromData(kHandPointCursorPng, uint(kHandPointCursorPngSize), "PNG"))
        return;
    const QCursor hand(picture, kHotSpotX, kHotSpotY);
    for (const vcl::TCursor cursor : {vcl::TCursor(1), vcl::TCursor(2), vcl::crHandPoint})
        vcl::SetScreenCursorImage(cursor, hand);
}
