#pragma once

// The class library's cursor numbers, the screen's cursor table (Screen.Cursors) and the screen
// cursor (Screen.Cursor): a cursor other than crDefault overrides every window's cursor until
// it is set back. Main thread only.

#include <QCursor>
#include <Qt>

namespace vcl {

using TCursor = int;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

Qt::CursorShape ToQtCursor(TCursor cursor);

// The screen's cursor table: a cursor number given its own picture shows that picture wherever
// it is used (controls and the screen cursor); the others show their standard shape. Numbers
// above 0 are the program's own.
void SetScreenCursorImage(TCursor cursor, const QCursor& image);
QCursor ScreenCursorImage(TCursor cursor);

TCursor ScreenCursor();
void SetScreenCursor(TCursor cursor);

}  // namespace vcl
