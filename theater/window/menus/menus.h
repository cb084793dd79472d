#pragma once

// The theater window's menus: the four menus of the top menu bar and the title bar (Files,
// Options, View, Help; the Options menu ends with the language menu mnLanguages, which the window
// fills), the menu of an empty spot of the window (mnMainPopup), the mini window's options
// (mnSkins) and the items of the album menu (mnAlbumPopup) that open the to-go and batch
// windows, delete files and run the lyrics, artist-text, picture and cover-search commands. Each item has the
// name, caption, tag and shortcut the window's other parts look it up by (the album menu's
// visibility rules, the language's text table); its click goes to the host. Window thread only.

#include "platform/vcl/component.h"

#include <QString>
#include <QStringList>

namespace vcl {
class TMenuItem;
class TPopupMenu;
}  // namespace vcl

struct TPanelSwitches;
enum class TExitItem;

// The album menu's lyrics commands: "Is Instrumental", "All Instrumental", "Clear", "Clear All",
// "Edit...", the "Search" sub-menu ("Song", "All Missing", "Search all again ", "Google..."),
// "Copy" and "Paste".
enum class TLyricsMenuCommand {
    SongInstrumental,
    Clear,
    SearchSong,
    SearchAllMissing,
    SearchAllAgain,
    SearchGoogle,
    Copy,
    Paste,
    AlbumInstrumental,
    ClearAll,
    Edit
};
// The album menu's "Info" commands on the artist's text: "Paste", "Edit...", "Clear". Its "Copy"
// is the lyrics' one: both copy what the overlay shows.
enum class TArtistTextMenuCommand { Paste, Edit, Clear };
// "Refresh" reads the right-clicked pictures from their files again.
enum class TPictureMenuCommand { Edit, Delete, SetFront, StoreInFiles, Refresh };
// The album menu's cover-search commands: "Auto" (search the album's pictures now), "Batch
// search..." (the album-art options on "Search Now"), the hidden "Options..." (the manual-search
// panel) and the rename menu's "Options..." (the album-art options on "Filenames").
enum class TAlbumArtMenuCommand { Search, BatchSearch, SearchPanel, FilenameOptions };

// The studio's actions for the album menu's "Explore...", "Edit Tags...", "Rename..." and "Search
// Internet..." (their items' tags).
constexpr int kStudioExplore = 30;
constexpr int kStudioEditTags = 31;
constexpr int kStudioRename = 32;
constexpr int kStudioSearchInternet = 34;

// The switches of the mini window's options menu (mnSkins).
enum class TMiniOption {
    UseMainColors,
    AutoFocus,
    FadeOut,
    AlwaysOnTop,
    HideFromTaskbar,
    ExitTheaterOnClose
};
// The tags of the mini options' "Colors" items: "Font...", "Header...", "Controls...".
constexpr int kMiniFontColor = 1;
constexpr int kMiniHeaderColor = 2;
constexpr int kMiniControlsColor = 3;
struct TMiniOptionChecks {
    bool UseMainColors = true;
    bool AutoFocus = true;
    bool FadeOut = true;
    bool AlwaysOnTop = true;
    bool HideFromTaskbar = true;
    bool ExitTheaterOnClose = false;
};

class TTheaterMenusHost {
public:
    virtual ~TTheaterMenusHost() = default;

    // A top-menu command by number (exit 1, studio 4, hide in tray 11, to-go 15).
    virtual void TopMenuCommand(int command) = 0;
    // The Help menu's command items (their tag is the command).
    virtual void HelpItemClick(vcl::TMenuItem* item) = 0;
    // The options host on the page (-1: the page it shows last), with a sub-page of a page
    // control when both are given.
    virtual void ShowOptions(int page, const QString& subPageControl, const QString& subPage) = 0;
    // "Manage Music Library..." (the library manager without a folder).
    virtual void ManageMusicLibrary() = 0;
    // "Batch Process Files..." (the batch window with the album browser's albums).
    virtual void BatchProcessFiles() = 0;

    // The View menu: the tagged panel switches (1-4, 15-17), "Auto-Hide when maximized", the
    // mini player now, "Mini Player when in Tray", full screen.
    virtual void ViewMenuClick(int tag) = 0;
    virtual void AutoHideWhenMaximizedClick() = 0;
    virtual void ShowMiniPlayerNow() = 0;
    virtual void ToggleTrayShowMini() = 0;
    virtual void ToggleRealFullscreen() = 0;
    // The hidden "Minimize to Tray": its check mark is a stored setting and nothing more.
    virtual void ToggleMinimizeToTray() = 0;
    // The hidden "CD-Art when in Tray" (its check mark the host's to keep), "Show last.fm player"
    // (the outside player's window brought up), "Show MSN 'now playing'" (the switch of the
    // message, its check mark the host's to keep) and the hidden, disabled "Mini-Mode".
    virtual void ToggleTrayShowCDArt() = 0;
    virtual void ShowLastFmPlayer() = 0;
    virtual void ToggleMsnNowPlaying() = 0;
    virtual void ViewMiniMode() = 0;

    // The menu of an empty spot: the application maximised, or minimised; "Suspend Internet"
    // (the item, whose check mark the switch follows).
    virtual void ShowApplication(bool maximized) = 0;
    virtual void PauseInternetClick(vcl::TMenuItem* item) = 0;

    // The album menu, on what was right-clicked: "Take Out...", "Delete from disk", "Manage
    // Folder...", and the lyrics, artist-text and picture commands.
    virtual void TakeOut() = 0;
    virtual void DeleteTargetFiles() = 0;
    virtual void ManageAlbumFolder() = 0;
    virtual void LyricsCommand(TLyricsMenuCommand command) = 0;
    virtual void ArtistTextCommand(TArtistTextMenuCommand command) = 0;
    // The "Info" menu's "Auto-Search" (the item, whose check mark is the switch) and "Update from
    // last.fm": the playing artist's information searched.
    virtual void ArtistInfoSearchClick(vcl::TMenuItem* item) = 0;
    virtual void PictureCommand(TPictureMenuCommand command) = 0;
    virtual void AlbumArtCommand(TAlbumArtMenuCommand command) = 0;
    // The picture's "Rename" items by their tag (RenameTags), and "Open With" by the program's
    // place in the list the menu was filled from.
    virtual void RenamePicture(int tag) = 0;
    virtual void OpenPictureWith(int index) = 0;
    // The album menu's outside programs and folder commands: "Play in external player" and
    // "Enqueue in external player", the files' "Open with" by the program's place in the list
    // the menu was filled from, "Explore..." and "Scan for Changes"; a studio command by its tag
    // (kStudioEditTags for "Edit Tags...").
    virtual void ExtPlayerEnqueue(bool enqueue) = 0;
    virtual void OpenFilesWith(int index) = 0;
    virtual void ExploreFiles() = 0;
    virtual void RescanAlbum() = 0;
    virtual void StudioCommand(int tag) = 0;
    // "Album URLs": the album's link by its place in the list the menu was filled from.
    virtual void OpenAlbumLink(int index) = 0;
    // "My Page": the user's page of the scrobbling service.
    virtual void LastFmMyPage() = 0;

    // The mini options menu: a switch clicked (its check mark is the host's to keep).
    virtual void MiniOptionClick(TMiniOption option) = 0;
    // The mini options' "Colors" item with the tag (kMiniFontColor, kMiniHeaderColor,
    // kMiniControlsColor) clicked: that colour of the strip chosen in the colour dialog.
    virtual void MiniColorClick(int tag) = 0;
    // The mini options' "E&xit Mini Player" and "Exit &Theater" (menus/exit_menu.h).
    virtual void mnExitTheaterClick(TExitItem sender) = 0;
};

class TTheaterMenus : public vcl::TComponent {
public:
    // The Options menu's tags that open a page with a sub-page of the Internet page.
    static constexpr int kOptionsInternetPage = 7;

    TTheaterMenus(vcl::TComponent* owner, TTheaterMenusHost& host);
    // The window's translation reaches every menu by its items' names.
    vcl::TTextKind TextKind() const override { return vcl::TTextKind::Holder; }

    vcl::TPopupMenu* mnMainFiles;
    vcl::TPopupMenu* mnMainOptions;
    vcl::TPopupMenu* mnMainView;
    vcl::TPopupMenu* mnMainHelp;
    vcl::TPopupMenu* mnMainPopup;
    // The mini window's options (top-menu command 14): its switches and the two exits.
    vcl::TPopupMenu* mnSkins;
    // The Options menu's sub-menu of languages, empty until the window fills it.
    vcl::TMenuItem* mnLanguages;

    // Adds the album menu's items to the menu (once); the popup rules show and hide them.
    void AddAlbumMenuItems(vcl::TPopupMenu* albumMenu);
    // The picture's "Open With" sub-menu of the album menu: one item per program, in order, each
    // named after the sub-menu and its place ("mnImageOpenWith0").
    void FillPictureOpenWith(vcl::TPopupMenu* albumMenu, const QStringList& programs);
    // The files' "Open with" sub-menu (mnFilesOpenWith): the same for the ".m3u" programs.
    void FillFilesOpenWith(vcl::TPopupMenu* albumMenu, const QStringList& programs);
    // "Album URLs" (mnInternetAlbumURLs): the same for the names of the album's links.
    void FillAlbumUrls(vcl::TPopupMenu* albumMenu, const QStringList& links);
    // The View menu's check marks from the switches and the tray options.
    void SetViewChecks(const TPanelSwitches& switches, bool trayShowMini, bool minimizeToTray);
    // The View menu's check marks of the now-playing exports: "CD-Art when in Tray" and "Show
    // MSN 'now playing'".
    void SetExportChecks(bool cdArtWhenInTray, bool msnNowPlaying);
    // mnMainViewPopup: the View menu about to open shows the MSN item, and its separator, only
    // while the messenger runs.
    void mnMainViewPopup();
    // The mini options menu's check marks.
    void SetMiniChecks(const TMiniOptionChecks& checks);

private:
    void buildFiles();
    void buildOptions();
    void buildView();
    void buildHelp();
    void buildMainPopup();
    void buildMiniOptions();
    void addAlbumArtItems(vcl::TMenuItem* image, vcl::TMenuItem* rename);
    void addOutsideProgramItems(vcl::TMenuItem* root, vcl::TMenuItem* files);
    void fillList(vcl::TPopupMenu* albumMenu, const char* name, const QStringList& captions,
                  void (TTheaterMenusHost::*open)(int));

    TTheaterMenusHost& host_;
};
