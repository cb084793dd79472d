// The parts the window adds to its options after the pages: the "Album Art" and "Colors" pages
// on their sheets of the options panel, the play bar's popup menu, and the hidden test items of the Options menu
// that run the window's handling of a system suspend and resume.

#include "platform/vcl/menus.h"
#include "platform/win/power_broadcast.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/options/color_scheme_page.h"
#include "theater/window/options/panel.h"
#include "theater/window/upkeep/power_events.h"

void TFrmImages::createOptionExtras()
{
    createPlayBarPopup();
    createFiltersPage();
    createAlbumArtPage();
    if (parts_.options_ && parts_.colorManager_) {
        parts_.colorSchemePage_
            = std::make_unique<TColorSchemePage>(parts_.options_->tabColors, *parts_.colorManager_);
        // The page goes before the panel: a tab still shown then is hidden with no page behind it.
        parts_.options_->tabColors->OnShow = [this](vcl::TComponent*) {
            if (parts_.colorSchemePage_)
                parts_.colorSchemePage_->tabColorsShow();
        };
        // Leaving or hiding the page keeps the edited colours in the current scheme.
        const auto keep = [this](vcl::TComponent*) {
            if (parts_.colorSchemePage_)
                parts_.colorSchemePage_->tabColorsHide();
        };
        parts_.options_->tabColors->OnHide = keep;
        parts_.options_->tabColors->OnExit = keep;
    }
    if (parts_.mainOptionsMenu_) {
        const auto hidden = [this](const char* name, const QString& caption, vcl::TNotifyEvent click) {
            auto* item = new vcl::TMenuItem(parts_.mainOptionsMenu_.get());
            item->Name = QString::fromLatin1(name);
            item->SetCaption(caption);
            item->SetVisible(false);
            item->OnClick = std::move(click);
            parts_.mainOptionsMenu_->Items()->Add(item);
        };
        hidden("mnSuspend1", QStringLiteral("suspend"), [this](vcl::TComponent*) { mnSuspend1Click(); });
        hidden("mnWakeup1", QStringLiteral("wake up"), [this](vcl::TComponent*) { mnWakeup1Click(); });
    }
}

void TFrmImages::mnSuspend1Click()
{
    if (parts_.power_)
        parts_.power_->HandlePowerBroadcast(win::PBT_APMSUSPEND);
}

void TFrmImages::mnWakeup1Click()
{
    if (parts_.power_)
        parts_.power_->HandlePowerBroadcast(win::PBT_APMRESUMESUSPEND);
}
