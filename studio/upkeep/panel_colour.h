#pragma once

// Recolouring one of the studio's panels (a double click on the picture pane's status bar, the
// "no picture" panel, the tag editor group or the edit panel): the colour dialog opens at the
// panel's colour and every colour the user moves to shows on the panel at once; OK leaves the
// chosen colour. A colour previewed before Cancel stays on the panel. Main thread only.

#include "platform/vcl/graphics.h"

#include <functional>

// True when the dialog closed with OK.
bool RecolourPanelLive(vcl::TColor current, const std::function<void(vcl::TColor)>& apply);
