#include "theater/dialogs/options_host.h"

#include "platform/vcl/virtual_keys.h"

TfrmThOptions::TfrmThOptions(vcl::TComponent* owner) : TForm(owner, QStringLiteral("TfrmThOptions"))
{
    // No close query: the window may always be closed.
    Name = QStringLiteral("frmThOptions");
    // The form sees Esc before the page control that has the focus, so no page can keep it.
    SetKeyPreview(true);
    OnKeyDown = [this](vcl::TComponent*, int& key, vcl::TShiftState) {
        if (key == vcl::VK_ESCAPE) {
            key = 0;
            HideOnEscape();
        }
    };
}

void TfrmThOptions::HideOnEscape()
{
    Hide();
}
