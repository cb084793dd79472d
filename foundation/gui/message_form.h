#pragma once

// TfrmMessage: the wait form. It shows one or two centred lines in a small borderless window
// over its parent while a piece of work runs on the main thread inside its message loop, so
// the program keeps painting meanwhile. Main thread only.

#include "platform/vcl/forms.h"

#include <functional>

namespace vcl {
class TLabel;
class TShape;
class TTimer;
}  // namespace vcl

// The wait form's colours (black and white at start); the theater sets them from its colour
// scheme.
extern vcl::TColor gMessageFormColor;
extern vcl::TColor gMessageFormTextColor;

class TfrmMessage : public vcl::TForm {
public:
    using TWorker = std::function<bool(int Argument)>;

    // Shows Line1 and Line2 (only Line1, centred in the middle, when either is empty) over
    // Parent and runs Worker(Argument) 100 ms later; returns the worker's result once the form
    // has closed. The loop also ends, returning false, when Parent or the application closes
    // before the worker has run. Without a worker the form never closes by itself (until
    // Parent or the application closes).
    static bool ShowAndRun(vcl::TForm* Parent, const QString& Line1, const QString& Line2, TWorker Worker,
                           int Argument);

    vcl::TShape* Shape1;
    vcl::TLabel* lbl1;
    vcl::TLabel* lbl2;
    vcl::TLabel* lbl3;
    vcl::TTimer* Timer1;

private:
    TfrmMessage();
    void Timer1Timer();

    bool result_ = false;
    int argument_ = 0;
    TWorker worker_;
};
