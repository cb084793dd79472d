#include "foundation/gui/program_cursors.h"

#include "platform/vcl/cursors.h"

#include <QPixmap>

namespace {

// The picture as a C array, read without an image decoder.
#include "resources/cursors/HandPoint.xpm"

// The tip of the index finger.
constexpr int kHotSpotX = 11;
constexpr int kHotSpotY = 1;

}  // namespace

void LoadProgramCursors()
{
    const QCursor hand(QPixmap(HandPoint_xpm), kHotSpotX, kHotSpotY);
    for (const vcl::TCursor cursor : {vcl::TCursor(1), vcl::TCursor(2), vcl::crHandPoint})
        vcl::SetScreenCursorImage(cursor, hand);
}
