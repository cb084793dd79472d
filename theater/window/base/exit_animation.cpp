/*
 * Works out the fade's opacity from the time elapsed and plays it in a blocking, clock-paced loop.
 */
#include "theater/window/base/exit_animation.h"

#include "foundation/system/system_services.h"

#include <algorithm>
#include <cmath>

int ExitAnimAlpha(std::int64_t elapsedMs, int durationMs)
{
    if (durationMs <= 0)
        return 0;
    // With 1000 ms: at 0 ms 2.55 rounds to 3, opacity 252; at 1000 ms 258 gives -3, kept to 0.
    const double fallen = std::round(double(elapsedMs * 255 + 2550) / durationMs);
    return std::clamp(255 - int(fallen), 0, 255);
}

int RunExitAnimation(int durationMs, const std::function<bool(int)>& setAlpha)
{
    const std::int64_t start = GetTimeMs64();
    // A negative duration counts as 0, so the end never lies before the start.
    const std::int64_t end = start + std::max(durationMs, 0) + 3;
    bool windowTakesAlpha = true;
    int taken = 0;
    for (std::int64_t step = start; GetTimeMs64() < end; step += kExitAnimFrameMs) {
        if (windowTakesAlpha) {
            windowTakesAlpha = setAlpha(ExitAnimAlpha(GetTimeMs64() - start, durationMs));
            taken += windowTakesAlpha ? 1 : 0;
        }
        // Paced from the start, so a slow step does not stretch the fade.
        SleepUntilMs(std::min(step + kExitAnimFrameMs, end));
    }
    return taken;
}
