/*
 * Turns a top-menu command number into one action on the host interface, which does all the window
 * work. The dispatcher keeps no state; apart from the numbers it needs only the clicked element's
 * rectangle, to place the menus that open beneath it.
 */
#include "theater/window/menus/top_menu_commands.h"

#include "foundation/process/program_globals.h"
#include "theater/window/base/commands.h"

#include <QStringList>

// The path is appended without a separator, so gMakerWebsite has to end with a slash.
QString OnlineHelpAddress()
{
    return gMakerWebsite + QStringLiteral("help/theater");
}

QString ProductPageAddress()
{
    return gMakerWebsite;
}

bool TopMenuCommand(int command, const vcl::TRect& at, TTopMenuHost& host)
{
    using namespace TopMenu;
    // An element with Left 100 and Bottom 22 opens its menu at (99, 23).
    const vcl::TPoint below(at.Left - 1, at.Bottom + 1);
    switch (command) {
    case kExit:
        host.ExitTheater();
        break;
    case kMinimize:
        host.MinimizeApplication();
        break;
    case kFilesMenu:
        host.OpenTopMenu(TTopMenuKind::Files, below);
        break;
    case kStudio:
        host.ShowStudio();
        break;
    case kAbout:
    case kAboutCentred:
        host.ShowAbout();
        break;
    case kOptionsMenu:
        host.OpenTopMenu(TTopMenuKind::Options, below);
        break;
    case kHelpMenu:
        host.OpenTopMenu(TTopMenuKind::Help, below);
        break;
    case kHideInTray:
        host.HideInTray();
        break;
    case kAlbumArtSearch:
        host.ToggleAlbumArtSearchPanel();
        break;
    case kMiniMode:
        host.ToggleMiniMode();
        break;
    case kSkins:
        host.ShowSkinsMenu();
        break;
    case kToGo:
        host.ShowToGo();
        break;
    case kViewMenu:
        host.OpenTopMenu(TTopMenuKind::View, below);
        break;
    case kAutoHidePlaylist:
        host.ToggleAutoHidePlaylist();
        break;
    case kLibraryManager:
        host.OpenLibraryManager(host.ScannedFolder());
        break;
    // Both triangle numbers do the same; which way it goes depends on the theater's state at the
    // click, not on the number. The message is posted only to a visible theater, and a failed post
    // also ends in BringUpTheater.
    case kMiniShowTheater:
    case kMiniShowTheater2:
        // A theater that cannot be seen is brought up rather than hidden.
        if (!host.TheaterVisible() || !host.PostToTheater(theater_commands::cmdHideInTray))
            host.BringUpTheater();
        break;
    case kOnlineHelp:
        // The two help texts are shown before the page is opened, under an empty caption.
        host.ShowMessage(host.HelpText(kHelpOnlineFirst) + QStringLiteral("\n\n")
                             + host.HelpText(kHelpOnlineSecond),
                         QString());
        host.OpenUrl(OnlineHelpAddress());
        break;
    case kQuickHelp:
        host.EnterQuickHelp();
        break;
    case kHelp:
        host.OpenHelpDocument();
        break;
    case kProductPage:
        host.OpenUrl(ProductPageAddress());
        break;
    // Returning false without touching the host lets the caller tell an unknown number from a
    // handled one.
    default:
        return false;
    }
    return true;
}
