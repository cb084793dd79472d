#pragma once

// TStudioWebPane: the studio's web pane (pnlIE) with its three browsers, its bar (the query
// box, the search picks and buttons, the address box and the navigation buttons) and its status
// line. WebBrowser1 serves "Find Album Art", WebBrowser2 "Internet" (the main tab and the lower
// tab), WebBrowser3 "Brainz Submissions"; every command acts on the active one, the only one
// shown.
//
// Queries fill one of the "Queries" templates with the picked artist and album (HTML-escaped)
// into a private page file, which the active browser opens. Addresses that come from outside
// (the address box, ".url" files, shortcuts) are opened only when they are http or https; the
// pane's own pages (the blank page and the query pages) are the only local ones it opens. Tag
// texts reach a page only as values of its form fields (BrainzFormScript). Main thread only.

#include "platform/vcl/web/web_view.h"
#include "studio/rows/row_services.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace vcl {
class TComboBox;
class TLabel;
class TPanel;
class TSpeedButton;
class TTimer;
class TWebBrowser;
class TWinControl;
class TComponent;
}  // namespace vcl

// What the pane needs of the window.
class TWebPaneHost {
public:
    virtual ~TWebPaneHost() = default;
    virtual int MainTab() const = 0;
    virtual int LowerTab() const = 0;
    // Selects the lower tab and runs its change handler.
    virtual void ShowLowerTab(int tab) = 0;
    // The folder of the file list ("Save URL" writes there); empty without one.
    virtual QString ListFolder() const = 0;
    // The separator of the rename patterns.
    virtual QString RenameSeparator() const = 0;
    virtual const TRowListView& Rows() const = 0;
    // The name cover picture `index` (0 front ...) of the list's folder gets for a picture at
    // address; unique unless overwrite; empty without one.
    virtual QString CoverPictureName(const QString& address, int index, bool overwrite) = 0;
};

// The query kinds a template is filled for.
enum TWebQueryKind : int { kWebQueryArtist = 0, kWebQueryAlbum = 1, kWebQuerySong = 3 };

class TStudioWebPane {
public:
    // Builds the pane's controls on `parent` (pnlIE); `browserFactory` makes the browsers'
    // views (empty: the QtWebEngine module's).
    TStudioWebPane(vcl::TComponent* owner, vcl::TWinControl* parent, TWebPaneHost& host,
                   vcl::web::TWebViewFactory browserFactory = {});
    ~TStudioWebPane();
    TStudioWebPane(const TStudioWebPane&) = delete;
    TStudioWebPane& operator=(const TStudioWebPane&) = delete;

    // ---- controls
    vcl::TPanel* pnlIE;
    std::array<vcl::TWebBrowser*, 3> WebBrowsers;  // WebBrowser1 .. WebBrowser3
    vcl::TComboBox* ddQueries;
    vcl::TComboBox* cbIEArtists;
    vcl::TComboBox* cbIEAlbums;
    vcl::TSpeedButton* btnBrowseArtist;
    vcl::TSpeedButton* btnBrowseAlbum;
    vcl::TSpeedButton* btnBrowseSong;
    vcl::TSpeedButton* btnAutoSearch;
    vcl::TSpeedButton* btnDynamicUpdate;
    vcl::TComboBox* ddWebAddress;
    vcl::TSpeedButton* btnWebBackward;
    vcl::TSpeedButton* btnWebForward;
    vcl::TSpeedButton* btnWebRefresh;
    vcl::TSpeedButton* btnWebStop;
    vcl::TSpeedButton* btnSuppressPopups;
    vcl::TSpeedButton* btnLaunchBrowser;
    vcl::TSpeedButton* btnSaveURL;
    vcl::TSpeedButton* btnRipImage;
    // A toggle; nothing reads it yet, as "Rip Image*" saves no picture yet.
    vcl::TSpeedButton* btnReplaceImage;
    vcl::TSpeedButton* btnBrainzAddArtist;
    vcl::TSpeedButton* btnBrainzAddAlbum1;
    vcl::TLabel* sbBrowser;
    vcl::TTimer* tmDelayedDocComplete;

    // At the window's deferred start: each browser opens the blank page and the query box lists
    // the templates of queryFolder; the search buttons work only with templates.
    void Start(const QString& queryFolder, const QString& blankPage);
    // Whether the pane shows on the tabs now, and which browser is active.
    bool PaneVisible() const;
    vcl::TWebBrowser* ActiveBrowser() const;
    // After a tab change: the active browser shows, the query box takes the query it had, the
    // address box its address.
    void TabsChanged();

    // The picks the searches run for (kept in step with the focused row's artist and album).
    void SetSearchTexts(const QString& artist, const QString& album);
    // A name of the folder's tags joins its pick list once, in sorted place (ignoring case); the
    // text shown stays.
    void AddArtistPick(const QString& artist);
    void AddAlbumPick(const QString& album);

    void RunPaneQuery(int kind, bool force);
    // External: the user's browser; otherwise the active browser while the pane shows.
    void NavigateWebPane(const QString& address, bool external, bool noHistory = false);
    // The address of an Internet shortcut file (".url"), in the pane.
    void NavigateToShortcut(const QString& shortcutFile);
    // The picture name for the page shown (Keep: a picture address stays as it is); done gets
    // it later, empty when the page shows none.
    void GetImageFile(bool keep, bool overwrite, std::function<void(const QString&)> done);
    void FillBrainzForm(vcl::TWebBrowser* browser);

    // ---- handlers
    void btnBrowseArtistClick(vcl::TComponent* sender);
    void ddQueriesChange();
    void cbIEArtistsChange();
    void cbIEAlbumsChange();
    void ddWebAddressCloseUp();
    void btnWebBackwardClick();
    void btnWebForwardClick();
    void btnWebRefreshClick();
    void btnWebStopClick();
    void WebBrowser1CommandStateChange(vcl::TComponent* sender, int command, bool enable);
    void WebBrowser1BeforeNavigate2(vcl::TComponent* sender);
    void WebBrowser1DocumentComplete();
    void tmDelayedDocCompleteTimer();
    void WebBrowser1StatusTextChange(const QString& text);
    void WebBrowser1NewWindow2(vcl::TComponent* sender, bool& cancel);
    void btnSuppressPopupsClick();
    void btnReplaceImageClick();
    void btnAutoSearchClick();
    void btnLaunchBrowserClick();
    void btnSaveURLClick();
    void btnBrainzAddAlbum1Click(vcl::TComponent* sender);

    // ---- state
    const QStringList& QueryList() const { return queryList_; }
    // The template index the next query runs (the pane's tag).
    int QueryIndex() const { return queryIndex_; }
    QString LastArtist() const { return lastArtist_; }
    QString LastAlbum() const { return lastAlbum_; }
    int LastKind() const { return lastKind_; }
    // The page file of the last query (removed with the next query and with the pane).
    QString LastQueryPage() const { return lastQueryPage_; }
    // The picture name the last loaded page gave ("Rip Image*" is enabled with one).
    QString ImageFile() const { return imageFile_; }

private:
    int kindFromTags() const;
    void imageStep();
    static void addPick(vcl::TComboBox& pick, const QString& name);
    void openOwnPage(vcl::TWebBrowser* browser, const QString& file, bool noHistory);
    vcl::TSpeedButton* button(const char* name, const char* caption, const char* hint);

    TWebPaneHost& host_;
    vcl::TComponent* owner_;
    QStringList queryList_;
    std::array<int, 3> browserQueries_ {-1, -1, -1};
    int shownBrowser_ = -1;
    int queryIndex_ = -1;
    QString lastArtist_;
    QString lastAlbum_;
    QString lastSong_;
    int lastKind_ = -1;
    int lastQueryIndex_ = -1;
    QString lastQueryPage_;
    QString imageFile_;
};
