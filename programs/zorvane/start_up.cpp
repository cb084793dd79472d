#include "programs/zorvane/start_up.h"

#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/gui/program_cursors.h"
#include "foundation/process/command_record.h"
#include "foundation/process/end_signals.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/single_instance.h"
#include "foundation/process/startup_texts.h"
#include "foundation/process/switch_word.h"
#include "foundation/text/log.h"
#include "online/services/online_texts.h"
#include "platform/vcl/first_frame.h"
#include "platform/vcl/prompt.h"
#include "platform/win/messages.h"
#include "programs/zorvane/program_globals.h"
#include "programs/zorvane/start_report.h"
#include "programs/zorvane/studio_main_window.h"
#include "theater/dialogs/about_form.h"
#include "theater/dialogs/edit_text_form.h"
#include "theater/dialogs/splash_form.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/frm_images/mini_player_form.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

TCommandRecord gStudioCommand;

// The windows of the mode, main window first; all are destroyed before the caller frees the
// globals.
using Windows = std::vector<std::unique_ptr<vcl::TForm>>;

void createWindows(Windows& windows, const QStringList& arguments)
{
    if (gIsMiniPlayer) {
        windows.push_back(std::make_unique<TfrmMiniPlayer>(arguments));
    } else if (gIsTheater) {
        LoadTheaterRatings();
        // The theater window makes its options host itself: the options panel lives in it.
        windows.push_back(std::make_unique<TFrmImages>(arguments));
        windows.push_back(std::make_unique<TfrmAbout>(nullptr));
        windows.push_back(std::make_unique<TfrmEditText>(nullptr));
    } else {
        windows.push_back(std::make_unique<StudioMainWindow>(arguments));
    }
}

// Offscreen (and on the minimal platform) there is no screen to show a box on: nobody could
// ever click it away, so the start must not wait for that.
bool canShowMessageBox()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void reportInstallationProblems(const QString& problems)
{
    const QString message = InstallationMessage(problems);
    // The text also goes to standard error: it is the whole message where no box can be shown.
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    std::fflush(stderr);
    if (canShowMessageBox())
        vcl::Prompt().MessageBox(message, QStringLiteral("Zorvane"), vcl::MB_OK | vcl::MB_ICONWARNING);
}

}  // namespace

QString InstallationMessage(const QString& problems)
{
    return problems
        + QStringLiteral("To repair it, run \"%1\" (the installer's work: scripts/run.sh runs it when it "
                         "installs Zorvane), then start Zorvane again.")
              .arg(gAppDir + QStringLiteral("/zorvane-install"));
}

void HandOver(const QStringList& startArguments)
{
    if (gIsTheater) {
        BroadcastMessage(gWmShowTheater);
    } else if (gIsMiniPlayer) {
        BroadcastMessage(gWmShowMiniPlayer);
    } else {
        const QStringList arguments = WithoutSwitchWord(startArguments);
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

int RunProgram(const QStringList& arguments)
{
    RegisterOnlineStringArrays();
    if (!InitEnvironment(false, arguments)) {
        HandOver(arguments.mid(1));
        ReportHandOver();
        return 0;
    }
    // Before any window takes a cursor from the table.
    LoadProgramCursors();
    InitProgramGlobals();

    LogLine(QStringLiteral("Verifying Installation"));
    const QString problems = CheckInstallation();
    if (!problems.isEmpty()) {
        reportInstallationProblems(problems);
        return kExitInstallationBroken;
    }
    ReportStart();

    std::unique_ptr<TfSplash> splash;
    if (!gIsMiniPlayer) {
        vcl::Application().SetTitle(QString());
        splash = std::make_unique<TfSplash>(nullptr);
        splash->ShowSplash();
        QApplication::processEvents();
    }
    if (gIsTheater && IsTheaterRunning())
        return 0;

    Windows windows;
    createWindows(windows, arguments.mid(1));
    ReleaseSingleInstance();
    vcl::TForm& main = *windows.front();
    // A session's end closes the program as "QuitZorvane" from another program does.
    const TEndSignals endSignals([&main] {
        if (!gWmQuit || !win::PostMessage(main.Handle(), gWmQuit, 0, 0))
            main.Close();
    });
    vcl::Application().SetMainForm(&main);
    vcl::Application().SetTitle(gWindowTitle);
    main.Show();
    vcl::AfterFirstFrame(*main.ClientWidget(), &StartTrayProgram);
    if (splash)
        splash->Close();
    splash.reset();
    vcl::Application().Run();
    vcl::Application().SetMainForm(nullptr);
    return 0;
}
