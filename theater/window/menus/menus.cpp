/*
 * Builds the theater's popup menus and turns clicks into calls on the host, which does the actual
 * work. The constructor builds the fixed menus once; an album popup handed in by the caller gets
 * its items from AddAlbumMenuItems. Handlers either read the clicked item's tag or carry a
 * captured command. Item names tie building to later use: the check marks, the View menu's popup
 * handler and the list fillers look items up by name, so a fill has an effect only after
 * AddAlbumMenuItems has run on that menu.
 */
#include "theater/window/menus/menus.h"

#include "foundation/gui/window_helpers.h"
#include "platform/vcl/menus.h"
#include "theater/window/exports/last_fm_player.h"
#include "theater/window/exports/msn_now_playing.h"
#include "theater/window/menus/exit_menu.h"
#include "theater/window/menus/top_menu_commands.h"
#include "theater/window/menus/view_panels.h"
#include "theater/window/picture/commands.h"

#include <QKeySequence>

namespace {

// Gives the item its component name besides caption and tag, since later lookups go by name and
// captions can be translated. Returning the item lets callers chain a shortcut or hide it in the
// same statement.
vcl::TMenuItem* add(vcl::TMenuItem* parent, const char* name, const QString& caption, int tag,
                    vcl::TNotifyEvent onClick)
{
    vcl::TMenuItem* item = AddMenuItem(parent, caption, tag, std::move(onClick));
    item->Name = QLatin1String(name);
    return item;
}

// A caption of a single dash is the VCL's way to ask for a separator line. The line has no name
// unless the caller sets one, which is needed just where it must be found again.
vcl::TMenuItem* addLine(vcl::TMenuItem* parent)
{
    return AddMenuItem(parent, QStringLiteral("-"), 0, nullptr);
}

// The parent item of a submenu has no handler of its own; its children are added to the returned
// item.
vcl::TMenuItem* addSubMenu(vcl::TMenuItem* parent, const char* name, const QString& caption)
{
    return add(parent, name, caption, 0, nullptr);
}

}  // namespace

// The six popup menus exist and have their names before the builders run, as each builder adds to
// the root of its menu. mnLanguages starts as null and is set in buildOptions, so it can be used
// once construction is complete.
TTheaterMenus::TTheaterMenus(vcl::TComponent* owner, TTheaterMenusHost& host)
    : vcl::TComponent(owner), mnMainFiles(new vcl::TPopupMenu(this)),
      mnMainOptions(new vcl::TPopupMenu(this)), mnMainView(new vcl::TPopupMenu(this)),
      mnMainHelp(new vcl::TPopupMenu(this)), mnMainPopup(new vcl::TPopupMenu(this)),
      mnSkins(new vcl::TPopupMenu(this)), mnLanguages(nullptr), host_(host)
{
    mnMainFiles->Name = QStringLiteral("mnMainFiles");
    mnMainOptions->Name = QStringLiteral("mnMainOptions");
    mnMainView->Name = QStringLiteral("mnMainView");
    mnMainHelp->Name = QStringLiteral("mnMainHelp");
    mnMainPopup->Name = QStringLiteral("mnMainPopup");
    mnSkins->Name = QStringLiteral("mnSkins");
    buildFiles();
    buildOptions();
    buildView();
    buildHelp();
    buildMainPopup();
    buildMiniOptions();
}

void TTheaterMenus::buildFiles()
{
    // Items with a TopMenu code pass that constant to the host directly, so their tag mirrors the
    // command but is not read on the click. Items with tag 0 call a host method of their own.
    vcl::TMenuItem* root = mnMainFiles->Items();
    add(root, "mnManageMusicLibrary", QStringLiteral("Manage Music Library..."), 0, [this](vcl::TComponent*) {
        host_.ManageMusicLibrary();
    })->SetShortCut(QKeySequence(Qt::Key_F4));
    add(root, "mnMainToGo", QStringLiteral("To Go..."), TopMenu::kToGo,
        [this](vcl::TComponent*) { host_.TopMenuCommand(TopMenu::kToGo); });
    add(root, "mnMainFilesBatchProcess", QStringLiteral("Batch Process Files..."), 0,
        [this](vcl::TComponent*) { host_.BatchProcessFiles(); });
    addLine(root);
    add(root, "mnShowStudio", QStringLiteral("Show &Studio..."), TopMenu::kStudio, [this](vcl::TComponent*) {
        host_.TopMenuCommand(TopMenu::kStudio);
    })->SetShortCut(QKeySequence(Qt::Key_F8));
    addLine(root);
    // This exit goes through the top-menu command, while the exit items of the mini options call
    // mnExitTheaterClick on the host with the kind of exit.
    add(root, "mnExitTheater", QStringLiteral("E&xit"), TopMenu::kExit, [this](vcl::TComponent*) {
        host_.TopMenuCommand(TopMenu::kExit);
    })->SetShortCut(QKeySequence(Qt::ALT | Qt::Key_F4));
}

void TTheaterMenus::buildOptions()
{
    vcl::TMenuItem* root = mnMainOptions->Items();
    // mnOptionsDebugClick: the tag is the page, -1 the page the panel shows.
    const vcl::TNotifyEvent page
        = [this](vcl::TComponent* sender) { host_.ShowOptions(sender->Tag, QString(), QString()); };
    // The empty strings in the shared handler mean that no sheet is named, in contrast to the
    // Internet sheets further down, which pass a page control and a sheet.
    add(root, "mnOptionsSettings", QStringLiteral("Settings"), -1, page)
        ->SetShortCut(QKeySequence(Qt::Key_F10));
    addLine(root);
    struct PageItem {
        const char* name;
        const char* caption;
        int tag;
    };
    // The tag is the page number the shared handler sends, so a page that moves in the options
    // panel needs its tag changed here. A click on Lyrics, for example, calls ShowOptions with 3
    // and two empty strings.
    static const PageItem pages[] = {
        {"mnOptionsGUI", "GUI", 0},
        {"mnOptionsHotkeys", "Hotkeys", 1},
        {"mnOptionsAlbumArt", "Album Art", 2},
        {"mnOptionsLyrics", "Lyrics", 3},
        {"mnOptionsFilters", "Filters", 4},
        {"mnOptionsCharts", "Charts", 5},
        {"mnOptionsSoundFX", "Audio", 6},
        {"mnOptionsInternet", "Internet", kOptionsInternetPage},
        {"mnOptionsImageCache", "System", 8},
    };
    for (const PageItem& item : pages)
        add(root, item.name, QLatin1String(item.caption), item.tag, page);
    // These items are created but not shown. They all carry tag 0, so their handler would ask for
    // the same page as GUI.
    static const PageItem hidden[] = {
        {"mnOptionsColors", "Colors", 0},     {"mnOptionsSkin", "Skin", 0},   {"mnOptionsCache", "System", 0},
        {"mnOptionsVis", "Visualization", 0}, {"mnOptionsDebug", "Debug", 0},
    };
    for (const PageItem& item : hidden)
        add(root, item.name, QLatin1String(item.caption), item.tag, page)->SetVisible(false);
    // mnOptionsProxyClick: the Internet page at one of its sheets.
    vcl::TMenuItem* internet = addSubMenu(root, "mnOptionsInternetPages", QStringLiteral("Internet"));
    internet->SetVisible(false);
    struct SheetItem {
        const char* name;
        const char* caption;
        int tag;
        const char* sheet;
    };
    // The tags 8 to 10 are not read by the handler, which works with the captured sheet name. So
    // tag 8 here does not clash with the System page, which has the same number in the table
    // above.
    static const SheetItem sheets[] = {
        {"mnOptionsWebSites", "Web Sites", 8, "tabOptInternetWebSites"},
        {"mnOptionsLastFM", "Last.fm", 9, "tabOptInternetLastFM"},
        {"mnOptionsProxy", "Proxy", 10, "tabOptInternetProxy"},
    };
    for (const SheetItem& item : sheets) {
        // The lambda captures its own copy of the string, so each item keeps its sheet name after
        // the loop has moved on.
        const QString sheet = QLatin1String(item.sheet);
        add(internet, item.name, QLatin1String(item.caption), item.tag, [this, sheet](vcl::TComponent*) {
            host_.ShowOptions(kOptionsInternetPage, QStringLiteral("pageOptInternet"), sheet);
        });
    }
    addLine(root);
    // Created without children; the member keeps the pointer so that the language items can be
    // added when the names are known, and replaced later without touching the rest of the Options
    // menu.
    mnLanguages = addSubMenu(root, "mnLanguages", QStringLiteral("Language"));
}

void TTheaterMenus::buildView()
{
    vcl::TMenuItem* root = mnMainView->Items();
    // One handler serves the panel items, and the tag alone tells the host which was clicked: 1 to
    // 4 for the lists, browser and auto-hide, 15 to 17 for the histories and the filter bar.
    // Changing a tag here changes what the click does.
    const vcl::TNotifyEvent panels = [this](vcl::TComponent* sender) { host_.ViewMenuClick(sender->Tag); };
    // The lists and the browser are switched by the auto-hide; their items stay hidden.
    add(root, "mnMainViewArtistPlaylist", QStringLiteral("Artist Playlist"), 1, panels)->SetVisible(false);
    add(root, "mnMainViewCustomPlaylist", QStringLiteral("Custom Playlist"), 2, panels)->SetVisible(false);
    add(root, "mnMainViewAlbumBrowser", QStringLiteral("Album Browser"), 3, panels)->SetVisible(false);
    add(root, "mnMainViewAutoHidePanel", QStringLiteral("Auto-Hide inactive Playlist"), 4, panels);
    // Has a host call of its own instead of the shared handler, so its tag of 0 carries no
    // meaning.
    add(root, "mnMainViewAutoHideWhenMaximized", QStringLiteral("Auto-Hide when maximized"), 0,
        [this](vcl::TComponent*) { host_.AutoHideWhenMaximizedClick(); });
    addLine(root);
    add(root, "mnMainViewPlaylistHistory", QStringLiteral("Show Playlist History"), 15, panels);
    add(root, "mnMainViewArtistHistory", QStringLiteral("Show Artist History"), 16, panels);
    add(root, "mnMainViewShowFolderFilterBar", QStringLiteral("Show Folder/Genre filter bar"), 17, panels);
    addLine(root);
    add(root, "mnShowMiniPlayerNow", QStringLiteral("Show Mini Player..."), 13, [this](vcl::TComponent*) {
        host_.ShowMiniPlayerNow();
    })->SetShortCut(QKeySequence(Qt::Key_F9));
    // The click just reports to the host. The check mark follows when SetViewChecks is called with
    // the new state, so the menu does not keep a setting of its own.
    add(root, "mnShowMiniPlayer", QStringLiteral("Mini Player when in Tray"), 12,
        [this](vcl::TComponent*) { host_.ToggleTrayShowMini(); });
    // Hidden, yet it must exist: SetExportChecks looks it up by name and sets its check mark.
    add(root, "mnCDArtWhenInTray", QStringLiteral("CD-Art when in Tray"), 22, [this](vcl::TComponent*) {
        host_.ToggleTrayShowCDArt();
    })->SetVisible(false);
    add(root, "mnShowLastFMPlayer", QStringLiteral("Show last.fm player"), 0,
        [this](vcl::TComponent*) { host_.ShowLastFmPlayer(); });
    // Named, unlike the other separators, because mnMainViewPopup shows and hides it together with
    // the item below it.
    addLine(root)->Name = QStringLiteral("mnSepMSNView");
    add(root, "mnViewMSNnowplaying", QStringLiteral("Show MSN 'now playing'"), 0,
        [this](vcl::TComponent*) { host_.ToggleMsnNowPlaying(); });
    addLine(root);
    add(root, "mnMainViewFullscreen", QStringLiteral("Toggle Fullscreen"), 14, [this](vcl::TComponent*) {
        host_.ToggleRealFullscreen();
    })->SetShortCut(QKeySequence(Qt::Key_F11));
    add(root, "mnMainViewHideinTray", QStringLiteral("Hide in Tray"), TopMenu::kHideInTray,
        [this](vcl::TComponent*) { host_.TopMenuCommand(TopMenu::kHideInTray); })
        ->SetShortCut(QKeySequence(Qt::Key_F12));
    add(root, "mnMinimizeToTray", QStringLiteral("Minimize to Tray"), 0, [this](vcl::TComponent*) {
        host_.ToggleMinimizeToTray();
    })->SetVisible(false);
    // Disabled as well as hidden, so making it visible again is not enough to let it be clicked.
    vcl::TMenuItem* miniMode = add(root, "mnMainViewMiniMode", QStringLiteral("Mini-Mode"), 0,
                                   [this](vcl::TComponent*) { host_.ViewMiniMode(); });
    miniMode->SetVisible(false);
    miniMode->SetEnabled(false);
    // Runs as the menu opens, which lets the visibility of the items for other programs be decided
    // at that moment and not at construction.
    mnMainView->OnPopup = [this](vcl::TComponent*) { mnMainViewPopup(); };
}

void TTheaterMenus::mnMainViewPopup()
{
    // Asked once per opening and used for both the line and its item. If the item alone were
    // hidden, its separator and the one after it would stand next to each other.
    const bool messenger = IsMsnMessengerRunning();
    vcl::TMenuItem* root = mnMainView->Items();
    for (const char* name : {"mnSepMSNView", "mnViewMSNnowplaying"})
        if (vcl::TMenuItem* item = root->FindByName(QLatin1String(name)))
            item->SetVisible(messenger);
    // The search for the player is repeated at each opening, and any result other than 0 shows the
    // item.
    if (vcl::TMenuItem* item = root->FindByName(QStringLiteral("mnShowLastFMPlayer")))
        item->SetVisible(FindLastFmPlayer() != 0);
}

void TTheaterMenus::buildHelp()
{
    vcl::TMenuItem* root = mnMainHelp->Items();
    // The host receives the item itself and not just its tag. The cast relies on this handler
    // being attached to menu items alone, which holds for the five uses below.
    const vcl::TNotifyEvent command
        = [this](vcl::TComponent* sender) { host_.HelpItemClick(static_cast<vcl::TMenuItem*>(sender)); };
    add(root, "mnHelpDocument", QStringLiteral("Help"), TopMenu::kHelp, command);
    add(root, "mnHelpOnline", QStringLiteral("Online Help"), TopMenu::kOnlineHelp, command);
    add(root, "mnHelpQuick", QStringLiteral("Quick Help"), TopMenu::kQuickHelp, command);
    addLine(root);
    add(root, "mnHelpProductPage", QStringLiteral("Zorvane on the Web"), TopMenu::kProductPage, command);
    addLine(root);
    add(root, "mnAbout", QStringLiteral("About"), TopMenu::kAboutCentred, command);
}

void TTheaterMenus::buildMainPopup()
{
    vcl::TMenuItem* root = mnMainPopup->Items();
    // The two handlers differ by the captured true or false; the tags 2 and 1 play no part in the
    // click.
    add(root, "mnMaximize", QStringLiteral("Maximize"), 2,
        [this](vcl::TComponent*) { host_.ShowApplication(true); });
    add(root, "mnMinimize", QStringLiteral("Minimize"), 1,
        [this](vcl::TComponent*) { host_.ShowApplication(false); });
    addLine(root);
    // Passes the clicked item on, so the host can work with the item and its state directly.
    add(root, "mnPauseInternet", QStringLiteral("Suspend Internet"), 0,
        [this](vcl::TComponent* sender) { host_.PauseInternetClick(static_cast<vcl::TMenuItem*>(sender)); });
}

void TTheaterMenus::buildMiniOptions()
{
    vcl::TMenuItem* root = mnSkins->Items();
    // Makes one handler per option. The inner lambda holds copies of the option and of this
    // pointer, so nothing in it refers to the local variable once the builder has returned.
    const auto option = [this](TMiniOption which) {
        return [this, which](vcl::TComponent*) { host_.MiniOptionClick(which); };
    };
    add(root, "mnMiniPlayerUseMainColors", QStringLiteral("Use main window colors"), 0,
        option(TMiniOption::UseMainColors));
    // One handler for the three: the item's tag says which of the strip's colours it edits.
    vcl::TMenuItem* colors = addSubMenu(root, "mnMiniColors", QStringLiteral("Colors"));
    const vcl::TNotifyEvent color = [this](vcl::TComponent* sender) {
        host_.MiniColorClick(static_cast<vcl::TMenuItem*>(sender)->Tag);
    };
    add(colors, "mnMiniColorFont", QStringLiteral("Font..."), kMiniFontColor, color);
    add(colors, "mnMiniColorHeader", QStringLiteral("Header..."), kMiniHeaderColor, color);
    add(colors, "mnMiniColorControls", QStringLiteral("Controls..."), kMiniControlsColor, color);
    addLine(root);
    add(root, "mnMiniAutoFocus", QStringLiteral("Auto-Focus"), 0, option(TMiniOption::AutoFocus));
    add(root, "mnSkinFadeOut", QStringLiteral("Fade Out"), 0, option(TMiniOption::FadeOut));
    add(root, "mnMiniAlwaysOnTop", QStringLiteral("Always On Top"), 0, option(TMiniOption::AlwaysOnTop));
    // Not shown in the menu, but SetMiniChecks still sets its check mark by name, so the item has
    // to stay.
    add(root, "mnMiniTaskbarHide", QStringLiteral("Hide from Taskbar"), 0,
        option(TMiniOption::HideFromTaskbar))
        ->SetVisible(false);
    add(root, "mnExitTheaterOnClose", QStringLiteral("Close Theater on Exit"), 0,
        option(TMiniOption::ExitTheaterOnClose));
    addLine(root);
    // Both exit items end in the same host call. The argument decides whether the theater is also
    // asked to close: Exit closes the mini player, ExitAll the theater too.
    add(root, "mnExitMiniPlayer", QStringLiteral("E&xit Mini Player"), 0,
        [this](vcl::TComponent*) { host_.mnExitTheaterClick(TExitItem::Exit); });
    add(root, "mnExitAll", QStringLiteral("Exit &Theater"), 0,
        [this](vcl::TComponent*) { host_.mnExitTheaterClick(TExitItem::ExitAll); });
}

// Brings the check marks in line with the given options; the click handlers leave them alone. Each
// name used here must match one given in buildMiniOptions, so rename an item in both places.
void TTheaterMenus::SetMiniChecks(const TMiniOptionChecks& checks)
{
    vcl::TMenuItem* root = mnSkins->Items();
    const auto check
        = [root](const char* name, bool on) { root->FindByName(QLatin1String(name))->SetChecked(on); };
    check("mnMiniPlayerUseMainColors", checks.UseMainColors);
    // The strip's own colours are chosen only while it shows them.
    root->FindByName(QStringLiteral("mnMiniColors"))->SetEnabled(!checks.UseMainColors);
    check("mnMiniAutoFocus", checks.AutoFocus);
    check("mnSkinFadeOut", checks.FadeOut);
    check("mnMiniAlwaysOnTop", checks.AlwaysOnTop);
    check("mnMiniTaskbarHide", checks.HideFromTaskbar);
    check("mnExitTheaterOnClose", checks.ExitTheaterOnClose);
}

// Adds the commands to a popup menu the caller supplies, which may already hold items of its own.
// The blocks are added in the order they appear in the menu: Take Out, Files, the external player
// and link items, Lyrics, Info and Image.
void TTheaterMenus::AddAlbumMenuItems(vcl::TPopupMenu* albumMenu)
{
    vcl::TMenuItem* root = albumMenu->Items();
    // The first item added also serves as the mark that the menu is complete. A second call finds
    // it and returns, so nothing is doubled and the submenu lists filled in the meantime stay.
    if (root->FindByName(QStringLiteral("mnToGo")))
        return;
    // The line parts the caller's items from these; in an empty menu it would stand at the top
    // with nothing above it.
    if (root->Count() > 0)
        addLine(root);
    add(root, "mnToGo", QStringLiteral("Take Out..."), 0, [this](vcl::TComponent*) { host_.TakeOut(); });
    vcl::TMenuItem* files = addSubMenu(root, "mnFiles", QStringLiteral("Files"));
    add(files, "mnFilesManageFolder", QStringLiteral("Manage Folder..."), 0,
        [this](vcl::TComponent*) { host_.ManageAlbumFolder(); });
    add(files, "mnFilesBatchProcess", QStringLiteral("Batch Process Files..."), 0,
        [this](vcl::TComponent*) { host_.BatchProcessFiles(); });
    addLine(files);
    add(files, "mnFilesDeleteFromDisk", QStringLiteral("Delete from disk"), 0,
        [this](vcl::TComponent*) { host_.DeleteTargetFiles(); });
    // Called at this point because it adds to both levels: the external player and link items land
    // in the root between Files and Lyrics, and the remaining file commands go below Delete from
    // disk.
    addOutsideProgramItems(root, files);

    vcl::TMenuItem* lyrics = addSubMenu(root, "mnLyrics", QStringLiteral("Lyrics"));
    // Turns a command value into a click handler, so each line below needs just the value. The
    // items have tag 0 because the captured command already says what to do.
    const auto lyricsCommand = [this](TLyricsMenuCommand command) {
        return [this, command](vcl::TComponent*) { host_.LyricsCommand(command); };
    };
    add(lyrics, "mnLyricsSongInstrumental", QStringLiteral("Is Instrumental"), 0,
        lyricsCommand(TLyricsMenuCommand::SongInstrumental));
    add(lyrics, "mnLyricsAlbumInstrumental", QStringLiteral("All Instrumental"), 0,
        lyricsCommand(TLyricsMenuCommand::AlbumInstrumental));
    add(lyrics, "mnLyricsEdit", QStringLiteral("Edit..."), 0, lyricsCommand(TLyricsMenuCommand::Edit));
    // A second level below Lyrics: the searches for one song, for missing texts and for all texts,
    // and the web search after the line.
    vcl::TMenuItem* search = addSubMenu(lyrics, "mnLyricsSearch", QStringLiteral("Search"));
    add(search, "mnLyricsSearchAuto", QStringLiteral("Song"), 0,
        lyricsCommand(TLyricsMenuCommand::SearchSong));
    add(search, "mnLyricsSearchAllAuto", QStringLiteral("All Missing"), 0,
        lyricsCommand(TLyricsMenuCommand::SearchAllMissing));
    add(search, "mnLyricsSearchAllAgain", QStringLiteral("Search all again "), 0,
        lyricsCommand(TLyricsMenuCommand::SearchAllAgain));
    addLine(search);
    add(search, "mnLyricsSearchGoogle", QStringLiteral("Google..."), 0,
        lyricsCommand(TLyricsMenuCommand::SearchGoogle));
    add(lyrics, "mnLyricsClear", QStringLiteral("Clear"), 0, lyricsCommand(TLyricsMenuCommand::Clear));
    add(lyrics, "mnLyricsClearAll", QStringLiteral("Clear All"), 0,
        lyricsCommand(TLyricsMenuCommand::ClearAll));
    addLine(lyrics);
    add(lyrics, "mnLyricsCopy", QStringLiteral("Copy"), 0, lyricsCommand(TLyricsMenuCommand::Copy));
    add(lyrics, "mnLyricsPaste", QStringLiteral("Paste"), 0, lyricsCommand(TLyricsMenuCommand::Paste));

    // The artist's text: its site searches fill "Search" once the sites are read.
    vcl::TMenuItem* info = addSubMenu(root, "mnInfo", QStringLiteral("Info"));
    const auto artistTextCommand = [this](TArtistTextMenuCommand command) {
        return [this, command](vcl::TComponent*) { host_.ArtistTextCommand(command); };
    };
    addSubMenu(info, "mnInfoSearch", QStringLiteral("Search"));
    add(info, "mnInfoEdit", QStringLiteral("Edit..."), 0, artistTextCommand(TArtistTextMenuCommand::Edit));
    add(info, "mnInfoClear", QStringLiteral("Clear"), 0, artistTextCommand(TArtistTextMenuCommand::Clear));
    addLine(info);
    // Copy goes through the lyrics command, while Edit, Clear and Paste of this submenu use the
    // artist text commands. A change to the lyrics Copy therefore affects this item too.
    add(info, "mnInfoCopy", QStringLiteral("Copy"), 0, lyricsCommand(TLyricsMenuCommand::Copy));
    add(info, "mnInfoPaste", QStringLiteral("Paste"), 0, artistTextCommand(TArtistTextMenuCommand::Paste));
    addLine(info);
    // mnArtistInfoAutoSearchClick, both items: the hidden switch of the automatic search and the
    // playing artist's text fetched anew.
    const vcl::TNotifyEvent artistInfo = [this](vcl::TComponent* sender) {
        host_.ArtistInfoSearchClick(static_cast<vcl::TMenuItem*>(sender));
    };
    // The pointer is kept to set two states: hidden, and checked from the start. Both items of
    // this handler pass themselves to the host, which is how it can tell them apart.
    vcl::TMenuItem* autoSearch
        = add(info, "mnArtistInfoAutoSearch", QStringLiteral("Auto-Search"), 0, artistInfo);
    autoSearch->SetVisible(false);
    autoSearch->SetChecked(true);
    add(info, "mnArtistInfoUpdateFromLastFM", QStringLiteral("Update from last.fm"), 0, artistInfo);

    vcl::TMenuItem* image = addSubMenu(root, "mnImage", QStringLiteral("Image"));
    const auto pictureCommand = [this](TPictureMenuCommand command) {
        return [this, command](vcl::TComponent*) { host_.PictureCommand(command); };
    };
    add(image, "mnImageSetFront", QStringLiteral("Use as front image"), 0,
        pictureCommand(TPictureMenuCommand::SetFront));
    add(image, "mnImageEdit", QStringLiteral("Edit..."), 0, pictureCommand(TPictureMenuCommand::Edit));
    add(image, "mnImageDelete", QStringLiteral("Delete File"), 0,
        pictureCommand(TPictureMenuCommand::Delete));
    add(image, "mnImageStoreInFiles", QStringLiteral("Save image to all album audio files"), 0,
        pictureCommand(TPictureMenuCommand::StoreInFiles));
    // Kept hidden by the popup rules: one song's picture is always written with its album's.
    add(image, "mnImageStoreInFile", QStringLiteral("Save image to audio file"), 0, nullptr)
        ->SetVisible(false);
    vcl::TMenuItem* rename = addSubMenu(image, "mnImageRename", QStringLiteral("Rename"));
    // Takes the tag of a picture kind and returns the handler for it. The kind is given twice on
    // each line, as the item's tag and as the captured value, and the click uses the captured one,
    // so keep the two equal.
    const auto renameAs
        = [this](int tag) { return [this, tag](vcl::TComponent*) { host_.RenamePicture(tag); }; };
    add(rename, "mnImageIsFront", QStringLiteral("Front"), RenameTags::kFront, renameAs(RenameTags::kFront));
    add(rename, "mnImageIsBack", QStringLiteral("Back"), RenameTags::kBack, renameAs(RenameTags::kBack));
    add(rename, "mnImageIsCD", QStringLiteral("CD"), RenameTags::kCD, renameAs(RenameTags::kCD));
    add(rename, "mnImageIsInlet", QStringLiteral("Inlet"), RenameTags::kInlet, renameAs(RenameTags::kInlet));
    add(rename, "mnImageIsFrontInside", QStringLiteral("Front inside"), RenameTags::kFrontInside,
        renameAs(RenameTags::kFrontInside));
    // Has no handler, so it would do nothing if it were shown.
    add(rename, "mnImageIsOther", QStringLiteral("Other..."), RenameTags::kOther, nullptr)->SetVisible(false);
    // The picture kinds as the rename names them, hidden by the popup rules in favour of "Rename".
    addSubMenu(image, "mnImageFileIs", QStringLiteral("File is"))->SetVisible(false);
    // Stays empty until FillPictureOpenWith adds one item per program; that method finds it by
    // this name.
    addSubMenu(image, "mnImageOpenWith", QStringLiteral("Open With"));
    add(image, "mnMainImageRefresh", QStringLiteral("Refresh"), 0,
        pictureCommand(TPictureMenuCommand::Refresh));
    // The Rename submenu is handed over too, because its Options item belongs to the album art
    // commands and has to come after the picture kinds.
    addAlbumArtItems(image, rename);
}

void TTheaterMenus::addAlbumArtItems(vcl::TMenuItem* image, vcl::TMenuItem* rename)
{
    // Same pattern as the picture commands above, with the album art command captured by value in
    // each handler.
    const auto command = [this](TAlbumArtMenuCommand c) {
        return [this, c](vcl::TComponent*) { host_.AlbumArtCommand(c); };
    };
    addLine(image);
    add(image, "mnAutoArtSearch", QStringLiteral("Auto"), 0, command(TAlbumArtMenuCommand::Search));
    // Hidden by the popup rules: the store keeps every picture it finds in either case, and the
    // automatic search always asks the sites the user ticked.
    add(image, "mnAutoArtSearchKeepAll", QStringLiteral("Auto (keep all images)"), 0,
        command(TAlbumArtMenuCommand::Search))
        ->SetVisible(false);
    // Runs the same Search command as Auto and the keep-all item, so the three differ in name and
    // caption but not in what a click does.
    add(image, "mnAlbumArtSearchGoogleAuto", QStringLiteral("Google (auto)"), 0,
        command(TAlbumArtMenuCommand::Search))
        ->SetVisible(false);
    add(image, "mnAutoArtBatchSearch", QStringLiteral("Batch search..."), 0,
        command(TAlbumArtMenuCommand::BatchSearch));
    add(image, "mnAutoArtOptions", QStringLiteral("Options..."), 0,
        command(TAlbumArtMenuCommand::SearchPanel))
        ->SetVisible(false);
    // Goes into Rename and not into Image. The tag 10 is not read by the handler, which carries
    // FilenameOptions.
    add(rename, "mnImageRenameOptions", QStringLiteral("Options..."), 10,
        command(TAlbumArtMenuCommand::FilenameOptions));
}

void TTheaterMenus::addOutsideProgramItems(vcl::TMenuItem* root, vcl::TMenuItem* files)
{
    // Both items share one host call: false plays in the external player, true adds to its queue.
    add(root, "mnExtPlayerPlayIn", QStringLiteral("Play in external player"), 0,
        [this](vcl::TComponent*) { host_.ExtPlayerEnqueue(false); });
    add(root, "mnExtPlayerEnqueue", QStringLiteral("Enqueue in external player"), 0,
        [this](vcl::TComponent*) { host_.ExtPlayerEnqueue(true); });
    // The links dropped on the album; the artist's list has no source of links and stays hidden.
    vcl::TMenuItem* links = addSubMenu(root, "mnInternet", QStringLiteral("Links"));
    // Filled by FillAlbumUrls through its name. It lies two levels below the root, as the lookup
    // there starts from the menu's root items and has to reach into the submenus.
    addSubMenu(links, "mnInternetAlbumURLs", QStringLiteral("Album URLs"));
    addSubMenu(links, "mnInternetArtistURLs", QStringLiteral("Artist URLs"))->SetVisible(false);
    addLine(root)->Name = QStringLiteral("N1");
    add(root, "mnLastFMMyPage", QStringLiteral("My Page"), 0,
        [this](vcl::TComponent*) { host_.LastFmMyPage(); });
    addLine(files);
    add(files, "mnFilesRefresh", QStringLiteral("Scan for Changes"), 0,
        [this](vcl::TComponent*) { host_.RescanAlbum(); });
    add(files, "mnFilesExplore", QStringLiteral("Explore..."), 0,
        [this](vcl::TComponent*) { host_.ExploreFiles(); });
    // Here the tag is the studio command itself, read from the sender at the click. The hidden
    // studio items use the same handler, so showing one of them again needs no other change.
    const vcl::TNotifyEvent studio = [this](vcl::TComponent* sender) { host_.StudioCommand(sender->Tag); };
    add(files, "mnStudioEditTags2", QStringLiteral("Edit Tags..."), kStudioEditTags, studio);
    add(files, "mnStudioSearchInternet2", QStringLiteral("Search Internet..."), kStudioSearchInternet,
        studio);
    // The studio's other album commands and the folder and disc commands stay hidden: the studio's
    // own menus offer them.
    add(files, "mnStudioExplore2", QStringLiteral("Explore in Studio..."), kStudioExplore, studio)
        ->SetVisible(false);
    add(files, "mnStudioRename2", QStringLiteral("Rename..."), kStudioRename, studio)->SetVisible(false);
    addSubMenu(files, "mnFilesMoveTo", QStringLiteral("Move to"))->SetVisible(false);
    // The two disc items have no handler, so making them visible would not be enough to make them
    // work.
    add(files, "mnBurnAudioCD", QStringLiteral("Burn Audio CD..."), 0, nullptr)->SetVisible(false);
    add(files, "mnBurnDataCD", QStringLiteral("Burn Data CD..."), 0, nullptr)->SetVisible(false);
    // Starts empty; FillFilesOpenWith adds the programs to it. The picture's list has a separate
    // name and a separate host call.
    addSubMenu(files, "mnFilesOpenWith", QStringLiteral("Open with"));
}

// Replaces the items of one named submenu with one per caption. The last parameter is a pointer to
// the host method that a click calls with the item's position, so the host must keep its own list
// in the same order as the captions.
void TTheaterMenus::fillList(vcl::TPopupMenu* albumMenu, const char* name, const QStringList& captions,
                             void (TTheaterMenusHost::*open)(int))
{
    vcl::TMenuItem* list = albumMenu->Items()->FindByName(QLatin1String(name));
    // A menu that has not been through AddAlbumMenuItems has no such submenu, and the call then
    // changes nothing.
    if (!list)
        return;
    // Clearing first makes repeated fills safe to call with a changed list: old items do not pile
    // up. An empty list leaves the submenu without items. With two programs, mnImageOpenWith holds
    // mnImageOpenWith0 and mnImageOpenWith1, whose clicks pass 0 and 1.
    list->Clear();
    // Each item is named after the menu and its place, as the others are looked up.
    for (int i = 0; i < captions.size(); ++i)
        AddMenuItem(list, captions[i], i, [this, i, open](vcl::TComponent*) { (host_.*open)(i); })->Name
            = QLatin1String(name) + QString::number(i);
}

// The second of the programs given here, for example, calls OpenPictureWith(1) when clicked.
void TTheaterMenus::FillPictureOpenWith(vcl::TPopupMenu* albumMenu, const QStringList& programs)
{
    fillList(albumMenu, "mnImageOpenWith", programs, &TTheaterMenusHost::OpenPictureWith);
}

// The same filling for the album's files; the index goes to OpenFilesWith, so this list may differ
// from the picture's.
void TTheaterMenus::FillFilesOpenWith(vcl::TPopupMenu* albumMenu, const QStringList& programs)
{
    fillList(albumMenu, "mnFilesOpenWith", programs, &TTheaterMenusHost::OpenFilesWith);
}

// Here the captions are links, and the click passes the link's position, not its text, to
// OpenAlbumLink.
void TTheaterMenus::FillAlbumUrls(vcl::TPopupMenu* albumMenu, const QStringList& links)
{
    fillList(albumMenu, "mnInternetAlbumURLs", links, &TTheaterMenusHost::OpenAlbumLink);
}

// Sets check marks alone. Whether the MSN item can be seen is decided separately by
// mnMainViewPopup, so its mark is right whenever it appears. Both names must match those given in
// buildView.
void TTheaterMenus::SetExportChecks(bool cdArtWhenInTray, bool msnNowPlaying)
{
    vcl::TMenuItem* root = mnMainView->Items();
    root->FindByName(QStringLiteral("mnCDArtWhenInTray"))->SetChecked(cdArtWhenInTray);
    root->FindByName(QStringLiteral("mnViewMSNnowplaying"))->SetChecked(msnNowPlaying);
}

// Copies the current switches into the View menu's check marks, to be called again after any of
// them changes, since the items do not check themselves. The marks of hidden items are set as
// well, so they are correct if one is shown.
void TTheaterMenus::SetViewChecks(const TPanelSwitches& switches, bool trayShowMini, bool minimizeToTray)
{
    vcl::TMenuItem* root = mnMainView->Items();
    // A name that is not in the menu is skipped, so a misspelt one shows up just as a check mark
    // that does not change.
    const auto check = [root](const char* name, bool on) {
        if (vcl::TMenuItem* item = root->FindByName(QLatin1String(name)))
            item->SetChecked(on);
    };
    check("mnMainViewArtistPlaylist", switches.ShowArtistPlaylist);
    check("mnMainViewCustomPlaylist", switches.ShowCustomPlaylist);
    check("mnMainViewAlbumBrowser", switches.ShowAlbumBrowser);
    check("mnMainViewAutoHidePanel", switches.AutoHidePanels);
    check("mnMainViewAutoHideWhenMaximized", switches.AutoHideWhenMaximized);
    check("mnMainViewPlaylistHistory", switches.ShowPlaylistHistory);
    check("mnMainViewArtistHistory", switches.ShowArtistHistory);
    check("mnMainViewShowFolderFilterBar", switches.ShowFolderFilterBar);
    // The last two marks come from the separate arguments, as the tray settings are not part of
    // the panel switches.
    check("mnShowMiniPlayer", trayShowMini);
    check("mnMinimizeToTray", minimizeToTray);
}
