/*
 * Derives the next selection mode and the picture box's content from their arguments alone.
 */
#include "theater/window/input/browser_selection.h"

TBrowserSelectionStep BrowserSelectionStep(int Mode, bool AnySelected)
{
    if (!AnySelected)
        return {0, true};
    if (Mode == 0)
        return {1, true};
    return {Mode, Mode != 3};
}

bool ModeShowsPicture(int Mode)
{
    return Mode != 1 && Mode != 3;
}
