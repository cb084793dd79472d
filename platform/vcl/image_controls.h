#pragma once

// TImage and TPaintBox: graphic controls that draw themselves. A TImage shows a picture (as
// it is at the top-left corner, centred, or stretched over the control with a cheap or a
// smooth filter); a TPaintBox hands its canvas to OnPaint each time it is painted. A left
// click on either runs OnClick; a double click on a TImage runs OnDblClick (after the first
// click's OnClick, and the second click runs no OnClick). Main thread only.

#include "platform/vcl/canvas.h"
#include "platform/vcl/controls.h"

#include <QImage>

#include <functional>

namespace vcl {

// How a stretched picture is scaled: the nearest source pixel (fast enough for every step of a
// resize drag), or smoothly.
enum class TImageStretchFilter { Nearest, Smooth };

// Scales a picture to a size for the smooth filter.
using TImageResampler = std::function<QImage(const QImage& picture, QSize size)>;

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);

    const QImage& Picture() const;
    void SetPicture(const QImage& picture);
    // False, and the picture unchanged, when the file cannot be read as a picture.
    bool LoadFromFile(const QString& fileName);
    bool Stretch() const;
    void SetStretch(bool stretch);
    bool Center() const;
    void SetCenter(bool center);
    // Where the picture lands in the control's client area.
    TRect PictureRect() const;

    TImageStretchFilter StretchFilter() const;
    void SetStretchFilter(TImageStretchFilter filter);
    // The smooth filter's scaling (the drawing toolkit's Lanczos, say); without one Qt's
    // smooth transformation is used.
    void SetSmoothResampler(TImageResampler resampler);
    // The picture as it is drawn, at the size of PictureRect. A stretched picture is scaled
    // once and kept until the picture, the size or the filter changes, so repaints that change
    // nothing do not scale again.
    QImage DrawnPicture() const;

    TNotifyEvent OnDblClick;
};

class TPaintBox : public TControl {
public:
    explicit TPaintBox(TComponent* owner);

    // The canvas of the paint in progress: a picture of the control's size, cleared to the
    // control's colour (clNone: transparent) before OnPaint runs.
    TCanvas& Canvas();
    TColor Color() const;
    void SetColor(TColor color);
    // Paints the control's picture now, as a paint event does, and returns it.
    QImage PaintToImage();
    void Invalidate();

    TNotifyEvent OnPaint;
};

}  // namespace vcl
