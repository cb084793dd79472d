#pragma once

#include "drawing/bitmap32.h"
#include "platform/vcl/canvas.h"

#include <QString>
#include <QStringList>

#include <functional>

// Text outputs of the owner-drawn surfaces: font fitting, elision and centred, clipped, shaded
// and match-highlighted text. Colours are window colours; kKeepFontColor (colors.h) keeps the
// font colour; a Style of 0 keeps the font style. "Transparent" means the canvas brush is set
// clear (and left so). Widths and heights are the canvas font's.

// Tries the font sizes max(MinSize, 7), +2, +4 ... and stops at the first at which the text is
// wider than MaxWidth or higher than MaxHeight, or when the next size would reach MaxSize; the
// font keeps that size, which is returned.
int FitFontSize(const QString& Text, vcl::TCanvas& Canvas, int MaxWidth, int MaxSize, int MinSize,
                int MaxHeight);

// The smallest font size a caption may shrink to before it is cut or wrapped, in points.
constexpr int kReadableFontFloor = 7;

// Steps the canvas font down one point at a time, from its own size to kReadableFontFloor,
// until Fits answers true; the font keeps the size reached (its Height cleared). Answers Fits at
// that size. A font already at or below the floor is left as it is.
bool ShrinkFontUntil(vcl::TCanvas& Canvas, const std::function<bool()>& Fits);
// ShrinkFontUntil for one text at most MaxWidth wide.
bool ShrinkFontToFit(const QString& Text, vcl::TCanvas& Canvas, int MaxWidth);

// The text broken at blanks into lines at most MaxWidth wide; a word wider than that alone is
// cut in character mode to a line of its own. A text that fits is its one line, unchanged.
QStringList WrapTextLines(const QString& Text, const vcl::TCanvas& Canvas, int MaxWidth);

// The text shortened to MaxWidth. Word mode cuts at break characters (blank - , . " ') while
// the text has 6 or more characters, ending in "..." WithEllipsis; character mode cuts
// characters and ends in "..".
QString ElideText(const QString& Text, const vcl::TCanvas& Canvas, int MaxWidth, bool WithEllipsis,
                  bool WordMode);

// Elides and draws transparently at (X, Y); returns X plus the drawn width.
int TextOutElided(vcl::TCanvas& Canvas, int X, int Y, bool WithEllipsis, bool WordMode, int MaxWidth,
                  const QString& Text);
// Elides to MaxWidth and draws transparently centred in BoxWidth from X.
void TextOutElidedCentered(vcl::TCanvas& Canvas, int X, int Y, bool WithEllipsis, bool WordMode, int BoxWidth,
                           int MaxWidth, const QString& Text);
// Draws the text transparently centred between X1 and X2; returns X2.
int TextOutCentered(vcl::TCanvas& Canvas, int X1, int Y, vcl::TFontStyles Style, vcl::TColor Color,
                    const QString& Text, int X2);
// As TextOutCentered, clipped to Rect when the text is wider than X2 - X1. Rect answers
// (X1, Y, X2, Y + text height + 1).
void TextOutCenteredClipped(vcl::TCanvas& Canvas, int X1, int Y, vcl::TRect& Rect, vcl::TFontStyles Style,
                            vcl::TColor Color, const QString& Text, int X2);
// TextOutCenteredClipped on the bitmap's own canvas; FontSize above 0 applies for the call,
// Above puts the text's bottom at Y.
void TextOutCentered32(TBitmap32& Bitmap, int X1, int Y, vcl::TRect& Rect, bool Above, int FontSize,
                       vcl::TFontStyles Style, vcl::TColor Color, const QString& Text, int X2);
// Centred between X1 and X2, elided in character mode without dots when too wide.
void TextOutFitCentered(vcl::TCanvas& Canvas, int X1, int Y, vcl::TRect& Rect, vcl::TFontStyles Style,
                        vcl::TColor Color, const QString& Text, int X2);
// As TextOutFitCentered on a shaded background: a row gradient of the brush colour lightened
// by LightenTop at the top and LightenBottom at the bottom; with both 0 the text is drawn
// opaque on the brush.
void TextOutShaded(vcl::TCanvas& Canvas, int X1, int Y, vcl::TRect& Rect, int LightenBottom, int LightenTop,
                   vcl::TFontStyles Style, vcl::TColor Color, const QString& Text, int X2);
// Draws the text with the first match of Needle (case and accents ignored) in black on
// HighlightColor; without a match as TextOutElided.
void TextOutMatchHighlighted(vcl::TCanvas& Canvas, int X1, int Y, vcl::TRect& Rect, vcl::TFontStyles Style,
                             vcl::TColor Color, vcl::TColor HighlightColor, const QString& Needle,
                             const QString& Text, int X2);
// The same centred between X1 and X2; without a match as TextOutFitCentered.
void TextOutMatchHighlightedCentered(vcl::TCanvas& Canvas, int X1, int Y, vcl::TRect& Rect,
                                     vcl::TFontStyles Style, vcl::TColor Color, vcl::TColor HighlightColor,
                                     const QString& Needle, const QString& Text, int X2);
