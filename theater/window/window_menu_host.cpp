// The window's answers to the top-menu commands.

#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "foundation/process/instance_lookup.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "online/services/web_browser.h"
#include "theater/dialogs/about_form.h"
#include "theater/dialogs/to_go_form.h"
#include "theater/window/frm_images.h"
#include "theater/window/theater_menus.h"
#include "theater/window/window_filters_adapter.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_menus_host.h"


void TWindowHosts::ExitTheater()
{
    w_.Close();
}

void TWindowHosts::ShowStudio()
{
    ::ShowStudio();
}

void TWindowHosts::ShowAbout()
{
    // The dialog lives on the stack and ShowModal blocks, so it is destroyed as soon as the user
    // closes it.
    TfrmAbout about(&w_);
    const vcl::TRect theater = w_.BoundsRect();
    // Half of the spare width and height goes on each side: a theater at left 100 and 1000 wide
    // puts a 400 wide dialog at 100 + 600 / 2 = 400. A dialog larger than the theater gets a
    // negative offset and overhangs it on both sides.
    about.SetBounds(theater.Left + (theater.Width() - about.Width()) / 2,
                    theater.Top + (theater.Height() - about.Height()) / 2, about.Width(), about.Height());
    about.ShowModal();
}

void TWindowHosts::ShowToGo()
{
    ::ShowToGo(w_);
}

bool TWindowHosts::TheaterVisible() const
{
    return IsTheaterVisible();
}

void TWindowHosts::BringUpTheater()
{
    ShowTheater(0, QString());
}

QString TWindowHosts::HelpText(int id) const
{
    // Without loaded help texts the answer is an empty string, so a caller has no null case to
    // handle.
    return gHelpInfos ? gHelpInfos->GetHelpText(id) : QString();
}

void TWindowHosts::ShowMessage(const QString& text, const QString& caption)
{
    w_.filtersAdapter_->ShowMessage(text, caption);
}

void TWindowHosts::OpenUrl(const QString& address)
{
    OpenUrlInBrowser(address);
}

void TWindowHosts::OpenHelpDocument()
{
    OpenLocalPage(gTheaterHelpFile);
}

void TWindowHosts::TopMenuCommand(int command)
{
    w_.TopMenuCommand(command, vcl::TRect());
}

void TWindowHosts::OpenTopMenu(TTopMenuKind menu, vcl::TPoint at)
{
    w_.Popup().MyPopup(w_.TopMenuPopup(menu), at.x(), false, true, at.y());
}

void TWindowHosts::ToggleAutoHidePlaylist()
{
    // The click goes through the View menu's own handler rather than to the panels, because that
    // handler also copies the switches into the settings and renews the check marks.
    if (w_.menuHost_)
        w_.menuHost_->ViewMenuClick(TViewPanels::kAutoHideTag);
}

QString TWindowHosts::ScannedFolder() const
{
    return w_.fileManager_ ? w_.fileManager_->Status().Folder : QString();
}

vcl::TPopupMenu* TWindowHosts::MainPopupMenu()
{
    // Null until the menus have been created, so the caller has to test it.
    return w_.menus_ ? w_.menus_->mnMainPopup : nullptr;
}

void TWindowHosts::ToggleMiniMode()
{
    w_.ToggleMiniMode();
}

void TWindowHosts::ClearHotZone()
{
    w_.hotZone_ = 0;
}
