/*
 * Plays timed slides: old pixels are scrolled within a block while the uncovered part is filled
 * from a new picture. Slider::run turns elapsed clock time into a pixel position, and stepTo
 * brings the target there by scroll, copy and stepDone. Pixels are reached only through
 * SlideTarget, so canvas and window share one loop. TAnimInfo::Play builds the TSlide from its
 * fields and pictures, and the tick it returns can start the next slide of a chain without losing
 * the time in between.
 */
#include "drawing/transitions.h"

#include "foundation/system/system_services.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// The target of a slide: scrolls a block and copies from the picture. Window and canvas differ
// only in where the pixels live and whether each step is put on the screen.
class SlideTarget {
public:
    virtual ~SlideTarget() = default;
    // Moves the block's pixels by (dx, dy); answers the part that still shows old pixels.
    virtual vcl::TRect scroll(const vcl::TRect& block, int dx, int dy) = 0;
    virtual void copy(const QImage& picture, const QRect& from, const QPoint& to) = 0;
    virtual void stepDone(const vcl::TRect&) {}
};

class CanvasTarget : public SlideTarget {
public:
    explicit CanvasTarget(vcl::TCanvas& canvas) : canvas_(canvas) {}

    vcl::TRect scroll(const vcl::TRect& block, int dx, int dy) override
    {
        QImage* image = canvas_.Image();
        return image != nullptr ? vcl::ScrollImageBlock(*image, block, dx, dy) : vcl::TRect {};
    }

    void copy(const QImage& picture, const QRect& from, const QPoint& to) override
    {
        // A vertical step passes on whatever rectangle scroll answered, so an empty one has to end
        // here.
        if (canvas_.Image() == nullptr || from.isEmpty()) {
            return;
        }
        QPainter painter(canvas_.Image());
        // Replaces the old pixels, alpha included; the default mode would blend a translucent
        // picture with them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(to, picture, from);
    }

private:
    vcl::TCanvas& canvas_;
};

// Inherits copy, which draws on the window's canvas; the result is put on the screen by stepDone,
// after both scroll and copy.
class WindowTarget : public CanvasTarget {
public:
    explicit WindowTarget(vcl::TOwnerDrawSurface& window) : CanvasTarget(window.Canvas()), window_(window) {}

    vcl::TRect scroll(const vcl::TRect& block, int dx, int dy) override
    {
        return window_.ScrollBlock(block, dx, dy);
    }
    void stepDone(const vcl::TRect& block) override { window_.Present(block); }

private:
    vcl::TOwnerDrawSurface& window_;
};

// Runs one slide once: position_ starts at 0 and is not reset. It keeps references, so picture,
// target and slide must outlive it. DistanceX wins when both distances are set; with both 0,
// total_ is 0 and no step is drawn.
class Slider {
public:
    Slider(const QImage& picture, SlideTarget& target, const TSlide& slide)
        : picture_(picture), target_(target), slide_(slide),
          total_(slide.DistanceX != 0 ? std::abs(slide.DistanceX) : std::abs(slide.DistanceY))
    {}

    std::int64_t run()
    {
        // A local copy, because OnStep may change it while slide_ stays const.
        int duration = slide_.Duration;
        std::int64_t late = 0;
        if (slide_.StartTick != 0) {
            late = GetTimeMs64() - slide_.StartTick;
            if (late > 500) {
                late = 0;
            }
            // Starts a chained slide as if it had begun when the last one ended: with duration
            // 100, a StartTick 130 ms back gives 130 % 100 = 30, so about a third is already due.
            // With duration 400, 250 ms back is cut to 100.
            late = duration > 0 ? std::min<std::int64_t>(late % duration, 100) : 0;
        }
        // Steps are paced against absolute times of the clock, so that neither the rounding of
        // sleeps nor the time of the clock's own reads adds to a frame.
        const std::int64_t start = GetTimeMs64() - late;
        const auto elapsed = [start] { return GetTimeMs64() - start; };
        int done = 0;
        int pos = 0;
        while (elapsed() < duration) {
            // A second clock read, which may already be at or past duration; the clamp then holds
            // pos at total_. With total_ 200 and duration 100, s = 20 gives pos 40.
            const std::int64_t s = elapsed();
            pos = std::clamp(int(s * total_ / std::max(duration, 1) + 0.5), 0, total_);
            if (pos - done < 2) {
                // Too little to show yet: wait for the clock's next millisecond rather than spin
                // (a clock that only sleeps move on would never let the slide end).
                SleepUntilMs(start + s + 1);
                continue;
            }
            stepTo(pos);
            if (s == duration) {
                break;
            }
            if (slide_.OnStep && !slide_.OnStep(int(s), duration)) {
                // Without this the next pass would still measure from the older step and draw
                // again at once; so it waits until two more pixels are due.
                done = pos;
                continue;
            }
            // The pause counts from the step's start, so the step's own drawing and presenting
            // do not stretch the frame; a step slower than the frame goes on at once.
            const int frame = std::max(1, slide_.FrameMs);
            const std::int64_t now = elapsed();
            // No full frame is left before the end, so the rest of the distance is drawn in one
            // step. With duration 100 and frame 20 this holds from now = 80 on.
            if (duration <= now + frame) {
                SleepUntilMs(start + s + std::max<std::int64_t>(10, now + frame - duration));
                if (pos < total_) {
                    stepTo(total_);
                    pos = total_;
                }
                return GetTimeMs64();
            }
            SleepUntilMs(start + s + frame);
            done = pos;
        }
        const std::int64_t remaining = duration - elapsed();
        if (remaining > 5) {
            SleepMs(remaining);
        }
        // With a duration of 0 the loop never runs and pos is still 0, so the whole slide is drawn
        // here in one step.
        if (pos < total_) {
            stepTo(total_);
        }
        return GetTimeMs64();
    }

private:
    void stepTo(int pos)
    {
        // Scrolling is relative to what the target shows now, while pos counts from the slide's
        // start.
        const int moved = pos - position_;
        position_ = pos;
        const vcl::TRect block = vcl::Bounds(slide_.Left, slide_.Top, slide_.BlockWidth, slide_.BlockHeight);
        const vcl::TRect& s = slide_.Source;
        const QPoint origin(slide_.Left, slide_.Top);
        if (slide_.DistanceX < 0) {
            target_.scroll(block, -moved, 0);
            // Redraws the whole strip uncovered so far, not just the new part: with Right and
            // total_ 200 and pos 50, picture columns 0 to 49 land 150 to the right of origin.
            target_.copy(picture_, QRect(s.Right - total_, s.Top, pos, s.Height()),
                         origin + QPoint(s.Right - pos, s.Top));
        } else if (slide_.DistanceX > 0) {
            target_.scroll(block, moved, 0);
            // The mirror case: with total_ 200 and pos 50, picture columns 150 to 199 land at the
            // left edge.
            target_.copy(picture_, QRect(total_ - pos, s.Top, pos, s.Height()),
                         origin + QPoint(s.Left, s.Top));
        } else if (slide_.DistanceY != 0) {
            const bool up = slide_.DistanceY < 0;
            // Only the newly uncovered rows are filled, as earlier ones move with the block.
            // Sliding up with height and total_ 100, pos 30 and moved 10, rows 90 to 99 of the
            // block take picture rows 20 to 29.
            const vcl::TRect uncovered = target_.scroll(block, 0, up ? -moved : moved);
            const QPoint shift = up ? QPoint(-slide_.Left, pos - slide_.Top - total_)
                                    : QPoint(-slide_.Left, total_ - pos - slide_.Top);
            target_.copy(picture_, uncovered.ToQRect().translated(shift), uncovered.ToQRect().topLeft());
        }
        target_.stepDone(block);
    }

    const QImage& picture_;
    SlideTarget& target_;
    const TSlide& slide_;
    const int total_;
    int position_ = 0;
};

}  // namespace

std::int64_t ScrollTransitionDC(const QImage& Picture, vcl::TCanvas& Target, const TSlide& Slide)
{
    CanvasTarget target(Target);
    return Slider(Picture, target, Slide).run();
}

std::int64_t ScrollTransitionCanvas(const QImage& Picture, vcl::TCanvas& Target, const TSlide& Slide)
{
    return ScrollTransitionDC(Picture, Target, Slide);
}

std::int64_t ScrollTransitionWindow(const QImage& Picture, vcl::TOwnerDrawSurface& Window,
                                    const TSlide& Slide)
{
    WindowTarget target(Window);
    return Slider(Picture, target, Slide).run();
}

// Mind the order: distanceY comes before distanceX. Capture cuts by Rect, which is already set
// when the body runs.
TAnimInfo::TAnimInfo(const vcl::TRect& rect, TAnimStepEvent onStep, const QImage* OldSource, int duration,
                     int distanceY, int distanceX)
    : Rect(rect), OnStep(std::move(onStep)), DistanceX(distanceX), DistanceY(distanceY), Duration(duration)
{
    if (OldSource != nullptr) {
        Capture(*OldSource, false);
    }
}

void TAnimInfo::Capture(const QImage& Source, bool AsNew)
{
    (AsNew ? NewPicture : OldPicture) = Source.copy(Rect.ToQRect());
}

std::int64_t TAnimInfo::Play(const QImage* Picture, vcl::TCanvas& Canvas, std::int64_t StartTick)
{
    const QImage& picture = Picture != nullptr ? *Picture : NewPicture;
    TSlide slide;
    slide.BlockWidth = picture.width();
    slide.BlockHeight = picture.height();
    slide.OnStep = OnStep;
    slide.StartTick = StartTick;
    slide.Duration = Duration;
    slide.FrameMs = FrameMs;
    slide.DistanceX = DistanceX;
    slide.DistanceY = DistanceY;
    slide.Top = Rect.Top;
    slide.Left = Rect.Left;
    // Only horizontal slides read Source; its size follows the old picture when one was captured.
    const QSize size = OldPicture.isNull() ? picture.size() : OldPicture.size();
    slide.Source = vcl::Rect(0, 0, size.width(), size.height());
    if (Window != nullptr) {
        return ScrollTransitionWindow(picture, *Window, slide);
    }
    return ScrollTransitionDC(picture, Canvas, slide);
}
