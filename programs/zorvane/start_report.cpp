/*
 * Prints what a start did as lines on standard output, and sets up the runtime folder variable
 * that Qt reads. The folder step belongs before the application object, while ReportStart needs
 * that object for the platform name and both reports need the mode flags already set.
 */
#include "programs/zorvane/start_report.h"

#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "platform/win/runtime_folder.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

#include <unistd.h>

namespace {

// With neither flag set the answer is "studio", so a call before the flags are set would name the
// wrong mode.
QString modeName()
{
    if (gIsTheater)
        return QStringLiteral("theater");
    if (gIsMiniPlayer)
        return QStringLiteral("mini player");
    return QStringLiteral("studio");
}

void say(const QString& line)
{
    std::printf("Zorvane: %s\n", line.toUtf8().constData());
    // Output to a pipe or file is buffered in blocks; without the flush the line could stay unseen
    // while the program runs.
    std::fflush(stdout);
}

}  // namespace

void UseRuntimeFolderForQt()
{
    // A variable set to an empty text counts as unset; any other value is kept.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString root = win::RuntimeRoot();
    if (!root.isEmpty())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root));
}

void ReportStart()
{
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    // On the xcb platform the studio's line reads "Zorvane: studio started on the display (xcb)."
    say(QStringLiteral("%1 started %2.")
            .arg(modeName(),
                 offscreen ? QStringLiteral("offscreen (no display: its windows are not shown)")
                           : QStringLiteral("on the display (%1)").arg(QGuiApplication::platformName())));
    if (gIsTheater)
        say(QStringLiteral("log: %1").arg(JoinPath(gServiceDir, QStringLiteral("Logfile.txt"))));
    else
        say(QStringLiteral("the %1 keeps no log (only the theater writes one).").arg(modeName()));
    const QString kill = QStringLiteral("kill %1").arg(::getpid());
    say(offscreen ? QStringLiteral("to stop it: press Ctrl+C here, or %1.").arg(kill)
                  : QStringLiteral("to stop it: close its window, press Ctrl+C here, or %1.").arg(kill));
}

void ReportHandOver()
{
    say(QStringLiteral("a %1 is already running: this start was handed over to its window.").arg(modeName()));
}
