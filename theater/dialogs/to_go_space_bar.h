#pragma once

// The to-go window's space bars: the bytes a job needs against the target's free bytes, and
// the target drive's free bytes against its size, as 2-pixel stripes shaded between two
// colours with a centred text. Building a bar's look knows no widgets; DrawSpaceBar paints it
// into a 32-bit picture. Window thread only (text output).

#include "platform/vcl/graphics.h"

#include <QImage>
#include <QString>
#include <QStringList>

struct TSpaceBarLook {
    vcl::TColor Background = 0;
    bool FromRight = false;
    QString Text;
    vcl::TColor ColourTo = 0;
    vcl::TColor ColourFrom = 0;
    qint64 A = 0;
    qint64 B = 0;
};

// The bars' colours.
inline constexpr vcl::TColor kToGoNavy = vcl::RGB(0, 0, 127);
inline constexpr vcl::TColor kToGoLightNavy = vcl::RGB(120, 120, 247);
inline constexpr vcl::TColor kToGoDarkRed = vcl::RGB(225, 0, 0);
inline constexpr vcl::TColor kToGoBarFont = vcl::RGB(235, 235, 235);

// The job bar: `needed` bytes against the target's `free` bytes; the words from the to-go
// texts (entries 4 to 9).
TSpaceBarLook JobSpaceBar(qint64 needed, qint64 free, const QStringList& texts);
// The drive bar: `free` of `total` bytes; "free of" while a drive is selected, "of" after a
// resize.
TSpaceBarLook DriveSpaceBar(qint64 free, qint64 total, bool selected, const QStringList& texts);

// Sizes `bitmap` (32-bit) to width x height and paints the bar: the background, the share of
// the smaller of A and B in the larger as stripes from the left or right (none when A is 0),
// a black frame and the text centred in `font`.
void DrawSpaceBar(QImage& bitmap, int width, int height, const TSpaceBarLook& look, const vcl::TFont& font);
