#pragma once

// The studio mode's main window: the studio window, which answers the program family's messages
// itself, with its loader watchdog and the program's run state (gAppState 1 while it runs, 2
// from the start of its closing, 4 once destroyed). Main thread only.

#include "studio/window/studio_window.h"

class StudioMainWindow : public TfZorvane {
public:
    // The command line without the program file; the settings are gSettings.
    explicit StudioMainWindow(const QStringList& arguments);
    ~StudioMainWindow() override;
};
