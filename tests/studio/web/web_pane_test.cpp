// The studio's web pane over recording browser views: which browser serves which tab, how
// queries run, popups, the page-loaded step (cover picture name, address, submission form),
// outside addresses and the Internet shortcut.
#include "online/identify/musicbrainz_settings.h"
#include "online/services/web_browser.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/web/recording_web_view.h"
#include "platform/vcl/web/web_browser.h"
#include "studio/rows/file_row.h"
#include "studio/rows/studio_tabs.h"
#include "studio/web/web_pane.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using vcl::web::TRecordingWebView;

// A row list the tests fill straight into `rows`. It reports no selection at all, so what the pane
// takes from the list can depend only on the rows and the focused index. Row() can hand out a
// changeable row from a const list because the vector holds pointers, and at() throws on a bad
// index.
class TPaneRows final : public TRowListView {
public:
    int Count() const override { return int(rows.size()); }
    TFileRow& Row(int index) const override { return *rows.at(size_t(index)); }
    bool IsSelected(int) const override { return false; }
    int SelectedCount() const override { return 0; }
    int FocusedIndex() const override { return focused; }
    std::vector<std::unique_ptr<TFileRow>> rows;
    // -1 stands for no focused row; a test that wants one adds the row first and then sets its
    // index.
    int focused = -1;
};

// The window's side of the pane, reduced to plain fields. The pane asks for the tabs through
// MainTab() and LowerTab(), so a test changes a field and the next question gets the new answer.
// Nothing tells the pane of such a change: a test that needs the browsers switched calls
// TabsChanged() itself.
class TPaneHost final : public TWebPaneHost {
public:
    int MainTab() const override { return mainTab; }
    int LowerTab() const override { return lowerTab; }
    // The new tab is stored before the callback runs, because the callback may call TabsChanged(),
    // which reads the tab back through LowerTab().
    void ShowLowerTab(int tab) override
    {
        lowerTab = tab;
        if (onLowerTab)
            onLowerTab();
    }
    QString ListFolder() const override { return folder; }
    QString RenameSeparator() const override { return QStringLiteral(" - "); }
    const TRowListView& Rows() const override { return rows; }
    QString CoverPictureName(const QString& address, int index, bool overwrite) override
    {
        named.push_back(address + QStringLiteral(" #%1 %2").arg(index).arg(overwrite));
        return QStringLiteral("/music/cover%1.jpg").arg(index);
    }

    // The Internet tab is the start, so browser 2 is the active one in a test that sets no tab.
    int mainTab = kTabInternet;
    int lowerTab = 0;
    std::function<void()> onLowerTab;
    QString folder;
    TPaneRows rows;
    QStringList named;
};

// A started pane on a shown form, with a fake clock and a host. Members are destroyed in reverse
// order, so the pane goes before the host, form and clock it works with. The view factory captures
// `this`, so the fixture must stay where it was built.
struct PaneOnForm {
    vcl::FakeClock clock;
    vcl::TForm form {nullptr};
    TPaneHost host;
    // Borrowed pointers: the pane's side owns the views, and an entry dangles once its view is
    // destroyed.
    std::map<const vcl::web::TWebViewEvents*, TRecordingWebView*> views;
    std::unique_ptr<TStudioWebPane> pane;
    QString queries;

    PaneOnForm()
    {
        // The pane calls this when a browser needs its view. The raw pointer is noted before
        // ownership moves into the returned pointer, since `view` is empty after the move.
        pane = std::make_unique<TStudioWebPane>(&form, &form, host, [this](vcl::web::TWebViewEvents& events) {
            auto view = std::make_unique<TRecordingWebView>(events);
            views[&events] = view.get();
            return std::unique_ptr<vcl::web::TWebView>(std::move(view));
        });
        pane->pnlIE->SetBounds(0, 0, 800, 500);
        // Both templates go into one folder, so each pass leaves the same path in `queries`. In
        // the box they are sorted by caption: Lyrics is index 0 and Music index 1, which the tests
        // below count on.
        for (const char* name : {"MusicQuery.htm", "LyricsQuery.htm"})
            queries = QFileInfo(zv::test::writeFile(QStringLiteral("queries/") + QLatin1String(name),
                                                    "<form action=\"http://search.example/find\">\n"
                                                    "<input name=\"q\" value=\"%ARTIST %ALBUM\">\n</form>\n"))
                          .absolutePath();
        // Start() comes first so that the templates and the blank page are known when browser 2 is
        // shown. Its view then opens the blank page, which is why navigation counts in the tests
        // begin at 1.
        pane->Start(queries, QStringLiteral("/app/Graphics/blank.htm"));
        form.Show();
        pane->TabsChanged();
    }

    // The recording view of browser 1..3 (made when it was first shown), or null.
    TRecordingWebView* view(int number) const
    {
        // Browsers are numbered from 1 here, while the array starts at 0.
        vcl::TWebBrowser* browser = pane->WebBrowsers[size_t(number - 1)];
        // A view's widget sits in the control that made it.
        for (const auto& [events, v] : views)
            if (v->Widget() && v->Widget()->parentWidget() == browser->Widget())
                return v;
        return nullptr;
    }

    // Gives an empty string when the browser has no view or its view went nowhere, so a comparison
    // fails instead of following a null pointer.
    QString lastNavigation(int number) const
    {
        TRecordingWebView* v = view(number);
        return v && !v->Navigations.empty() ? v->Navigations.back().Url : QString();
    }
};

// With Edit Tags as the main tab the lower tab decides: 4 shows browser 3, 5 shows browser 2 and 3
// hides the pane. Under Explore and Rename/Move the same lower tabs 4 and 5 show nothing. For a
// hidden pane the expected active browser is 2.
TEST(WebPane, EachTabShowsItsBrowserAndOnlyShownBrowsersAreMade)
{
    struct TCase {
        int MainTab, LowerTab;
        bool Visible;
        int Active;
    };
    PaneOnForm f;
    for (const TCase& c : {TCase {kTabAlbumArt, 0, true, 1}, TCase {kTabInternet, 0, true, 2},
                           TCase {kTabEditTags, 4, true, 3}, TCase {kTabEditTags, 5, true, 2},
                           TCase {kTabEditTags, 3, false, 2}, TCase {kTabExplore, 4, false, 2},
                           TCase {kTabRenameMove, 5, false, 2}}) {
        // Only the host's fields change here, without TabsChanged(). PaneVisible() and
        // ActiveBrowser() must therefore work from the host's present tabs, and asking them must
        // not create a view.
        f.host.mainTab = c.MainTab;
        f.host.lowerTab = c.LowerTab;
        EXPECT_EQ(f.pane->PaneVisible(), c.Visible) << c.MainTab << "/" << c.LowerTab;
        EXPECT_EQ(f.pane->ActiveBrowser(), f.pane->WebBrowsers[size_t(c.Active - 1)])
            << c.MainTab << "/" << c.LowerTab;
    }
    // Only the Internet tab's browser has been on screen: the other two made no view.
    EXPECT_NE(f.view(2), nullptr);
    EXPECT_EQ(f.view(1), nullptr);
    EXPECT_EQ(f.view(3), nullptr);
    EXPECT_EQ(f.lastNavigation(2), QUrl::fromLocalFile(QStringLiteral("/app/Graphics/blank.htm")).toString());
    f.host.mainTab = kTabAlbumArt;
    f.pane->TabsChanged();
    // TabsChanged() put browser 1 on screen for the first time, which made its view and opened the
    // blank page in it.
    ASSERT_NE(f.view(1), nullptr);
    EXPECT_EQ(f.lastNavigation(1), QUrl::fromLocalFile(QStringLiteral("/app/Graphics/blank.htm")).toString());
    // Index 1 is browser 2, which has to give way to browser 1.
    EXPECT_FALSE(f.pane->WebBrowsers[1]->Visible());
    EXPECT_EQ(f.pane->ddQueries->Items(), QStringList({QStringLiteral("Lyrics"), QStringLiteral("Music")}));
    EXPECT_TRUE(f.pane->btnBrowseAlbum->Enabled());
}

// The address box and "Save URL" belong to the two web tabs; the picture buttons to the album
// art tab. The lower tab makes no difference.
TEST(WebPane, EachMainTabShowsItsOwnBarButtons)
{
    // Address covers the address box and "Save URL" together, Picture the two picture buttons.
    // Lower tabs 4 and 5 appear under Edit Tags because they show a browser there, yet the
    // expected buttons stay hidden.
    struct TCase {
        int MainTab, LowerTab;
        bool Address, Picture;
    };
    PaneOnForm f;
    for (const TCase& c : {TCase {kTabExplore, 0, false, false}, TCase {kTabEditTags, 5, false, false},
                           TCase {kTabEditTags, 4, false, false}, TCase {kTabRenameMove, 2, false, false},
                           TCase {kTabAlbumArt, 0, true, true}, TCase {kTabInternet, 5, true, false}}) {
        f.host.mainTab = c.MainTab;
        f.host.lowerTab = c.LowerTab;
        f.pane->TabsChanged();
        const std::string at = std::to_string(c.MainTab) + "/" + std::to_string(c.LowerTab);
        EXPECT_EQ(f.pane->ddWebAddress->Visible(), c.Address) << at;
        EXPECT_EQ(f.pane->btnSaveURL->Visible(), c.Address) << at;
        EXPECT_EQ(f.pane->btnRipImage->Visible(), c.Picture) << at;
        EXPECT_EQ(f.pane->btnReplaceImage->Visible(), c.Picture) << at;
        // The buttons the pane keeps on every tab stay.
        EXPECT_TRUE(f.pane->btnWebRefresh->Visible()) << at;
    }
    // "Replace image file if exist" is a toggle.
    f.pane->btnReplaceImage->Click();
    EXPECT_TRUE(f.pane->btnReplaceImage->Down());
    f.pane->btnReplaceImage->Click();
    EXPECT_FALSE(f.pane->btnReplaceImage->Down());
}

TEST(WebPane, WithoutTemplatesTheSearchButtonsAreOff)
{
    PaneOnForm f;
    // The fixture has already started the pane with two templates. Starting again with a folder
    // that does not exist must empty the box and turn both search buttons off, not keep the
    // earlier list.
    f.pane->Start(f.queries + QStringLiteral("/none"), QStringLiteral("/app/Graphics/blank.htm"));
    EXPECT_TRUE(f.pane->ddQueries->Items().isEmpty());
    EXPECT_FALSE(f.pane->btnBrowseArtist->Enabled());
    EXPECT_FALSE(f.pane->btnBrowseAlbum->Enabled());
}

// Follows one query page through its life: written for a search, replaced by the next one and
// removed with the pane.
TEST(WebPane, SearchForAlbumRunsEveryTimeInTheActiveBrowserAndKeepsOnePageFile)
{
    PaneOnForm f;
    f.pane->SetSearchTexts(QStringLiteral("Nova <Lanterns>"), QStringLiteral("Harbour & Songs"));
    // Index 1 is the Music template.
    f.pane->ddQueries->SetItemIndex(1);
    f.pane->btnBrowseAlbum->Click();
    const QString first = f.pane->LastQueryPage();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(f.lastNavigation(2), QUrl::fromLocalFile(first).toString());
    EXPECT_EQ(f.pane->LastKind(), kWebQueryAlbum);
    // The remembered album is only lower-cased and keeps its "&"; the punctuation is taken out
    // just for the page.
    EXPECT_EQ(f.pane->LastAlbum(), QStringLiteral("harbour & songs"));
    // The template's value is "%ARTIST %ALBUM". An album search fills both: "Nova <Lanterns>" and
    // "Harbour & Songs" become "nova lanterns harbour songs", with no double space left where the
    // "&" stood.
    const QString page = QString::fromUtf8(zv::test::readFile(first));
    // The picks arrive as search words, lower-cased, never as markup.
    EXPECT_TRUE(page.contains(QLatin1String("value=\"nova lanterns harbour songs\""))) << page.toStdString();
    // The check is in lower case because the page's words are; the original spelling would be
    // missing even if the brackets had stayed.
    EXPECT_FALSE(page.contains(QLatin1String("<lanterns>")));
    // Masking with the two read bits must leave nothing: neither the group nor other users can
    // read the page.
    EXPECT_EQ(QFileInfo(first).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    f.pane->btnBrowseAlbum->Click();
    const QString second = f.pane->LastQueryPage();
    // The same search again gets a file of a new name, and the page before it is deleted, so one
    // page exists at a time.
    EXPECT_NE(second, first);
    EXPECT_EQ(f.view(2)->Navigations.size(), 3u);  // the blank page and two queries
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    // Destroying the pane removes the last page. The views go with it, so view() and
    // lastNavigation() must not be called after this.
    f.pane.reset();
    EXPECT_FALSE(QFile::exists(second));
}

TEST(WebPane, QueriesRunOnlyWhenThePaneShowsWithTextAndAKnownTemplate)
{
    PaneOnForm f;
    // Looks the count up anew at each call. Every refused click below must leave it at `start`.
    const auto navigations = [&] { return f.view(2)->Navigations.size(); };
    const size_t start = navigations();
    // No picks.
    f.pane->btnBrowseArtist->Click();
    EXPECT_EQ(navigations(), start);
    f.pane->SetSearchTexts(QStringLiteral("Nova Lanterns"), QString());
    // A hidden pane.
    f.host.mainTab = kTabExplore;
    // The host now names a tab without the pane, so the click must do nothing although text and
    // template are there.
    f.pane->btnBrowseArtist->Click();
    EXPECT_EQ(navigations(), start);
    f.host.mainTab = kTabInternet;
    // No template chosen.
    f.pane->ddQueries->SetItemIndex(-1);
    f.pane->btnBrowseArtist->Click();
    EXPECT_EQ(navigations(), start);
    f.pane->ddQueries->SetItemIndex(0);
    f.pane->btnBrowseArtist->Click();
    EXPECT_EQ(navigations(), start + 1);
    EXPECT_EQ(f.pane->LastKind(), kWebQueryArtist);

    // Another query in the box runs at once; the same one again does not.
    f.pane->ddQueries->SetItemIndex(1);
    // The handler is called directly. Moving from index 0 to 1 runs the query, and the second call
    // finds index 1 already run and does nothing.
    f.pane->ddQueriesChange();
    EXPECT_EQ(navigations(), start + 2);
    f.pane->ddQueriesChange();
    EXPECT_EQ(navigations(), start + 2);
    EXPECT_EQ(f.pane->QueryIndex(), 1);
}

// The folder's tag names join the picks once each, in sorted place ignoring case, and the
// shown search text stays.
TEST(WebPane, TheFoldersNamesJoinThePicksSortedOnceAndTheShownTextStays)
{
    PaneOnForm f;
    f.pane->AddArtistPick(QStringLiteral("Zephyr"));  // into an empty pick: the text stays empty
    EXPECT_TRUE(f.pane->cbIEArtists->Text().isEmpty());
    f.pane->SetSearchTexts(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"));
    // The empty name and the second "Nova Lanterns" are dropped. "nova lanterns" is kept as an
    // entry of its own: duplicates are compared with case, while the sorting ignores it.
    for (const QString& artist : {QStringLiteral("amber coast"), QStringLiteral("Nova Lanterns"),
                                  QStringLiteral("Grey Orchard"), QString(), QStringLiteral("nova lanterns")})
        f.pane->AddArtistPick(artist);
    f.pane->AddAlbumPick(QStringLiteral("Fields"));
    EXPECT_EQ(f.pane->cbIEArtists->Items(),
              (QStringList {QStringLiteral("amber coast"), QStringLiteral("Grey Orchard"),
                            QStringLiteral("Nova Lanterns"), QStringLiteral("nova lanterns"),
                            QStringLiteral("Zephyr")}));
    EXPECT_EQ(f.pane->cbIEArtists->Text(), QStringLiteral("Nova Lanterns"));
    EXPECT_EQ(f.pane->cbIEAlbums->Items(),
              (QStringList {QStringLiteral("Fields"), QStringLiteral("Harbour Songs")}));
    EXPECT_EQ(f.pane->cbIEAlbums->Text(), QStringLiteral("Harbour Songs"));
}

TEST(WebPane, AChangedPickSearchesAgainOnlyWithAutoSearch)
{
    PaneOnForm f;
    // Two calls leave both artists in the pick list, with "Amber Coast" as the text that the first
    // search uses.
    f.pane->SetSearchTexts(QStringLiteral("Nova Lanterns"), QString());
    f.pane->SetSearchTexts(QStringLiteral("Amber Coast"), QString());
    f.pane->btnBrowseArtist->Click();
    const size_t ran = f.view(2)->Navigations.size();
    f.pane->cbIEArtists->SetItemIndex(f.pane->cbIEArtists->Items().indexOf(QStringLiteral("Nova Lanterns")));
    f.pane->cbIEArtistsChange();
    // The pick changed after a search had run, but auto search is still off, so the count stays.
    EXPECT_EQ(f.view(2)->Navigations.size(), ran);
    f.pane->btnAutoSearch->Click();
    EXPECT_TRUE(f.pane->btnAutoSearch->Down());
    f.pane->cbIEArtistsChange();
    EXPECT_EQ(f.view(2)->Navigations.size(), ran + 1);
    EXPECT_EQ(f.pane->LastArtist(), QStringLiteral("nova lanterns"));
    // The album pick searches only after an album query.
    f.pane->SetSearchTexts(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"));
    // The last query was for an artist, so a changed album starts nothing even with auto search
    // on.
    f.pane->cbIEAlbums->SetItemIndex(0);
    f.pane->cbIEAlbumsChange();
    EXPECT_EQ(f.view(2)->Navigations.size(), ran + 1);
}

TEST(WebPane, PopupsAreRefusedWhileAPageLoadsUnlessSuppressionIsOff)
{
    PaneOnForm f;
    TRecordingWebView* view = f.view(2);
    // Raises the event as the view would. The flag starts as false, so true can only come from the
    // pane.
    const auto popupRefused = [&] {
        bool cancel = false;
        view->Events().NewWindow(cancel);
        return cancel;
    };
    // Any state short of complete counts as loading: interactive is refused here, and loading is
    // let through further down only because suppression is off by then.
    view->State = vcl::web::READYSTATE_INTERACTIVE;
    EXPECT_TRUE(popupRefused());
    view->State = vcl::web::READYSTATE_COMPLETE;
    EXPECT_FALSE(popupRefused());
    f.pane->btnSuppressPopups->Click();
    // The button starts down, so this one click turned suppression off.
    EXPECT_FALSE(f.pane->btnSuppressPopups->Down());
    view->State = vcl::web::READYSTATE_LOADING;
    EXPECT_FALSE(popupRefused());
}

// Takes one pane through four page loads. The first three each add two scripts to the view's list,
// so the answers go to indexes 0, 2 and 4. The picture name appears only after the page's answer
// arrives, not when the script is sent.
TEST(WebPane, ALoadedShopPageGivesPictureNamesTheAddressAndTheFilledForm)
{
    PaneOnForm f;
    auto row = std::make_unique<TFileRow>();
    row->Texts[kColArtist] = QStringLiteral("Nova Lanterns");
    row->Texts[kColAlbum] = QStringLiteral("Harbour Songs");
    row->Texts[kColTrack] = QStringLiteral("5");
    f.host.rows.rows.push_back(std::move(row));
    f.host.rows.focused = 0;
    f.pane->SetSearchTexts(QString(), QStringLiteral("Harbour Songs"));
    TRecordingWebView* view = f.view(2);
    bool cancel = false;
    // The start of a navigation enables Stop and turns the picture button off until a page yields
    // a picture again.
    view->Events().BeforeNavigate(QStringLiteral("http://shop.example/item"), cancel);
    EXPECT_TRUE(f.pane->btnWebStop->Enabled());
    EXPECT_FALSE(f.pane->btnRipImage->Enabled());
    // Frames complete one by one; the step runs once, 500 ms after the last.
    view->FinishLoading(QStringLiteral("http://shop.example/item"));
    // The first frame ends at 0 ms and the second at 300 ms, which restarts the wait. At 799 ms
    // nothing has run, though the first wait would have ended at 500; the last millisecond reaches
    // 800 and the step runs.
    f.clock.Advance(300);
    view->FinishLoading(QStringLiteral("http://shop.example/item"));
    f.clock.Advance(499);
    EXPECT_TRUE(view->Scripts.empty());
    f.clock.Advance(1);
    ASSERT_EQ(view->Scripts.size(), 2u);  // the page's anchors and body, then the form
    EXPECT_FALSE(f.pane->btnWebStop->Enabled());
    EXPECT_EQ(f.pane->ddWebAddress->Text(), QStringLiteral("http://shop.example/item"));
    // The form counts tracks from 0, so the focused row's track 5 fills the field track4.
    EXPECT_TRUE(view->Scripts[1].Script.contains(QLatin1String("\"track4\"")));

    view->AnswerScript(
        0,
        QStringLiteral(
            R"({"anchor":"","body":"<img src=\"/x/covers180/harbour-songs.jpg\"> Harbour Songs"})"));
    EXPECT_FALSE(f.pane->btnRipImage->Enabled());  // marker 8 needs an album word near it
    // Starts the same 500 ms wait directly, without a new address, to have the page read again.
    f.pane->WebBrowser1DocumentComplete();
    f.clock.Advance(500);
    ASSERT_EQ(view->Scripts.size(), 4u);
    // Here an album word stands before the picture tag; in the first answer the words stood only
    // in the file name and after the tag.
    view->AnswerScript(
        2, QStringLiteral(R"({"anchor":"","body":"<b>Harbour</b><img src=\"/x/covers180/hs1.jpg\">"})"));
    EXPECT_TRUE(f.pane->btnRipImage->Enabled());
    EXPECT_EQ(f.pane->ImageFile(), QStringLiteral("/music/cover0.jpg"));
    ASSERT_EQ(f.host.named.size(), 1);
    // The small picture's path covers180/hs1.jpg is turned into the address of the large one,
    // coversbig/hs1.jpg, before the host is asked for a name. "#0 0" is picture index 0 without
    // overwriting.
    EXPECT_EQ(f.host.named[0], QStringLiteral("http://www.site-f.example/coversbig/hs1.jpg #0 0"));

    // A "see larger picture" anchor wins over the markers.
    f.pane->WebBrowser1DocumentComplete();
    f.clock.Advance(500);
    // The body holds a marker too, so the anchor has something to win against.
    view->AnswerScript(4, QStringLiteral(R"({"anchor":"http://shop.example/big.jpg","body":"covers180/"})"));
    EXPECT_EQ(f.host.named.last(), QStringLiteral("http://shop.example/big.jpg #0 0"));
    // A picture address is kept as it is.
    view->FinishLoading(QStringLiteral("http://shop.example/pictures/Front.JPG"));
    f.clock.Advance(500);
    // The ending is recognised in capitals as well, and ImageFile() gives the address itself
    // instead of a name from the host.
    EXPECT_EQ(f.pane->ImageFile(), QStringLiteral("http://shop.example/pictures/Front.JPG"));
}

TEST(WebPane, OnlyWebAddressesOpenAndTheUsersBrowserGetsOnlyThose)
{
    PaneOnForm f;
    QStringList opened;
    // The opener is set for the whole program and refers to the local list, so it has to be taken
    // out again before the test ends. Returning true reports the address as opened.
    SetBrowserOpener([&](const QString& address) {
        opened << address;
        return true;
    });
    for (const char* address :
         {"file:///etc/passwd", "javascript:alert(1)", "/home/user/.ssh/id_rsa", "ftp://x.example/"})
        f.pane->NavigateWebPane(QLatin1String(address), false);
    EXPECT_EQ(f.view(2)->Navigations.size(), 1u);  // the blank page only
    f.pane->NavigateWebPane(QStringLiteral("https://music.example/a?b=1"), false);
    EXPECT_EQ(f.lastNavigation(2), QStringLiteral("https://music.example/a?b=1"));
    // A proper web address is ignored as well while the pane is hidden.
    f.host.mainTab = kTabExplore;
    f.pane->NavigateWebPane(QStringLiteral("https://music.example/hidden"), false);
    EXPECT_EQ(f.lastNavigation(2), QStringLiteral("https://music.example/a?b=1"));

    // Shortcut files: the same rule for the address they hold.
    f.host.mainTab = kTabInternet;
    // The first shortcut holds a file address and is refused. The second must be read whatever the
    // case of section and key and despite the spaces around "=", and its BASEURL in the other
    // section must not be taken for the address.
    for (const char* content : {"[InternetShortcut]\r\nURL=file:///etc/passwd\r\n",
                                "[DEFAULT]\r\nBASEURL=https://base.example/\r\n[internetshortcut]\r\nurl = "
                                "https://music.example/from-shortcut\r\n"}) {
        f.pane->NavigateToShortcut(zv::test::writeFile(QStringLiteral("links/a.url"), content));
    }
    // The blank page, the music.example page and the second shortcut's address.
    EXPECT_EQ(f.view(2)->Navigations.size(), 3u);
    EXPECT_EQ(f.lastNavigation(2), QStringLiteral("https://music.example/from-shortcut"));

    // With true the address goes to the user's own browser; the same rule drops the file address
    // first.
    f.pane->NavigateWebPane(QStringLiteral("file:///etc/passwd"), true);
    f.pane->NavigateWebPane(QStringLiteral("https://music.example/out"), true);
    // Must come before `opened` goes out of scope. The checks above are EXPECTs, which do not
    // leave the test early, so a failed one cannot skip this line.
    SetBrowserOpener(nullptr);
    EXPECT_EQ(opened, QStringList({QStringLiteral("https://music.example/out")}));
}

TEST(WebPane, SaveUrlWritesTheShortcutIntoTheListsFolder)
{
    PaneOnForm f;
    // Writing a file is a way to have the folder exist; only its path matters.
    f.host.folder = QFileInfo(zv::test::writeFile(QStringLiteral("album/x.txt"), "x")).absolutePath();
    f.pane->SetSearchTexts(QStringLiteral("AC/DC"), QStringLiteral("Live?"));
    f.view(2)->FinishLoading(QStringLiteral("https://www.shop.example/item/1"));
    f.pane->btnSaveURLClick();
    // Host, artist and album are joined by the host's separator. The "/" in AC/DC and the "?"
    // after Live each become a space, which is why a space stands before ".url".
    const QString file = f.host.folder + QStringLiteral("/www.shop.example - AC DC - Live .url");
    ASSERT_TRUE(QFile::exists(file));
    const QByteArray bytes = zv::test::readFile(file);
    EXPECT_TRUE(bytes.contains("[DEFAULT]")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("BASEURL=https://www.shop.example/item/1"));
    EXPECT_TRUE(bytes.contains("[InternetShortcut]"));
    EXPECT_TRUE(bytes.contains("URL=https://www.shop.example/item/1"));
    // A local page is not saved as a shortcut.
    f.view(2)->FinishLoading(QStringLiteral("file:///tmp/page.htm"));
    f.pane->btnSaveURLClick();
    // Still the one shortcut from the first save.
    EXPECT_EQ(QDir(f.host.folder).entryList({QStringLiteral("*.url")}).size(), 1);
}

TEST(WebPane, SubmissionButtonsOpenTheSubmissionTabAndItsPage)
{
    PaneOnForm f;
    f.host.mainTab = kTabEditTags;
    f.host.lowerTab = 1;
    // ShowLowerTab() of the test host only stores the tab, so this callback passes the change on
    // to the pane, which then shows browser 3.
    f.host.onLowerTab = [&] { f.pane->TabsChanged(); };
    f.pane->TabsChanged();
    f.pane->btnBrainzAddAlbum1->Click();
    EXPECT_EQ(f.host.lowerTab, 4);
    // Browser 3 has not been shown before, so its view exists only if the button really switched
    // to lower tab 4.
    ASSERT_NE(f.view(3), nullptr);
    EXPECT_EQ(f.lastNavigation(3),
              gMetaBrainzSettings.MusicBrainzHost + QStringLiteral("/edit/album/add.html?artistid=0"));
    f.pane->btnBrainzAddArtist->Click();
    EXPECT_EQ(f.lastNavigation(3),
              gMetaBrainzSettings.MusicBrainzHost + QStringLiteral("/edit/artist/add.html"));
}

TEST(WebPane, NavigationButtonsActOnTheActiveBrowserAndFollowItsCommandStates)
{
    PaneOnForm f;
    // Enabled by hand so that the command state further down has something to turn off.
    f.pane->btnWebBackward->SetEnabled(true);
    f.pane->btnWebBackwardClick();
    f.pane->btnWebRefreshClick();
    f.pane->btnWebStopClick();
    f.pane->btnWebForwardClick();
    // The recorded order is the order of the four calls, so a handler wired to the wrong command
    // shows up here.
    EXPECT_EQ(f.view(2)->Commands,
              QStringList({QStringLiteral("back"), QStringLiteral("refresh"), QStringLiteral("stop"),
                           QStringLiteral("forward")}));
    // The events are raised on the active browser's view, and each one must reach its own button:
    // forward goes on, back goes off.
    f.view(2)->Events().CommandStateChange(vcl::web::CSC_NAVIGATEFORWARD, true);
    f.view(2)->Events().CommandStateChange(vcl::web::CSC_NAVIGATEBACK, false);
    EXPECT_TRUE(f.pane->btnWebForward->Enabled());
    EXPECT_FALSE(f.pane->btnWebBackward->Enabled());
    f.view(2)->Events().StatusTextChange(QStringLiteral("http://music.example/link"));
    EXPECT_EQ(f.pane->sbBrowser->Caption(), QStringLiteral("http://music.example/link"));
}

}  // namespace
