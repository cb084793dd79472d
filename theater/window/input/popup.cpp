#include "theater/window/input/popup.h"

#include "foundation/system/system_services.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/menus.h"

void TWindowPopup::MyPopup(vcl::TPopupMenu* menu, int x, bool WindowCoords, bool ClientCoords, int y)
{
    if (!menu)
        return;
    vcl::TPoint at = vcl::GetCursorPos();
    if (x != -1) {
        if (ClientCoords)
            at = host_.ClientToScreen(vcl::TPoint(x, y));
        else if (WindowCoords)
            at = host_.WindowOrigin() + vcl::TPoint(x, y);
        else
            at = vcl::TPoint(x, y);
    }
    PopupOpen = true;
    host_.SuspendElementHints(true);
    OpenPopup = menu;
    // The close time and the flags must be right also when a chosen item's handler throws, or
    // every later click would be swallowed as the one that closed a menu.
    struct Closing {
        TWindowPopup& popup;
        ~Closing()
        {
            popup.LastPopupClose = GetTimeMs64();
            popup.PopupOpen = false;
            popup.OpenPopup = nullptr;
            popup.host_.SuspendElementHints(false);
        }
    };
    {
        Closing closing {*this};
        menu->Popup(at.x(), at.y());
    }
    host_.ReEvaluateHover();
}
