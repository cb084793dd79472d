#pragma once

// TCanvas: drawing on a picture (a QImage) with the class library's rules, which the drawing
// code's pixel arithmetic assumes:
// - rectangles are Windows rectangles: FillRect, FrameRect and Rectangle cover Left..Right-1
//   and Top..Bottom-1, leaving out the right and bottom edges;
// - LineTo draws from the pen position up to, but not including, the end point, and moves the
//   pen there;
// - TextOut and TextRect put the top of the text cell at Y; with a solid brush the cell (for
//   TextRect the whole rectangle) is first filled with the brush colour (opaque), with a clear
//   brush only the glyphs are drawn (transparent); TextOut moves the pen to the end of the text;
// - Ellipse fits the ellipse into such a rectangle;
// - shapes and lines are drawn without antialiasing, text with the font renderer's.
// Text widths and heights come from the font's metrics at the fixed 96 dots per inch
// (graphics.h). A canvas draws on a picture it does not own; main thread only, unless the
// picture belongs to the calling thread alone.

#include "platform/vcl/graphics.h"

#include <QImage>

#include <vector>

namespace vcl {

class TCanvasRecorder;

class TCanvas {
public:
    explicit TCanvas(QImage* image = nullptr) : image_(image) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The picture drawn on (replaceable, for a canvas that follows its owner's picture).
    QImage* Image() const { return image_; }
    void SetImage(QImage* image) { image_ = image; }
    // Logs the calls into `recorder` (not owned) instead of the process-wide one.
    void SetRecorder(TCanvasRecorder* recorder) { recorder_ = recorder; }

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void Rectangle(const TRect& rect);
    void Rectangle(int left, int top, int right, int bottom) { Rectangle(Rect(left, top, right, bottom)); }
    void Polygon(const std::vector<TPoint>& points);
    // The ellipse inside the bounding rectangle (right and bottom edges left out, as for
    // Rectangle): outlined with the pen, filled with the brush.
    void Ellipse(const TRect& rect);

    void TextOut(int x, int y, const QString& text);
    void TextRect(const TRect& rect, int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // Copies `source` of another canvas's picture onto `dest` of this one, stretched when the
    // sizes differ (nearest pixel), replacing the pixels (alpha included).
    void CopyRect(const TRect& dest, const TCanvas& canvas, const TRect& source);
    // Copies a whole picture with its top-left corner at (x, y).
    void Draw(int x, int y, const QImage& picture);
    void StretchDraw(const TRect& dest, const QImage& picture);

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

private:
    void log(const QString& line) const;
    QString fontText() const;
    QString brushText() const;

    QImage* image_;
    TCanvasRecorder* recorder_ = nullptr;
};

// The block copy the drawing code uses (source copy): w x h pixels from (sx, sy) of `source` to (x, y)
// of `dest`.
void BitBlt(TCanvas& dest, int x, int y, int w, int h, const TCanvas& source, int sx, int sy);

// Moves the pixels of `block` of `image` by (dx, dy) within the block and answers the part that
// still shows old pixels: the strip the move uncovered, the whole block for a diagonal move or
// one as far as the block is wide or high, and nothing when nothing moved.
TRect ScrollImageBlock(QImage& image, const TRect& block, int dx, int dy);

}  // namespace vcl
