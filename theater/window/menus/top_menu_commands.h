#pragma once

// The theater's top-menu commands: the numbers that the window's own menu bar, its title-bar
// menus, the scan status line, the Help menu and the mini player's top bar send (an element's
// value or a menu item's tag), and what each does; and the actions of the links the album
// browser paints when it shows no album. Numbers not in the table do nothing. Window thread.

#include "platform/vcl/graphics.h"

#include <QString>
#include <QStringList>


namespace TopMenu {
inline constexpr int kExit = 1;
inline constexpr int kMinimize = 2;
inline constexpr int kFilesMenu = 3;
inline constexpr int kStudio = 4;
inline constexpr int kAbout = 5;
inline constexpr int kOptionsMenu = 8;
inline constexpr int kHelpMenu = 10;
inline constexpr int kHideInTray = 11;
inline constexpr int kAlbumArtSearch = 12;
inline constexpr int kMiniMode = 13;
inline constexpr int kSkins = 14;
inline constexpr int kToGo = 15;
inline constexpr int kViewMenu = 20;
inline constexpr int kAutoHidePlaylist = 30;
inline constexpr int kLibraryManager = 31;
inline constexpr int kMiniShowTheater = 40;
inline constexpr int kMiniShowTheater2 = 41;
inline constexpr int kOnlineHelp = 98;
inline constexpr int kQuickHelp = 99;
inline constexpr int kHelp = 100;
inline constexpr int kAboutCentred = 101;
inline constexpr int kProductPage = 102;
// Help texts of the online help's message, joined by an empty line.
inline constexpr int kHelpOnlineFirst = 793;
inline constexpr int kHelpOnlineSecond = 794;
}  // namespace TopMenu

// The menus the commands open below their element.
enum class TTopMenuKind { Files, Options, Help, View };

class TTopMenuHost {
public:
    virtual ~TTopMenuHost() = default;

    virtual void ExitTheater() = 0;
    virtual void MinimizeApplication() = 0;
    // Opens the menu at (At.x, At.y) through the window's MyPopup.
    virtual void OpenTopMenu(TTopMenuKind menu, vcl::TPoint at) = 0;
    virtual void ShowStudio() = 0;
    // The about box, modally, centred on the theater.
    virtual void ShowAbout() = 0;
    virtual void HideInTray() = 0;
    virtual void ToggleAlbumArtSearchPanel() = 0;
    virtual void ToggleMiniMode() = 0;
    // The skins menu at the cursor, the hover timer stopped meanwhile.
    virtual void ShowSkinsMenu() = 0;
    virtual void ShowToGo() = 0;
    virtual void ToggleAutoHidePlaylist() = 0;
    // The library manager at the folder (empty: none).
    virtual void OpenLibraryManager(const QString& folder) = 0;
    // The folder the folder scanner reports.
    virtual QString ScannedFolder() const = 0;
    // From the mini player: a theater window is visible and not minimised.
    virtual bool TheaterVisible() const = 0;
    // Posts "Zorvane-Message" with the code to the theater.
    virtual bool PostToTheater(int code) = 0;
    // Brings the theater up (ShowTheater).
    virtual void BringUpTheater() = 0;
    virtual QString HelpText(int id) const = 0;
    virtual void ShowMessage(const QString& text, const QString& caption) = 0;
    virtual void OpenUrl(const QString& address) = 0;
    virtual void EnterQuickHelp() = 0;
    virtual void OpenHelpDocument() = 0;
};

// The product's pages the Help menu opens.
QString OnlineHelpAddress();
QString ProductPageAddress();

// TFrmImages.TopMenuCommand: the command of the number, for an element at ElemRect (menus open
// at its left - 1, bottom + 1); false for a number not in the table.
bool TopMenuCommand(int Command, const vcl::TRect& ElemRect, TTopMenuHost& Host);
