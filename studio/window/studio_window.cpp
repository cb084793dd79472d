#include "studio/window/studio_window.h"
#include "studio/window/studio_bar_button.h"
#include "studio/window/studio_glyphs.h"
#include "studio/window/studio_one_shot.h"

#include "studio/player/deferred_studio_player.h"
#include "studio/player/studio_audio_player.h"
#include "studio/web/web_pane.h"
#include "studio/window/studio_identification.h"

#include "audio/album_player.h"
#include "audio/audio_manager.h"
#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/process/single_instance.h"
#include "foundation/process/switch_word.h"
#include "foundation/system/places.h"
#include "foundation/system/settings_store.h"
#include "foundation/system/sleep_watch.h"
#include "foundation/text/formatting.h"
#include "foundation/text/log.h"
#include "foundation/text/similarity.h"
#include "library/model/album.h"
#include "library/scan/album_disk_cache.h"
#include "online/identify/musicbrainz.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/tool_bars.h"
#include "platform/vcl/two_pane_splitter.h"
#include "platform/win/power_broadcast.h"
#include "studio/player/studio_audio_player.h"
#include "studio/rows/cell_draw.h"
#include "studio/window/studio_editing.h"
#include "studio/window/studio_row_data.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <exception>

int StudioState = 0;

namespace {

constexpr int kDeferredInitMs = 500;
constexpr int kTreeChangeMs = 250;
constexpr int kTreeEditCheckMs = 1000;
constexpr int kGuiTimerMs = 250;
constexpr int kWakeMs = 5000;
constexpr int kStoreSplitterMs = 1000;
constexpr int kFilterChangeMs = 100;
constexpr int kStudioHintPauseMs = 400;
constexpr int kStudioTabWidth = 130;
constexpr int kFileListStretch = 2;
constexpr int kStudioTabPadding = 24;
// The address box at the first show: the tool bar's width less its buttons, 10 to 297 pixels.
constexpr int kAddressMaxWidth = 297;
constexpr int kAddressMinWidth = 10;
constexpr int kAddressToolsWidth = 270;

const char* const kStudioTabCaptions[]
    = {"Explore (F6)", "Edit Tags (F7)", "Rename/Move (F8)", "Find Album Art (F9)", "Internet (F10)"};
const char* const kStudioColumnCaptions[kStudioColumnCount]
    = {"",       "Track", "Title", "Length", "Size",     "Bitrate",
       "Artist", "Album", "Year",  "Genre",  "Filename", "Comment"};
constexpr bool kStudioColumnRight[kStudioColumnCount]
    = {false, false, false, true, true, true, false, false, true, false, false, false};

}  // namespace

TfZorvane::TfZorvane(TkxIniFile& settings, const QStringList& arguments, TStudioWindowServices services)
    : TForm(nullptr, QStringLiteral("TfZorvane")), settingsFile_(settings),
      arguments_(WithoutSwitchWord(arguments)), services_(std::move(services))
{
    Name = QStringLiteral("fZorvane");
    createIdentification();
    if (!services_.Sources)
        services_.Sources = (ownSources_ = std::make_unique<TTagOnlySources>()).get();
    if (!services_.Namer)
        services_.Namer = (ownNamer_ = std::make_unique<TPatternNamer>(renameOptions_)).get();
    if (!services_.Lookup)
        services_.Lookup = (ownLookup_ = std::make_unique<TNoLookup>()).get();
    if (!services_.ReadTag)
        services_.ReadTag = &TStudioTagReader::ReadTagFile;
    if (!services_.SpecialFolderOf)
        services_.SpecialFolderOf = [](const QString& folder) -> std::optional<TStudioSpecialFolder> {
            if (auto special = SpecialFolderOf(folder))
                return TStudioSpecialFolder {special->Folder, special->Kind == TPlaceKind::Desktop};
            return std::nullopt;
        };
    if (!services_.StartSleepWatch)
        services_.StartSleepWatch = &::StartSleepWatch;
    for (TDateFilter& filter : dateFilters_)
        filter.NowSeconds = services_.NowSeconds;

    rows_ = std::make_unique<TStudioRows>(
        TRowServices {static_cast<TRowListView*>(this), static_cast<TRowEvents*>(this), services_.Sources,
                      services_.Namer, services_.Lookup, CachedIdentificationFinder()});
    tagReader_ = std::make_unique<TStudioTagReader>(
        services_.ReadTag,
        [this](uint64_t rowId, std::unique_ptr<TMP3Tag> tag) { tagRead(rowId, std::move(tag)); });

    // The mode's title and where the maker is found.
    SetCaption(QStringLiteral("Zorvane - Studio, go ") + QUrl(gMakerWebsite).host());
    // Row and button hints come up quickly: the list's hint names the file under the pointer.
    vcl::Application().SetHintPause(kStudioHintPauseMs);
    createAlbumPlayer();
    buildControls();
    try {
        readSettings();
        // The fingerprints of earlier runs; the studio keeps no album disk cache of its own.
        if (!gMusicDnsCacheFile.isEmpty())
            gTrackDNSInfoDB->LoadFromFile(gMusicDnsCacheFile);
        TAlbumDiskCache::OpenGlobal(false, nullptr);
    } catch (const std::exception&) {
        LogError(QStringLiteral("Editor: Exception in FormCreate"));
    }
    StudioState = 1;
    startUpkeep();
    OnShow = [this](vcl::TComponent*) { FormShow(); };
    OnClose = [this](vcl::TComponent*, vcl::TCloseAction&) { FormClose(); };
}

void TfZorvane::createAlbumPlayer()
{
    const auto make = [this] {
        try {
            albumPlayer_ = services_.CreatePlayer ? services_.CreatePlayer(Handle())
                                                  : std::make_unique<TAlbumPlayer>(Handle());
        } catch (const std::exception&) {
            LogError(QStringLiteral("Editor: Exception in FormCreate"));
        }
        gAlbumPlayer = albumPlayer_.get();
        return albumPlayer_ != nullptr;
    };
    if (services_.AlbumPlayer) {
        make();
        return;
    }
    // The engine (and with it the sound output) is made when the user first plays: a window
    // that only edits tags never opens the sound card, and none delays the first frame.
    deferredPlayer_ = std::make_unique<TDeferredStudioPlayer>(
        [this, make]() -> TStudioAlbumPlayer* {
            if (!make())
                return nullptr;
            ownStudioPlayer_ = std::make_unique<TStudioAudioPlayer>(*albumPlayer_);
            return ownStudioPlayer_.get();
        },
        // The engine starts at the system's wave volume, a low one raised to 10.
        [] { return std::max(10, TAudioManager::WaveVolume()); });
    services_.AlbumPlayer = deferredPlayer_.get();
}

TfZorvane::~TfZorvane()
{
    // The reader ends before the rows go; the controls, hidden and freed by the form after this
    // window's own members are gone, call none of its handlers any more.
    tagReader_.reset();
    playerSaveSettings();
    TAlbumDiskCache::CloseGlobal();
    // The status timer reads the player through the services: neither may reach a player this
    // window has freed, whatever runs while the engine stops its decks.
    mGUITimer->SetEnabled(false);
    if (services_.AlbumPlayer == deferredPlayer_.get())
        services_.AlbumPlayer = nullptr;
    deferredPlayer_.reset();
    ownStudioPlayer_.reset();
    if (gAlbumPlayer == albumPlayer_.get())
        gAlbumPlayer = nullptr;
    albumPlayer_.reset();
    for (TShellTree* tree : {cFileTree, cFileTree2}) {
        if (!tree)
            continue;
        tree->OnChange = nullptr;
        tree->OnAddItem = nullptr;
        tree->OnFillStart = nullptr;
        tree->OnFillComplete = nullptr;
        tree->OnReceiveFocus = nullptr;
    }
    cFileView->OnDrawCell = nullptr;
    cFileView->OnCompare = nullptr;
    cFileView->OnRowHint = nullptr;
    cFileView->OnDeleteItem = nullptr;
    cFileView->OnFillStart = nullptr;
    cFileView->OnFillComplete = nullptr;
    cFileView->OnFolderChanged = nullptr;
    cFileView->OnInsert = nullptr;
    QObject::disconnect(tabTags->Tabs(), nullptr, tabTags->Widget(), nullptr);
}

void TfZorvane::buildControls()
{
    // The size the window's bars and panes are laid out for: at a first start (no stored place)
    // every caption and the list's rows show whole.
    SetClientSize(1000, 700);
    auto* main = new QVBoxLayout(ClientWidget());
    main->setContentsMargins(2, 2, 2, 2);
    main->setSpacing(2);

    auto* tools = new vcl::TPanel(this);
    tools->Name = QStringLiteral("tbFolderTree");
    tools->SetParent(this);
    auto* bar = new QHBoxLayout(tools->Widget());
    bar->setContentsMargins(0, 0, 0, 0);
    main->addWidget(tools->Widget());
    btnBackward = StudioBarButton(this, bar, tools, "btnBackward", "Back", "Back");
    btnForward = StudioBarButton(this, bar, tools, "btnForward", "Forward", "Forward");
    btnFolderUp2 = StudioBarButton(this, bar, tools, "btnFolderUp2", "Up", "Up one level");
    btnRefresh = StudioBarButton(this, bar, tools, "btnRefresh", "Refresh", "Refresh All (F5)");
    ddAddress = new vcl::TComboBox(this);
    ddAddress->Name = QStringLiteral("ddAddress");
    ddAddress->SetParent(tools);
    // The address box has the width the first show gives it; the pane buttons sit on the right.
    bar->addWidget(ddAddress->Widget());
    bar->addStretch(1);

    splitMain = new vcl::TTwoPaneSplitter(this);
    splitMain->Name = QStringLiteral("splitMain");
    splitMain->SetParent(this);
    main->addWidget(splitMain->Widget(), 1);
    splitTreeViews = new vcl::TTwoPaneSplitter(this);
    splitTreeViews->Name = QStringLiteral("splitTreeViews");
    splitTreeViews->SetParent(splitMain->Pane1());
    splitTreeViews->SetOrientation(vcl::soHorizontal);
    splitTreeViews->SetProportional(true);
    cFileTree = new TShellTree(this);
    cFileTree->Name = QStringLiteral("cFileTree");
    pnlFileTree = treeGroupPanel(*cFileTree, *splitTreeViews->Pane1(), "pnlFileTree");
    activeTree_ = cFileTree;
    pnlFileTree->SetBevelOuter(vcl::TPanel::bvLowered);

    auto* right = new vcl::TPanel(this);
    right->Name = QStringLiteral("pnlFiles");
    right->SetParent(splitMain->Pane2());
    auto* column = new QVBoxLayout(right->Widget());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    tabTags = new vcl::TPageControl(this);
    tabTags->Name = QStringLiteral("tabTags");
    tabTags->SetParent(right);
    for (const char* caption : kStudioTabCaptions)
        (new vcl::TTabSheet(tabTags))->SetCaption(QLatin1String(caption));
    // Each tab is as wide as the longest caption needs, 130 pixels at least.
    int tabWidth = kStudioTabWidth;
    for (const char* caption : kStudioTabCaptions)
        tabWidth = std::max(tabWidth,
                            tabTags->Tabs()->tabBar()->fontMetrics().horizontalAdvance(QLatin1String(caption))
                                + kStudioTabPadding);
    tabTags->SetTabWidth(tabWidth);
    tabTags->SetTabHeight(32);
    tabTags->Tabs()->setDocumentMode(true);
    tabTags->Widget()->setMaximumHeight(tabTags->Tabs()->tabBar()->sizeHint().height());
    // The first frame is laid out for the tab the window opens on, and its tab bar says so
    // (before any handler listens: nothing changes tab).
    tabTags->SetActivePageIndex(tab_);
    column->addWidget(tabTags->Widget());
    // The name filter, the jump boxes and the view filters, above the file list they act on.
    auto* jumps = new vcl::TPanel(this);
    jumps->Name = QStringLiteral("pnlJumpBar");
    jumps->SetParent(right);
    auto* jumpRow = new QHBoxLayout(jumps->Widget());
    jumpRow->setContentsMargins(0, 0, 0, 0);
    btnFileFilter = StudioBarButton(this, jumpRow, jumps, "btnFileFilter", "Audio Files only", "");
    cbArtists = new vcl::TComboBox(this);
    cbArtists->Name = QStringLiteral("cbArtists");
    cbArtists->SetParent(jumps);
    cbArtists->SetHint(QStringLiteral("Jump to Artist"));
    cbArtists->SetShowHint(true);
    jumpRow->addWidget(cbArtists->Widget(), 1);
    btnFilterArtist
        = StudioBarButton(this, jumpRow, jumps, "btnFilterArtist", "Artist", "Show only this artist");
    cbAlbums = new vcl::TComboBox(this);
    cbAlbums->Name = QStringLiteral("cbAlbums");
    cbAlbums->SetParent(jumps);
    cbAlbums->SetHint(QStringLiteral("Jump to Album"));
    cbAlbums->SetShowHint(true);
    jumpRow->addWidget(cbAlbums->Widget(), 1);
    btnFilterAlbum = StudioBarButton(this, jumpRow, jumps, "btnFilterAlbum", "Album", "Show only this album");
    btnShowAllFiles = StudioBarButton(this, jumpRow, jumps, "btnShowAllFiles", "All", "Show all files");
    column->addWidget(jumps->Widget());
    cFileView = new TShellList(this);
    cFileView->Name = QStringLiteral("cFileView");
    cFileView->SetParent(right);
    column->addWidget(cFileView->Widget(), 1);
    auto* status = new vcl::TPanel(this);
    status->Name = QStringLiteral("pnlStatus");
    status->SetParent(right);
    auto* statusRow = new QHBoxLayout(status->Widget());
    statusRow->setContentsMargins(2, 0, 2, 0);
    lblNumFiles = new vcl::TLabel(this);
    lblNumFiles->Name = QStringLiteral("lblNumFiles");
    lblNumFiles->SetParent(status);
    statusRow->addWidget(lblNumFiles->Widget());
    lblTotalPlaytime = new vcl::TLabel(this);
    lblTotalPlaytime->Name = QStringLiteral("lblTotalPlaytime");
    lblTotalPlaytime->SetParent(status);
    lblTotalPlaytime->SetVisible(false);
    statusRow->addWidget(lblTotalPlaytime->Widget());
    lblTrackTotal = new vcl::TLabel(this);
    lblTrackTotal->Name = QStringLiteral("lblTrackTotal");
    lblTrackTotal->SetParent(status);
    statusRow->addWidget(lblTrackTotal->Widget());
    cFileProgress = new vcl::TProgressBar(this);
    cFileProgress->Name = QStringLiteral("cFileProgress");
    cFileProgress->SetParent(status);
    cFileProgress->SetVisible(false);
    statusRow->addWidget(cFileProgress->Widget(), 1);
    lblCurFilename = new vcl::TLabel(this);
    lblCurFilename->Name = QStringLiteral("lblCurFilename");
    lblCurFilename->SetParent(status);
    statusRow->addWidget(lblCurFilename->Widget(), 2);
    column->addWidget(status->Widget());
    filesPanel_ = right;

    std::vector<TShellListColumn> columns;
    for (int c = 0; c < kStudioColumnCount; ++c)
        columns.push_back({QLatin1String(kStudioColumnCaptions[c]), kDefaultColumnWidths[size_t(c)],
                           kStudioColumnRight[c]});
    cFileView->SetColumns(columns);

    tmDeferredInit
        = StudioOneShot(this, "tmDeferredInit", kDeferredInitMs, [this] { tmDeferredInitTimer(); });
    mDeferredTreeChange
        = StudioOneShot(this, "mDeferredTreeChange", kTreeChangeMs, [this] { OnNewFolderSet(); });
    tmCheckForTreeEditCancel = new vcl::TTimer(this);
    tmCheckForTreeEditCancel->Name = QStringLiteral("tmCheckForTreeEditCancel");
    tmCheckForTreeEditCancel->SetEnabled(false);
    tmCheckForTreeEditCancel->SetInterval(kTreeEditCheckMs);
    tmCheckForTreeEditCancel->SetOnTimer([this](vcl::TComponent*) { tmCheckForTreeEditCancelTimer(); });
    tmWake = StudioOneShot(this, "tmWake", kWakeMs, [this] {
        for (TShellTree* tree : {cFileTree, cFileTree2})
            if (tree)
                tree->SetDynamicRefresh(true);
        cFileView->SetDynamicRefresh(true);
        queueUntaggedRows();
        Messages->tmNextShortcutCheck->SetInterval(kWakeMs);
        RestartStudioTimer(Messages->tmNextShortcutCheck);
    });
    tmStoreSplitBarPos = StudioOneShot(this, "tmStoreSplitBarPos", kStoreSplitterMs, [this] {
        if (movedSplitter_)
            WriteSplitterSetting(settingsFile_, movedSplitter_->Name, movedSplitter_->Tag);
        movedSplitter_ = nullptr;
    });
    mDeferredFilterChange = StudioOneShot(this, "mDeferredFilterChange", kFilterChangeMs, [this] {
        switch (mDeferredFilterChange->Tag) {
        case 1:
            ApplyArtistViewFilter(true, false, true, false, false);
            break;
        case 2:
            ApplyAlbumViewFilter(true);
            break;
        case 3:
            JumpToRows(cbArtists->Text(), QString(), QString());
            break;
        case 4:
            JumpToRows(QString(), cbAlbums->Text(), QString());
            break;
        default:
            break;
        }
    });
    mGUITimer = new vcl::TTimer(this);
    mGUITimer->Name = QStringLiteral("mGUITimer");
    mGUITimer->SetEnabled(false);
    mGUITimer->SetInterval(kGuiTimerMs);
    mGUITimer->SetOnTimer([this](vcl::TComponent*) { mGUITimerTimer(); });

    btnBackward->OnClick = [this](vcl::TComponent*) { btnBackwardClick(); };
    btnForward->OnClick = [this](vcl::TComponent*) { btnForwardClick(); };
    btnFolderUp2->OnClick = [this](vcl::TComponent*) { btnFolderUp2Click(); };
    btnRefresh->OnClick = [this](vcl::TComponent*) { RefreshAll(false); };
    btnFileFilter->OnClick = [this](vcl::TComponent*) { btnFileFilterClick(); };
    btnFilterArtist->OnClick = [this](vcl::TComponent*) { btnFilterArtistClick(); };
    btnFilterAlbum->OnClick = [this](vcl::TComponent*) { btnFilterAlbumClick(); };
    btnShowAllFiles->OnClick = [this](vcl::TComponent*) { btnShowAllFilesClick(); };
    btnBackward->SetEnabled(false);
    btnForward->SetEnabled(false);
    ddAddress->OnKeyDown = [this](vcl::TComponent*, int& key, vcl::TShiftState) {
        if (key != vcl::VK_RETURN)
            return;
        key = 0;
        ddAddressEnter();
    };
    QObject::connect(ddAddress->Combo(), qOverload<int>(&QComboBox::activated), ddAddress->Widget(),
                     [this](int entry) { ddAddressCloseUp(entry); });
    const auto jumpChosen = [this](vcl::TSpeedButton* filter, int filterTag, int jumpTag) {
        filter->SetEnabled(true);
        mDeferredFilterChange->Tag = filter->Tag == 1 ? filterTag : jumpTag;
        RestartStudioTimer(mDeferredFilterChange);
    };
    QObject::connect(cbArtists->Combo(), qOverload<int>(&QComboBox::activated), cbArtists->Widget(),
                     [this, jumpChosen](int) { jumpChosen(btnFilterArtist, 1, 3); });
    QObject::connect(cbAlbums->Combo(), qOverload<int>(&QComboBox::activated), cbAlbums->Widget(),
                     [this, jumpChosen](int) { jumpChosen(btnFilterAlbum, 2, 4); });
    QObject::connect(tabTags->Tabs(), &QTabWidget::currentChanged, tabTags->Widget(),
                     [this](int) { tabTagsChange(); });
    for (vcl::TTwoPaneSplitter* splitter : {splitMain, splitTreeViews})
        splitter->OnDrop = [this, splitter](vcl::TComponent*) { StoreSplitterPos(splitter); };
    splitMain->OnClick = [this](vcl::TComponent*) { vcl::SetPaneVisibility(*splitMain, true, true, true); };

    SetKeyPreview(true);
    OnKeyDown = [this](vcl::TComponent*, int& key, vcl::TShiftState) {
        if (key == vcl::VK_F5) {
            key = 0;
            RefreshAll(false);
        } else if (key >= vcl::VK_F6 && key <= vcl::VK_F6 + 2) {
            const int tab = key - vcl::VK_F6;
            key = 0;
            if (tab != tabTags->ActivePageIndex())
                tabTags->SetActivePageIndex(tab);
        } else if (key == vcl::VK_F1) {
            key = 0;
            QDesktopServices::openUrl(QUrl::fromLocalFile(gHelpDir + QStringLiteral("/Studio.htm")));
        }
    };
    buildFolderTools();
    buildFolderCommands();
    bindTreeEvents(cFileTree);
    bindListEvents();
    // The tag pane goes under the list before the picture pane moves the list beside it.
    buildEditingPane();
    buildPlayerBar();
    buildPicturePane();
    identification_->BuildControls();
    buildCloseButtons();
    // The file list, with the lower panel below it, has the larger share of the spare height.
    column->setStretchFactor(spFilesImage->Widget(), kFileListStretch);
}

void TfZorvane::readSettings()
{
    settings_ = ReadStudioWindowSettings(settingsFile_);
    showRenameSettings();
    if (!settings_.FileFilter)
        btnFileFilter->Tag = 1;  // the click below turns the name filter off
    btnFileFilterClick();
    // The columns of the tab the window opens on.
    exchangeColumnWidths(tab_, tab_);
    if (settings_.Width > 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        const TStoredPlacement placed = PlaceOnScreen(
            {settings_.Left, settings_.Top, settings_.Width, settings_.Height}, area.width(), area.height());
        SetBounds(placed.Left, placed.Top, placed.Width, placed.Height);
    }
    if (settings_.Maximized)
        SetWindowState(vcl::wsMaximized);
    // The tree pane's width is known before the window shows: its first layout places the bar
    // there, so the first show, which applies it, moves nothing and lays no pane out again.
    splitMain->Tag = std::max(30, ReadSplitterSetting(settingsFile_, splitMain->Name, 200));
    splitMain->SetFirstPosition(splitMain->Tag);
}

void TfZorvane::FormShow()
{
    if (firstShowDone_)
        return;
    firstShowDone_ = true;
    try {
        splitTreeViews->Tag = ReadSplitterSetting(settingsFile_, splitTreeViews->Name, 50);
        vcl::SetSplitterPos(*splitMain, splitMain->Tag);
        vcl::SetPaneVisibility(*splitTreeViews, true, false, false);
        const int tools = ddAddress->Widget()->parentWidget()->width();
        ddAddress->Widget()->setFixedWidth(
            std::min(kAddressMaxWidth, std::max(kAddressMinWidth, tools - kAddressToolsWidth)));
        tmDeferredInit->SetEnabled(true);
    } catch (const std::exception&) {
        LogError(QStringLiteral("Editor: Exception in FormShow"));
    }
}

void TfZorvane::tmDeferredInitTimer()
{
    try {
        // The lower page the first frame did not show, built hidden before anything shows it.
        identification_->BuildBatchPage();
        // The options dialog puts the cover names into their slots, which the picture commands
        // and the identification's found covers read: made before any folder is listed.
        ConfigForm();
        ShowStudioGlyphs();
        cFileTree->SetChangeDelay(kTreeChangeDelayMs);
        // The tab bar shows "Edit Tags" from the first frame (back on it should the user have
        // chosen another tab since); what follows a change of tab (the columns, the name filter,
        // the panes and the lower panel) takes it up now, once.
        {
            const QSignalBlocker quiet(tabTags->Tabs());
            tabTags->SetActivePageIndex(kTabEditTags);
        }
        Q_EMIT tabTags->Tabs()->currentChanged(kTabEditTags);
        // The favourites pane opens as it was left.
        if (!gMyShortcutsDir.isEmpty())
            cShortcutView->SetFolder(gMyShortcutsDir);
        btnShortcutPanel->Tag = settings_.Favorites != 0 ? 0 : 1;
        btnShortcutPanel->SetDown(btnShortcutPanel->Tag == 1);
        btnShortcutPanelClick();
        services_.StartSleepWatch();
        applyCommandLine();
        mGUITimer->SetEnabled(true);
        identification_->Start();
    } catch (const std::exception&) {
        LogError(QStringLiteral("Editor: Exception in deferred Init"));
    }
}

void TfZorvane::applyCommandLine()
{
    if (arguments_.isEmpty()) {
        cFileTree->SetRoots();
        return;
    }
    const TStudioStartFolders start = StudioStartFolders(
        arguments_, {settings_.LastSelected, settings_.LastBase}, services_.SpecialFolderOf);
    if (!start.OpensFolder) {
        cFileTree->SetRoots();
        return;
    }
    pendingSelectFile_ = start.PendingSelectFile;
    cFileTree->SetRoot(start.Root);
    if (!cFileTree->SelectPath(start.Selected))
        cFileTree->SelectPath(start.Root);
    // The tree's change event restarts the folder change; without one (the folder was selected
    // already) it starts here.
    RestartStudioTimer(mDeferredTreeChange);
}

void TfZorvane::SaveSettings()
{
    StudioState = 2;
    playerSaveSettings();
    tagReader_->CancelAndWait();
    if (activeTree_ && !activeTree_->SelectedPath().isEmpty()) {
        settings_.LastSelected = activeTree_->SelectedPath();
        settings_.LastBase = activeTree_->Root();
    }
    settings_.Maximized = WindowState() == vcl::wsMaximized;
    const vcl::TRect normal = NormalBoundsRect();
    settings_.Left = normal.Left;
    settings_.Top = normal.Top;
    settings_.Width = normal.Width();
    settings_.Height = normal.Height();
    settings_.SplitMain = splitMain->Position();
    settings_.FileFilter = btnFileFilter->Down();
    settings_.Folders2Horz = btn2ndTreePaneHorz2->Tag;
    settings_.Folders2Vert = btn2ndTreePaneVert2->Tag;
    settings_.LastFavorite = btnShortcutPanel->Down() ? cShortcutView->FocusedIndex() : -1;
    settings_.LastBaseDir = cFileTree->Root();
    settings_.LastSelDir = cFileTree->SelectedPath();
    // A column the tab hides shows no width; the one it had is kept.
    for (int c = 0; c < kStudioColumnCount; ++c)
        if (!cFileView->ColumnHidden(c))
            settings_.Columns[size_t(tab_)][size_t(c)] = cFileView->ColumnWidth(c);
    rememberTabPanes(tab_);
    // A window closed before it showed a folder keeps the folder of the run before.
    const bool showedFolder = activeTree_ && !activeTree_->SelectedPath().isEmpty();
    storeRenameSettings();
    WriteStudioWindowSettings(settingsFile_, settings_, showedFolder, Showing());
    if (albumPlayer_)
        albumPlayer_->Shutdown();
    StudioState = 4;
}

void TfZorvane::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    // A start while this instance closes must not hand over to it.
    CheckSingleInstance();
    SaveSettings();
    saveTagTemplates();
    if (!gMusicDnsCacheFile.isEmpty() && gTrackDNSInfoDB->Count() > 0)
        gTrackDNSInfoDB->SaveToFile(gMusicDnsCacheFile);
}

bool TfZorvane::CloseQuery()
{
    if (waiting_) {
        closeAfterWait_ = true;
        return false;
    }
    return TForm::CloseQuery();
}

void TfZorvane::StoreSplitterPos(vcl::TTwoPaneSplitter* splitter)
{
    if (!splitter->PaneVisible(1) || !splitter->PaneVisible(2))
        return;
    splitter->Tag = vcl::GetSplitterPos(*splitter);
    if (movedSplitter_ && movedSplitter_ != splitter)
        WriteSplitterSetting(settingsFile_, movedSplitter_->Name, movedSplitter_->Tag);
    movedSplitter_ = splitter;
    RestartStudioTimer(tmStoreSplitBarPos);
}

win::LRESULT TfZorvane::WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (win::LRESULT answer = 0; playerWndProc(msg, wParam, lParam, answer))
        return answer;
    if (msg == win::WM_POWERBROADCAST) {
        powerBroadcast(wParam);
        return 1;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

vcl::TListView* TfZorvane::DebugList()
{
    if (lbDebug)
        return lbDebug;
    lbDebug = new vcl::TListView(this);
    lbDebug->Name = QStringLiteral("lbDebug");
    lbDebug->SetVisible(false);
    lbDebug->SetParent(filesPanel_);
    lbDebug->SetColumns({QStringLiteral("Debug")});
    // The last line of the files column, under the status bar.
    static_cast<QVBoxLayout*>(filesPanel_->Widget()->layout())->addWidget(lbDebug->Widget());
    QObject::connect(lbDebug->Tree(), &QTreeWidget::itemDoubleClicked, lbDebug->Widget(),
                     [this](QTreeWidgetItem*, int) { lbDebugDblClick(); });
    return lbDebug;
}

void TfZorvane::AddDebugLine(const QString& line)
{
    if (lbDebug && lbDebug->Visible())
        lbDebug->AddItem(line);
}

void TfZorvane::lbDebugDblClick()
{
    if (lbDebug)
        lbDebug->Clear();
}

void TfZorvane::powerBroadcast(win::WPARAM event)
{
    switch (event) {
    case 4:
    case 5:
        tmWake->SetEnabled(false);
        for (TShellTree* tree : {cFileTree, cFileTree2})
            if (tree)
                tree->SetDynamicRefresh(false);
        cFileView->SetDynamicRefresh(false);
        // Nothing may hold or half-write a file while the machine sleeps: the player lets go
        // of its file and the queued tag writes end (the ones written stay in the history).
        btnStopClick();
        btnCancelSave2Click();
        cancelReaders();
        break;
    case 6:
    case 7:
    case 8:
    case 18:
        RestartStudioTimer(tmWake);
        break;
    default:
        break;
    }
}

void TfZorvane::queueUntaggedRows()
{
    // The suspend dropped the queued rows; their tags are read now.
    for (int i = 0; i < cFileView->Count(); ++i) {
        bool queued = false;
        if (!Row(i).Tag)
            tagReader_->GetRowTag(Row(i), false, false, queued);
        queuedTags_ += queued ? 1 : 0;
    }
    if (queuedTags_ > 0)
        tagReader_->Resume();
}

namespace {

// The item of the text itself (ignoring case), else the first one similar to it: similar names
// ("Artist 1", "Artist 11") must not hide a name's own item.
int studioFindJumpItem(const vcl::TComboBox& box, const QString& text)
{
    const QStringList items = box.Items();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < items.size(); ++i)
        if (CompareTextFuzzy(items[i], text, 16, 0.8) == 0)
            return i;
    return -1;
}

// The jump box shows the focused row's text when it is another than the one it last followed.
void followStudioJumpBox(vcl::TComboBox& box, const QString& text, QString& followed, int item)
{
    if (CompareTextFuzzy(text, followed, 16, 0.8) == 0)
        return;
    if (item >= 0)
        box.SetItemIndex(item);
    else
        box.SetText(text);
    followed = text;
}

}  // namespace

int TfZorvane::FindArtistItem(const QString& text) const
{
    return studioFindJumpItem(*cbArtists, text);
}

int TfZorvane::FindAlbumItem(const QString& text) const
{
    return studioFindJumpItem(*cbAlbums, text);
}

void TfZorvane::mGUITimerTimer()
{
    setStatusTexts();
    if (const TFileRow* row = RowAt(cFileView->FocusedIndex())) {
        followStudioJumpBox(*cbArtists, row->Texts[kColArtist], jumpArtist_,
                            FindArtistItem(row->Texts[kColArtist]));
        followStudioJumpBox(*cbAlbums, row->Texts[kColAlbum], jumpAlbum_,
                            FindAlbumItem(row->Texts[kColAlbum]));
    }
    playerStatusTick();
    btnFilterArtist->SetEnabled(!cbArtists->Text().isEmpty());
    btnFilterAlbum->SetEnabled(!cbAlbums->Text().isEmpty());
    enableFocusedRowControls();
    enablePictureCommands();
    followPaneButtons();
    // Save and Save All follow the tab and the selection made since the tab changed.
    if (editing_)
        editing_->SetSaveEnabled(!cFileView->SelectedIndexes().empty());
}

void TfZorvane::setStatusTexts()
{
    lblNumFiles->SetCaption(QString::number(cFileView->Count()) + QStringLiteral(" Files"));
    lblTotalPlaytime->SetCaption(FormatDuration(totalPlayTime_, true, true, false)
                                 + QStringLiteral(" playtime"));
}

// ---- the rows as the row rules see them

int TfZorvane::Count() const
{
    return cFileView->Count();
}

TFileRow& TfZorvane::Row(int index) const
{
    return *FileRowOf(cFileView->Item(index));
}

TFileRow* TfZorvane::RowAt(int index) const
{
    return index >= 0 && index < cFileView->Count() ? FileRowOf(cFileView->Item(index)) : nullptr;
}

bool TfZorvane::IsSelected(int index) const
{
    return cFileView->Selected(index);
}

int TfZorvane::SelectedCount() const
{
    return int(cFileView->SelectedIndexes().size());
}

int TfZorvane::FocusedIndex() const
{
    return cFileView->FocusedIndex();
}

void TfZorvane::RepaintRow(int index)
{
    cFileView->InvalidateRow(index);
}

void TfZorvane::AddJumpArtist(const QString& artist)
{
    // The web pane's searches offer the folder's artists as well.
    if (identification_)
        identification_->WebPane().AddArtistPick(artist);
    QStringList items = cbArtists->Items();
    if (artist.isEmpty() || items.contains(artist))
        return;
    const QString text = cbArtists->Text();
    items.append(artist);
    items.sort(Qt::CaseInsensitive);
    cbArtists->SetItems(items);
    cbArtists->SetText(text);
}

void TfZorvane::AddJumpAlbum(const QString& album)
{
    if (identification_)
        identification_->WebPane().AddAlbumPick(album);
    QStringList items = cbAlbums->Items();
    if (album.isEmpty() || items.contains(album))
        return;
    const QString text = cbAlbums->Text();
    items.append(album);
    items.sort(Qt::CaseInsensitive);
    cbAlbums->SetItems(items);
    cbAlbums->SetText(text);
}
