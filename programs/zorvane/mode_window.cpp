/*
 * Gives a mode a simple main window and answers the messages that other programs send to such
 * windows. WndProc hands each message to AnswerModeMessage, which compares it with the registered
 * message ids and the form's class name; a close request ends in the OnClose handler set by the
 * constructor. Progress is published in gAppState, from 1 through 2 to 4.
 */
#include "programs/zorvane/mode_window.h"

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

ModeWindow::ModeWindow(const QString& className, const QString& title) : TForm(nullptr, className)
{
    Name = className.mid(1);
    SetCaption(title);
    SetClientSize(640, 400);
    line_ = new vcl::TLabel(this);
    line_->Name = QStringLiteral("lbl") + className.mid(1);
    line_->SetParent(this);
    line_->SetCentered(true);
    line_->Label()->setWordWrap(true);
    // Leaves a margin of 20 on every side of the 640 by 400 client area: 20 + 600 + 20 and 20 +
    // 360 + 20.
    line_->SetBounds(20, 20, 600, 360);
    line_->SetCaption(className);
    gControlTextChanger->TranslateComponent(this, kTextPrefix);
    // The title is the program's, whatever the file says about the form.
    SetCaption(title);
    gAppState = 1;
    OnClose = [this](vcl::TComponent*, vcl::TCloseAction&) {
        // A repeated close request must not run the closing work again.
        if (closing_)
            return;
        // Starts that come while this instance closes and saves must end silently.
        CheckSingleInstance();
        // Set before the signal, so that whoever reacts to it can already read the new state.
        gAppState = 2;
        SignalAppEvent();
        closing_ = true;
    };
}

ModeWindow::~ModeWindow()
{
    gAppState = 4;
}

namespace {

void bringModeWindowToFront(vcl::TForm& form)
{
    QWidget* window = form.Widget();
    if (window->isMinimized())
        window->showNormal();
    else
        form.Show();
    window->raise();
    window->activateWindow();
}

}  // namespace

// Works on any form, by its class name. A "Show" message for another mode returns false, while
// gWmMessage returns true whatever its code: 1000 sent to the theater's class is answered but
// closes nothing.
bool AnswerModeMessage(vcl::TForm& form, win::UINT msg, win::WPARAM wParam, win::LRESULT& result)
{
    result = 0;
    if (msg == gWmTerminate)
        ::_exit(0);  // at once: no saving, no closing work
    if (msg == gWmQuit) {
        form.Close();
        return true;
    }
    const QString cls = form.ClassName();
    if ((msg == gWmShowTheater && cls == kTheaterClass)
        || (msg == gWmShowMiniPlayer && cls == kMiniPlayerClass)) {
        bringModeWindowToFront(form);
        return true;
    }
    if (msg == gWmMessage) {
        if ((wParam == kCloseMiniPlayerCode && cls == kMiniPlayerClass)
            || (wParam == kCloseTheaterCode && cls == kTheaterClass))
            form.Close();
        return true;
    }
    return false;
}

win::LRESULT ModeWindow::WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM)
{
    // Unknown messages also get 0, as the returned bool is not used here.
    win::LRESULT result = 0;
    AnswerModeMessage(*this, msg, wParam, result);
    return result;
}
