#pragma once

// TXRect: a rectangle object for layouts, four 32-bit integers in this order: left, top,
// width, height, all 0 when new.

#include <QPoint>
#include <QRect>

struct TXRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    // (left, top, left + width, top + height) as a QRect of that size.
    QRect GetRect() const { return QRect(Left, Top, Width, Height); }
    // Left and top from the rectangle, width = right - left, height = bottom - top.
    void SetRect(const QRect& rect)
    {
        Left = rect.left();
        Top = rect.top();
        Width = rect.width();
        Height = rect.height();
    }
    void Assign(const TXRect& other) { *this = other; }
    int GetRight() const { return Left + Width; }
    int GetBottom() const { return Top + Height; }
    // (left + trunc(width / 2 + 0.5), top + trunc(height / 2 + 0.5)).
    QPoint GetCenter() const { return QPoint(Left + int(Width / 2.0 + 0.5), Top + int(Height / 2.0 + 0.5)); }
};
