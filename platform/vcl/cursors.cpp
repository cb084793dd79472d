/*
 * Turns cursor numbers into Qt cursors and keeps at most one application-wide override cursor. A
 * number is looked up in the picture table first and falls back to a standard shape, and
 * SetScreenCursor hands the result to QApplication.
 */
#include "platform/vcl/cursors.h"

#include <QApplication>

#include <map>

namespace vcl {
namespace {
TCursor gScreenCursor = crDefault;

std::map<TCursor, QCursor>& cursorTable()
{
    // Built at the first call, so the table exists whenever another file's static initialiser asks
    // for it.
    static std::map<TCursor, QCursor> table;
    return table;
}
}  // namespace

void SetScreenCursorImage(TCursor cursor, const QCursor& image)
{
    cursorTable()[cursor] = image;
}

QCursor ScreenCursorImage(TCursor cursor)
{
    const auto found = cursorTable().find(cursor);
    return found != cursorTable().end() ? found->second : QCursor(ToQtCursor(cursor));
}

Qt::CursorShape ToQtCursor(TCursor cursor)
{
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crDrag:
        return Qt::DragCopyCursor;
    case crNoDrop:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        // crDefault, crArrow and a program's own number without a picture end here.
        return Qt::ArrowCursor;
    }
}

TCursor ScreenCursor()
{
    return gScreenCursor;
}

void SetScreenCursor(TCursor cursor)
{
    if (cursor == gScreenCursor)
        return;
    // Qt stacks override cursors, so the previous one is popped before the next is pushed. From
    // crHourGlass to crDrag is one restore and one set; back to crDefault is only the restore.
    if (gScreenCursor != crDefault)
        QApplication::restoreOverrideCursor();
    gScreenCursor = cursor;
    if (cursor != crDefault)
        QApplication::setOverrideCursor(ScreenCursorImage(cursor));
}

}  // namespace vcl
