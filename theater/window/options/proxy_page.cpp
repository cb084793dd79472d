/*
 * Keeps a shared TProxyInfo in step with the controls of one sheet. ShowProxySettings copies the
 * settings into the controls and ApplyProxySettings copies them back. After filling, a change in
 * an edit applies all the fields at once, so there is no separate save step here. The connection
 * test applies the fields too before it sends its request. filling_ separates the page's own
 * writes to the edits from the user's typing.
 */
#include "theater/window/options/proxy_page.h"

#include "foundation/text/log.h"
#include "online/http/http_thread.h"
#include "online/http/proxy_info.h"
#include "platform/vcl/placed_control.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"

#include <QLineEdit>

#include <exception>

namespace {

constexpr int kProxyTestSeconds = 10;

}  // namespace

TProxyPage::TProxyPage(vcl::TWinControl* Sheet, TProxyInfo& Proxy) : proxy_(Proxy)
{
    cbUseIEProxy = placed(Sheet, new vcl::TCheckBox(Sheet), 8, 8, 360, 20,
                          QStringLiteral("Use the Desktop's Proxy Settings"));
    cbUseIEProxy->OnClick = [this](vcl::TComponent*) { cbUseIEProxyClick(); };
    pnlProxy = placed(Sheet, new vcl::TPanel(Sheet), 8, 34, 360, 120);
    // The rows sit on pnlProxy, so hiding that panel hides all four together, and the edits share
    // one change handler because any change applies the whole set.
    const auto row = [this, Sheet](int top, const QString& caption, vcl::TLabel*& label, vcl::TEdit*& edit) {
        label = placed(pnlProxy, new vcl::TLabel(Sheet), 8, top + 2, 90, 20, caption);
        edit = placed(pnlProxy, new vcl::TEdit(Sheet), 100, top, 200, 22);
        edit->OnChange = [this](vcl::TComponent*) { eProxyPasswordChange(); };
    };
    row(4, QStringLiteral("Address:"), lblProxyAddress, eProxyAddress);
    row(32, QStringLiteral("Port:"), lblProxyPort, eProxyPort);
    row(60, QStringLiteral("Username:"), lblProxyUsername, eProxyUsername);
    row(88, QStringLiteral("Password:"), lblProxyPassword, eProxyPassword);
    // A default for when no port is stored. filling_ is still true from its initializer, so this
    // does not reach proxy_.
    eProxyPort->SetText(QStringLiteral("8080"));
    eProxyPassword->Edit()->setEchoMode(QLineEdit::Password);
    btnProxyTestConnection
        = placed(Sheet, new vcl::TButton(Sheet), 8, 162, 140, 24, QStringLiteral("Test Connection"));
    btnProxyTestConnection->OnClick = [this](vcl::TComponent*) { btnProxyTestConnectionClick(); };
    lblProxyResult = placed(Sheet, new vcl::TLabel(Sheet), 8, 192, 360, 40);
    ShowProxySettings();
}

void TProxyPage::ShowProxySettings()
{
    // Without this flag, a change handler run by the first SetText would copy the edits not yet
    // filled over the stored user name and password.
    filling_ = true;
    cbUseIEProxy->SetChecked(!proxy_.Enabled);
    pnlProxy->SetVisible(proxy_.Enabled);
    eProxyAddress->SetText(proxy_.Address);
    // An empty stored port leaves the edit as it is, so the first fill keeps 8080.
    if (!proxy_.Port.isEmpty())
        eProxyPort->SetText(proxy_.Port);
    eProxyUsername->SetText(proxy_.Username);
    eProxyPassword->SetText(proxy_.Password);
    filling_ = false;
}

void TProxyPage::ApplyProxySettings()
{
    proxy_.Enabled = !cbUseIEProxy->Checked();
    proxy_.Address = eProxyAddress->Text().trimmed();
    proxy_.Port = eProxyPort->Text().trimmed();
    proxy_.SetUsername(eProxyUsername->Text());
    proxy_.Password = eProxyPassword->Text();
}

void TProxyPage::cbUseIEProxyClick()
{
    // Only Enabled changes here; the address and account stay, ready for switching back.
    pnlProxy->SetVisible(!cbUseIEProxy->Checked());
    proxy_.Enabled = !cbUseIEProxy->Checked();
}

void TProxyPage::eProxyPasswordChange()
{
    if (!filling_)
        ApplyProxySettings();
}

void TProxyPage::btnProxyTestConnectionClick()
{
    btnProxyTestConnection->SetEnabled(false);
    // Also brings in a default port that is shown but was never typed.
    ApplyProxySettings();
    vcl::Prompt().MessageBox(
        QStringLiteral("Zorvane will now perform an internet connection test.\nMake sure you "
                       "are connected to to the internet!"),
        QStringLiteral("Internet Connection Test"), vcl::MB_OK | vcl::MB_ICONINFORMATION);
    try {
        const bool connected = TkxHTTPThread::TestConnection(TestHost, true, kProxyTestSeconds, {});
        lblProxyResult->SetCaption(connected
                                       ? QStringLiteral("Success!")
                                       : QStringLiteral("Unable to connect!\nPlease check your internet and "
                                                        "proxy settings and try again!"));
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception during ProxyTestConnection"));
    }
    btnProxyTestConnection->SetEnabled(true);
}
