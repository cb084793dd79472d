// The play bar's popup menu: made with the views, its check marks set from the engine, the
// sleep timer, the outside-player option and the bar each time the bar's menu button opens it.

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "theater/views/player_controls.h"
#include "theater/window/adapters/play_bar_popup_host.h"
#include "theater/window/base/redraw_regions.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/popup.h"
#include "theater/window/menus/play_bar_popup.h"
#include "theater/window/options/ext_player_page.h"

void TFrmImages::createPlayBarPopup()
{
    if (!playerControls_)
        return;
    parts_.playBarPopup_
        = std::make_unique<TPlayBarPopup>(this, *playerControls_, *parts_.playBarPopupHost_, [this] {
              // The outside player's button option follows the bar's.
              if (TExtPlayerPage* page = parts_.ExtPlayerPage()) {
                  page->cbExtPlayerShowButton->SetChecked(playerControls_->ShowExtPlayer);
                  page->cbExtPlayerShowButtonClick();
              }
              RedrawScreen(kRedrawLayoutChanged);
              playerControls_->SaveSettings(*gSettings);
          });
    ShowPlayBarMenu();
}

void TFrmImages::ShowPlayBarMenu()
{
    if (parts_.playBarPopup_)
        parts_.playBarPopup_->ShowPlayBarMenu();
}

void TFrmImages::PopupPlayBarMenu()
{
    if (!parts_.playBarPopup_)
        return;
    ShowPlayBarMenu();
    parts_.Popup().MyPopup(parts_.playBarPopup_->mnPlaybar, -1, false, false, 0);
}
