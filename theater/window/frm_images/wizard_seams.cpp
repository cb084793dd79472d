// What the first-run wizard hands back to the window: its colour scheme, through the "Colors"
// page as if the user had picked it there, and the last.fm account it stored, shown on the
// "Last.fm support" page.

#include "theater/window/frm_images/frm_images.h"
#include "theater/window/options/color_scheme_page.h"
#include "theater/window/options/scrobbler_page.h"

void TFrmImages::SelectSchemeByName(const QString& name)
{
    if (parts_.colorSchemePage_)
        parts_.colorSchemePage_->SelectSchemeByName(name);
}

void TFrmImages::FillLastFmControls()
{
    if (parts_.scrobblerPage_)
        parts_.scrobblerPage_->FillFromClient();
}
