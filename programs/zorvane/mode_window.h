#pragma once

// The windows that the start-up creates for each mode. Until the theater, studio and mini
// player are built, each is a plain top-level window of its mode's class and title that takes
// part in the messaging: it is found by class, brought to the front by its mode's "Show"
// message, closed by "QuitZorvane" (and by the close codes of "Zorvane-Message"), ends the
// process at once on "TerminateZorvane", and the studio window accepts a TCommandRecord by
// WM_COPYDATA. Main thread only.

#include "platform/win/win_types.h"

#include <QString>
#include <QWidget>

class ModeWindow : public QWidget {
public:
    // A main window sets gAppState (1 when created; 2 and 4 while and after it closes) and runs
    // the closing work of a main window.
    ModeWindow(const QString& className, const QString& title, bool mainWindow);
    ~ModeWindow() override;

    win::HWND Handle() const { return hwnd_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    win::LRESULT WindowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    void BringToFront();
    void SyncState();

    QString className_;
    bool mainWindow_;
    bool closing_ = false;
    win::HWND hwnd_ = 0;
};
