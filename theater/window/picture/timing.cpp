/*
 * Works out whether a repaint needs a new picture, how long its fade lasts, and the opacity and
 * pause of each frame, along with the sharpening, magnification and brightness rules. Each result
 * depends only on the arguments and constants, so the caller keeps the fade's start time and the
 * opacity it was interrupted at.
 */
#include "theater/window/picture/timing.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace MainPicFlags;

bool TakesNewMainPicture(const TMainPicRequest& r)
{
    const std::uint16_t f = r.Flags;
    if (f & (kResized | kReload | kModeSwitch))
        return true;
    // The current picture is kept only when both conditions hold. A request without flags meets
    // both; kNewPicture with the fade option on, a current picture and no full screen being
    // prepared fails noFade, so a new picture is taken.
    const bool overlayOnly = f == 0 || (f & kIndexChanged) || !(r.ArtistMode && r.OverlayOn);
    const bool noFade = !(f & kNewPicture) || !r.FadeOption || r.PreparingFullScreen || !r.HasCurrentPicture;
    return !(overlayOnly && noFade);
}

int MainPicFadeDuration(const TMainPicRequest& r)
{
    if (r.Flags & kQuickFade)
        return r.ArtistMode ? 600 : 300;
    if ((r.Flags & kNewPicture) && !(r.Flags & kModeSwitch) && r.FadeOption) {
        if (r.LinkToCrossfade && r.CameByCrossfade)
            return std::max(300, r.CrossfadeMs);
        // The division comes first and drops the remainder: 1200 gives 800, 1000 gives 666.
        return r.ArtistMode ? r.FadeDurationMs / 3 * 2 : r.FadeDurationMs;
    }
    return 0;
}

int ResumedFadeDuration(int durationMs, int resumeAlpha)
{
    if (resumeAlpha <= 0)
        return durationMs;
    // With 1200 ms and an alpha of 51, a fifth of the way is done and 960 ms remain.
    return int((1.0 - resumeAlpha / 255.0) * durationMs);
}

int FadeOpacity(std::int64_t elapsedMs, int durationMs, int resumeAlpha)
{
    if (durationMs <= 0)
        return 255;
    // A clock read before the fade's start (one put back, as a test's clock can be) gives no
    // opacity below transparent: the blend takes only 0 to 255.
    return std::clamp(
        int(double(std::max<std::int64_t>(elapsedMs, 0)) / durationMs * 255.0 + resumeAlpha + 0.5), 0, 255);
}

int FadeStepWaitMs(std::int64_t stepMs, int overlayMs, int durationMs, std::int64_t elapsedMs)
{
    // Aims at one frame per 40 ms without sleeping past the end. The lower limit wins over the
    // rest: a step of 10, a duration of 1200 and 1180 elapsed leave 10 ms, but the wait is 15.
    const std::int64_t pace = std::max<std::int64_t>(1, 40 - stepMs);
    const std::int64_t rest = std::max(overlayMs, durationMs) - elapsedMs - stepMs;
    return int(std::clamp<std::int64_t>(std::min(pace, rest), 15, 50));
}

bool NeedsMainPicSharpen(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return false;
    return double(boxWidth) / pictureWidth < 0.5 && double(boxHeight) / pictureHeight < 0.5;
}

namespace {

constexpr std::array<double, 12> kFactors {1.0, 1.25, 1.3333, 1.5, 1.6666, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0};

}  // namespace

double MaxMagnificationFactor(int index)
{
    if (index < 0)
        return 2.0;
    return kFactors[size_t(std::min(index, int(kFactors.size()) - 1))];
}

QStringList MaxMagnificationItems()
{
    return {QStringLiteral("None"),  QStringLiteral("  25%"), QStringLiteral("  33%"),
            QStringLiteral("  50%"), QStringLiteral("  66%"), QStringLiteral("100%"),
            QStringLiteral("150%"),  QStringLiteral("200%"),  QStringLiteral("250%"),
            QStringLiteral("300%")};
}

QString MaxMagnificationExample(double factor)
{
    // Rounding matters for the shortened factors: 1.3333 x 300 is 399.99 and must show as 400.
    const int n = int(std::lround(factor * 300));
    return QStringLiteral("e.g.: 300x300 --> %1x%1").arg(n);
}

double MainPicBrightnessFactor(int brightness)
{
    return std::clamp(brightness, 0, 255) / 156.0;
}
