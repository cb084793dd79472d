#include "programs/zorvane/start_up.h"

#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/command_record.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/single_instance.h"
#include "foundation/process/startup_texts.h"
#include "foundation/text/log.h"
#include "platform/vcl/prompt.h"
#include "programs/zorvane/mode_window.h"
#include "programs/zorvane/start_report.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

TCommandRecord gStudioCommand;

// The windows of the mode, main window first; all are destroyed before the caller frees the
// globals.
using Windows = std::vector<std::unique_ptr<ModeWindow>>;

void createWindows(Windows& windows)
{
    const auto add = [&windows](const QString& cls, const QString& title, bool main) {
        windows.push_back(std::make_unique<ModeWindow>(cls, title, main));
    };
    if (gIsMiniPlayer) {
        add(kMiniPlayerClass, gWindowTitle, true);
    } else if (gIsTheater) {
        add(kTheaterClass, gWindowTitle, true);
        add(QStringLiteral("TfrmThOptions"), QStringLiteral("Options"), false);
        add(QStringLiteral("TfrmAbout"), QStringLiteral("About"), false);
        add(QStringLiteral("TfrmEditText"), QStringLiteral("Edit Text"), false);
    } else {
        add(kStudioClass, gWindowTitle, true);
        add(QStringLiteral("TfrmConfig"), QStringLiteral("Options"), false);
    }
}

}  // namespace

void HandOver(const QStringList& arguments)
{
    if (gIsTheater) {
        BroadcastMessage(gWmShowTheater);
    } else if (gIsMiniPlayer) {
        BroadcastMessage(gWmShowMiniPlayer);
    } else {
        if (!arguments.isEmpty()) {
            gStudioCommand.Clear();
            gStudioCommand.SetText(TCommandRecord::kFolderToOpen, arguments[0]);
            gStudioCommand.SetText(TCommandRecord::kRootFolder, GetParentFolder(arguments[0], 1, false));
            if (arguments.size() > 1 && IsFilePath(arguments[1]))
                gStudioCommand.SetText(TCommandRecord::kFileToSelect, arguments[1]);
            SendCommandRecordToStudio(0, gStudioCommand);
        }
        BroadcastMessage(gWmShowStudio);
    }
}

void RunProgram(const QStringList& arguments)
{
    if (!InitEnvironment(false, arguments)) {
        HandOver(arguments.mid(1));
        ReportHandOver();
        return;
    }
    ReportStart();

    LogLine(QStringLiteral("Verifying Installation"));
    const QString problems = CheckInstallation();
    if (!problems.isEmpty()) {
        // Nobody may see the box (no display): the message also goes to standard error.
        std::fprintf(stderr, "%s\n", problems.toUtf8().constData());
        std::fflush(stderr);
        vcl::Prompt().MessageBox(problems, QStringLiteral("Zorvane"), vcl::MB_OK | vcl::MB_ICONWARNING);
        return;
    }

    std::unique_ptr<ModeWindow> splash;
    if (!gIsMiniPlayer) {
        QApplication::setApplicationDisplayName(QString());
        splash = std::make_unique<ModeWindow>(QStringLiteral("TfSplash"), gWindowTitle, false);
        splash->Show();
        QApplication::processEvents();
    }
    if (gIsTheater && IsTheaterRunning())
        return;

    Windows windows;
    createWindows(windows);
    ReleaseSingleInstance();
    ModeWindow& main = *windows.front();
    vcl::Application().SetMainForm(&main);
    vcl::Application().SetTitle(gWindowTitle);
    main.Show();
    splash.reset();
    vcl::Application().Run();
    vcl::Application().SetMainForm(nullptr);
}
