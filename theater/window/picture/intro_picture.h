#pragma once

// What the main picture box shows before anything was played: the skin's empty-disc picture
// scaled into the box (the box's fill colour when the skin has none) and, over its middle, a
// short greeting in the largest font size from 8 to 24 points at which it stays within a
// quarter of the box's width.

#include "platform/vcl/canvas.h"

#include <QRect>
#include <QString>

// The help text drawn over the intro picture.
inline constexpr int kIntroHelpId = 707;

// The font size for `text` on the canvas's font: the largest of 8 to 24 points at which it is
// at most `maxWidth` wide, 8 when none is. The canvas font keeps that size.
int IntroFontSize(vcl::TCanvas& canvas, const QString& text, int maxWidth);

// Paints into the canvas's picture; an empty text leaves the picture bare.
void PaintIntroPicture(vcl::TCanvas& canvas, const QRect& box, const QString& text, vcl::TColor fill,
                       vcl::TColor textColor);
