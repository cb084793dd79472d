/*
 * Builds the folder tool bar, the favourites panel and the name-filter box, and carries out their
 * commands, most of them on activeTree_. buildFolderTools has to run first, because the other
 * methods use the controls, timers and menus it makes. A favourite is a link file listed by
 * cShortcutView; when that list has filled, the favourite buttons are set from it. The searches
 * walk the folders below the tree's root and compare album data loosely with the typed text.
 * treeFill_ holds back root changes during a listing, and waiting_ keeps a second search from
 * starting inside the first.
 */
#include "studio/window/studio_one_shot.h"
#include "studio/window/studio_window.h"

#include "foundation/files/file_finder.h"
#include "foundation/files/shell_link.h"
#include "foundation/files/wide_paths.h"
#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/process/environment.h"
#include "foundation/system/places.h"
#include "foundation/text/similarity.h"
#include "library/model/album.h"
#include "platform/vcl/clock/clock.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/tool_bars.h"
#include "platform/vcl/two_pane_splitter.h"
#include "studio/dialogs/config_form.h"
#include "studio/editing/file_moves.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QToolButton>

namespace {

// The panel is never hidden, only made lower: closed, it keeps a strip of 2 pixels.
constexpr int kFavoritesOpenHeight = 60;
constexpr int kFavoritesClosedHeight = 2;
constexpr int kFileFilterTypingMs = 1000;
constexpr int kFileFilterChosenMs = 100;
constexpr int kShortcutUpdateMs = 100;
constexpr int kRefocusMs = 300;
// The engine's time to close a file it stopped playing.
constexpr int kRenameFolderStopMs = 300;
// How deep the folder searches look below the tree's root, and below a folder found by name.
constexpr int kSearchFolderDepth = 3;
constexpr int kSearchFileDepth = 4;

// A caption's place here is also the menu item's Tag and the period index handed to
// ChooseDateFilter, so inserting or moving a caption changes which period an item selects.
const char* const kDateFilterCaptions[] = {
    "All Dates", "24 hours", "2 days",   "3 days",   "5 days",   "1 week",   "2 weeks", "3 weeks", "1 month",
    "2 months",  "3 months", "4 months", "5 months", "6 months", "9 months", "1 year",  "2 years", "3 years",
    "4 years",   "5 years",  "6 years",  "7 years",  "8 years",  "9 years",  "10 years"};

// The name-filter box's items; the item at the main tab's index is the list's filter.
const char* const kFileFilterItems[] = {
    "*.*",
    "*.mp3;*.wma;*.ogg",
    "*.mp3;*.wma;*.ogg",
    "*.mp3;*.wma;*.ogg;*.jpg;*.gif;*.bmp;*.png",
    "*.mp3;*.wma;*.ogg;*.jpg;*.gif;*.bmp;*.png",
    "*.mp3;*.wma;*.ogg;*.lnk;*.m3u;*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.url;*.avi;*.mpg;*.mpeg",
    "*.mp3;*.wma;*.ogg;*.wav",
};

// The texts are read as Latin-1, so captions and hints passed here must keep to that character
// set.
vcl::TToolButton* folderToolButton(vcl::TComponent* owner, vcl::TToolBar* bar, const char* name,
                                   const char* caption, const char* hint)
{
    auto* button = new vcl::TToolButton(owner);
    button->Name = QLatin1String(name);
    button->SetParent(bar);
    button->SetCaption(QLatin1String(caption));
    button->SetHint(QLatin1String(hint));
    button->SetShowHint(true);
    return button;
}

// A toggle's tag and down state change together.
void toggleFolderTool(vcl::TToolButton* button)
{
    // A tag other than 1 counts as released, so the first click on a new button presses it.
    button->Tag = button->Tag == 1 ? 0 : 1;
    button->SetDown(button->Tag == 1);
}

// The shell's display name of a favourite: its link file's name without ".lnk".
QString favoriteDisplayName(const QString& linkFile)
{
    QString name = QFileInfo(linkFile).fileName();
    // Only the last four characters go, whatever their case: "Jazz.LNK" gives "Jazz", and
    // "Vol.2.lnk" gives "Vol.2".
    if (name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

// A favourite's small shell icon: the picture or theme icon its link names, else the icon of
// its folder.
QIcon favoriteIcon(const QString& linkFile, const QFileIconProvider& icons)
{
    // The link is read without user interface, since this runs for each favourite whenever the
    // list fills. An unreadable link still gets the plain folder icon.
    TShellLinkData link;
    link.Flags = TShellLinkData::kNoUserInterface;
    if (ReadShellLink(linkFile, link, false, false) != kShellLinkOk)
        return icons.icon(QFileIconProvider::Folder);
    const QString& named = link.IconLocation;
    // An absolute location is taken as a picture file and must exist; anything else is taken as a
    // theme icon's name and must be known to the theme. If neither holds, the link's target
    // decides.
    const bool picture = QFileInfo(named).isAbsolute();
    if (!named.isEmpty() && (picture ? QFileInfo(named).isFile() : QIcon::hasThemeIcon(named)))
        return picture ? QIcon(named) : QIcon::fromTheme(named);
    return QFileInfo(link.Target).isDir() ? icons.icon(QFileInfo(link.Target))
                                          : icons.icon(QFileIconProvider::Folder);
}

}  // namespace

void TfZorvane::buildFolderTools()
{
    ToolBar4 = new vcl::TToolBar(this);
    ToolBar4->Name = QStringLiteral("ToolBar4");
    ToolBar4->SetParent(this);
    // The client area must already have a box layout, as the cast gives null for any other kind.
    // The tool bar goes in at place 1 and the favourites panel at place 2, so the bar has to be
    // inserted first.
    auto* main = qobject_cast<QBoxLayout*>(ClientWidget()->layout());
    // Between the address row and the panes; a narrow window cuts it off on the right.
    ToolBar4->Widget()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    main->insertWidget(1, ToolBar4->Widget());

    btnGotoDesktop = folderToolButton(this, ToolBar4, "btnGotoDesktop", "Desktop", "Desktop");
    btnComputer = folderToolButton(this, ToolBar4, "btnComputer", "Computer", "My Computer");
    btnNetwork = folderToolButton(this, ToolBar4, "btnNetwork", "Network", "Network");
    btnDocuments = folderToolButton(this, ToolBar4, "btnDocuments", "Documents", "My Documents");
    btnMyMusic = folderToolButton(this, ToolBar4, "btnMyMusic", "Music", "My Music");
    btnSetBaseFolder2 = folderToolButton(this, ToolBar4, "btnSetBaseFolder2", "Root", "Set as Root Folder");
    btnCreateFolder2 = folderToolButton(this, ToolBar4, "btnCreateFolder2", "New", "Create New Folder");
    btnRenameFolder2
        = folderToolButton(this, ToolBar4, "btnRenameFolder2", "Name", "Name Folder After Tag Information");
    btnShortcutPanel = folderToolButton(this, ToolBar4, "btnShortcutPanel", "Favorites", "Show Favorites");
    btnAddToFavorites2
        = folderToolButton(this, ToolBar4, "btnAddToFavorites2", "Add", "Add Folder to Favorites");
    btn2ndTreePaneVert2
        = folderToolButton(this, ToolBar4, "btn2ndTreePaneVert2", "||", "Show 2nd Tree View Vertical");
    btn2ndTreePaneHorz2
        = folderToolButton(this, ToolBar4, "btn2ndTreePaneHorz2", "=", "Show 2nd Tree View Horizontal");
    for (vcl::TToolButton* toggle : {btnShortcutPanel, btn2ndTreePaneVert2, btn2ndTreePaneHorz2})
        toggle->SetStyle(vcl::tbsCheck);

    mnDateFilter = new vcl::TPopupMenu(this);
    mnDateFilter->Name = QStringLiteral("mnDateFilter");
    for (int tag = 0; tag < int(std::size(kDateFilterCaptions)); ++tag) {
        auto* item = new vcl::TMenuItem(this);
        item->SetCaption(QLatin1String(kDateFilterCaptions[tag]));
        item->Tag = tag;
        item->SetChecked(tag == 0);
        // The tag is captured by value, so each item passes on its own period index and not the
        // loop's last one.
        item->OnClick = [this, tag](vcl::TComponent*) { N10years1Click(tag); };
        mnDateFilter->Items()->Add(item);
    }
    btnDateFilter = folderToolButton(this, ToolBar4, "btnDateFilter", "All", "Filter by Creation Date");
    btnDateFilter->SetStyle(vcl::tbsDropDown);
    btnDateFilter->DropdownMenu = mnDateFilter;
    btnFilter = folderToolButton(this, ToolBar4, "btnFilter", "Filter", "Filter");
    btnFilter->SetStyle(vcl::tbsCheck);
    // Tag and down state start out in agreement, as toggleFolderTool needs them, so the first
    // toggle switches the filter off.
    btnFilter->Tag = 1;
    btnFilter->SetDown(true);
    btnFilter->SetVisible(false);

    ddSearchArtist = new vcl::TComboBox(this);
    ddSearchArtist->Name = QStringLiteral("ddSearchArtist");
    ddSearchArtist->SetParent(ToolBar4);
    ddSearchArtist->SetHint(QStringLiteral("Type in Search Text"));
    ddSearchArtist->SetShowHint(true);
    ddSearchArtist->OnKeyDown = [this](vcl::TComponent*, int& key, vcl::TShiftState shift) {
        // Enter, or Ctrl+S, searches for the artist.
        if (key == vcl::VK_RETURN || (key == 'S' && (shift & vcl::ssCtrl) != 0)) {
            // A key set to 0 counts as handled in the VCL. It is cleared before the search because
            // the search can take long and lets other events run.
            key = 0;
            btnSearchArtistClick();
        }
    };
    btnSearchArtist = folderToolButton(this, ToolBar4, "btnSearchArtist", "Artist", "Search Artist");
    btnSearchAlbum = folderToolButton(this, ToolBar4, "btnSearchAlbum", "Album", "Search Album");

    // The favourite buttons come last; each opens its favourite, its context menu deletes it.
    mnShortcuts = new vcl::TPopupMenu(this);
    mnShortcuts->Name = QStringLiteral("mnShortcuts");
    auto* deleteItem = new vcl::TMenuItem(this);
    deleteItem->Name = QStringLiteral("mnDelShortcut");
    deleteItem->SetCaption(QStringLiteral("Delete"));
    deleteItem->OnClick = [this](vcl::TComponent*) { mnDelShortcutClick(); };
    mnShortcuts->Items()->Add(deleteItem);
    // The buttons are made once and stay hidden until cShortcutViewFillComplete gives them a
    // favourite. The click handler captures the button and reads its Tag at click time, so the
    // same button can stand for another link after each fill.
    for (int i = 0; i < kFavoriteButtons; ++i) {
        auto* button = new vcl::TToolButton(this);
        button->Name = QStringLiteral("btnFavorite%1").arg(i);
        button->SetParent(ToolBar4);
        button->SetShowHint(true);
        button->SetVisible(false);
        button->OnClick = [this, button](vcl::TComponent*) { mnFavoritesClick(button->Tag); };
        QToolButton* face = button->Button();
        face->setContextMenuPolicy(Qt::CustomContextMenu);
        // The pressed favourite is noted before the menu opens, because the shared Delete item
        // finds its favourite only through pressedFavorite_. With face as the context object, the
        // connection ends when the button is destroyed.
        QObject::connect(face, &QWidget::customContextMenuRequested, face,
                         [this, button, face](const QPoint& at) {
                             ToolButton9MouseDown(button->Tag);
                             const QPoint global = face->mapToGlobal(at);
                             mnShortcuts->Popup(global.x(), global.y());
                         });
        FavoriteButtons.push_back(button);
    }

    pnlFavorites = new vcl::TPanel(this);
    pnlFavorites->Name = QStringLiteral("pnlFavorites");
    pnlFavorites->SetParent(this);
    main->insertWidget(2, pnlFavorites->Widget());
    auto* favoritesLayout = new QVBoxLayout(pnlFavorites->Widget());
    favoritesLayout->setContentsMargins(0, 0, 0, 0);
    // The favourites show as icons: their report view is never made unless asked for.
    cShortcutView = new TShellList(this, TShellViewStyle::Icon);
    cShortcutView->Name = QStringLiteral("cShortcutView");
    cShortcutView->SetParent(pnlFavorites);
    cShortcutView->SetMask(QStringLiteral("*.lnk"));
    favoritesLayout->addWidget(cShortcutView->Widget());
    pnlFavorites->Widget()->setFixedHeight(kFavoritesClosedHeight);
    cShortcutView->OnFillComplete = [this](vcl::TComponent*) { cShortcutViewFillComplete(); };
    // Setting handled tells the list that the double click has been dealt with. The favourite is
    // opened a little later by tmShortcutUpdate, outside the list's own event, and it is the row
    // focused at that moment that counts.
    cShortcutView->OnDblClickOpen = [this](int, bool& handled) {
        handled = true;
        RestartStudioTimer(tmShortcutUpdate);
    };

    cbbFileFilter = new vcl::TComboBox(this);
    cbbFileFilter->Name = QStringLiteral("cbbFileFilter");
    cbbFileFilter->SetParent(ToolBar4);
    QStringList filterItems;
    for (const char* item : kFileFilterItems)
        filterItems << QLatin1String(item);
    cbbFileFilter->SetItems(filterItems);
    // The starting text is set before the signals below are connected, so it does not start the
    // filter timer.
    cbbFileFilter->SetText(
        QStringLiteral("*.mp3;*.lnk;*.m3u;*.jpg;*.gif;*.bmp;*.url;*.avi;*.mpg;*.mpeg;*.url;*.log"));
    QObject::connect(cbbFileFilter->Combo(), &QComboBox::editTextChanged, cbbFileFilter->Widget(),
                     [this](const QString&) { cbbFileFilterChange(); });
    QObject::connect(cbbFileFilter->Combo(), qOverload<int>(&QComboBox::activated), cbbFileFilter->Widget(),
                     [this](int) { cbbFileFilterCloseUp(); });

    tmFileFilterChange = StudioOneShot(this, "tmFileFilterChange", kFileFilterTypingMs, [this] {
        btnFileFilter->Tag = 0;
        btnFileFilterClick();
    });
    tmShortcutUpdate = StudioOneShot(this, "tmShortcutUpdate", kShortcutUpdateMs, [this] {
        const int focused = cShortcutView->FocusedIndex();
        if (focused >= 0)
            mnFavoritesClick(focused);
    });
    tmRefocus = StudioOneShot(this, "tmRefocus", kRefocusMs, [this] { tmRefocusTimer(); });

    btnGotoDesktop->OnClick = [this](vcl::TComponent*) { btnGotoDesktopClick(); };
    btnComputer->OnClick = [this](vcl::TComponent*) { btnComputerClick(); };
    btnNetwork->OnClick = [this](vcl::TComponent*) { btnNetworkClick(); };
    btnDocuments->OnClick = [this](vcl::TComponent*) { btnDocumentsClick(); };
    btnMyMusic->OnClick = [this](vcl::TComponent*) { btnMyMusicClick(); };
    btnSetBaseFolder2->OnClick = [this](vcl::TComponent*) { btnSetBaseFolder2Click(); };
    btnCreateFolder2->OnClick = [this](vcl::TComponent*) { btnCreateTreeFolder(); };
    btnRenameFolder2->OnClick = [this](vcl::TComponent*) { btnRenameFolder2Click(); };
    btnFilter->OnClick = [this](vcl::TComponent*) { btnFilterClick(); };
    btnShortcutPanel->OnClick = [this](vcl::TComponent*) { btnShortcutPanelClick(); };
    btnAddToFavorites2->OnClick = [this](vcl::TComponent*) { btnAddToFavorites2Click(); };
    btn2ndTreePaneVert2->OnClick = [this](vcl::TComponent*) { btn2ndTreePaneVert2Click(); };
    btn2ndTreePaneHorz2->OnClick = [this](vcl::TComponent*) { btn2ndTreePaneHorz2Click(); };
    btnSearchArtist->OnClick = [this](vcl::TComponent*) { btnSearchArtistClick(); };
    btnSearchAlbum->OnClick = [this](vcl::TComponent*) { btnSearchAlbumClick(); };
    // The splitter is not made here, so it must exist before this method runs.
    splitTreeViews->OnClick = [this](vcl::TComponent*) { ShowSecondTree(true); };
    splitTreeViews->OnDblClick = [this](vcl::TComponent*) { ShowSecondTree(false); };
}

// ---- places and the root

void TfZorvane::setTreeRoot(const std::function<void(TShellTree&)>& change, vcl::TToolButton* button)
{
    // During a listing the request is dropped, not queued: neither the tree nor the button is
    // touched. Otherwise the root would change under a listing that is still running.
    if (treeFill_)
        return;
    change(*activeTree_);
    if (button)
        button->SetDown(false);
}

void TfZorvane::btnGotoDesktopClick()
{
    // The tree is given the place itself and not its path. applyTreeDateFilter relies on this when
    // it lists the tree again, because it prefers RootPlace() to the plain root path.
    setTreeRoot([](TShellTree& tree) { tree.SetRootPlace(TPlaceKind::Desktop); }, btnGotoDesktop);
}

void TfZorvane::btnComputerClick()
{
    setTreeRoot([](TShellTree& tree) { tree.SetRootPlace(TPlaceKind::Computer); }, btnComputer);
}

void TfZorvane::btnNetworkClick()
{
    setTreeRoot([](TShellTree& tree) { tree.SetRootPlace(TPlaceKind::Network); }, btnNetwork);
}

void TfZorvane::btnDocumentsClick()
{
    setTreeRoot([](TShellTree& tree) { tree.SetRootPlace(TPlaceKind::Documents); }, btnDocuments);
}

void TfZorvane::btnMyMusicClick()
{
    // Only a music folder that exists.
    const QString music = PlaceFolder(TPlaceKind::Music);
    if (music.isEmpty() || !QFileInfo(music).isDir())
        return;
    setTreeRoot([&music](TShellTree& tree) { tree.SetRoot(music); }, btnMyMusic);
}

void TfZorvane::btnSetBaseFolder2Click()
{
    // With root /music and /music/jazz selected, the root becomes /music/jazz. A second click
    // finds the root itself selected and moves the root back up to /music. The folder is selected
    // again each time, so it stays the current one under its new root.
    const QString selected = activeTree_->SelectedPath();
    if (selected.isEmpty())
        return;
    // The selected folder becomes the root; the root itself hands the root to its parent.
    const QString root = selected != activeTree_->Root() ? selected : QFileInfo(selected).path();
    activeTree_->SetRoot(root);
    activeTree_->SelectPath(selected);
}

void TfZorvane::btnCreateTreeFolder()
{
    activeTree_->CreateNewFolder();
}

void TfZorvane::btnRenameFolder2Click()
{
    RenameFolderAfterTagOf(activeTree_);
}

// Works in a fixed order: the readers are cancelled, a song playing from the folder is stopped,
// the folder is renamed on disk, and only then is the tree led to the new path. If the readers
// cannot be cancelled, nothing is renamed. An empty name from RenameFolderAfterTag means failure;
// the old folder is then selected again and a message shown.
void TfZorvane::RenameFolderAfterTagOf(TShellTree* tree)
{
    const QString folder = tree->SelectedPath();
    if (folder.isEmpty() || treeFill_ || !cancelReaders())
        return;
    // The player lets go of a song of the folder before it is renamed.
    TStudioAlbumPlayer* player = services_.AlbumPlayer;
    // The added slash keeps neighbours apart: for the folder /m/Live, a song in /m/Live 2 does not
    // stop the player.
    if (player && player->IsPlaying() && playingPath_.startsWith(folder + QLatin1Char('/'))) {
        btnStopClick();
        vcl::ClockSleep(kRenameFolderStopMs);
    }
    const QString renamed = RenameFolderAfterTag(folder, ConfigForm()->RenameFolderFormat(), renameOptions_);
    if (renamed.isEmpty()) {
        tree->SelectPath(folder);
        vcl::Prompt().MessageBox(RenameFolderFailedText(), RenameFolderFailedTitle(),
                                 vcl::MB_OK | vcl::MB_ICONERROR);
        return;
    }
    // A tree rooted at the folder (or inside it) keeps its root under the new name.
    const QString root = tree->Root();
    // If /m/old becomes /m/new, a root of /m/old/cd1 turns into /m/new/cd1, since mid() returns
    // the part after the old folder's path, slash included. For the folder itself that part is
    // empty. A tree rooted at a place or higher up keeps its root and is only refreshed.
    if (!tree->RootPlace() && (root == folder || root.startsWith(folder + QLatin1Char('/'))))
        tree->SetRoot(renamed + root.mid(folder.size()));
    else
        tree->Refresh();
    tree->SelectPath(renamed);
}

// ---- favourites

QStringList TfZorvane::Favorites() const
{
    // The links come in the order of the list's rows, so a row index, a button's Tag and
    // pressedFavorite_ all count the same way.
    QStringList links;
    for (int i = 0; i < cShortcutView->Count(); ++i)
        links << cShortcutView->Item(i).Path;
    return links;
}

void TfZorvane::btnShortcutPanelClick()
{
    // The button is toggled first, because its new down state decides both the panel's height and
    // the stored setting. Closing leaves cShortcutView in place, which the favourite buttons still
    // need: they look up their links there.
    toggleFolderTool(btnShortcutPanel);
    const bool open = btnShortcutPanel->Down();
    pnlFavorites->Widget()->setFixedHeight(open ? kFavoritesOpenHeight : kFavoritesClosedHeight);
    settings_.Favorites = open ? 1 : 0;
}

void TfZorvane::cShortcutViewFillComplete()
{
    const QStringList links = Favorites();
    // Each button shows its favourite's own icon and its name as hint.
    const QFileIconProvider icons;
    // Favourites beyond kFavoriteButtons get no button and can be opened only from the panel. A
    // spare button is hidden and gets the tag -1, which mnFavoritesClick turns away.
    for (int i = 0; i < kFavoriteButtons; ++i) {
        vcl::TToolButton* button = FavoriteButtons[size_t(i)];
        const bool shown = i < links.size();
        button->SetVisible(shown);
        button->Tag = shown ? i : -1;
        const QString name = shown ? favoriteDisplayName(links[i]) : QString();
        button->SetCaption(name);
        button->SetHint(name);
        button->Button()->setIcon(shown ? favoriteIcon(links[i], icons) : QIcon());
    }
}

void TfZorvane::mnFavoritesClick(int favorite)
{
    // The list is read anew on each call, and an index outside it is ignored, since the list may
    // have become shorter after the caller got its index.
    const QStringList links = Favorites();
    if (treeFill_ || favorite < 0 || favorite >= links.size())
        return;
    TShellLinkData link;
    link.Flags = TShellLinkData::kNoUserInterface;
    if (ReadShellLink(links[favorite], link, false, true) != kShellLinkOk || !QFileInfo(link.Target).isDir())
        return;
    // The link file's name decides here, not its target: "Desktop.lnk" opens the Desktop place.
    // The comparison is case-sensitive, and the link must still lead to an existing folder to get
    // this far.
    if (QFileInfo(links[favorite]).fileName().contains(QLatin1String("Desktop")))
        activeTree_->SetRootPlace(TPlaceKind::Desktop);
    else
        activeTree_->SetRoot(link.Target);
}

void TfZorvane::ToolButton9MouseDown(int favorite)
{
    pressedFavorite_ = favorite;
}

void TfZorvane::mnDelShortcutClick()
{
    const QStringList links = Favorites();
    if (pressedFavorite_ < 0 || pressedFavorite_ >= links.size())
        return;
    // Only the link file is deleted; the folder it leads to stays. Clearing the index afterwards
    // keeps a repeated call from deleting the favourite that moves up into the same position.
    QFile::remove(links[pressedFavorite_]);
    pressedFavorite_ = -1;
    cShortcutView->Refill();
}

void TfZorvane::btnAddToFavorites2Click()
{
    const QString folder = activeTree_->SelectedPath();
    if (folder.isEmpty() || gMyShortcutsDir.isEmpty())
        return;
    QDir().mkpath(gMyShortcutsDir);
    // QFileInfo gives "/" an empty file name, so the root folder keeps "/" as its display name.
    // Its link file is called "Root.lnk", as a file name cannot hold a slash; /music/Jazz simply
    // gives "Jazz.lnk".
    const QString name = folder == QStringLiteral("/") ? folder : QFileInfo(folder).fileName();
    const QString linkName
        = (name == QStringLiteral("/") ? QStringLiteral("Root") : name) + QStringLiteral(".lnk");
    if (CreateShellLink(JoinPath(gMyShortcutsDir, linkName), folder, name).isEmpty())
        return;
    // A view already on the favourites folder only has to list it again. Otherwise it is pointed
    // there now, after mkpath has made sure of the folder and the link has been written.
    if (cShortcutView->Folder() == gMyShortcutsDir)
        cShortcutView->Refill();
    else
        cShortcutView->SetFolder(gMyShortcutsDir);
}

// ---- the second tree

TShellTree* TfZorvane::SecondTree()
{
    // The tree is made on the first call and kept from then on, so callers can ask for it
    // repeatedly. It starts hidden and gets its events here; ShowSecondTree does the showing and
    // the first listing.
    if (cFileTree2)
        return cFileTree2;
    cFileTree2 = new TShellTree(this);
    cFileTree2->Name = QStringLiteral("cFileTree2");
    cFileTree2->SetVisible(false);
    pnlFileTree2 = treeGroupPanel(*cFileTree2, *splitTreeViews->Pane2(), "pnlFileTree2");
    bindTreeEvents(cFileTree2);
    cFileTree2->SetChangeDelay(kTreeChangeDelayMs);
    return cFileTree2;
}

void TfZorvane::ShowSecondTree(bool show)
{
    // Hiding a second tree that does not exist must not create it, so only the pane is closed.
    if (!show && !cFileTree2) {
        vcl::SetPaneVisibility(*splitTreeViews, true, false, false);
        return;
    }
    TShellTree* second = SecondTree();
    // Focus inside the second tree moves to the first one before hiding; otherwise Qt would choose
    // the next widget by itself.
    if (!show && second->Widget()->isAncestorOf(QApplication::focusWidget()))
        cFileTree->Widget()->setFocus();
    second->SetDynamicRefresh(show);
    second->SetVisible(show);
    vcl::SetPaneVisibility(*splitTreeViews, true, show, false);
    // The roots are set only while the tree lists nothing, so showing it again after hiding keeps
    // the folders it had.
    if (show && second->ListedPaths().isEmpty())
        second->SetRoots();
}

void TfZorvane::btn2ndTreePaneVert2Click()
{
    toggleFolderTool(btn2ndTreePaneVert2);
    if (btn2ndTreePaneVert2->Down()) {
        // The two layout buttons exclude each other. The other button's Tag is cleared along with
        // its down state, because toggleFolderTool goes by Tag: a leftover 1 would make its next
        // click release it instead of pressing it.
        btn2ndTreePaneHorz2->Tag = 0;
        btn2ndTreePaneHorz2->SetDown(false);
        splitTreeViews->SetOrientation(vcl::soVertical);
    }
    // Pressing either button shows the tree. Releasing the pressed one leaves both up, and the
    // tree is hidden.
    ShowSecondTree(btn2ndTreePaneVert2->Down() || btn2ndTreePaneHorz2->Down());
}

void TfZorvane::btn2ndTreePaneHorz2Click()
{
    // Works like the vertical button with the roles exchanged; moving from one to the other
    // changes only the orientation and keeps the second tree shown.
    toggleFolderTool(btn2ndTreePaneHorz2);
    if (btn2ndTreePaneHorz2->Down()) {
        btn2ndTreePaneVert2->Tag = 0;
        btn2ndTreePaneVert2->SetDown(false);
        splitTreeViews->SetOrientation(vcl::soHorizontal);
    }
    ShowSecondTree(btn2ndTreePaneVert2->Down() || btn2ndTreePaneHorz2->Down());
}

// ---- the date filter menu

void TfZorvane::N10years1Click(int tag)
{
    // The tag serves as menu position and as period index, so one range check covers both uses.
    if (tag < 0 || tag >= mnDateFilter->Items()->Count())
        return;
    vcl::TMenuItem* item = mnDateFilter->Items()->Items(tag);
    btnDateFilter->SetCaption(tag == 0 ? QStringLiteral("All") : item->Caption());
    btnDateFilter->Tag = 0;
    btnDateFilter->SetDown(false);
    for (int i = 0; i < mnDateFilter->Items()->Count(); ++i)
        mnDateFilter->Items()->Items(i)->SetChecked(i == tag);
    // The item already in effect refills nothing.
    ChooseDateFilter(tag);
}

// Both trees share one menu and one filter button, so these are set here to the given tree's
// stored state. Nothing is applied, and the tree is not listed again.
void TfZorvane::showDateFilterOf(const TShellTree* tree)
{
    const int period = DateFilter(tree).PeriodIndex;
    for (int i = 0; i < mnDateFilter->Items()->Count(); ++i)
        mnDateFilter->Items()->Items(i)->SetChecked(i == period);
    // Period 0 shows the short "All" instead of the menu's "All Dates"; period 5 shows "1 week".
    // The stored period must be a valid menu position, as it is not checked here.
    btnDateFilter->SetCaption(period == 0 ? QStringLiteral("All")
                                          : mnDateFilter->Items()->Items(period)->Caption());
    btnFilter->Tag = DateFilter(tree).FilterOn ? 1 : 0;
    btnFilter->SetDown(btnFilter->Tag == 1);
}

void TfZorvane::btnFilterClick()
{
    // The toggle comes first because the new Tag is the value passed to the tree's filter.
    toggleFolderTool(btnFilter);
    SetTreeFilter(activeTree_, btnFilter->Tag == 1);
}

// ---- the folder searches

const TAlbum* TfZorvane::searchAlbum(const QString& path)
{
    // Albums are read once per path and kept for later searches. A null result is stored as well,
    // so a file that yields no album is not read again. The map owns the album; callers get a
    // plain pointer that they must not delete.
    auto known = searchAlbums_.find(path);
    if (known == searchAlbums_.end())
        known
            = searchAlbums_.emplace(path, std::unique_ptr<TAlbum>(TAlbum::CreateFromFile(path, false))).first;
    return known->second.get();
}

QString TfZorvane::findSearchFile(const QString& folder, const std::function<bool(const TAlbum&)>& test)
{
    // Only the first audio file of each folder is tested; the window answers between files.
    return TFileFinderW::FindFirstInTree(
        folder, gAudioPatterns, true, kSearchFileDepth,
        [this, &test](const QString& path, void*) {
            const TAlbum* album = searchAlbum(path);
            // The verdict is reached before other events run, so a handler called below cannot
            // affect the test of this album.
            const bool passes = album && test(*album);
            QApplication::processEvents();
            return passes;
        },
        false, true, 0, true);
}

void TfZorvane::selectSearchResult(const QString& found, const QString& notFound, const QString& title)
{
    // The search returns a file, but it is the file's folder that gets selected. A result of two
    // characters or fewer counts as nothing found and leads to the message.
    const QString folder = found.size() > 2 ? QFileInfo(found).path() : QString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        if (!activeTree_->SelectPath(folder)) {
            // Below the root but not listed by the tree's filter: the root moves to it.
            activeTree_->SetRoot(folder);
            activeTree_->SelectPath(folder);
        }
        return;
    }
    vcl::Prompt().MessageBox(notFound, title, vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

void TfZorvane::btnSearchArtistClick()
{
    artistSearchText_ = ddSearchArtist->Text().toLower();
    if (artistSearchText_.isEmpty() || waiting_)
        return;
    // Another click during the search overwrites artistSearchText_ before waiting_ turns it away.
    // The running search therefore compares with its own copy.
    const QString text = artistSearchText_;
    const int length = int(text.size());
    const auto isArtist = [text, length](const TAlbum& album) {
        if (album.Artist.isEmpty())
            return false;
        // A result of 0 counts as a match. A text of 4 characters is compared with length 12 and
        // threshold 0.75, one of 10 with 12 and 0.55, and one of 20 with 20 and 0.55.
        if (length < 7)
            return CompareTextFuzzy(album.Artist, text, 12, 0.75) == 0;
        return CompareTextFuzzy(album.Artist, text, std::max(length, 12), 0.55) == 0;
    };
    const vcl::TCursor cursor = vcl::ScreenCursor();
    vcl::SetScreenCursor(vcl::crHourGlass);
    // Must be set before the first file is tested, because findSearchFile lets the window handle
    // events and the search buttons can be clicked again.
    waiting_ = true;
    const QString root = activeTree_->Root();
    const int nameLength = std::max(length, 16);
    // A folder named like the artist first, then the artist's files anywhere below the root.
    const QString named = TFileFinderW::SearchTree(
        root, QStringLiteral("*"), true, FILE_ATTRIBUTE_DIRECTORY, 0, kSearchFolderDepth, true,
        [&text, nameLength](const QString& path, void*) {
            return CompareTextFuzzy(text, QFileInfo(path).fileName(), nameLength, 0.6) == 0;
        },
        {});
    // A folder with a fitting name may hold no file by the artist, so the search then starts over
    // from the root. Albums tested in the first pass come from searchAlbums_ and are not read
    // again.
    QString found = named.isEmpty() ? QString() : findSearchFile(named, isArtist);
    if (found.isEmpty())
        found = findSearchFile(root, isArtist);
    // The flag and the cursor are put back before the result is shown, so a message box does not
    // hold the window in its waiting state.
    waiting_ = false;
    vcl::SetScreenCursor(cursor);
    selectSearchResult(found, QStringLiteral("Sorry, artist not found!"), QStringLiteral("Artist Search"));
    if (closeAfterWait_)
        cancelReaders();
}

void TfZorvane::btnSearchAlbumClick()
{
    // The album search takes its text from the same box as the artist search. It has no step by
    // folder name and goes straight to the files' album titles.
    albumSearchText_ = ddSearchArtist->Text().toLower();
    if (albumSearchText_.isEmpty() || waiting_)
        return;
    const QString text = albumSearchText_;
    // The comparison length is at least 16: a text of 5 characters gives 16, one of 22 gives 22.
    // Unlike the artist search, it uses one threshold for all lengths.
    const int length = std::max(int(text.size()), 16);
    const vcl::TCursor cursor = vcl::ScreenCursor();
    vcl::SetScreenCursor(vcl::crHourGlass);
    waiting_ = true;
    const QString found = findSearchFile(activeTree_->Root(), [text, length](const TAlbum& album) {
        return !album.Title.isEmpty() && CompareTextFuzzy(album.Title, text, length, 0.6) == 0;
    });
    waiting_ = false;
    vcl::SetScreenCursor(cursor);
    selectSearchResult(found, QStringLiteral("Sorry, album not found!"), QStringLiteral("Album Search"));
    if (closeAfterWait_)
        cancelReaders();
}

// ---- the name-filter box

void TfZorvane::cbbFileFilterChange()
{
    // Typing waits a second; a running timer keeps its interval.
    if (!tmFileFilterChange->Enabled())
        tmFileFilterChange->SetInterval(kFileFilterTypingMs);
    // Each change starts the wait again, so the filter is applied once, after the typing has
    // paused.
    RestartStudioTimer(tmFileFilterChange);
}

void TfZorvane::cbbFileFilterCloseUp()
{
    // Choosing an item can also change the text and so start the typing delay. Setting the short
    // interval and restarting replaces that wait with 100 ms.
    tmFileFilterChange->SetInterval(kFileFilterChosenMs);
    RestartStudioTimer(tmFileFilterChange);
}

// ---- refocus after rows left the list

void TfZorvane::tmRefocusTimer()
{
    AddDebugLine(QStringLiteral("tmRefocus"));
    // This return and the one for an empty list come before refocusIndex_ is cleared, so the
    // wanted row is still known when the timer next fires.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    const int count = cFileView->Count();
    if (count == 0)
        return;
    // The wanted row may lie beyond the end by now: index 9 with 7 rows left becomes 6, the last
    // row. An index of -1 stays -1 and means there is nothing to focus.
    const int index = std::min(refocusIndex_, count - 1);
    refocusIndex_ = -1;
    if (index < 0)
        return;
    const int previous = cFileView->FocusedIndex();
    // The old focus row loses its selection only if it is a different one, so a row that is
    // already right is not deselected and selected again.
    if (previous >= 0 && previous != index)
        cFileView->SetSelected(previous, false);
    cFileView->SetSelected(index, true);
    cFileView->SetFocusedIndex(index);
}
