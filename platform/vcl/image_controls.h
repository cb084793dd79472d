#pragma once

// TImage and TPaintBox: graphic controls that draw themselves. A TImage shows a picture (as
// it is at the top-left corner, centred, or stretched over the control); a TPaintBox hands
// its canvas to OnPaint each time it is painted. A left click on either runs OnClick. Main
// thread only.

#include "platform/vcl/canvas.h"
#include "platform/vcl/controls.h"

#include <QImage>

namespace vcl {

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
