/*
 * Finds, starts, restores and closes the cover-art display program. The install path from the
 * registry decides whether it counts as installed, and the window search decides whether it is
 * running. Nothing is cached: each call reads the registry or walks the windows afresh, so the
 * answers follow the program as it comes and goes.
 */
#include "theater/window/exports/cd_art_program.h"

#include "foundation/system/system_services.h"
#include "platform/registry/registry.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

#include <QFileInfo>
#include <QProcess>

#include <exception>

namespace {

const QString kInstallKey = QStringLiteral("Software\\CD Art Display");
const QString kWindowClass = QStringLiteral("ThunderRT6FormDC");
constexpr qsizetype kTitleLength = 1024;
constexpr int kStartPauseMs = 2000;

}  // namespace

QString TCDArt::GetExePath()
{
    try {
        registry::TRegistry reg;
        if (!reg.OpenKeyReadOnly(kInstallKey))
            return QString();
        return reg.ReadString(QString());
    } catch (const std::exception&) {
        return QString();
    }
}

bool TCDArt::IsInstalled()
{
    return !GetExePath().isEmpty();
}

win::HWND TCDArt::FindWindow()
{
    win::HWND first = 0;
    win::EnumWindows(
        [&first](win::HWND hwnd, win::LPARAM) {
            // True goes on to the next window; the false below ends the walk at the first match.
            if (win::GetClassName(hwnd) != kWindowClass)
                return true;
            first = hwnd;
            return false;
        },
        0);
    // Only the first window of the class counts, and only with the program's title.
    if (first && win::GetWindowText(first).left(kTitleLength).toLower().contains(QLatin1String("cd art")))
        return first;
    return 0;
}

bool TCDArt::IsRunning()
{
    return FindWindow() != 0;
}

bool TCDArt::Close()
{
    // Without a window the result is false and nothing is posted; otherwise it tells whether the
    // message was posted, not whether the program has ended.
    const win::HWND window = FindWindow();
    return window && win::PostMessage(window, win::WM_QUIT, 0, 0);
}

bool TCDArt::ShowOrLaunch(bool wait)
{
    if (!IsInstalled())
        return false;
    if (const win::HWND window = FindWindow()) {
        win::ShowWindow(window, win::SW_RESTORE);
        return true;
    }
    const QString path = GetExePath();
    const QFileInfo program(path);
    // The registry entry can outlive the program, so the path must still name a file before it is
    // started.
    if (!program.isFile())
        return false;
    const bool started = QProcess::startDetached(path, {}, program.absolutePath());
    if (started && wait)
        SleepMs(kStartPauseMs);
    return started;
}
