#pragma once

// The theater's and the mini player's main windows until they are built: each is a form of its
// mode's class and title with one translated line that says what it is, and takes part in the
// messaging: it is found by class, brought to the front by its mode's "Show" message, closed by
// "QuitZorvane" (and by the close codes of "Zorvane-Message"), and ends the process at once on
// "TerminateZorvane". Main thread only.

#include "platform/vcl/forms.h"

#include <QString>

namespace vcl {
class TLabel;
}

// The messaging answers of a mode's placeholder main window: "TerminateZorvane" ends the
// process at once, "QuitZorvane" closes the form, the mode's "Show" message brings it to the
// front and the close codes of "Zorvane-Message" close it. True when the message was one of
// these; `result` is then its answer.
bool AnswerModeMessage(vcl::TForm& form, win::UINT msg, win::WPARAM wParam, win::LRESULT& result);

class ModeWindow : public vcl::TForm {
public:
    // The key prefix of the start-up windows' texts in the control-text file.
    static inline const QString kTextPrefix = QStringLiteral("start_");

    // Sets gAppState (1 when created; 2 and 4 while and after it closes) and runs the closing
    // work of a main window. The line's component is named lbl + the class name without its
    // "T" prefix (lblfrmImages), its built-in text is the class name.
    ModeWindow(const QString& className, const QString& title);
    ~ModeWindow() override;

    vcl::TLabel* Line() const { return line_; }

protected:
    win::LRESULT WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

private:
    bool closing_ = false;
    vcl::TLabel* line_;
};
