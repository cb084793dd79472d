#include "programs/zorvane/mode_window.h"

#include "foundation/process/command_record.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/program_globals.h"
#include "foundation/process/single_instance.h"
#include "platform/win/window.h"

#include <QCloseEvent>

#include <unistd.h>

namespace {
constexpr win::WPARAM kCloseMiniPlayerCode = 1000;
constexpr win::WPARAM kCloseTheaterCode = 1001;
}  // namespace

ModeWindow::ModeWindow(const QString& className, const QString& title, bool mainWindow)
    : className_(className), mainWindow_(mainWindow)
{
    setWindowTitle(title);
    resize(640, 400);
    hwnd_
        = win::CreateWindow(className, title, [this](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) {
              return WindowProc(msg, w, l);
          });
    if (mainWindow_)
        gAppState = 1;
}

ModeWindow::~ModeWindow()
{
    win::DestroyWindow(hwnd_);
    if (mainWindow_)
        gAppState = 4;
}

void ModeWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    SyncState();
}

void ModeWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    SyncState();
}

void ModeWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        SyncState();
}

void ModeWindow::SyncState()
{
    if (!isVisible())
        win::ShowWindow(hwnd_, win::SW_HIDE);
    else
        win::ShowWindow(hwnd_, isMinimized() ? win::SW_SHOWMINIMIZED : win::SW_SHOWNORMAL);
}

void ModeWindow::closeEvent(QCloseEvent* event)
{
    if (mainWindow_ && !closing_) {
        // Starts that come while this instance closes and saves must end silently.
        CheckSingleInstance();
        gAppState = 2;
        SignalAppEvent();
        closing_ = true;
    }
    event->accept();
}

void ModeWindow::BringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

win::LRESULT ModeWindow::WindowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (!mainWindow_)
        return 0;
    if (msg == gWmTerminate)
        ::_exit(0);  // at once: no saving, no closing work
    if (msg == gWmQuit) {
        close();
        return 0;
    }
    if ((msg == gWmShowStudio && className_ == kStudioClass)
        || (msg == gWmShowTheater && className_ == kTheaterClass)
        || (msg == gWmShowMiniPlayer && className_ == kMiniPlayerClass)) {
        BringToFront();
        return 0;
    }
    if (msg == gWmMessage) {
        if ((wParam == kCloseMiniPlayerCode && className_ == kMiniPlayerClass)
            || (wParam == kCloseTheaterCode && className_ == kTheaterClass))
            close();
        return 0;
    }
    if (msg == win::WM_COPYDATA && className_ == kStudioClass) {
        TCommandRecord record;
        if (!ReadCommandRecord(reinterpret_cast<const win::COPYDATASTRUCT*>(lParam), record))
            return 1;
        return 0;
    }
    return 0;
}
