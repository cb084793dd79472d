#pragma once

// The options page "Proxy Settings" (sheet tabOptInternetProxy): the system's proxy settings or
// a proxy of the user's (address, port, user name, password), applied to every request at once,
// and a connection test through them. The password edit hides what it shows and what is typed;
// the password is kept only in TProxyInfo and the user's private settings store, never logged.
// Window thread.

#include <QString>

class TProxyInfo;

namespace vcl {
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TPanel;
class TWinControl;
}  // namespace vcl

class TProxyPage {
public:
    // The controls are made on Sheet (which owns them) and show Proxy (ShowProxySettings); the
    // proxy must outlive the page.
    TProxyPage(vcl::TWinControl* Sheet, TProxyInfo& Proxy);

    // The controls from the proxy settings, and back.
    void ShowProxySettings();
    void ApplyProxySettings();

    void cbUseIEProxyClick();
    // Any edit changed (after the page was filled).
    void eProxyPasswordChange();
    void btnProxyTestConnectionClick();

    // The home page the connection test asks for.
    QString TestHost = QStringLiteral("http://www.google.com");

    vcl::TCheckBox* cbUseIEProxy;
    vcl::TPanel* pnlProxy;
    vcl::TLabel* lblProxyAddress;
    vcl::TEdit* eProxyAddress;
    vcl::TLabel* lblProxyPort;
    vcl::TEdit* eProxyPort;
    vcl::TLabel* lblProxyUsername;
    vcl::TEdit* eProxyUsername;
    vcl::TLabel* lblProxyPassword;
    vcl::TEdit* eProxyPassword;
    vcl::TButton* btnProxyTestConnection;
    vcl::TLabel* lblProxyResult;

private:
    TProxyInfo& proxy_;
    bool filling_ = true;  // the edits' changes while the page is filled are not the user's
};
