/*
 * Builds the studio's identification area: the source toolbar with its menus, the album lookup
 * group over the file list and the tabbed lower panel. Small host classes let the source panel,
 * the album lookup, the web pane and the batch chain call back into the window. A click changes
 * the panel's state or starts a search; the host then refreshes what depends on it, and
 * syncSourceControls copies the state back to the controls. BuildControls has to run before Start,
 * which applies the kept settings, and before BuildBatchPage, which adds the batch panel on its
 * own.
 */
#include "studio/window/studio_identification.h"

#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/process/environment.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/tool_bars.h"
#include "platform/vcl/two_pane_splitter.h"
#include "studio/identification/lookup_track_style.h"
#include "studio/pictures/picture_commands.h"
#include "studio/rows/file_row.h"
#include "studio/rows/studio_tabs.h"
#include "studio/templates/tag_templates.h"
#include "studio/window/studio_settings.h"
#include "studio/window/studio_window.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

namespace {

// The position of a caption is the index of its tab, so kLowerTabRenameOptions has to follow when
// a tab is inserted before "Rename Options" or the order changes.
const char* const kLowerTabCaptions[] = {"Tagging Guide",        "Tag-Editing Options", "Rename Options",
                                         "Batch Identification", "Brainz Submissions",  "Internet"};

constexpr int kLowerTabRenameOptions = 2;

// A track row's height beyond its text's.
constexpr int kTrackRowPadding = 4;


// Entries 1 to 6 name the fields; sixFields replaces entries 0 and 7 by the captions its caller
// passes.
const char* const kSixFieldCaptions[] = {"All", "Track", "Title", "Artist", "Album", "Year", "Genre", "None"};

// Minutes are not carried into hours and the seconds are padded to two digits: 185 gives 3:05 and
// 3600 gives 60:00.
QString identTrackTime(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// One menu item and the state it shows checked.
struct TStudioIdentification::TMenuBinding {
    vcl::TMenuItem* Item;
    // Asked anew at each syncSourceControls, so the check marks follow the panel's state without a
    // click handler setting them.
    std::function<bool()> Checked;
};

// Carries out what the source panel asks for after a change of its State. Each method also syncs
// the controls, because the panel does not touch them through this interface in any other way.
class TStudioIdentification::SourceHost final : public TSourcePanelHost {
public:
    explicit SourceHost(TStudioIdentification& ident) : ident_(ident) {}
    void ApplySources(bool resort) override
    {
        ident_.refreshRows(true, false, true);
        if (resort)
            ident_.window_.cFileView->Sort();
        ident_.syncSourceControls();
    }
    void SearchLookupAlbum() override
    {
        // The sync comes first so that lookup_->MatchOptions already holds the changed state when
        // the search starts.
        ident_.syncSourceControls();
        ident_.btnBrainzAutoQueryClick();
    }
    void RefreshAllRows(bool withLookup) override
    {
        // withLookup decides here whether the matching is done again: false passes skipMatch as
        // true. Lookup values take part either way, unlike in LookupHost::RefreshAllRows, which
        // passes its flag on as useLookup.
        ident_.refreshRows(true, !withLookup, true);
        ident_.syncSourceControls();
        ident_.RepaintLookupTracks();
    }
    void ShowCopyTextCaption(const QString&) override { ident_.syncSourceControls(); }
    void ApplyExpertLayout() override
    {
        ident_.syncSourceControls();
        ident_.applyExpertLayout();
    }

private:
    TStudioIdentification& ident_;
};

class TStudioIdentification::LookupHost final : public TAlbumLookupHost {
public:
    explicit LookupHost(TStudioIdentification& ident) : ident_(ident) {}
    void ShowReleases(const QStringList& titles, int selected) override
    {
        // Keeps the combo silent while its items and index are replaced, so that nobody listening
        // to it takes the refill for a choice. The block ends when the method returns.
        QSignalBlocker quiet(ident_.cbFreeDB->Combo());
        ident_.cbFreeDB->SetItems(titles);
        ident_.cbFreeDB->SetItemIndex(selected);
    }
    void SetReleasesEnabled(bool enabled) override { ident_.cbFreeDB->SetEnabled(enabled); }
    void ShowTracks(const TLookupRelease&) override { ident_.showTracks(); }
    void ShowYear(const QString& text) override { ident_.lblBrainzYear->SetCaption(text); }
    void ShowGenres(const QStringList& offered, int selected) override
    {
        QSignalBlocker quiet(ident_.cbBrainzGenre->Combo());
        ident_.cbBrainzGenre->SetItems(offered);
        ident_.cbBrainzGenre->SetItemIndex(selected);
    }
    void SetLookupArtist(const QString& artist) override { ident_.edtBrainzArtist->SetText(artist); }
    void RefreshAllRows(bool withLookup) override
    {
        ident_.refreshRows(true, false, withLookup);
        ident_.RepaintLookupTracks();
    }
    void ShowFocusedFields() override { ident_.window_.ShowFocusedFields(); }
    void ResortFileList() override { ident_.window_.cFileView->Sort(); }
    TFileRow* CurrentRow() override { return ident_.window_.rows_->CurrentRow(); }
    TFileRow* FocusedRow() override
    {
        const int focused = ident_.window_.FocusedIndex();
        return focused >= 0 ? &ident_.window_.Row(focused) : nullptr;
    }
    void RepaintFocusedRow() override
    {
        const int focused = ident_.window_.FocusedIndex();
        if (focused >= 0)
            ident_.window_.RepaintRow(focused);
    }
    void RefreshLookupValues() override
    {
        ident_.refreshRows(true, true, true);
        ident_.RepaintLookupTracks();
    }
    QString RememberedGenre(const QString& artist) override
    {
        // Without tag templates nothing is remembered and the answer is empty. The stored genre is
        // lowered here, so whoever compares it has to compare in lower case.
        return ident_.window_.tagTemplates_ ? ident_.window_.tagTemplates_->StoredGenre(artist).toLower()
                                            : QString();
    }
    bool CaseInsensitive() const override { return ident_.panel_.State.CaseInsensitive; }

private:
    TStudioIdentification& ident_;
};

class TStudioIdentification::WebHost final : public TWebPaneHost {
public:
    explicit WebHost(TStudioIdentification& ident) : ident_(ident) {}
    int MainTab() const override { return ident_.window_.Tab(); }
    int LowerTab() const override { return ident_.tabLower ? ident_.tabLower->ActivePageIndex() : 0; }
    void ShowLowerTab(int tab) override
    {
        // Setting the index the control already has would raise no change, so the pages are
        // brought up to date by calling the handler directly.
        if (ident_.tabLower->ActivePageIndex() != tab)
            ident_.tabLower->SetActivePageIndex(tab);
        else
            ident_.tabLowerChange();
    }
    QString ListFolder() const override { return ident_.window_.cFileView->Folder(); }
    QString RenameSeparator() const override { return QStringLiteral(" - "); }
    const TRowListView& Rows() const override { return ident_.window_; }
    QString CoverPictureName(const QString& address, int index, bool) override
    {
        // The suffix comes from the path part of the address only: one ending in
        // front.png?size=500 gives png, and one without a suffix gives jpg further down.
        const QString folder = ident_.window_.cFileView->Folder();
        const QString extension = QFileInfo(QUrl(address).path()).suffix();
        if (folder.isEmpty())
            return {};
        return BuildCoverNameForFolder(folder, index + 1,
                                       extension.isEmpty() ? QStringLiteral("jpg") : extension);
    }

private:
    TStudioIdentification& ident_;
};

// Files the batch chain's results into the two result lists and refreshes the rows they belong to.
// The lists and labels it writes to are made in buildBatchPanel after batch_, before that function
// returns.
class TStudioIdentification::BatchHost final : public TBatchIdentificationHost {
public:
    explicit BatchHost(TStudioIdentification& ident) : ident_(ident) {}
    void AddIdentified(const TTrackFileInfoQuery& record) override
    {
        // The full path stands in the last column here and in the first one of the unidentified
        // list. batchResultDblClick and the headers in buildBatchPanel depend on these positions.
        add(ident_.lvBatchIDOk, {record.Title(), record.Artist(), record.Album(), record.FullPath()});
    }
    void AddUnidentified(const TTrackFileInfoQuery& record) override
    {
        add(ident_.lvBatchIDFailed, {record.FullPath(), record.Title(), record.Artist(), record.Album()});
    }
    bool OnEditTagsTab() const override { return ident_.window_.Tab() == kTabEditTags; }
    void RefreshRow(int index) override
    {
        if (TFileRow* row = ident_.window_.RowAt(index))
            if (ident_.window_.rows_->RefreshRow(*row, true, kKeepUserValues))
                ident_.window_.RepaintRow(index);
        ident_.window_.RepaintRow(index);
    }
    void ShowFocusedItem() override { ident_.window_.ShowFocusedFields(); }

private:
    void add(QTreeWidget* list, const QStringList& texts)
    {
        // The list owns the item from here on. The statistics are shown again at once, so a result
        // and its count appear together and not at the next timer tick.
        list->insertTopLevelItem(0, new QTreeWidgetItem(texts));
        ident_.showBatchStatistics();
    }
    TStudioIdentification& ident_;
};

// The hosts receive *this while it is still under construction, so they do no more than store the
// reference. panel_ is bound to *sourceHost_, which therefore has to be declared before it in the
// class. A null runner is replaced by the one from MakeThreadLookupRunner.
TStudioIdentification::TStudioIdentification(TfZorvane& window, std::unique_ptr<TLookupRunner> runner,
                                             vcl::web::TWebViewFactory browserFactory,
                                             TBatchServices batchServices)
    : window_(window), sourceHost_(std::make_unique<SourceHost>(*this)), panel_(*sourceHost_),
      lookupHost_(std::make_unique<LookupHost>(*this)), webHost_(std::make_unique<WebHost>(*this)),
      runner_(runner ? std::move(runner) : MakeThreadLookupRunner()),
      batchHost_(std::make_unique<BatchHost>(*this)), batchServices_(std::move(batchServices)),
      browserFactory_(std::move(browserFactory))
{
    lookup_ = std::make_unique<TAlbumLookup>(*lookupHost_, sources_,
                                             static_cast<const TRowListView&>(window_), *runner_);
}

TStudioIdentification::~TStudioIdentification()
{
    // The chain's workers end first; what they still held is freed.
    batch_.reset();
    // Answers still on the way find the lookup gone.
    lookup_.reset();
    // Reset after the lookup, which was handed a reference to the runner.
    runner_.reset();
}

// Puts the lookup group and the file list into a new splitter, fills the lower panel, then brings
// the controls to the current state. The order matters: applyExpertLayout sets controls of the
// toolbar, the lookup group and the web pane, so these have to be built before it.
void TStudioIdentification::BuildControls()
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    // The lookup group over the list, in a splitter of its own that takes the list's place.
    TShellList* list = window_.cFileView;
    // Read before the list gets its new parent below; afterwards Parent() would lead to
    // pnlFileListBars.
    vcl::TWinControl* listPlace = list->Parent();
    spBrainzFiles = new vcl::TTwoPaneSplitter(owner);
    spBrainzFiles->Name = QStringLiteral("spBrainzFiles");
    spBrainzFiles->SetOrientation(vcl::soHorizontal);
    spBrainzFiles->SetParent(listPlace);
    pnlFileListBars = new vcl::TPanel(owner);
    pnlFileListBars->Name = QStringLiteral("pnlFileListBars");
    pnlFileListBars->SetParent(spBrainzFiles->Pane2());
    auto* listColumn = new QVBoxLayout(pnlFileListBars->Widget());
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(2);
    buildFileBar(pnlFileListBars);
    list->SetParent(pnlFileListBars);
    listColumn->addWidget(list->Widget(), 1);
    buildLookupGroup(spBrainzFiles->Pane1());
    // Until the user moves the splitter the lookup group has what it needs: the lookup bar's
    // lines and the first track.
    spBrainzFiles->Tag = ReadSplitterSetting(window_.settingsFile_, spBrainzFiles->Name,
                                             grpBrainzTracks->Widget()->layout()->minimumSize().height());
    // Start sets the position a second time from Tag, so Tag has to keep the wanted value and not
    // the one reached here.
    vcl::SetSplitterPos(*spBrainzFiles, spBrainzFiles->Tag);
    spBrainzFiles->OnDrop = [this](vcl::TComponent*) { window_.StoreSplitterPos(spBrainzFiles); };
    spBrainzFiles->OnClick = [this](vcl::TComponent*) { spBrainzFilesClick(); };

    buildLowerPanel(window_.pnlLowerPanel);
    MoveEditFields(false);
    // Start has not set started_ yet, so this first sync shows the panel's initial state without
    // writing it over the kept settings.
    syncSourceControls();
    applyExpertLayout();
    MainTabChanged();
}

// Expects the lower panel to have a QVBoxLayout already, since the cast is not checked. The tab
// control supplies just the tab bar; what a tab shows is a separate panel below it, switched by
// showLowerPages.
void TStudioIdentification::buildLowerPanel(vcl::TPanel* lowerPanel)
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    auto* lower = static_cast<QVBoxLayout*>(lowerPanel->Widget()->layout());
    // The tab bar shares the lower panel's top row with its buttons, at the left.
    QBoxLayout* topRow = nullptr;
    for (int i = 0; i < lower->count() && !topRow; ++i)
        topRow = qobject_cast<QBoxLayout*>(lower->itemAt(i)->layout());
    tabLower = new vcl::TPageControl(owner);
    tabLower->Name = QStringLiteral("tabLower");
    tabLower->SetParent(lowerPanel);
    for (const char* caption : kLowerTabCaptions)
        (new vcl::TTabSheet(tabLower))->SetCaption(QLatin1String(caption));
    // Cut to the height of its bar: the tab sheets are empty, and their page area would otherwise
    // take room from the panels below.
    tabLower->Widget()->setMaximumHeight(tabLower->Tabs()->tabBar()->sizeHint().height());
    if (topRow) {
        topRow->insertWidget(0, tabLower->Widget(), 1);
        // The spacers give up their stretch, which leaves the spare width of the row to the tab
        // bar with its stretch of 1.
        for (int i = 0; i < topRow->count(); ++i)
            if (topRow->itemAt(i)->spacerItem())
                topRow->setStretch(i, 0);
        buildUpButtonGroup(topRow);
    } else {
        lower->insertWidget(0, tabLower->Widget());
    }
    // Connected after the sheets were added: the first sheet already changes the current index,
    // and tabLowerChange would then run before the pages exist.
    QObject::connect(tabLower->Tabs(), &QTabWidget::currentChanged, tabLower->Widget(),
                     [this](int) { tabLowerChange(); });

    // What the tabs show fills the rest; the panel's own filler gives way to it. The batch
    // panel, which no first frame shows, comes later (BuildBatchPage), before the web pane. The
    // web pane is built with the window all the same: its web page, once made, must never be
    // freed before its first page has loaded, which a window closed right after a later build
    // would do.
    const int contentAt = topRow ? lower->indexOf(topRow) + 1 : 1;
    buildGuidePage(lowerPanel);
    buildBottomPanel(lowerPanel);
    buildRenamePage(lowerPanel);
    webPane_ = std::make_unique<TStudioWebPane>(owner, lowerPanel, *webHost_, browserFactory_);
    int at = contentAt;
    for (vcl::TPanel* page : {pnlTagGuide, pnlBottomEditing, pnlRenameOptions, webPane_->pnlIE})
        lower->insertWidget(at++, page->Widget(), 1);
    // With the spacers' stretch gone, the page that shows gets the free height; hidden widgets
    // take no room in a Qt layout.
    for (int i = 0; i < lower->count(); ++i)
        if (lower->itemAt(i)->spacerItem())
            lower->setStretch(i, 0);
}

// Needs BuildControls before it, because the panel is inserted in front of the web pane's. A
// second call does nothing: buildBatchPanel sets batch_, which marks the page as built.
void TStudioIdentification::BuildBatchPage()
{
    if (batch_)
        return;
    vcl::TPanel* lowerPanel = window_.pnlLowerPanel;
    auto* lower = static_cast<QVBoxLayout*>(lowerPanel->Widget()->layout());
    buildBatchPanel(lowerPanel);
    // Hidden until showLowerPages says otherwise: no page shows before it is complete.
    pnlBatchIdentification->SetVisible(false);
    // In the order of the tabs, between the rename options and the web pane.
    lower->insertWidget(lower->indexOf(webPane_->pnlIE->Widget()), pnlBatchIdentification->Widget(), 1);
    showLowerPages();
}

// Builds the toolbar and the menus behind its buttons. An item made through the local item helper
// can get a click handler that calls panel_ and, if it shows a state, a binding that reads
// panel_.State. Both outlive this function, so they hold this, copies or references into
// panel_.State, and not the local helpers.
void TStudioIdentification::buildSourceBar(vcl::TPanel* parent)
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    ToolBar6 = new vcl::TToolBar(owner);
    ToolBar6->Name = QStringLiteral("ToolBar6");
    ToolBar6->SetParent(parent);
    parent->Widget()->layout()->addWidget(ToolBar6->Widget());

    const auto menu = [&](const char* name) {
        auto* m = new vcl::TPopupMenu(owner);
        m->Name = QLatin1String(name);
        return m;
    };
    const auto item = [&](vcl::TPopupMenu* m, const QString& caption, std::function<bool()> checked,
                          std::function<void()> click) {
        auto* i = new vcl::TMenuItem(owner);
        i->SetCaption(caption);
        m->Items()->Add(i);
        // Either function may be empty. Without click the item gets no handler, and without
        // checked it stays out of menuBindings_, so a sync leaves its check mark alone. Separators
        // pass neither.
        if (click)
            i->OnClick = [click = std::move(click)](vcl::TComponent*) { click(); };
        if (checked)
            menuBindings_.push_back({i, std::move(checked)});
        return i;
    };
    const auto line = [&](vcl::TPopupMenu* m) { item(m, QStringLiteral("-"), {}, {}); };
    TSourcePanelState& s = panel_.State;
    // "All", the six fields, "None" of a six-field menu.
    const auto sixFields
        = [&](vcl::TPopupMenu* m, TFieldChecks& checks, std::function<void(TFieldItem)> click,
              const char* allCaption, const char* noneCaption) {
              // Items 1 to 6 show checks 0 to 5, so "Artist" at 3 reads checks.at(2). The first
              // and last item act on the whole set and show no check. The position is cast to
              // TFieldItem, whose values have to follow this order.
              for (int i = 0; i < 8; ++i) {
                  const QString caption = QLatin1String(i == 0       ? allCaption
                                                            : i == 7 ? noneCaption
                                                                     : kSixFieldCaptions[i]);
                  std::function<bool()> checked;
                  if (i > 0 && i < 7)
                      checked = [&checks, i] { return checks.at(size_t(i - 1)); };
                  item(m, caption, checked, [click, i] { click(TFieldItem(i)); });
              }
          };

    mnBestGuessOptions = menu("mnBestGuessOptions");
    const char* const guessCaptions[]
        = {"Use original tag information", "Add missing information from filename ",
           "Add missing information from folder name", "Add information from identification (if available)",
           "Add information from brainz album (if available)"};
    // Captions, states and TGuessSourceItem run in parallel: position i has to mean the same
    // source in each. The lambda copies the pointer to the flag and not the array, which is gone
    // after this function.
    bool* const guessStates[] = {&s.GuessUseTag, &s.GuessFromFileName, &s.GuessFromFolder,
                                 &s.GuessFromIdentification, &s.GuessFromLookup};
    for (int i = 0; i < 5; ++i)
        item(
            mnBestGuessOptions, QLatin1String(guessCaptions[i]), [state = guessStates[i]] { return *state; },
            [this, i] { panel_.GuessSourceClick(TGuessSourceItem(i)); });
    line(mnBestGuessOptions);
    item(
        mnBestGuessOptions, QStringLiteral("Don't correct upper/lowercase mismatch"),
        [&s] { return s.DontCorrectCase; }, [this] { panel_.DontCorrectCaseClick(); });
    item(
        mnBestGuessOptions, QStringLiteral("Loose Brainz matching (more matches, right and wrong)"),
        [&s] { return s.LooseLookupMatching; }, [this] { panel_.LooseLookupMatchingClick(); });
    line(mnBestGuessOptions);
    sixFields(
        mnBestGuessOptions, s.GuessFields, [this](TFieldItem f) { panel_.GuessFieldsClick(f); }, "All Fields",
        "No Fields");

    mnTagInfoOptions = menu("mnTagInfoOptions");
    sixFields(
        mnTagInfoOptions, s.TagFields, [this](TFieldItem f) { panel_.TagInfoClick(f); }, "All", "None");

    mnFilenameInfo = menu("mnFilenameInfo");
    const char* const fileNameCaptions[] = {"From Filenames",
                                            "From Folders (only 30 songs or less)",
                                            "Current Folder is Artist",
                                            "Use All",
                                            "Track",
                                            "Title",
                                            "Artist",
                                            "Album",
                                            "Use None"};
    // The position is cast to TFileNameItem, and the separator put in front of "Use All" does not
    // count. Items 4 to 7 read FileNameFields 0 to 3, so "Album" at 7 reads entry 3; "Use All" and
    // "Use None" show no check.
    for (int i = 0; i < 9; ++i) {
        std::function<bool()> checked;
        if (i == 0)
            checked = [&s] { return s.FromFilenames; };
        else if (i == 1)
            checked = [&s] { return s.FromFolders; };
        else if (i == 2)
            checked = [&s] { return s.CurrentFolderIsArtist; };
        else if (i >= 4 && i <= 7)
            checked = [&s, i] { return s.FileNameFields.at(size_t(i - 4)); };
        if (i == 3)
            line(mnFilenameInfo);
        item(mnFilenameInfo, QLatin1String(fileNameCaptions[i]), checked,
             [this, i] { panel_.FileNameInfoClick(TFileNameItem(i)); });
    }

    mnFingerprintInfo = menu("mnFingerprintInfo");
    sixFields(
        mnFingerprintInfo, s.FingerprintFields, [this](TFieldItem f) { panel_.FingerprintInfoClick(f); },
        "All", "None");

    mnBrainzInfo = menu("mnBrainzInfo");
    const char* const matchCaptions[]
        = {"Close match", "Normal match", "Loose match", "Ignore Artist", "Ignore Album"};
    bool* const matchStates[]
        = {&s.CloseMatch, &s.NormalMatch, &s.LooseMatch, &s.IgnoreArtist, &s.IgnoreAlbum};
    // The separator before the two ignore switches leaves i alone, so "Ignore Artist" is still
    // item 3 for TLookupMatchItem.
    for (int i = 0; i < 5; ++i) {
        if (i == 3)
            line(mnBrainzInfo);
        item(
            mnBrainzInfo, QLatin1String(matchCaptions[i]), [state = matchStates[i]] { return *state; },
            [this, i] { panel_.LookupMatchClick(TLookupMatchItem(i)); });
    }
    line(mnBrainzInfo);
    sixFields(
        mnBrainzInfo, s.LookupFields, [this](TFieldItem f) { panel_.LookupFieldsClick(f); }, "All", "None");

    mnCustomLayoutOptions = menu("mnCustomLayoutOptions");
    // The doubled ampersand shows as a single one; one alone would mark the character after it as
    // a shortcut. The order has to match layoutStates and TLayoutItem.
    const char* const layoutCaptions[] = {"Show Brainz submission ", "Show Brainz artist && album",
                                          "Show File Filter bar", "Expert Info bar", "Show Copy Text bar"};
    bool* const layoutStates[]
        = {&s.ShowSubmission, &s.ShowArtistAlbum, &s.ShowFileFilter, &s.ExpertInfoBar, &s.ShowCopyText};
    for (int i = 0; i < 5; ++i)
        item(
            mnCustomLayoutOptions, QLatin1String(layoutCaptions[i]),
            [state = layoutStates[i]] { return *state; },
            [this, i] { panel_.LayoutItemClick(TLayoutItem(i)); });

    mnShowOptions = menu("mnShowOptions");
    for (const bool insensitiveItem : {true, false})
        item(
            mnShowOptions,
            insensitiveItem ? QStringLiteral("Case Insensitive") : QStringLiteral("Case Sensitive"),
            [&s, insensitiveItem] { return insensitiveItem ? s.CaseInsensitive : s.CaseSensitive; },
            [this, insensitiveItem] { panel_.CaseClick(insensitiveItem); })
            ->Name
            = insensitiveItem ? QStringLiteral("mnShowCaseInsensitive")
                              : QStringLiteral("mnShowCaseSensitive");

    const auto toolButton
        = [&](const char* name, const char* caption, vcl::TPopupMenu* dropDown, std::function<void()> click) {
              auto* b = new vcl::TToolButton(owner);
              b->Name = QLatin1String(name);
              b->SetCaption(QLatin1String(caption));
              b->SetStyle(dropDown ? vcl::tbsDropDown : vcl::tbsButton);
              b->DropdownMenu = dropDown;
              b->SetParent(ToolBar6);
              b->OnClick = [click = std::move(click)](vcl::TComponent*) { click(); };
              return b;
          };
    // A source button turns its source on or off as a whole.
    const auto toggleSource = [this](bool TSourcePanelState::*source) {
        // source points to a flag within TSourcePanelState, so one function serves the Tags,
        // Filename, Fingerprint and Brainz Album buttons. The flag is flipped before ApplySources,
        // which refreshes the rows by the new state; passing false leaves out the sort.
        return [this, source] {
            panel_.State.*source = !(panel_.State.*source);
            sourceHost_->ApplySources(false);
        };
    };
    btnBestGuess = toolButton("btnBestGuess", "Auto Correct", mnBestGuessOptions,
                              [this] { panel_.AutoCorrectClick(); });
    btnShowTagInfo
        = toolButton("btnShowTagInfo", "Tags", mnTagInfoOptions, toggleSource(&TSourcePanelState::Tags));
    btnShowFileInfo = toolButton("btnShowFileInfo", "Filename", mnFilenameInfo,
                                 toggleSource(&TSourcePanelState::FileName));
    btnShowFingerprintInfo = toolButton("btnShowFingerprintInfo", "Fingerprint", mnFingerprintInfo,
                                        toggleSource(&TSourcePanelState::Fingerprint));
    btnIdentify = toolButton("btnIdentify", "Identify File(s)", nullptr, [this] { btnIdentifyClick(); });
    btnShowBrainzInfo = toolButton("btnShowBrainzInfo", "Brainz Album", mnBrainzInfo,
                                   toggleSource(&TSourcePanelState::Lookup));
    mnBrainzAutoQuery = menu("mnBrainzAutoQuery");
    // Made by hand and not through item, because its state lives in the item's own check mark. It
    // has no entry in menuBindings_, so a sync does not reset it; FolderFilled reads it.
    mnAutoSearchNewFolder = new vcl::TMenuItem(owner);
    mnAutoSearchNewFolder->Name = QStringLiteral("mnAutoSearchNewFolder");
    mnAutoSearchNewFolder->SetCaption(QStringLiteral("Auto-Search when selecting new folder"));
    mnAutoSearchNewFolder->OnClick
        = [this](vcl::TComponent*) { mnAutoSearchNewFolder->SetChecked(!mnAutoSearchNewFolder->Checked()); };
    mnBrainzAutoQuery->Items()->Add(mnAutoSearchNewFolder);
    btnBrainzAutoQuery = toolButton("btnBrainzAutoQuery", "Search Brainz Album", mnBrainzAutoQuery,
                                    [this] { btnBrainzAutoQueryClick(); });
    btnUseExpertMode = toolButton("btnUseExpertMode", "Expert Mode", mnCustomLayoutOptions,
                                  [this] { panel_.ExpertModeClick(); });
    // The button has no action of its own, so a click opens its menu too. The lambda reads the
    // member when clicked, by which time the assignment has been done.
    btnShowOptions
        = toolButton("btnShowOptions", "Case", mnShowOptions, [this] { btnShowOptions->DropDown(); });
    buildParserInfo();
}

// Ends in showTracks, which reads lookup_->Release(), so the lookup made in the constructor has to
// be there. The widgets stand in each line in the order they are added.
void TStudioIdentification::buildLookupGroup(vcl::TWinControl* parent)
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    grpBrainzTracks = new vcl::TPanel(owner);
    grpBrainzTracks->Name = QStringLiteral("grpBrainzTracks");
    grpBrainzTracks->SetParent(parent);
    auto* column = new QVBoxLayout(grpBrainzTracks->Widget());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Three lines: the artist and the title to search for; the album and the release's year;
    // the releases found and their genre, which make the compact bar on their own.
    // LayoutLookupBar gives the boxes their widths.
    auto* names = new QHBoxLayout;
    auto* album = new QHBoxLayout;
    auto* releases = new QHBoxLayout;
    for (QHBoxLayout* line : {names, album, releases}) {
        line->setSpacing(4);
        column->addLayout(line);
    }
    releases->setSpacing(0);
    const auto edit = [&](QHBoxLayout* line, const char* name, const char* hint) {
        auto* e = new vcl::TEdit(owner);
        e->Name = QLatin1String(name);
        e->SetParent(grpBrainzTracks);
        e->Edit()->setPlaceholderText(QLatin1String(hint));
        line->addWidget(e->Widget());
        return e;
    };
    edtBrainzArtist = edit(names, "edtBrainzArtist", "Artist");
    btnBrainzVA = new vcl::TToolButton(owner);
    btnBrainzVA->Name = QStringLiteral("btnBrainzVA");
    btnBrainzVA->SetCaption(QStringLiteral("VA"));
    btnBrainzVA->SetStyle(vcl::tbsCheck);
    btnBrainzVA->SetParent(grpBrainzTracks);
    btnBrainzVA->OnClick = [this](vcl::TComponent*) { panel_.VariousArtistsClick(); };
    names->addWidget(btnBrainzVA->Widget());
    edtBrainzTitle = edit(names, "edtBrainzTitle", "Title");
    edtBrainzAlbum = edit(album, "edtBrainzAlbum", "Album");
    lblBrainzYear = new vcl::TLabel(owner);
    lblBrainzYear->Name = QStringLiteral("lblBrainzYear");
    lblBrainzYear->SetParent(grpBrainzTracks);
    lblBrainzYear->SetCaption(QStringLiteral("no year"));
    album->addWidget(lblBrainzYear->Widget());
    cbFreeDB = new vcl::TComboBox(owner, vcl::TComboBox::csDropDownList);
    cbFreeDB->Name = QStringLiteral("cbFreeDB");
    cbFreeDB->SetParent(grpBrainzTracks);
    releases->addWidget(cbFreeDB->Widget());
    // The gap before the genre, which layoutLookupBar sizes.
    lookupGenreGap_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    releases->addSpacerItem(lookupGenreGap_);
    cbBrainzGenre = new vcl::TComboBox(owner, vcl::TComboBox::csDropDownList);
    cbBrainzGenre->Name = QStringLiteral("cbBrainzGenre");
    cbBrainzGenre->SetParent(grpBrainzTracks);
    releases->addWidget(cbBrainzGenre->Widget());
    buildLookupSearch(names, album, releases);
    buildFreeDBInfo(album);
    // Added after the helper calls above, which are handed the same lines: a stretch at the end
    // keeps the boxes at the left and takes the spare width.
    for (QHBoxLayout* line : {names, album, releases})
        line->addStretch(1);
    watchLookupGroupSize();
    // QComboBox emits activated only for a choice by the user, so filling the boxes from
    // ShowReleases and ShowGenres does not lead back into the lookup.
    QObject::connect(cbFreeDB->Combo(), qOverload<int>(&QComboBox::activated), cbFreeDB->Widget(),
                     [this](int) { cbFreeDBChange(); });
    QObject::connect(cbBrainzGenre->Combo(), qOverload<int>(&QComboBox::activated), cbBrainzGenre->Widget(),
                     [this](int) { cbBrainzGenreChange(); });

    lvFreeDBTracks = new QTreeWidget(grpBrainzTracks->Widget());
    lvFreeDBTracks->setObjectName(QStringLiteral("lvFreeDBTracks"));
    lvFreeDBTracks->setRootIsDecorated(false);
    lvFreeDBTracks->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFreeDBTracks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFreeDBTracks->setToolTip(QStringLiteral("dbl-click on track to assign manually"));
    // showTracks hides column 0, so a track's data begins at column 1; RepaintLookupTracks adds
    // one to its own column count for that reason.
    lvFreeDBTracks->setHeaderLabels({QStringLiteral("Dummy"), QStringLiteral("Track"),
                                     QStringLiteral("Title"), QStringLiteral("Artist"),
                                     QStringLiteral("Time")});
    // The header and a track at least: the pane shares the upper area with the list and the
    // file bar's bands, and the list needs the room more.
    lvFreeDBTracks->setMinimumHeight(lvFreeDBTracks->header()->sizeHint().height()
                                     + lvFreeDBTracks->fontMetrics().height() + kTrackRowPadding);
    column->addWidget(lvFreeDBTracks, 1);
    QObject::connect(lvFreeDBTracks, &QTreeWidget::itemDoubleClicked, lvFreeDBTracks,
                     [this](QTreeWidgetItem*, int) { lvFreeDBTracksDblClick(); });
    // Called even with no tracks to show, because it also sets the column widths and hides the
    // unused columns.
    showTracks();
}

// batch_ and the two labels have to exist before showBatchStatistics is called near the end. The
// panel gets its parent here but not its place in the lower layout, which BuildBatchPage gives it.
void TStudioIdentification::buildBatchPanel(vcl::TPanel* parent)
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    batch_ = std::make_unique<TBatchIdentification>(*batchHost_, static_cast<const TRowListView&>(window_),
                                                    batchServices_);
    pnlBatchIdentification = new vcl::TPanel(owner);
    pnlBatchIdentification->Name = QStringLiteral("pnlBatchIdentification");
    pnlBatchIdentification->SetParent(parent);
    auto* column = new QVBoxLayout(pnlBatchIdentification->Widget());
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    column->addLayout(bar);
    btnBatchIdentifyFolder = new vcl::TToolButton(owner);
    btnBatchIdentifyFolder->Name = QStringLiteral("btnBatchIdentifyFolder");
    btnBatchIdentifyFolder->SetCaption(
        QStringLiteral("Identify all files from selected folder and subfolders "));
    btnBatchIdentifyFolder->SetParent(pnlBatchIdentification);
    btnBatchIdentifyFolder->OnClick = [this](vcl::TComponent*) { btnBatchIdentifyFolderClick(); };
    bar->addWidget(btnBatchIdentifyFolder->Widget());
    bar->addStretch(1);
    bar->addWidget(
        brainzLogo(pnlBatchIdentification, "imgBrainzLogo2", QStringLiteral("MusicBrainz"))->Widget());
    // The statistics each on a line of their own: the counters' line is long.
    for (vcl::TLabel** label : {&lblBatchStatistics, &lblBatchTime}) {
        *label = new vcl::TLabel(owner);
        (*label)->SetParent(pnlBatchIdentification);
        column->addWidget((*label)->Widget());
    }
    lblBatchStatistics->Name = QStringLiteral("lblBatchStatistics");
    lblBatchTime->Name = QStringLiteral("lblBatchTime");
    auto* lists = new QHBoxLayout;
    column->addLayout(lists, 1);
    // New results come at the top; a double click goes to the file.
    const auto resultList = [&](const char* name, const char* caption,
                                std::initializer_list<std::pair<const char*, int>> columns) {
        auto* box = new QVBoxLayout;
        box->setSpacing(0);
        auto* label = new vcl::TLabel(owner);
        label->SetParent(pnlBatchIdentification);
        label->SetCaption(QLatin1String(caption));
        box->addWidget(label->Widget());
        auto* list = new QTreeWidget(pnlBatchIdentification->Widget());
        list->setObjectName(QLatin1String(name));
        list->setRootIsDecorated(false);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QStringList headers;
        for (const auto& [header, width] : columns)
            headers << QLatin1String(header);
        list->setHeaderLabels(headers);
        // The widths follow the header labels, because those create the columns.
        int c = 0;
        for (const auto& [header, width] : columns)
            list->setColumnWidth(c++, width);
        QObject::connect(list, &QTreeWidget::itemDoubleClicked, list,
                         [this, list](QTreeWidgetItem*, int) { batchResultDblClick(list); });
        box->addWidget(list, 1);
        lists->addLayout(box, 1);
        return list;
    };
    lvBatchIDOk = resultList("lvBatchIDOk", "Identified",
                             {{"Title", 100}, {"Artist", 100}, {"Album", 100}, {"Filename", 100}});
    lvBatchIDFailed = resultList("lvBatchIDFailed", "Unidentified",
                                 {{"Filename", 300}, {"Title", 100}, {"Artist", 100}, {"Album", 100}});
    showBatchStatistics();
    // Starts disabled and ticks four times a second while there is work: the identify clicks
    // switch it on, and its own handler switches it off.
    tmBatchIDUpdateStats = new vcl::TTimer(owner);
    tmBatchIDUpdateStats->Name = QStringLiteral("tmBatchIDUpdateStats");
    tmBatchIDUpdateStats->SetEnabled(false);
    tmBatchIDUpdateStats->SetInterval(250);
    tmBatchIDUpdateStats->SetOnTimer([this](vcl::TComponent*) { tmBatchIDUpdateStatsTimer(); });
    tmBatchUpdateWake = new vcl::TTimer(owner);
    tmBatchUpdateWake->Name = QStringLiteral("tmBatchUpdateWake");
    tmBatchUpdateWake->SetInterval(1000);
    tmBatchUpdateWake->SetOnTimer([this](vcl::TComponent*) { tmBatchUpdateWakeTimer(); });
}

// The figures are shown before the test, so the tick that stops the timer still brings the last
// numbers to the labels.
void TStudioIdentification::tmBatchIDUpdateStatsTimer()
{
    showBatchStatistics();
    if (!batch_->IsBusy())
        tmBatchIDUpdateStats->SetEnabled(false);
}

// Switches the fast timer back on when the chain is busy again after that timer stopped itself.
// IsBusy is asked last: the tests before it spare the question if nothing was requested, the
// window is closed or the timer is running.
void TStudioIdentification::tmBatchUpdateWakeTimer()
{
    // The chain's workers are made by its first work, not by asking an idle chain.
    if (batchAsked_ && !window_.closed_ && !tmBatchIDUpdateStats->Enabled() && batch_->IsBusy())
        tmBatchIDUpdateStats->SetEnabled(true);
}

void TStudioIdentification::showBatchStatistics()
{
    lblBatchStatistics->SetCaption(batch_->StatisticsText());
    lblBatchTime->SetCaption(batch_->TimeText());
}

// The statistics are shown at once, since the timer's first tick comes only after 250 ms.
// batchAsked_ lets the wake timer question the chain from now on.
void TStudioIdentification::btnIdentifyClick()
{
    Batch().IdentifyRows();
    batchAsked_ = true;
    showBatchStatistics();
    tmBatchIDUpdateStats->SetEnabled(true);
}

// Shows the folder of a result's file in the active tree. The path is read back from the text of
// the selected item, so the file need not be among the rows of the list.
void TStudioIdentification::batchResultDblClick(QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    const int column = list == lvBatchIDOk ? 3 : 0;
    const QString folder = QFileInfo(selected.first()->text(column)).absolutePath();
    TShellTree* tree = window_.ActiveTree();
    // Both sides get a closing slash before they are compared, so /music2 does not pass as inside
    // /music, while /music itself does. With the root at /music, a file /other/x/y.mp3 moves the
    // root to /other and then selects /other/x.
    const QString root = tree->Root();
    // A file outside the tree's root: the root moves to the parent of the file's folder.
    if (root.isEmpty()
        || !(folder + QLatin1Char('/')).startsWith(QDir(root).absolutePath() + QLatin1Char('/')))
        tree->SetRoot(QFileInfo(folder).absolutePath());
    tree->SelectPath(folder);
}

void TStudioIdentification::btnBatchIdentifyFolderClick()
{
    // With no folder selected in the active tree the click is ignored.
    const QString folder = window_.ActiveTree()->SelectedPath();
    if (folder.isEmpty())
        return;
    Batch().IdentifyFolder(folder);
    batchAsked_ = true;
    tmBatchIDUpdateStats->SetEnabled(true);
}

// Copies panel_.State to what depends on it: check marks, pressed buttons, the row options, the
// kept settings and the lookup's match options. Whoever changes the state has to see that this
// runs, because nothing here watches for changes.
void TStudioIdentification::syncSourceControls()
{
    const TSourcePanelState& s = panel_.State;
    for (const TMenuBinding& binding : menuBindings_)
        binding.Item->SetChecked(binding.Checked());
    // The toolbar may not be built yet; the row options below are copied in any case.
    if (ToolBar6) {
        btnBestGuess->SetDown(s.AutoCorrect);
        btnShowTagInfo->SetDown(s.Tags);
        btnShowFileInfo->SetDown(s.FileName);
        btnShowFingerprintInfo->SetDown(s.Fingerprint);
        btnShowBrainzInfo->SetDown(s.Lookup);
        btnUseExpertMode->SetDown(s.ExpertMode);
        btnBrainzVA->SetDown(s.VariousArtists);
    }
    TRowOptions& options = window_.rows_->Options;
    options.CaseInsensitive = s.CaseInsensitive;
    options.CurrentFolderIsArtist = s.CurrentFolderIsArtist;
    options.ExpertInfoBar = s.ExpertInfoBar;
    options.CloseMatch = s.CloseMatch;
    options.LooseMatch = s.LooseMatch;
    options.CopyText = s.CopyTextAll ? TCopyTextMode::All : TCopyTextMode::Similar;
    if (btnCopyTextOptions)
        btnCopyTextOptions->SetCaption(s.CopyTextAll ? QStringLiteral("All") : QStringLiteral("Similar"));
    // What the next window starts with, once this one has taken what the last one left.
    if (started_) {
        TStudioWindowSettings& kept = window_.settings_;
        kept.CaseInsensitive = s.CaseInsensitive;
        kept.ShowBrainzSubmission = s.ShowSubmission;
        kept.ShowFilterBar = s.ShowFileFilter;
        kept.ShowDetailedInfoBar = s.ExpertInfoBar;
        kept.ShowCopyTextBar = s.ShowCopyText;
    }
    // The list is positional and has to follow the order of the fields in MatchOptions. lookup_ is
    // used without a test, so a sync needs the lookup to be alive.
    lookup_->MatchOptions = {s.CloseMatch, s.LooseMatch, s.IgnoreArtist, s.IgnoreAlbum, s.VariousArtists};
}

// ApplyExpertLayout works out from the state what is to be seen, and this method carries it out.
// The result also depends on btnEditsBottom's Tag, where 1 means that the edit fields are at the
// bottom, so a new placement calls for the layout again.
void TStudioIdentification::applyExpertLayout()
{
    const TExpertLayout layout = ApplyExpertLayout(panel_.State, btnEditsBottom->Tag == 1);
    applyFileBarBands(layout);
    btnBestGuess->SetVisible(layout.AutoCorrectButton);
    for (vcl::TToolButton* b : {btnShowTagInfo, btnShowFileInfo, btnShowFingerprintInfo, btnShowBrainzInfo})
        b->SetVisible(layout.ExpertSourceButtons);
    btnBrainzAutoQuery->SetCaption(layout.SearchLookupCaption);
    btnIdentify->SetCaption(layout.IdentifyCaption);
    // The captions vary with the layout, so the hints keep the full names.
    btnIdentify->SetHint(QStringLiteral("Identify File(s)"));
    btnBrainzAutoQuery->SetHint(QStringLiteral("Search Brainz Album"));
    // Without the artist and album the bar is the compact one: the releases and the genre.
    for (vcl::TControl* c :
         std::initializer_list<vcl::TControl*> {edtBrainzArtist, btnBrainzVA, edtBrainzAlbum, edtBrainzTitle,
                                                lblBrainzYear, btnBrainzSearchTitle, btnBrainzSearchAlbum})
        c->SetVisible(layout.ArtistAlbumBand);
    btnShowFreeDBInfo->SetVisible(layout.ArtistAlbumBand);
    imgBrainzLogo->SetVisible(layout.ArtistAlbumBand);
    webPane_->btnBrainzAddArtist->SetVisible(layout.SubmissionBand);
    webPane_->btnBrainzAddAlbum1->SetVisible(layout.SubmissionBand);
    // Comes after the visibility of the bar's controls is settled above.
    layoutLookupBar();
    followLookupBarHeight();
}

// keepUser, skipMatch and useLookup go through to the rows, while the third argument of
// RefreshAllRows stays false for the callers here. One update of the whole view follows, in place
// of a repaint for each row.
void TStudioIdentification::refreshRows(bool keepUser, bool skipMatch, bool useLookup)
{
    window_.rows_->RefreshAllRows(keepUser, skipMatch, false, useLookup);
    window_.cFileView->Widget()->update();
}

// Fills the list anew from the current release. Items are added in the order of release.Tracks, so
// an item's index is the index of its track; RepaintLookupTracks and lvFreeDBTracksDblClick rely
// on that.
void TStudioIdentification::showTracks()
{
    const TLookupRelease& release = lookup_->Release();
    lvFreeDBTracks->clear();
    for (size_t i = 0; i < release.Tracks.size(); ++i) {
        const TLookupTrack& track = release.Tracks[i];
        auto* item = new QTreeWidgetItem(lvFreeDBTracks);
        // Numbered by position, two digits wide: the first track is 01 and the tenth 10.
        item->setText(1, QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        item->setText(2, track.Title);
        item->setText(3, track.Artist);
        item->setText(4, identTrackTime(track.Duration));
        // The raw seconds stay with the item, as column 4 holds only the formatted time.
        item->setData(0, Qt::UserRole, track.Duration);
    }
    // A width of 0 means hidden. That covers the dummy column, and the artist column unless the
    // release names artists track by track.
    const int widths[] = {0, 30, 160, release.PerTrackArtists ? 100 : 0, 60};
    for (int c = 0; c < 5; ++c) {
        lvFreeDBTracks->setColumnHidden(c, widths[c] == 0);
        lvFreeDBTracks->setColumnWidth(c, widths[c]);
    }
    RepaintLookupTracks();
}

// Styles each cell by the release, the assignment, the use of the lookup source and the focused
// row, so it has to run again when one of these changes. The texts from showTracks stay as they
// are. With no focused row the style is asked for with a null row.
void TStudioIdentification::RepaintLookupTracks()
{
    if (!lvFreeDBTracks)
        return;
    const int focused = window_.FocusedIndex();
    const TFileRow* row = focused >= 0 ? &window_.Row(focused) : nullptr;
    const TLookupTrackColumn columns[] = {TLookupTrackColumn::Track, TLookupTrackColumn::Title,
                                          TLookupTrackColumn::Artist, TLookupTrackColumn::Time};
    for (int i = 0; i < lvFreeDBTracks->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvFreeDBTracks->topLevelItem(i);
        for (int c = 0; c < 4; ++c) {
            const TLookupCellStyle style = LookupTrackCellStyle(
                i, columns[c], lookup_->Release(), lookup_->Assignment(), sources_.UseLookupSource(-1), row);
            // Starts from the list's own font each time, so a bold or struck-out state from an
            // earlier pass does not linger.
            QFont font = lvFreeDBTracks->font();
            font.setBold(style.Bold);
            font.setStrikeOut(style.StruckOut);
            item->setFont(c + 1, font);
            item->setBackground(c + 1, style.Background);
            item->setForeground(c + 1, style.Blue ? QColor(Qt::blue) : QColor(Qt::black));
        }
    }
}

// Searches by what stands in the three boxes. The last argument is false whatever the Auto-Search
// item says; FolderFilled passes true there when that item is unchecked.
void TStudioIdentification::btnBrainzAutoQueryClick()
{
    lookup_->AutoAlbumSearch(edtBrainzArtist->Text(), edtBrainzAlbum->Text(), edtBrainzTitle->Text(), false);
}

// A box without a choice has a negative index, which is not passed on.
void TStudioIdentification::cbFreeDBChange()
{
    if (cbFreeDB->ItemIndex() >= 0)
        lookup_->SelectRelease(cbFreeDB->ItemIndex());
}

void TStudioIdentification::cbBrainzGenreChange()
{
    lookup_->SelectGenre(cbBrainzGenre->ItemIndex());
}

// The item's index is handed over as the index of the track, counted from 0. With nothing selected
// the double click does nothing.
void TStudioIdentification::lvFreeDBTracksDblClick()
{
    const QList<QTreeWidgetItem*> selected = lvFreeDBTracks->selectedItems();
    if (!selected.isEmpty())
        lookup_->AssignTrack(lvFreeDBTracks->indexOfTopLevelItem(selected.first()));
}

void TStudioIdentification::tabLowerChange()
{
    showLowerPages();
}

// Fits the controls to the main tab: the source bar and the lower tabs show on Edit Tags only, and
// Rename/Move forces the rename options. Until the lower tabs exist it does nothing.
void TStudioIdentification::MainTabChanged()
{
    if (!tabLower)
        return;
    const bool editing = window_.Tab() == kTabEditTags;
    // Compared with the last state before that is overwritten, so the automatic lookup runs on the
    // way into Edit Tags and not on each call while the tab stays.
    const bool entered = editing && !onEditTags_;
    onEditTags_ = editing;
    ToolBar6->SetVisible(editing);
    // Off the Edit Tags tab the list has the lookup group's height too.
    applyLookupPanes();
    tabLower->SetVisible(editing);
    // The Rename/Move tab shows the rename options, and the lower tabs stay on them.
    if (window_.Tab() == kTabRenameMove && tabLower->ActivePageIndex() != kLowerTabRenameOptions)
        tabLower->SetActivePageIndex(kLowerTabRenameOptions);
    // Called in any case, since the lower tab may have stayed the same, and then tabLowerChange
    // did not run.
    showLowerPages();
    if (entered)
        AutoAlbumLookup();
}

// Drops the old folder's release before the new rows arrive; FolderFilled clears once more before
// it searches.
void TStudioIdentification::FolderChanging()
{
    lookup_->Clear();
}

void TStudioIdentification::FolderFilled()
{
    lookup_->Clear();
    // The lookup edits take the folder's album: from the first row's tag, else the folder name.
    QString artist = window_.FolderName().Artist;
    QString album = window_.FolderName().Album;
    // The first row with a tag decides, even if one of its texts is empty; later rows are not
    // asked. If the folder name gives artist A and album B and that row has only album C, the
    // search is for A and C.
    for (int i = 0; i < window_.Count(); ++i) {
        const TFileRow& row = window_.Row(i);
        if (!row.Tag)
            continue;
        if (!row.Texts[kColArtist].isEmpty())
            artist = row.Texts[kColArtist];
        if (!row.Texts[kColAlbum].isEmpty())
            album = row.Texts[kColAlbum];
        break;
    }
    edtBrainzArtist->SetText(artist);
    edtBrainzAlbum->SetText(album);
    // A title left from before would go into the next click on the search button.
    edtBrainzTitle->SetText(QString());
    webPane_->SetSearchTexts(artist, album);
    // The last argument is true while the automatic search is not ticked; the texts are handed
    // over all the same.
    lookup_->AutoAlbumSearch(artist, album, QString(), !mnAutoSearchNewFolder->Checked());
}

// Brings the built window to the state that was kept, so it needs BuildControls before it. Panels
// are moved by calling the click handlers, which makes them go through the same steps as a click
// by the user.
void TStudioIdentification::Start()
{
    // The case rule and the layout options as they were left; "Show Brainz artist && album"
    // always starts checked, and "Expert Mode" is down exactly when all five are.
    const TStudioWindowSettings& kept = window_.settings_;
    // Both calls come before started_ is set: with it set, a sync writes the panel's state into
    // settings_, and kept refers to that same object.
    panel_.SetCaseRule(kept.CaseInsensitive);
    panel_.RestoreLayout(kept.ShowBrainzSubmission, kept.ShowFilterBar, kept.ShowDetailedInfoBar,
                         kept.ShowCopyTextBar);
    started_ = true;
    syncSourceControls();
    applyExpertLayout();
    // In expert mode the sources answer by the expert rules.
    if (panel_.State.ExpertMode)
        refreshRows(true, false, true);
    // Laid out now: a position set while the splitter had no height yet was cut to that height.
    if (spBrainzFiles->PaneVisible(1) && spBrainzFiles->PaneVisible(2))
        vcl::SetSplitterPos(*spBrainzFiles, spBrainzFiles->Tag);
    // The panels as they were left: the upper swap, the bottom placements, the bottom swap.
    const int swapped = window_.settings_.SwapPanels;
    // Copied into locals before the handlers run, so the tests below go by the settings as they
    // were kept, whatever a handler may store.
    const bool lookupBottom = window_.settings_.BrainzBottom;
    const bool editsBottom = window_.settings_.EditsBottom;
    // Bit 1 is the swap in the upper area and bit 2 the one at the bottom, so 3 means both. The
    // button's Tag holds the swaps in force, and the click is made only if the bit is not there
    // yet.
    if ((swapped & 1) != 0 && (btnSwapBrainzPanel->Tag & 1) == 0)
        btnSwapBrainzPanelClick();
    if (lookupBottom && btnBrainzBottom->Tag != 1)
        btnEditsBottomClick(btnBrainzBottom);
    if (editsBottom && btnEditsBottom->Tag != 1)
        btnEditsBottomClick(btnEditsBottom);
    // The same click serves both swaps, so this one has to wait until the lookup and the edit
    // fields are at the bottom; with just one of them there it is left out.
    if ((swapped & 2) != 0 && lookupBottom && editsBottom && (btnSwapBrainzPanel->Tag & 2) == 0)
        btnSwapBrainzPanelClick();
    // The web pane starts once the panels have their places, and hears of the tabs only after it
    // has started.
    webPane_->Start(gQueriesDir, gGraphicsDir + QStringLiteral("/blank.htm"));
    webPane_->TabsChanged();
}
