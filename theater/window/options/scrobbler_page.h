#pragma once

// The options page "Last.fm support" (sheet tabOptInternetLastFM): the account (user name,
// password, "use the last.fm player"), a connection test of the service's handshake, and while
// the theater submits itself the status of its submissions (the pause after failures, the
// songs submitted and queued, the last response), refreshed each second while the page shows.
//
// The password edit never shows the password or its digest: it shows the mask "__________"
// (typed characters are hidden too), and only a text other than the mask replaces the stored
// digest (TScrobbler::ReadFromControls).
// Window thread.

#include <QString>

#include <functional>

class TScrobbler;

namespace vcl {
class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TTimer;
class TWinControl;
}  // namespace vcl

class TScrobblerPage {
public:
    // The controls are made on Sheet (which owns them). The client must outlive the page.
    TScrobblerPage(vcl::TWinControl* Sheet, TScrobbler& Client);

    // The page shows: the status texts, the boxes from the client, the update timer started.
    void tabScrobblerShow();
    // The page is left: the controls go to the client, the timer stops.
    void tabScrobblerExit();
    // Each second: refreshes while the page may be seen, else stops.
    void tmScrobblerUpdateTimer();
    void cbScrobblerEnabledClick();
    void cbLastFMUsePlayerClick();
    void btnScrobblerTestClick();
    void btnScrobblerPassApplyClick();
    void btnScrobblerUserPageClick();
    // The service's logo: a click opens its home page.
    void imgScrobblerClick();
    // The boxes and edits from the client again (the first-run wizard changed the account).
    void FillFromClient();
    // The edits' typing: Test and My Page follow the user name, Apply the password.
    void UsernameChanged();
    void PasswordChanged();

    // Whether the page can be seen (the program runs, the options window and its panel show);
    // unset: while the sheet is visible.
    std::function<bool()> PageVisible;
    // "Songs queued": what the submission worker holds; unset: none.
    std::function<int()> QueuedCount;

    vcl::TCheckBox* cbScrobblerEnabled;
    vcl::TImage* imgScrobbler;
    vcl::TLabel* lblScrobblerUsername;
    vcl::TEdit* eScrobblerUsername;
    vcl::TLabel* lblScrobblerPassword;
    vcl::TEdit* eScrobblerPassword;
    vcl::TButton* btnScrobblerPassApply;
    vcl::TButton* btnScrobblerTest;
    vcl::TButton* btnScrobblerUserPage;
    vcl::TLabel* lblScrobblerResult;
    vcl::TCheckBox* cbLastFMUsePlayer;
    vcl::TGroupBox* grpScrobblerStatus;
    vcl::TLabel* lblScrobblerTimeout;
    vcl::TLabel* lblScrobblerSubmitted;
    vcl::TLabel* lblScrobblerStatus;
    vcl::TLabel* lblScrobblerQueued;
    vcl::TTimer* tmScrobblerUpdate;

    // The service's home and user pages.
    static QString HomePage();
    static QString UserPage(const QString& Username);

private:
    void refresh();
    void enableAccountButtons();
    // The handshake address the connection test asks.
    QString handshakeAddress() const;

    vcl::TWinControl* sheet_;
    TScrobbler& client_;
    bool testRunning_ = false;  // btnScrobblerTest's tag
};
