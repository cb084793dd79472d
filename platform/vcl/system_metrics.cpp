/*
 * Maps a metric index to the installed screen facts or to the fixed frame and caption sizes.
 */
#include "platform/vcl/system_metrics.h"

#include "platform/vcl/screen.h"

namespace vcl {

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
        return ScreenWidth();
    case SM_CYSCREEN:
        return ScreenHeight();
    case SM_CYFULLSCREEN:
        // A work area 1040 high gives 1040 - 23 = 1017.
        return Monitors(0).WorkareaRect.Height() - kCaptionHeight;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kFrameWidth;
    case SM_CYCAPTION:
        // 23 - 4 = 19.
        return kCaptionHeight - kFrameWidth;
    default:
        return 0;
    }
}

}  // namespace vcl
