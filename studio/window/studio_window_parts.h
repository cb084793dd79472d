#pragma once

// Internal to the studio window's player and picture files: what the window keeps of that
// topic beyond its controls.

#include "studio/pictures/picture_host.h"
#include "studio/player/studio_messages.h"
#include "studio/upkeep/loader_watchdog.h"
#include "studio/upkeep/lower_panel_toggle.h"
#include "studio/upkeep/studio_layout.h"
#include "studio/window/studio_window.h"

#include <memory>

struct TfZorvane::TPlayerParts {
    std::unique_ptr<TStudioMessageHost> MessageHost;
    std::unique_ptr<TPictureHost> PictureHost;
    std::unique_ptr<TLowerPanelToggle> LowerPanelToggle;
    // Only when the services turn it on.
    std::unique_ptr<TLoaderWatchdog> Watchdog;
    // Counts the folder and player tool bars' resizes.
    TToolBarResizeRule ToolBarResizes;
    // No position of spFilesImage was stored and the user has not moved it: the lower panel
    // keeps to its tab bar.
    bool LowerPanelAtItsBar = false;
    // The tab the lower panel's toggle last saw.
    int LowerPanelTab = -1;
};
