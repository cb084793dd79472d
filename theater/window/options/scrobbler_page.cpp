/*
 * Connects the last.fm account controls to a TScrobbler, which holds the settings the page shows
 * and edits. FillFromClient loads the controls, and ReadFromControls takes them back when the page
 * is left, the support box is clicked, Apply is pressed or a test starts. Showing the page starts
 * a one-second timer that refreshes the status texts and stops itself once the page can't be seen.
 * The connection test runs inside its button's click handler, and testRunning_ is what a second
 * click uses to cancel it.
 */
#include "theater/window/options/scrobbler_page.h"

#include "foundation/process/environment.h"
#include "foundation/text/log.h"
#include "online/http/http_thread.h"
#include "online/http/url_helpers.h"
#include "online/services/scrobbler.h"
#include "online/services/web_browser.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/placed_control.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"

#include <QLineEdit>

#include <exception>

namespace {

const QString kLastFmCaption = QStringLiteral("last.fm");
// The connection test waits five times the usual time-out.
constexpr int kLastFmTestSeconds = 10 * 5;

// Taken from the client's own constant, so the text this page compares with and puts back is the
// one TScrobbler uses.
QString mask()
{
    return QString::fromUtf16(TScrobbler::kPasswordMask);
}

}  // namespace

TScrobblerPage::TScrobblerPage(vcl::TWinControl* Sheet, TScrobbler& Client) : sheet_(Sheet), client_(Client)
{
    cbScrobblerEnabled
        = placed(Sheet, new vcl::TCheckBox(Sheet), 8, 8, 300, 20, QStringLiteral("Enable last.fm support"));
    cbScrobblerEnabled->OnClick = [this](vcl::TComponent*) { cbScrobblerEnabledClick(); };
    imgScrobbler = placed(Sheet, new vcl::TImage(Sheet), 440, 8, 120, 40);
    imgScrobbler->LoadFromFile(gGraphicsDir + QStringLiteral("/LastFm.png"));
    imgScrobbler->SetCursor(vcl::crHandPoint);
    imgScrobbler->OnClick = [this](vcl::TComponent*) { imgScrobblerClick(); };
    lblScrobblerUsername = placed(Sheet, new vcl::TLabel(Sheet), 8, 38, 90, 20, QStringLiteral("Username:"));
    eScrobblerUsername = placed(Sheet, new vcl::TEdit(Sheet), 100, 36, 180, 22);
    eScrobblerUsername->OnChange = [this](vcl::TComponent*) { UsernameChanged(); };
    lblScrobblerPassword = placed(Sheet, new vcl::TLabel(Sheet), 8, 66, 90, 20, QStringLiteral("Password:"));
    eScrobblerPassword = placed(Sheet, new vcl::TEdit(Sheet), 100, 64, 180, 22);
    eScrobblerPassword->Edit()->setEchoMode(QLineEdit::Password);
    eScrobblerPassword->OnChange = [this](vcl::TComponent*) { PasswordChanged(); };
    btnScrobblerPassApply = placed(Sheet, new vcl::TButton(Sheet), 288, 63, 80, 24, QStringLiteral("Apply"));
    btnScrobblerPassApply->SetEnabled(false);
    btnScrobblerPassApply->OnClick = [this](vcl::TComponent*) { btnScrobblerPassApplyClick(); };
    btnScrobblerTest
        = placed(Sheet, new vcl::TButton(Sheet), 100, 94, 120, 24, QStringLiteral("Test Connection"));
    btnScrobblerTest->OnClick = [this](vcl::TComponent*) { btnScrobblerTestClick(); };
    btnScrobblerUserPage
        = placed(Sheet, new vcl::TButton(Sheet), 228, 94, 140, 24, QStringLiteral("My last.fm Page"));
    btnScrobblerUserPage->OnClick = [this](vcl::TComponent*) { btnScrobblerUserPageClick(); };
    lblScrobblerResult = placed(Sheet, new vcl::TLabel(Sheet), 8, 124, 400, 20);
    cbLastFMUsePlayer
        = placed(Sheet, new vcl::TCheckBox(Sheet), 8, 150, 420, 20,
                 QStringLiteral("Use last.fm player for track submissions (instead of Zorvane)"));
    cbLastFMUsePlayer->OnClick = [this](vcl::TComponent*) { cbLastFMUsePlayerClick(); };
    grpScrobblerStatus = placed(Sheet, new vcl::TGroupBox(Sheet), 8, 178, 420, 112, QStringLiteral("Status"));
    lblScrobblerTimeout = placed(grpScrobblerStatus, new vcl::TLabel(Sheet), 10, 20, 400, 20);
    lblScrobblerSubmitted = placed(grpScrobblerStatus, new vcl::TLabel(Sheet), 10, 42, 400, 20);
    lblScrobblerStatus = placed(grpScrobblerStatus, new vcl::TLabel(Sheet), 10, 64, 400, 20);
    lblScrobblerQueued = placed(grpScrobblerStatus, new vcl::TLabel(Sheet), 10, 86, 400, 20);
    tmScrobblerUpdate = new vcl::TTimer(Sheet);
    // Stays off until tabScrobblerShow, so a page that was built but never shown does no periodic
    // work.
    tmScrobblerUpdate->SetEnabled(false);
    tmScrobblerUpdate->SetInterval(1000);
    tmScrobblerUpdate->SetOnTimer([this](vcl::TComponent*) { tmScrobblerUpdateTimer(); });
    // Must come last: it hands the controls to the client and sets the state of buttons created
    // above.
    FillFromClient();
}

void TScrobblerPage::FillFromClient()
{
    client_.WriteToControls(cbScrobblerEnabled, cbLastFMUsePlayer, true, nullptr, nullptr, eScrobblerPassword,
                            eScrobblerUsername);
    // Set after the fill, so that whatever the password edit's change handler did meanwhile, Apply
    // waits for the user's typing.
    btnScrobblerPassApply->SetEnabled(false);
    enableAccountButtons();
}

QString TScrobblerPage::HomePage()
{
    return QStringLiteral("https://www.last.fm");
}

QString TScrobblerPage::UserPage(const QString& Username)
{
    return HomePage() + QStringLiteral("/user/") + UrlEncode(Username, QStringLiteral("%20"), true);
}

void TScrobblerPage::tabScrobblerShow()
{
    refresh();
    tmScrobblerUpdate->SetEnabled(true);
}

void TScrobblerPage::tabScrobblerExit()
{
    // Typing a user name only updates the buttons, so a name that was neither applied nor tested
    // reaches the client here.
    client_.ReadFromControls(cbScrobblerEnabled, cbLastFMUsePlayer, true, nullptr, nullptr,
                             eScrobblerPassword, eScrobblerUsername);
    tmScrobblerUpdate->SetEnabled(false);
}

void TScrobblerPage::tmScrobblerUpdateTimer()
{
    // PageVisible, when set, decides alone; the sheet's own visibility is only the fallback.
    const bool visible = PageVisible ? PageVisible() : sheet_->Visible();
    if (!visible) {
        // Nothing in this handler starts the timer again; that takes another tabScrobblerShow.
        tmScrobblerUpdate->SetEnabled(false);
        return;
    }
    refresh();
}

void TScrobblerPage::refresh()
{
    // Each retry level counts as ten seconds: level 0 shows 0 seconds, level 3 shows 30.
    lblScrobblerTimeout->SetCaption(
        QStringLiteral("Submit-Timeout: %1 seconds").arg(client_.RetryLevel() * 10));
    lblScrobblerSubmitted->SetCaption(QStringLiteral("Songs submitted: %1").arg(client_.SubmittedCount()));
    lblScrobblerStatus->SetCaption(client_.LastResult());
    lblScrobblerQueued->SetCaption(QStringLiteral("Songs queued: %1").arg(QueuedCount ? QueuedCount() : 0));
    // Read from the client at each refresh, so a change of UsePlayer made elsewhere shows up
    // within a second while the timer runs. The status group is hidden when the player submits the
    // tracks.
    cbLastFMUsePlayer->SetChecked(client_.UsePlayer);
    grpScrobblerStatus->SetVisible(!client_.UsePlayer);
}

void TScrobblerPage::enableAccountButtons()
{
    // Both buttons need support enabled and a name in the edit, whether or not that name has been
    // applied yet.
    const bool named = cbScrobblerEnabled->Checked() && !eScrobblerUsername->Text().isEmpty();
    // While a test runs this button is its Cancel, so it must stay usable even if the user clears
    // the name meanwhile.
    btnScrobblerTest->SetEnabled(named || testRunning_);
    btnScrobblerUserPage->SetEnabled(named);
}

void TScrobblerPage::cbScrobblerEnabledClick()
{
    client_.ReadFromControls(cbScrobblerEnabled, cbLastFMUsePlayer, true, nullptr, nullptr,
                             eScrobblerPassword, eScrobblerUsername);
    enableAccountButtons();
}

void TScrobblerPage::cbLastFMUsePlayerClick()
{
    // Writes this one setting directly, without reading the account edits as the other handlers
    // do.
    client_.UsePlayer = cbLastFMUsePlayer->Checked();
    grpScrobblerStatus->SetVisible(!client_.UsePlayer);
}

void TScrobblerPage::UsernameChanged()
{
    enableAccountButtons();
}

void TScrobblerPage::PasswordChanged()
{
    const QString text = eScrobblerPassword->Text();
    // The mask stands for the password already stored, so it counts as nothing to apply. Adding
    // one character to it makes a different text and enables the button.
    btnScrobblerPassApply->SetEnabled(!text.isEmpty() && text != mask());
}

void TScrobblerPage::btnScrobblerPassApplyClick()
{
    // Both checks come before the client is touched, so a refused Apply leaves the stored account
    // unchanged.
    if (eScrobblerUsername->Text().isEmpty()) {
        vcl::Prompt().MessageBox(QStringLiteral("Please specify your username first."), kLastFmCaption,
                                 vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return;
    }
    if (eScrobblerPassword->Text().isEmpty()) {
        vcl::Prompt().MessageBox(QStringLiteral("Please specify your password first."), kLastFmCaption,
                                 vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return;
    }
    // Has to run before the edit is reset below; after that only the mask could be read and the
    // typed password would be lost.
    client_.ReadFromControls(cbScrobblerEnabled, cbLastFMUsePlayer, true, nullptr, nullptr,
                             eScrobblerPassword, eScrobblerUsername);
    // The digest is kept; the edit goes back to the mask so the typed password is gone.
    eScrobblerPassword->SetText(mask());
    vcl::Prompt().MessageBox(
        QStringLiteral(
            "The password will only be verified by the last.fm server when the next song is "
            "submitted.\n\rTherefore, come back here after a while and check the submission "
            "status\n\r\n\rIf your username or password is wrong, you will see 'BADAUTH' as server "
            "response"),
        kLastFmCaption, vcl::MB_OK | vcl::MB_ICONINFORMATION);
    btnScrobblerPassApply->SetEnabled(false);
}

void TScrobblerPage::btnScrobblerUserPageClick()
{
    // Uses the edit rather than the client, so a name just typed opens its page without being
    // applied.
    const QString name = eScrobblerUsername->Text();
    if (name.isEmpty()) {
        btnScrobblerUserPage->SetCaption(QStringLiteral("Please specify your username first."));
        return;
    }
    OpenUrlInBrowser(UserPage(name));
}

void TScrobblerPage::imgScrobblerClick()
{
    OpenUrlInBrowser(HomePage());
}

// Built from the client's fields, not the edits, so the controls must be read into the client
// first. It carries the client id and the user name but no password, so a successful test says
// nothing about the password.
QString TScrobblerPage::handshakeAddress() const
{
    return client_.Host + QStringLiteral("/?hs=true&p=1.1&c=")
        + UrlEncode(client_.ClientId, QStringLiteral("%20"), true) + QStringLiteral("&v=0.1&u=")
        + UrlEncode(client_.Username, QStringLiteral("%20"), true);
}

void TScrobblerPage::btnScrobblerTestClick()
{
    // This branch only lowers the flag. The first click's call, still under way, restores the
    // caption and the buttons when its request ends.
    if (testRunning_) {
        // A second click cancels the request under way.
        testRunning_ = false;
        return;
    }
    client_.ReadFromControls(cbScrobblerEnabled, cbLastFMUsePlayer, true, nullptr, nullptr,
                             eScrobblerPassword, eScrobblerUsername);
    lblScrobblerResult->SetCaption(QStringLiteral("connecting, please wait..."));
    btnScrobblerTest->SetCaption(QStringLiteral("Cancel"));
    // Raised before the request, because the callback given to Get reports a cancel whenever the
    // flag is down.
    testRunning_ = true;
    vcl::Prompt().MessageBox(
        QStringLiteral("Zorvane will try to contact the last.fm server.\r\nMake sure you are "
                       "connected to to the internet!"),
        QStringLiteral("last.fm connection test"), vcl::MB_OK | vcl::MB_ICONINFORMATION);
    try {
        // The callback reads testRunning_ anew each time it is called, so a click handled during
        // the request changes its answer to true.
        const QStringList lines = ReplyLines(TkxHTTPThread::Get(
            handshakeAddress(), true, kLastFmTestSeconds, false, [this](TkxHTTP*) { return !testRunning_; }));
        // Success needs at least four lines, the first being UPTODATE in any case. A reply of
        // three lines starting with UPTODATE is shown as "Failed: UPTODATE".
        if (lines.isEmpty())
            lblScrobblerResult->SetCaption(QStringLiteral("Unable to connect to server! Try again later"));
        else if (lines.size() >= 4
                 && lines.first().compare(QLatin1String("UPTODATE"), Qt::CaseInsensitive) == 0)
            lblScrobblerResult->SetCaption(QStringLiteral("OK"));
        else
            lblScrobblerResult->SetCaption(QStringLiteral("Failed: ") + lines.first());
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception during last.fm connection test"));
    }
    // Reached after a reply and after a caught exception alike. The flag goes down before
    // enableAccountButtons, which would otherwise keep Test enabled without a user name.
    testRunning_ = false;
    btnScrobblerTest->SetCaption(QStringLiteral("Test Connection"));
    enableAccountButtons();
}
