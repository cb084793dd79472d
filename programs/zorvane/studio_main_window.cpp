#include "programs/zorvane/studio_main_window.h"

#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "programs/zorvane/mode_window.h"

StudioMainWindow::StudioMainWindow(const QStringList& arguments) : TfZorvane(*gSettings, arguments)
{
    SetCaption(gWindowTitle);
    gAppState = 1;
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

win::LRESULT StudioMainWindow::WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    win::LRESULT result = 0;
    if (AnswerModeMessage(*this, msg, wParam, lParam, result))
        return result;
    return TfZorvane::WndProc(msg, wParam, lParam);
}
