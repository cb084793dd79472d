// The album browser's selection event and the "GUI" sheet's show.

#include "theater/window/frm_images/frm_images.h"

#include "drawing/behaviours.h"
#include "platform/vcl/page_controls.h"
#include "theater/views/album_browser.h"
#include "theater/window/input/browser_selection.h"
#include "theater/window/options/panel.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/timing.h"

// Both handlers capture this window, so they may only run while it lives. A missing browser or
// options panel is skipped, and its event then stays unconnected.
void TFrmImages::connectBrowserOptions()
{
    if (browser_ && browser_->Selection)
        browser_->Selection->OnChange = [this](TSelection*) { BrowserSelectionChanged(); };
    if (parts_.options_)
        parts_.options_->tabGUI->OnShow = [this](vcl::TComponent*) { tabGUIShow(); };
}

void TFrmImages::BrowserSelectionChanged()
{
    // The new mode is stored before the redraw is asked for, so the repaint already works with it.
    // A missing browser counts as an empty selection.
    const bool any = browser_ && browser_->Selection && !browser_->Selection->Albums.empty();
    const TBrowserSelectionStep step = BrowserSelectionStep(selectionMode_, any);
    selectionMode_ = step.Mode;
    if (step.Redraw)
        RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
}

void TFrmImages::tabGUIShow()
{
    if (parts_.mainBox_)
        parts_.mainBox_->Shared().MaxMagnification = MaxMagnificationFactor(settings_.Images.MaxImageMag);
}
