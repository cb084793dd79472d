#pragma once

// The theater window's answers to the animation options (options/animation_page.h): the main picture's
// enlargement and fade, the automatic full-screen picture's quiet while and the album
// auto-scroll's pace. It touches only what its constructor is handed: the window, what the
// adapters share, the views' seam (the repaint), the settings record, the main picture's box
// and painter, the automatic full-screen picture and the browser's mouse part. Window thread.

#include "theater/window/base/part.h"
#include "theater/window/options/animation_page.h"

class TAutoFullImage;
class TBrowserMouse;
class TMainPictureBox;
class TMainPicturePainter;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowCommon;
struct TTheaterSettings;

class TAnimationPageWindowHost final : public TAnimationPageHost {
public:
    TAnimationPageWindowHost(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                             TTheaterSettings& settings, TWindowPart<TMainPictureBox> mainBox,
                             TWindowPart<TMainPicturePainter> mainPainter,
                             TWindowPart<TAutoFullImage> autoFullImage,
                             TWindowPart<TBrowserMouse> browserMouse);

    bool FirstShowDone() const override;
    bool Closing() const override;
    void MaxMagnificationChanged(double factor) override;
    void AutoMaximizeTimeoutChanged(int minutes) override;
    void MainPictureFadeChanged() override;
    void AutoScrollDelayChanged(int ms) override;

private:
    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterViewServices& views_;
    TTheaterSettings& settings_;
    TWindowPart<TMainPictureBox> mainBox_;
    TWindowPart<TMainPicturePainter> mainPainter_;
    TWindowPart<TAutoFullImage> autoFullImage_;
    TWindowPart<TBrowserMouse> browserMouse_;
};

// The settings' picture fade-in values ("FadeMainImage", "FadeMainImageDuration", the link to
// the cross-fade) handed to the painter.
void ApplyMainPictureFade(TMainPicturePainter& painter, const TTheaterSettings& settings);
