#pragma once

#include "platform/vcl/canvas.h"
#include "platform/vcl/surface.h"

#include <QImage>

#include <cstdint>
#include <functional>

// Timed slides: the part of the target that shows the old content is scrolled block by block
// while the uncovered part is filled from a picture of the new content, paced by the program's
// millisecond clock (a fake clock in tests) for a fixed duration. Blocks the window thread for
// the duration; the step callback is the only way to work meanwhile.

// Called after every step with the elapsed milliseconds and the duration, which it may change;
// false means "do not wait before the next step".
using TAnimStepEvent = std::function<bool(int Elapsed, int& Duration)>;

// The time between two steps of a slide unless the slide asks for another.
constexpr int kDefaultSlideFrameMs = 20;

// The geometry and timing every variant shares.
struct TSlide {
    int BlockWidth = 0;
    int BlockHeight = 0;
    TAnimStepEvent OnStep;
    std::int64_t StartTick = 0;
    int Duration = 100;
    // The time from one step's start to the next (the step's work included); the last step's
    // pause is cut to what is left of Duration.
    int FrameMs = kDefaultSlideFrameMs;
    int DistanceY = 0;
    int DistanceX = 0;
    int Top = 0;
    int Left = 0;
    // The block's place in the picture.
    vcl::TRect Source;
};

// The slide on a canvas's picture (device-context scroll, block copies); answers the clock's
// milliseconds at the end.
std::int64_t ScrollTransitionDC(const QImage& Picture, vcl::TCanvas& Target, const TSlide& Slide);
// The same through the canvas's rectangle copies (here the same operations as the DC variant).
std::int64_t ScrollTransitionCanvas(const QImage& Picture, vcl::TCanvas& Target, const TSlide& Slide);
// The slide on an owner-drawn window: its front picture scrolled and filled, every step put on
// the screen before the next.
std::int64_t ScrollTransitionWindow(const QImage& Picture, vcl::TOwnerDrawSurface& Window,
                                    const TSlide& Slide);

// One transition: the rectangle, direction, duration and the old and new pictures of it.
class TAnimInfo {
public:
    TAnimInfo() = default;
    // Fills the fields and captures the old picture from OldSource when given.
    TAnimInfo(const vcl::TRect& rect, TAnimStepEvent onStep, const QImage* OldSource, int duration,
              int distanceY, int distanceX);

    // Copies Rect of Source into NewPicture (AsNew) or OldPicture.
    void Capture(const QImage& Source, bool AsNew);
    // Plays the slide with Picture (null: NewPicture) as the new content on the window when set,
    // else on Canvas; answers the end tick, which a chained transition passes as StartTick.
    std::int64_t Play(const QImage* Picture, vcl::TCanvas& Canvas, std::int64_t StartTick);

    vcl::TOwnerDrawSurface* Window = nullptr;
    vcl::TRect Rect;
    TAnimStepEvent OnStep;
    int DistanceX = 0;
    int DistanceY = 0;
    int Duration = 100;
    // The time from one step's start to the next (a view that must reach 60 frames/s asks for
    // 16).
    int FrameMs = kDefaultSlideFrameMs;
    QImage OldPicture;
    QImage NewPicture;
};
