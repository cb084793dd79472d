/*
 * Builds the studio window over the shared settings and hooks its close handler, so that the
 * program's run state moves forward with the window's life.
 */
#include "programs/zorvane/studio_main_window.h"

#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"

namespace {

TStudioWindowServices studioProgramServices()
{
    TStudioWindowServices services;
    services.LoaderWatchdog = true;
    return services;
}

}  // namespace

StudioMainWindow::StudioMainWindow(const QStringList& arguments)
    : TfZorvane(*gSettings, arguments, studioProgramServices())
{
    gAppState = 1;
    // Taken before OnClose is replaced: a lambda that called the member itself would recurse
    // without end.
    const auto close = OnClose;
    OnClose = [close](vcl::TComponent* sender, vcl::TCloseAction& action) {
        if (gAppState < 2) {
            gAppState = 2;
            SignalAppEvent();
        }
        close(sender, action);
    };
}

StudioMainWindow::~StudioMainWindow()
{
    gAppState = 4;
}
