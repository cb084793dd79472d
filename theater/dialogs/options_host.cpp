#include "theater/dialogs/options_host.h"

TfrmThOptions::TfrmThOptions(vcl::TComponent* owner) : TForm(owner, QStringLiteral("TfrmThOptions"))
{
    // No close query: the window may always be closed.
    Name = QStringLiteral("frmThOptions");
}

void TfrmThOptions::HideOnEscape()
{
    Hide();
}
