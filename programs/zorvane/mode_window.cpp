#include "programs/zorvane/mode_window.h"

#include "foundation/process/command_record.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/languages.h"
#include "foundation/process/program_globals.h"
#include "foundation/process/single_instance.h"
#include "platform/vcl/std_controls.h"

#include <QLabel>

#include <unistd.h>

namespace {
constexpr win::WPARAM kCloseMiniPlayerCode = 1000;
constexpr win::WPARAM kCloseTheaterCode = 1001;
}  // namespace

ModeWindow::ModeWindow(const QString& className, const QString& title, bool mainWindow)
    : TForm(nullptr, className), mainWindow_(mainWindow)
{
    Name = className.mid(1);
    SetCaption(title);
    SetClientSize(640, 400);
    line_ = new vcl::TLabel(this);
    line_->Name = QStringLiteral("lbl") + className.mid(1);
    line_->SetParent(this);
    line_->SetCentered(true);
    line_->Label()->setWordWrap(true);
    line_->SetBounds(20, 20, 600, 360);
    line_->SetCaption(className);
    gControlTextChanger->TranslateComponent(this, kTextPrefix);
    // The title is the program's, whatever the file says about the form.
    SetCaption(title);
    if (!mainWindow_)
        return;
    gAppState = 1;
    OnClose = [this](vcl::TComponent*, vcl::TCloseAction&) {
        if (closing_)
            return;
        // Starts that come while this instance closes and saves must end silently.
        CheckSingleInstance();
        gAppState = 2;
        SignalAppEvent();
        closing_ = true;
    };
}

ModeWindow::~ModeWindow()
{
    if (mainWindow_)
        gAppState = 4;
}

void ModeWindow::BringToFront()
{
    QWidget* window = Widget();
    if (window->isMinimized())
        window->showNormal();
    else
        Show();
    window->raise();
    window->activateWindow();
}

win::LRESULT ModeWindow::WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (!mainWindow_)
        return 0;
    if (msg == gWmTerminate)
        ::_exit(0);  // at once: no saving, no closing work
    if (msg == gWmQuit) {
        Close();
        return 0;
    }
    const QString cls = ClassName();
    if ((msg == gWmShowStudio && cls == kStudioClass) || (msg == gWmShowTheater && cls == kTheaterClass)
        || (msg == gWmShowMiniPlayer && cls == kMiniPlayerClass)) {
        BringToFront();
        return 0;
    }
    if (msg == gWmMessage) {
        if ((wParam == kCloseMiniPlayerCode && cls == kMiniPlayerClass)
            || (wParam == kCloseTheaterCode && cls == kTheaterClass))
            Close();
        return 0;
    }
    if (msg == win::WM_COPYDATA && cls == kStudioClass) {
        TCommandRecord record;
        if (!ReadCommandRecord(reinterpret_cast<const win::COPYDATASTRUCT*>(lParam), record))
            return 1;
        return 0;
    }
    return 0;
}
