#pragma once

#include "drawing/bitmap32.h"
#include "drawing/elem.h"

#include <QString>

#include <functional>

// Called for every link drawn: (tag as written, link text trimmed, x, y, width, height of the
// drawn link text, the list handed through); answers whether it registered an element (unused).
using TRichTextLinkEvent = std::function<bool(const QString& Tag, const QString& Text, int X, int Y,
                                              int Width, int Height, TElemList* List)>;

// Draws Text with its inline markup (line breaks, the no-wrap marker 0x02 at a line's start,
// "[tag]text[\tag]" links, dropped short brackets) onto the bitmap's own font inside the box,
// wrapping word by word, underlining the known link tags and reporting each drawn link to
// OnLink. Begins at the 0-based index Pos and advances Pos by the characters consumed, so a
// second call goes on where the first stopped (at the first character of a line that did not
// fit, or of the run that would have begun it). MeasureOnly draws nothing, calls nothing and
// ignores the box's bottom. Answers the height used (last line's y - Y + line height + 2); 0
// for an empty text or a Pos at or beyond its end. Main thread, or the bitmap's owner.
int DrawRichText(TBitmap32* Target, bool MeasureOnly, int X, int Y, int Width, int Height,
                 const QString& Text, int& Pos, const TRichTextLinkEvent& OnLink, TElemList* List,
                 TColor32 Color);
