#pragma once

// The quick help's intro panel pnlHelpIntro: centred on the window when the help comes on, its
// label says what the next F1 shows (the details while the overview shows, the overview while
// the details show), and tmHideHelpIntro hides it again after a while. The panel lets the mouse
// through. Window thread; the timer on the replaceable clock.

#include "platform/vcl/component.h"

#include <QSize>
#include <QString>

namespace vcl {
class TLabel;
class TPanel;
class TTimer;
class TWinControl;
}  // namespace vcl

class THelpIntro : public vcl::TComponent {
public:
    static constexpr int kHideMs = 4000;
    static constexpr int kPadding = 12;

    // The panel is a hidden child of the form, above what the form draws.
    explicit THelpIntro(vcl::TWinControl* form);

    vcl::TPanel* pnlHelpIntro;  // owned by the form
    vcl::TLabel* lblHelpIntro1;  // owned by the panel
    vcl::TTimer* tmHideHelpIntro;  // owned

    // "Press F1 again to show overview" while the details show, else "... details".
    static QString IntroText(bool page2);
    // The label for the page shown, the panel centred in a client area of that size and shown,
    // the timer started again.
    void Show(QSize client, bool page2);
    // The label for the page shown; the panel stays as it is.
    void SetPage(bool page2);
    // Hidden at once, the timer stopped.
    void Hide();
};
