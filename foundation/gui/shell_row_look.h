#pragma once

// How one row (or cell) of the shell views looks: the flags the look hook gives it, its font
// style and colours. The hooks start from the defaults below.

#include "platform/vcl/graphics.h"

struct TShellRowLook {
    int Flags = 0;
    bool Bold = false;
    bool Italic = false;
    vcl::TColor FontColor = vcl::clNone;  // clNone: the view's font colour
    vcl::TColor Background = vcl::clNone;  // clNone: the view's colour
};
