// ZorvaneTray: the tray companion. One runs per user (the mutex "Zorvane-Tray"); a second start
// ends at once, showing nothing.

#include "foundation/process/closed_output.h"
#include "foundation/process/environment.h"
#include "foundation/text/log.h"
#include "platform/files/argument_bytes.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/window_system.h"
#include "platform/win/diagnostics.h"
#include "platform/win/named_mutex.h"
#include "tray/tray_form.h"
#include "tray/updates_dialog.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    KeepRunningWhenOutputCloses();
    bool exists = false;
    const win::HANDLE mutex = win::CreateMutex(QStringLiteral("Zorvane-Tray"), &exists);
    if (mutex == win::kNoHandle || exists)
        return 0;
    {
        QApplication app(argc, argv);
        // The tray has no window that counts as its last: it ends when its form closes.
        QApplication::setQuitOnLastWindowClosed(false);
        vcl::QuietWindowlessPlatform();
        win::SetWarningSink(&LogWarning);
        InitEnvironment(true, DecodeArguments(argc, argv));
        vcl::Application().SetTitle(QStringLiteral("Zorvane-Tray"));
        // The form is the notification window: it shows itself when a notification comes.
        vcl::Application().SetShowMainForm(false);
        {
            // Made when the menu or the automatic check first asks for it; it outlives the tray.
            std::unique_ptr<TfrmUpdates> updates;
            TfrmZorvaneTray tray;
            tray.SetUpdatesDialog([&updates] {
                if (!updates)
                    updates = std::make_unique<TfrmUpdates>();
                return updates.get();
            });
            vcl::Application().SetMainForm(&tray);
            vcl::Application().Run();
            vcl::Application().SetMainForm(nullptr);
        }
        FreeGlobals();
        win::SetWarningSink(nullptr);
    }
    win::CloseHandle(mutex);
    return 0;
}
