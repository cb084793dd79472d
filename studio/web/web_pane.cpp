/*
 * Builds and drives the pane that shows web pages: query picks and buttons over a set of browsers,
 * one shown at a time. The host's tabs choose that browser through ActiveBrowser, and TabsChanged
 * brings the shared controls in line with it. A search goes from the picks to RunPaneQuery, which
 * writes a local page and opens it; typed addresses and shortcuts go through NavigateWebPane,
 * which takes web addresses only. A finished load starts a short timer, whose tick looks for a
 * cover picture, lists the address and fills the submission form.
 */
#include "studio/web/web_pane.h"

#include "online/http/url_helpers.h"
#include "online/identify/musicbrainz_settings.h"
#include "online/services/web_browser.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/web/web_browser.h"
#include "studio/rows/studio_tabs.h"
#include "studio/web/cover_scraper.h"
#include "studio/web/web_queries.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <exception>

namespace {

constexpr int kDelayedDocCompleteMs = 500;
// The lower tabs that show the pane.
constexpr int kLowerTabSubmissions = 4;
constexpr int kLowerTabInternet = 5;
// Cover pictures named from a page: front, back, CD and inlet.
constexpr int kWebPaneCoverNames = 4;

// The first anchor that points to a larger picture, and the body's markup, as JSON.
const QLatin1String
    kWebPanePageScript("JSON.stringify((function(){var found='';var as=document.getElementsByTagName('a');"
                       "for(var i=0;i<as.length;++i){var h=as[i].outerHTML.toLowerCase();"
                       "if(h.indexOf('see larger picture')>=0||h.indexOf('gr\\u00f6\\u00dferes "
                       "bild')>=0){found=as[i].href;break;}}"
                       "return {anchor:found,body:document.body?document.body.innerHTML:''};})())");

// Keeps the pane's own pages, which are opened as local files, out of the address list, the saved
// shortcuts and the external browser.
bool isWebPaneWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

// Only builds and wires the controls: pages and queries come with Start, and the browser to show
// is chosen in TabsChanged.
TStudioWebPane::TStudioWebPane(vcl::TComponent* owner, vcl::TWinControl* parent, TWebPaneHost& host,
                               vcl::web::TWebViewFactory browserFactory)
    : host_(host), owner_(owner)
{
    pnlIE = new vcl::TPanel(owner);
    pnlIE->Name = QStringLiteral("pnlIE");
    pnlIE->SetParent(parent);
    auto* column = new QVBoxLayout(pnlIE->Widget());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* barPanel = new vcl::TPanel(owner);
    barPanel->Name = QStringLiteral("pnlIEBar");
    barPanel->SetParent(pnlIE);
    // Two lines: the picks and searches over the browser's own buttons and address, which on
    // one line need more than the window's usual width.
    auto* lines = new QVBoxLayout(barPanel->Widget());
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    auto* bar = new QHBoxLayout;
    lines->addLayout(bar);
    column->addWidget(barPanel->Widget());

    // This helper and `add` reach `bar` by reference, so they fill whichever line it points to
    // when they are called, in the order of the calls.
    const auto combo = [&](const char* name, vcl::TComboBox::TComboStyle style, int stretch) {
        auto* box = new vcl::TComboBox(owner, style);
        box->Name = QLatin1String(name);
        box->SetParent(barPanel);
        bar->addWidget(box->Widget(), stretch);
        return box;
    };
    const auto add = [&](vcl::TSpeedButton* b) {
        b->SetParent(barPanel);
        bar->addWidget(b->Widget());
        return b;
    };
    ddQueries = combo("ddQueries", vcl::TComboBox::csDropDownList, 1);
    cbIEArtists = combo("cbIEArtists", vcl::TComboBox::csDropDown, 1);
    cbIEAlbums = combo("cbIEAlbums", vcl::TComboBox::csDropDown, 1);
    for (vcl::TComboBox* pick : {cbIEArtists, cbIEAlbums})
        pick->Combo()->setInsertPolicy(QComboBox::InsertAlphabetically);
    btnBrowseArtist = add(button("btnBrowseArtist", "Search for Artist", "Search for Artist"));
    btnBrowseAlbum = add(button("btnBrowseAlbum", "Search for Album", "Search for Album"));
    btnBrowseSong = add(button("btnBrowseSong", "Search for Song", "Search for Song"));
    btnBrowseSong->SetVisible(false);
    btnAutoSearch = add(button("btnAutoSearch", "Auto Search", "Search again when the pick changes"));
    btnDynamicUpdate = add(button("btnDynamicUpdate", "Dynamic Update", ""));
    btnDynamicUpdate->SetVisible(false);
    // ddQueriesChange acts only while this tag is 1, so the hidden button has to start switched
    // on.
    btnDynamicUpdate->Tag = 1;
    // From here on `add` and `combo` place their controls on the second line.
    bar = new QHBoxLayout;
    lines->addLayout(bar);
    btnWebBackward = add(button("btnWebBackward", "<", "Back"));
    btnWebForward = add(button("btnWebForward", ">", "Forward"));
    btnWebRefresh = add(button("btnWebRefresh", "Refresh", "Refresh"));
    btnWebStop = add(button("btnWebStop", "Stop", "Stop"));
    ddWebAddress = combo("ddWebAddress", vcl::TComboBox::csDropDown, 3);
    btnSuppressPopups = add(button("btnSuppressPopups", "No Popups", "Suppress Popup Windows"));
    btnSuppressPopups->SetDown(true);
    // Tag and Down have to start equal, because a click flips the tag and copies it to Down.
    btnSuppressPopups->Tag = 1;
    btnLaunchBrowser = add(button("btnLaunchBrowser", "Browser", "Launch External Browser"));
    btnSaveURL = add(button("btnSaveURL", "Save URL", "Save URL"));
    btnRipImage = add(button("btnRipImage", "Rip Image*", "Rip Image*"));
    btnReplaceImage
        = add(button("btnReplaceImage", "Replace image file if exist", "Replace image file if exist"));
    btnBrainzAddArtist = add(button("btnBrainzAddArtist", "Submit Artist", "Submit Artist"));
    btnBrainzAddAlbum1 = add(button("btnBrainzAddAlbum1", "Submit Album", "Submit Album"));
    for (vcl::TSpeedButton* b : {btnWebBackward, btnWebForward, btnWebStop, btnSaveURL, btnRipImage})
        b->SetEnabled(false);

    for (size_t i = 0; i < WebBrowsers.size(); ++i) {
        auto* browser = new vcl::TWebBrowser(owner, browserFactory);
        browser->Name = QStringLiteral("WebBrowser%1").arg(i + 1);
        browser->SetParent(pnlIE);
        browser->SetVisible(false);
        column->addWidget(browser->Widget(), 1);
        browser->OnBeforeNavigate2
            = [this](vcl::TComponent* sender, const QString&, bool&) { WebBrowser1BeforeNavigate2(sender); };
        browser->OnDocumentComplete
            = [this](vcl::TComponent*, const QString&) { WebBrowser1DocumentComplete(); };
        browser->OnStatusTextChange
            = [this](vcl::TComponent*, const QString& text) { WebBrowser1StatusTextChange(text); };
        browser->OnCommandStateChange = [this](vcl::TComponent* sender, int command, bool enable) {
            WebBrowser1CommandStateChange(sender, command, enable);
        };
        browser->OnNewWindow2
            = [this](vcl::TComponent* sender, bool& cancel) { WebBrowser1NewWindow2(sender, cancel); };
        WebBrowsers[i] = browser;
    }
    sbBrowser = new vcl::TLabel(owner);
    sbBrowser->Name = QStringLiteral("sbBrowser");
    sbBrowser->SetParent(pnlIE);
    column->addWidget(sbBrowser->Widget());

    tmDelayedDocComplete = new vcl::TTimer(owner);
    tmDelayedDocComplete->Name = QStringLiteral("tmDelayedDocComplete");
    tmDelayedDocComplete->SetEnabled(false);
    tmDelayedDocComplete->SetInterval(kDelayedDocCompleteMs);
    tmDelayedDocComplete->SetOnTimer([this](vcl::TComponent*) { tmDelayedDocCompleteTimer(); });

    btnBrowseArtist->OnClick = [this](vcl::TComponent* sender) { btnBrowseArtistClick(sender); };
    btnBrowseAlbum->OnClick = [this](vcl::TComponent* sender) { btnBrowseArtistClick(sender); };
    btnAutoSearch->OnClick = [this](vcl::TComponent*) { btnAutoSearchClick(); };
    btnWebBackward->OnClick = [this](vcl::TComponent*) { btnWebBackwardClick(); };
    btnWebForward->OnClick = [this](vcl::TComponent*) { btnWebForwardClick(); };
    btnWebRefresh->OnClick = [this](vcl::TComponent*) { btnWebRefreshClick(); };
    btnWebStop->OnClick = [this](vcl::TComponent*) { btnWebStopClick(); };
    btnSuppressPopups->OnClick = [this](vcl::TComponent*) { btnSuppressPopupsClick(); };
    btnLaunchBrowser->OnClick = [this](vcl::TComponent*) { btnLaunchBrowserClick(); };
    btnSaveURL->OnClick = [this](vcl::TComponent*) { btnSaveURLClick(); };
    btnReplaceImage->OnClick = [this](vcl::TComponent*) { btnReplaceImageClick(); };
    btnBrainzAddArtist->OnClick = [this](vcl::TComponent* sender) { btnBrainzAddAlbum1Click(sender); };
    btnBrainzAddAlbum1->OnClick = [this](vcl::TComponent* sender) { btnBrainzAddAlbum1Click(sender); };
    // `activated` comes only when the user picks an entry, so the SetItemIndex calls in Start and
    // TabsChanged start no search. It also comes when the same entry is picked again, which
    // ddQueriesChange checks for.
    QObject::connect(ddQueries->Combo(), qOverload<int>(&QComboBox::activated), ddQueries->Widget(),
                     [this](int) { ddQueriesChange(); });
    QObject::connect(cbIEArtists->Combo(), qOverload<int>(&QComboBox::activated), cbIEArtists->Widget(),
                     [this](int) { cbIEArtistsChange(); });
    QObject::connect(cbIEAlbums->Combo(), qOverload<int>(&QComboBox::activated), cbIEAlbums->Widget(),
                     [this](int) { cbIEAlbumsChange(); });
    QObject::connect(ddWebAddress->Combo(), qOverload<int>(&QComboBox::activated), ddWebAddress->Widget(),
                     [this](int) { ddWebAddressCloseUp(); });
}

TStudioWebPane::~TStudioWebPane()
{
    // The controls belong to the owner and may outlive the pane: they call it no more.
    tmDelayedDocComplete->SetEnabled(false);
    tmDelayedDocComplete->SetOnTimer(nullptr);
    for (vcl::TWebBrowser* browser : WebBrowsers) {
        browser->OnBeforeNavigate2 = nullptr;
        browser->OnDocumentComplete = nullptr;
        browser->OnStatusTextChange = nullptr;
        browser->OnCommandStateChange = nullptr;
        browser->OnNewWindow2 = nullptr;
    }
    if (!lastQueryPage_.isEmpty())
        QFile::remove(lastQueryPage_);
}

vcl::TSpeedButton* TStudioWebPane::button(const char* name, const char* caption, const char* hint)
{
    auto* b = new vcl::TSpeedButton(owner_);
    b->Name = QLatin1String(name);
    b->SetCaption(QLatin1String(caption));
    b->SetHint(QLatin1String(hint));
    b->SetShowHint(true);
    return b;
}

// Puts the blank page into each browser and fills the query box. Captions follow the order of
// queryList_, so the box's index is also the index into the list, and neither may be sorted alone.
// Without queries both search buttons are disabled.
void TStudioWebPane::Start(const QString& queryFolder, const QString& blankPage)
{
    for (vcl::TWebBrowser* browser : WebBrowsers)
        openOwnPage(browser, blankPage, false);
    queryList_ = BuildWebQueryList(queryFolder);
    QStringList captions;
    for (const QString& path : queryList_)
        captions << WebQueryCaption(path);
    ddQueries->SetItems(captions);
    if (!captions.isEmpty())
        ddQueries->SetItemIndex(0);
    btnBrowseArtist->SetEnabled(!queryList_.isEmpty());
    btnBrowseAlbum->SetEnabled(!queryList_.isEmpty());
}

bool TStudioWebPane::PaneVisible() const
{
    const int tab = host_.MainTab();
    const int lower = host_.LowerTab();
    return tab == kTabAlbumArt || tab == kTabInternet
        || (tab == kTabEditTags && (lower == kLowerTabSubmissions || lower == kLowerTabInternet));
}

// Browser 0 serves the album art tab and 2 the submissions tab; the main and the lower Internet
// tab share 1 and so its page. Tabs that do not show the pane also get 1, so a caller that must
// not load a page unseen has to ask PaneVisible first.
vcl::TWebBrowser* TStudioWebPane::ActiveBrowser() const
{
    if (host_.MainTab() == kTabAlbumArt)
        return WebBrowsers[0];
    if (host_.MainTab() == kTabEditTags && host_.LowerTab() == kLowerTabSubmissions)
        return WebBrowsers[2];
    return WebBrowsers[1];
}

void TStudioWebPane::TabsChanged()
{
    vcl::TWebBrowser* active = ActiveBrowser();
    const int index = int(std::find(WebBrowsers.begin(), WebBrowsers.end(), active) - WebBrowsers.begin());
    // The query box is shared, so the pick of the browser being left is stored and that of the new
    // one put back. Going from browser 0 with query 3 to browser 1 stores 3 in entry 0 and selects
    // what entry 1 holds. A negative shownBrowser_ has nothing to store, and a negative entry
    // leaves the box alone.
    if (index != shownBrowser_) {
        if (shownBrowser_ >= 0)
            browserQueries_[size_t(shownBrowser_)] = ddQueries->ItemIndex();
        if (browserQueries_[size_t(index)] >= 0)
            ddQueries->SetItemIndex(browserQueries_[size_t(index)]);
        shownBrowser_ = index;
    }
    pnlIE->SetVisible(PaneVisible());
    for (vcl::TWebBrowser* browser : WebBrowsers)
        browser->SetVisible(browser == active);
    // The pages of the two web tabs are the ones worth keeping as shortcuts; pictures are taken
    // from the album art tab only.
    const int tab = host_.MainTab();
    const bool webTab = tab == kTabAlbumArt || tab == kTabInternet;
    btnSaveURL->SetVisible(webTab);
    ddWebAddress->SetVisible(webTab);
    btnRipImage->SetVisible(tab == kTabAlbumArt);
    btnReplaceImage->SetVisible(tab == kTabAlbumArt);
    ddWebAddress->SetText(active->LocationURL());
}

// Fills both boxes without starting a search. An empty text adds no entry but still clears its
// box, so an old name does not stay behind.
void TStudioWebPane::SetSearchTexts(const QString& artist, const QString& album)
{
    for (auto [pick, text] : {std::pair {cbIEArtists, artist}, std::pair {cbIEAlbums, album}}) {
        addPick(*pick, text);
        pick->SetText(text);
    }
}

void TStudioWebPane::AddArtistPick(const QString& artist)
{
    addPick(*cbIEArtists, artist);
}

void TStudioWebPane::AddAlbumPick(const QString& album)
{
    addPick(*cbIEAlbums, album);
}

void TStudioWebPane::addPick(vcl::TComboBox& pick, const QString& name)
{
    QComboBox* box = pick.Combo();
    // The check for duplicates respects case while the sort order below does not: Abba and ABBA
    // are both kept, the later one placed behind the other.
    if (name.isEmpty() || box->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        return;
    int at = 0;
    while (at < box->count() && QString::compare(box->itemText(at), name, Qt::CaseInsensitive) <= 0)
        ++at;
    // Qt selects the first item put into an empty combo box, which would overwrite text already
    // typed there, so the text is saved and put back.
    const QString shown = pick.Text();
    box->insertItem(at, name);
    pick.SetText(shown);
}

// The search buttons' tags remember which kind was asked for last; a click leaves at most one of
// them at 1. With none set the kind is artist.
int TStudioWebPane::kindFromTags() const
{
    if (btnBrowseArtist->Tag == 1)
        return kWebQueryArtist;
    if (btnBrowseAlbum->Tag == 1)
        return kWebQueryAlbum;
    if (btnBrowseSong->Tag == 1)
        return kWebQuerySong;
    return kWebQueryArtist;
}

// Writes the page for the current picks and opens it in the active browser. With `force` it runs
// whenever a text is present; without it, only when the text of the chosen kind differs from the
// last run. The query is the one in queryIndex_, not the box's current pick.
void TStudioWebPane::RunPaneQuery(int kind, bool force)
{
    if (!PaneVisible())
        return;
    const QString artist = cbIEArtists->Text().toLower();
    const QString album = cbIEAlbums->Text().toLower();
    const QString song;
    const bool changed = (artist != lastArtist_ && btnBrowseArtist->Tag == 1)
        || (album != lastAlbum_ && btnBrowseAlbum->Tag == 1)
        || (song != lastSong_ && btnBrowseSong->Tag == 1);
    if ((artist.isEmpty() && album.isEmpty()) || !(force || changed))
        return;
    if (queryIndex_ < 0 || queryIndex_ >= queryList_.size())
        return;
    // Stored before the page is written, so a query that fails is not tried again by an unforced
    // call until a text changes.
    lastArtist_ = artist;
    lastAlbum_ = album;
    lastSong_ = song;
    lastKind_ = kind;
    lastQueryIndex_ = queryIndex_;
    try {
        const QString page = WriteWebQueryPage(kind, queryList_[queryIndex_], artist, false, album);
        if (page.isEmpty())
            return;
        // The old page is deleted only once a new one has been written, so a failed write leaves
        // the shown file in place.
        if (!lastQueryPage_.isEmpty())
            QFile::remove(lastQueryPage_);
        lastQueryPage_ = page;
        openOwnPage(ActiveBrowser(), page, false);
    } catch (const std::exception&) {
        // The pane keeps its page.
    }
}

// Goes to the browser directly, because NavigateWebPane would refuse a local file.
void TStudioWebPane::openOwnPage(vcl::TWebBrowser* browser, const QString& file, bool noHistory)
{
    browser->Navigate(QUrl::fromLocalFile(file).toString(), noHistory);
}

// Takes text as a user may type it: fromUserInput adds a missing scheme, and whatever does not end
// up as http or https is dropped without a message. An external address opens even when the pane
// is hidden; one meant for the pane is dropped then.
void TStudioWebPane::NavigateWebPane(const QString& address, bool external, bool noHistory)
{
    try {
        const QUrl url = QUrl::fromUserInput(address.trimmed());
        if (!isWebPaneWebAddress(url))
            return;
        if (external)
            OpenUrlInBrowser(url.toString());
        else if (PaneVisible())
            ActiveBrowser()->Navigate(url.toString(), noHistory);
    } catch (const std::exception&) {
        // The pane keeps its page.
    }
}

void TStudioWebPane::NavigateToShortcut(const QString& shortcutFile)
{
    const QString address = ReadUrlShortcut(shortcutFile);
    if (!address.isEmpty())
        NavigateWebPane(address, false);
}

// Serves both search buttons. The tags must be set before kindFromTags reads them, and queryIndex_
// before RunPaneQuery does. Forcing lets a second click repeat the same search.
void TStudioWebPane::btnBrowseArtistClick(vcl::TComponent* sender)
{
    btnBrowseArtist->Tag = sender == btnBrowseArtist ? 1 : 0;
    btnBrowseAlbum->Tag = sender == btnBrowseAlbum ? 1 : 0;
    btnBrowseSong->Tag = 0;
    queryIndex_ = ddQueries->ItemIndex();
    RunPaneQuery(kindFromTags(), true);
}

void TStudioWebPane::ddQueriesChange()
{
    if (!PaneVisible() || btnDynamicUpdate->Tag != 1)
        return;
    const int chosen = ddQueries->ItemIndex();
    const int kind = kindFromTags();
    if (chosen == lastQueryIndex_ && kind == lastKind_)
        return;
    // RunPaneQuery sets this too, but only past its checks; setting it here keeps the kind for the
    // artist and album boxes even when both texts are empty.
    lastKind_ = kind;
    queryIndex_ = chosen;
    RunPaneQuery(kind, true);
}

// Repeats the search for the picked name only if the last one was for an artist and Auto Search is
// on. After an album search a new artist waits for a button.
void TStudioWebPane::cbIEArtistsChange()
{
    if (cbIEArtists->ItemIndex() >= 0 && lastKind_ == kWebQueryArtist && btnAutoSearch->Tag == 1)
        RunPaneQuery(kWebQueryArtist, true);
}

void TStudioWebPane::cbIEAlbumsChange()
{
    if (cbIEAlbums->ItemIndex() >= 0 && lastKind_ == kWebQueryAlbum && btnAutoSearch->Tag == 1)
        RunPaneQuery(kWebQueryAlbum, true);
}

void TStudioWebPane::btnAutoSearchClick()
{
    btnAutoSearch->Tag = btnAutoSearch->Tag == 1 ? 0 : 1;
    btnAutoSearch->SetDown(btnAutoSearch->Tag == 1);
}

void TStudioWebPane::ddWebAddressCloseUp()
{
    NavigateWebPane(ddWebAddress->Text(), false);
}

void TStudioWebPane::btnWebBackwardClick()
{
    ActiveBrowser()->GoBack();
}

void TStudioWebPane::btnWebForwardClick()
{
    ActiveBrowser()->GoForward();
}

void TStudioWebPane::btnWebRefreshClick()
{
    ActiveBrowser()->Refresh();
}

void TStudioWebPane::btnWebStopClick()
{
    ActiveBrowser()->Stop();
    // A stopped load may never report completion, so what has loaded is searched for a picture
    // here; imageStep also disables Stop.
    imageStep();
}

void TStudioWebPane::WebBrowser1CommandStateChange(vcl::TComponent* sender, int command, bool enable)
{
    // Hidden browsers may report too, and their history must not switch the buttons that act on
    // the shown one.
    if (sender != ActiveBrowser())
        return;
    if (command == vcl::web::CSC_NAVIGATEFORWARD)
        btnWebForward->SetEnabled(enable);
    else if (command == vcl::web::CSC_NAVIGATEBACK)
        btnWebBackward->SetEnabled(enable);
}

void TStudioWebPane::WebBrowser1BeforeNavigate2(vcl::TComponent*)
{
    // The picture found belongs to the page being left, so Rip Image stays off until imageStep
    // finds one for the new page.
    btnRipImage->SetEnabled(false);
    btnWebStop->SetEnabled(true);
    btnWebRefresh->SetEnabled(true);
}

void TStudioWebPane::WebBrowser1DocumentComplete()
{
    // A page with frames completes once per frame: the work is done once, after the last.
    tmDelayedDocComplete->SetEnabled(false);
    // Off and on again restarts the wait: frames done at 0, 200 and 450 ms give one tick, at 950
    // ms.
    tmDelayedDocComplete->SetEnabled(true);
}

// Remembers the picture the page offers and allows Rip Image only if there is one. The answer can
// depend on a script run in the page and may come after this method returns; Stop goes off without
// waiting for it.
void TStudioWebPane::imageStep()
{
    GetImageFile(true, false, [this](const QString& name) {
        imageFile_ = name;
        btnRipImage->SetEnabled(!name.isEmpty());
    });
    btnWebStop->SetEnabled(false);
}

void TStudioWebPane::tmDelayedDocCompleteTimer()
{
    tmDelayedDocComplete->SetEnabled(false);
    imageStep();
    btnSaveURL->SetEnabled(!ddWebAddress->Text().isEmpty());
    vcl::TWebBrowser* active = ActiveBrowser();
    if (ddWebAddress->Visible()) {
        // Only addresses the box can open again are listed.
        const QString address = active->LocationURL();
        if (isWebPaneWebAddress(QUrl(address))) {
            // An address already listed is selected again instead of added twice; a new one goes
            // last, at count() - 1.
            int at = ddWebAddress->Items().indexOf(address);
            if (at < 0) {
                ddWebAddress->Combo()->addItem(address);
                at = ddWebAddress->Combo()->count() - 1;
            }
            ddWebAddress->SetItemIndex(at);
        }
    }
    FillBrainzForm(active);
}

// Finds the picture for the active page and hands its name, or an empty one, to `done`. A page
// that is itself a .jpg answers at once; otherwise a script fetches the markup and the answer
// comes in its callback. `keep` counts only in the first case, where it gives the address itself
// instead of a name from the host.
void TStudioWebPane::GetImageFile(bool keep, bool overwrite, std::function<void(const QString&)> done)
{
    vcl::TWebBrowser* browser = ActiveBrowser();
    const QString address = browser->LocationURL();
    // Only the path is tested, so a query part does not hide the extension: front.JPG?size=2 still
    // counts.
    if (QUrl(address).path().endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) {
        done(keep ? address : host_.CoverPictureName(address, 0, overwrite));
        return;
    }
    const QString album = cbIEAlbums->Text();
    browser->ExecScript(
        kWebPanePageScript, [this, album, overwrite, done = std::move(done)](const QString& value) {
            QString name;
            try {
                const QJsonObject page = QJsonDocument::fromJson(value.toUtf8()).object();
                QStringList candidates;
                const QString anchor = page.value(QLatin1String("anchor")).toString();
                if (!anchor.isEmpty())
                    candidates << anchor;
                else
                    FindCoverAddresses(page.value(QLatin1String("body")).toString(), album, candidates);
                // The position tells the host which picture it is, 0 being the front. Site G's
                // eight addresses are cut to four here. The last name built is the one reported:
                // with names for 0 and 1, `done` gets that of 1.
                for (int i = 0; i < std::min(int(candidates.size()), kWebPaneCoverNames); ++i) {
                    const QString built = host_.CoverPictureName(candidates[i], i, overwrite);
                    if (!built.isEmpty())
                        name = built;
                }
            } catch (const std::exception&) {
                name.clear();
            }
            done(name);
        });
}

void TStudioWebPane::FillBrainzForm(vcl::TWebBrowser* browser)
{
    // A page still loading may lack the form's fields, so nothing is filled in before it is
    // complete.
    if (browser->ReadyState() != vcl::web::READYSTATE_COMPLETE || browser->LocationURL().isEmpty())
        return;
    const QString script = BrainzFormScript(host_.Rows());
    if (!script.isEmpty())
        browser->ExecScript(script, [](const QString&) {});
}

void TStudioWebPane::WebBrowser1StatusTextChange(const QString& text)
{
    sbBrowser->SetCaption(text);
}

void TStudioWebPane::WebBrowser1NewWindow2(vcl::TComponent* sender, bool& cancel)
{
    auto* browser = static_cast<vcl::TWebBrowser*>(sender);
    // A new window is stopped only while the page that opens it is still loading, when scripts
    // tend to open them unasked. Once that page is complete the window passes, as it may come from
    // a click.
    cancel = btnSuppressPopups->Down() && browser->ReadyState() != vcl::web::READYSTATE_COMPLETE;
}

void TStudioWebPane::btnSuppressPopupsClick()
{
    btnSuppressPopups->Tag = btnSuppressPopups->Tag == 1 ? 0 : 1;
    btnSuppressPopups->SetDown(btnSuppressPopups->Tag == 1);
}

void TStudioWebPane::btnReplaceImageClick()
{
    btnReplaceImage->SetDown(!btnReplaceImage->Down());
}

void TStudioWebPane::btnLaunchBrowserClick()
{
    NavigateWebPane(ActiveBrowser()->LocationURL(), true);
}

void TStudioWebPane::btnSaveURLClick()
{
    const QString address = ActiveBrowser()->LocationURL();
    const QString folder = host_.ListFolder();
    // Without a list folder there is nowhere to put the file, and the pane's own local pages make
    // no lasting shortcut.
    if (folder.isEmpty() || !isWebPaneWebAddress(QUrl(address)))
        return;
    const QString name
        = UrlShortcutName(address, cbIEArtists->Text(), cbIEAlbums->Text(), host_.RenameSeparator());
    CreateUrlShortcut(QDir(folder).filePath(name), address);
}

void TStudioWebPane::btnBrainzAddAlbum1Click(vcl::TComponent* sender)
{
    // The tab must change first: NavigateWebPane loads into the browser of the current tab, so in
    // the other order the form would open in the one being left.
    host_.ShowLowerTab(kLowerTabSubmissions);
    const QLatin1String page = sender == btnBrainzAddArtist
        ? QLatin1String("/edit/artist/add.html")
        : QLatin1String("/edit/album/add.html?artistid=0");
    NavigateWebPane(gMetaBrainzSettings.MusicBrainzHost + page, false);
}
