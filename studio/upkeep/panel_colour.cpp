#include "studio/upkeep/panel_colour.h"

#include "platform/vcl/prompt.h"

bool RecolourPanelLive(vcl::TColor current, const std::function<void(vcl::TColor)>& apply)
{
    vcl::TColor chosen = current;
    // The dialog reports each colour it moves to, so the panel previews it without anyone
    // polling the dialog.
    const bool ok = vcl::Prompt().ChooseColorLive(chosen, [&](vcl::TColor previewed) {
        if (apply)
            apply(previewed);
    });
    if (ok && apply)
        apply(chosen);
    return ok;
}
