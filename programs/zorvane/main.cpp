// The main program: "Zorvane" starts the studio, "Zorvane /Theater" the theater and
// "Zorvane /MiniPlayer" the mini player, or hands the start over to the one already running.

#include "foundation/gui/font_preload.h"
#include "foundation/process/closed_output.h"
#include "foundation/process/end_signals.h"
#include "foundation/process/environment.h"
#include "foundation/process/single_instance.h"
#include "foundation/process/start_heap.h"
#include "foundation/text/log.h"
#include "platform/com/com_runtime.h"
#include "platform/files/argument_bytes.h"
#include "platform/vcl/web/web_engine_module.h"
#include "platform/vcl/window_system.h"
#include "platform/win/diagnostics.h"
#include "programs/zorvane/start_report.h"
#include "programs/zorvane/start_up.h"

#include <QApplication>

#include <cstdio>
#include <exception>

namespace {

// A failure never ends the program silently: standard error always, the theater's log too.
void reportFailure(const QString& what)
{
    std::fprintf(stderr, "Zorvane: %s\n", what.toUtf8().constData());
    LogError(what);
}

}  // namespace

int main(int argc, char** argv)
{
    // First: a session's end that comes while the program starts waits for the window to close it.
    const TStartEndSignals startSignals;
    ReserveStartHeap();
    KeepRunningWhenOutputCloses();
    UseRuntimeFolderForQt();
    // Before anything else: a start while another instance starts or closes ends at once.
    if (!CheckSingleInstance())
        return 0;
    com::CoInitializeEx(nullptr, com::COINIT_MULTITHREADED);
    int status = 0;
    {
        vcl::web::PrepareWebEngine();
        QApplication app(argc, argv);
        vcl::QuietWindowlessPlatform();
        // The fonts are read beside the start's own work; the first window to draw text waits for them.
        const TFontPreload fonts;
        win::SetWarningSink(&LogWarning);
        try {
            // Qt has taken its own options out of argv; the rest keep their bytes.
            status = RunProgram(DecodeArguments(argc, argv));
        } catch (const std::exception& e) {
            reportFailure(QString::fromUtf8(e.what()));
        } catch (...) {
            reportFailure(QStringLiteral("unknown exception"));
        }
        FreeGlobals();
        win::SetWarningSink(nullptr);
    }
    com::CoUninitialize();
    ReleaseSingleInstance();
    return status;
}
