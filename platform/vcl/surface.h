#pragma once

// The owner-drawn window surface: the window paints its whole client area into a front
// picture, which is authoritative (what the window shows is always a copy of it), and puts
// rectangles of it on the screen synchronously. So a blocking slide that scrolls and fills the
// front picture step by step, or a hover highlight that is drawn and later restored, shows
// every step as painted, without waiting for the event loop.
//
// Child widgets (a search box, a hint panel) lie above the surface: a present never draws
// over them. The front picture follows the widget's size (keeping the pixels that still fit)
// and has a device pixel ratio of 1 (graphics.h). Main thread only.

#include "platform/vcl/canvas.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace vcl {

class TOwnerDrawSurface : public QWidget {
public:
    explicit TOwnerDrawSurface(QWidget* parent = nullptr);

    QImage& Front() { return front_; }
    const QImage& Front() const { return front_; }
    TCanvas& Canvas() { return canvas_; }

    // Puts the rectangle of the front picture on the screen before returning (nothing shows
    // while the widget is hidden, but observers still see the present).
    void Present(const TRect& rect);
    void PresentAll();

    // Moves the pixels of `block` of the front picture by (dx, dy), clipped to the block, and
    // returns the part of the block that still holds the old pixels and must be filled anew
    // (with both offsets non-zero, the rectangle around both strips). Nothing is presented.
    TRect ScrollBlock(const TRect& block, int dx, int dy);

    // Called after every present with the front picture and the rectangle presented (tests
    // record frames with it).
    std::function<void(const QImage& front, const TRect& rect)> OnPresent;
    int PresentCount() const { return presentCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage front_;
    TCanvas canvas_;
    int presentCount_ = 0;
};

}  // namespace vcl
