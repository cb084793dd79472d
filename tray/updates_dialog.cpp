/*
 * Shows the state of both update channels and drives checks and installer downloads through a
 * TUpdateManager. Refresh copies the manager's data into the controls, so it has to run after the
 * data was loaded. installState_ ties a download together: 0 idle, 1 downloading, 2 cancelling.
 * InstallUpdate serves messages while it waits, so a second click on the install button enters
 * btnInstallClick again while the first call is still running; progress then passes the cancel on
 * to the download loop.
 */
#include "tray/updates_dialog.h"

#include "foundation/process/languages.h"
#include "foundation/process/program_globals.h"
#include "foundation/text/formatting.h"
#include "online/services/web_browser.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/std_controls.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>

namespace {

constexpr int kClientWidth = 434;
constexpr int kClientHeight = 401;
// The frame the dialog's limits were set with: at least 442 x 428 with it, so the client is
// never smaller than it is made; at most the screen less 100 pixels each way.
constexpr int kFrameWidth = 442 - kClientWidth;
// The frame comes to 8 x 27 pixels. On a 1920 x 1080 screen the client may thus grow to 1812 x
// 953.
constexpr int kFrameHeight = 428 - kClientHeight;
constexpr int kScreenMargin = 100;

// Refresh and btnInstallClick pass 0 to get the own version.
QString dotted(int build)
{
    return GetVersionString(true, build);
}

}  // namespace

TfrmUpdates::TfrmUpdates() : vcl::TForm(nullptr, QStringLiteral("TfrmUpdates"))
{
    Name = QStringLiteral("frmUpdates");
    SetCaption(QStringLiteral("Zorvane Update Manager"));
    SetClientSize(kClientWidth, kClientHeight);
    Widget()->setMinimumSize(kClientWidth, kClientHeight);
    // The max keeps the upper limit from falling below the lower one on a small screen.
    Widget()->setMaximumSize(std::max(kClientWidth, vcl::ScreenWidth() - kScreenMargin - kFrameWidth),
                             std::max(kClientHeight, vcl::ScreenHeight() - kScreenMargin - kFrameHeight));
    // The controls come before the resize handler, which moves btnClose and btnInstall, and before
    // the manager, so nothing in createControls may call a handler that uses manager_.
    createControls();
    OnResize = [this](vcl::TComponent*) { FormResize(); };
    // FormCreate
    manager_ = std::make_unique<TUpdateManager>([this](std::int64_t received) { return progress(received); });
    // With the check box hidden, the Beta tab follows the stored CheckForBetas, which Refresh puts
    // into the box.
    cbBetaCheck->SetVisible(false);
    tsBeta->SetTabVisible(false);
    OnShow = [this](vcl::TComponent*) { FormShow(); };
    // btnClose is disabled during a download, and this makes the window's own close button obey as
    // well. Otherwise the form could close while InstallUpdate is still running.
    OnCloseQuery = [this](vcl::TComponent*, bool& canClose) { canClose = btnClose->Enabled(); };
    // The check box and the day counter change just the manager's fields; closing is what stores
    // them if no check or download did so before.
    OnClose = [this](vcl::TComponent*, vcl::TCloseAction&) { manager_->SaveSettings(); };
}

TfrmUpdates::~TfrmUpdates() = default;

void TfrmUpdates::createControls()
{
    auto named = [](vcl::TComponent* c, const char* name) { c->Name = QString::fromLatin1(name); };
    gbUpdates = new vcl::TGroupBox(this);
    named(gbUpdates, "gbUpdates");
    gbUpdates->SetParent(this);
    gbUpdates->SetCaption(QStringLiteral("Updates"));
    gbUpdates->SetBounds(8, 4, kClientWidth - 16, kClientHeight - 48);
    auto label = [this, named](const char* name, vcl::TWinControl* parent, int x, int y, int w) {
        auto* l = new vcl::TLabel(this);
        named(l, name);
        l->SetParent(parent);
        l->SetBounds(x, y, w, 18);
        return l;
    };
    // 402 pixels: the group is 16 narrower than the client, and its content keeps another 16 free.
    const int inner = kClientWidth - 32;
    lblLastCheck = label("lblLastCheck", gbUpdates, 12, 20, inner);
    lblNewUpdate = label("lblNewUpdate", gbUpdates, 12, 40, inner);
    lblNewUpdate->SetCaption(QStringLiteral("New Update Available!"));
    QFont bold = lblNewUpdate->Label()->font();
    bold.setBold(true);
    lblNewUpdate->Label()->setFont(bold);
    lblNewUpdate->SetVisible(false);
    cbAutoCheck = new vcl::TCheckBox(this);
    named(cbAutoCheck, "cbAutoCheck");
    cbAutoCheck->SetParent(gbUpdates);
    cbAutoCheck->SetCaption(QStringLiteral("Automatically check for updates every"));
    cbAutoCheck->SetBounds(12, 62, 250, 20);
    cbAutoCheck->OnClick = [this](vcl::TComponent*) { manager_->AutoCheck = cbAutoCheck->Checked(); };
    spDays = new vcl::TSpinEdit(this);
    named(spDays, "spDays");
    spDays->SetParent(gbUpdates);
    spDays->SetRange(1, 14);
    spDays->SetValue(3);
    spDays->SetBounds(266, 60, 50, 22);
    // Attached after SetValue, so the initial 3 cannot reach manager_, which does not exist yet.
    spDays->OnChange = [this](vcl::TComponent*) { manager_->AutoCheckInterval = spDays->Value(); };
    lblDays = label("lblDays", gbUpdates, 322, 62, 60);
    lblDays->SetCaption(QStringLiteral("days"));
    btnCheckNow = new vcl::TButton(this);
    named(btnCheckNow, "btnCheckNow");
    btnCheckNow->SetParent(gbUpdates);
    btnCheckNow->SetCaption(QStringLiteral("Check Now"));
    btnCheckNow->SetBounds(12, 88, 100, 26);
    btnCheckNow->OnClick = [this](vcl::TComponent*) { btnCheckNowClick(); };
    cbBetaCheck = new vcl::TCheckBox(this);
    named(cbBetaCheck, "cbBetaCheck");
    cbBetaCheck->SetParent(gbUpdates);
    cbBetaCheck->SetCaption(QStringLiteral("I am interested in beta versions"));
    cbBetaCheck->SetBounds(124, 92, 260, 20);
    cbBetaCheck->OnClick = [this](vcl::TComponent*) { cbBetaCheckClick(); };

    ctrlPages = new vcl::TPageControl(this);
    named(ctrlPages, "ctrlPages");
    ctrlPages->SetParent(gbUpdates);
    ctrlPages->SetBounds(12, 120, inner - 8, 170);
    tsRegular = new vcl::TTabSheet(ctrlPages);
    named(tsRegular, "tsRegular");
    tsRegular->SetCaption(QStringLiteral("Regular"));
    tsBeta = new vcl::TTabSheet(ctrlPages);
    named(tsBeta, "tsBeta");
    tsBeta->SetCaption(QStringLiteral("Beta"));
    // infoLabel and notes are references to members: each call creates one page's controls and
    // stores them in the form's fields.
    auto page = [this, label, named](vcl::TTabSheet* sheet, const char* info, const char* notesLabel,
                                     const char* memo, vcl::TLabel*& infoLabel, vcl::TMemo*& notes) {
        infoLabel = label(info, sheet, 4, 4, 380);
        label(notesLabel, sheet, 4, 24, 200)->SetCaption(QStringLiteral("Release Notes:"));
        notes = new vcl::TMemo(this);
        named(notes, memo);
        notes->SetParent(sheet);
        notes->SetBounds(4, 44, 380, 90);
        notes->Editor()->setReadOnly(true);
        // Long lines scroll sideways instead of wrapping, so the notes keep their own line layout.
        notes->Editor()->setLineWrapMode(QPlainTextEdit::NoWrap);
    };
    page(tsRegular, "lblRegularInfo", "lblRegularNotes", "memRegularNotes", lblRegularInfo, memRegularNotes);
    page(tsBeta, "lblBetaInfo", "lblBetaNotes", "memBetaNotes", lblBetaInfo, memBetaNotes);
    // Connected after both pages were added, because a QTabWidget reports a change when it gets
    // its first page, and updateInstallEnabled needs btnInstall and manager_.
    QObject::connect(ctrlPages->Tabs(), &QTabWidget::currentChanged, ctrlPages->Tabs(),
                     [this](int) { updateInstallEnabled(); });

    pbDownload = new vcl::TProgressBar(this);
    named(pbDownload, "pbDownload");
    pbDownload->SetParent(gbUpdates);
    pbDownload->SetBounds(12, 296, inner - 8, 16);
    lblTransfer = label("lblTransfer", gbUpdates, 12, 316, 260);
    btnInstall = new vcl::TButton(this);
    named(btnInstall, "btnInstall");
    btnInstall->SetParent(gbUpdates);
    btnInstall->SetCaption(QStringLiteral("Download"));
    btnInstall->SetBounds((kClientWidth - 16 - 160) / 2, 316, 160, 26);
    btnInstall->OnClick = [this](vcl::TComponent*) { btnInstallClick(); };
    btnClose = new vcl::TButton(this);
    named(btnClose, "btnClose");
    btnClose->SetParent(this);
    btnClose->SetCaption(QStringLiteral("Close"));
    btnClose->SetBounds((kClientWidth - 90) / 2, kClientHeight - 36, 90, 28);
    // A click ends ShowModal with this result, so the button needs no handler.
    btnClose->ModalResult = vcl::mrOk;
}

void TfrmUpdates::FormShow()
{
    if (gControlTextChanger)
        gControlTextChanger->TranslateComponent(this, QStringLiteral("upd_"));
    // The texts must be loaded before Refresh, which builds its captions from them, and the data
    // must be reloaded before it for the same reason.
    LoadUpdateStrings();
    manager_->Reload();
    Refresh();
}

// A page other than tsRegular counts as beta.
int TfrmUpdates::ActiveKind() const
{
    return ctrlPages->ActivePageIndex() == tsRegular->PageIndex() ? TUpdateInfo::kRegular
                                                                  : TUpdateInfo::kBeta;
}

void TfrmUpdates::Refresh()
{
    TUpdateManager& m = *manager_;
    cbAutoCheck->SetChecked(m.AutoCheck);
    spDays->SetValue(m.AutoCheckInterval);
    cbBetaCheck->SetChecked(m.CheckForBetas);
    // Called directly, so the tab and the install button match the box even when its state did not
    // change.
    cbBetaCheckClick();

    const QString own = dotted(0);
    const int regular = m.Regular.Version;
    if (regular == gBuildNumber)
        lblRegularInfo->SetCaption(UpdateText(2, {own}));
    else if (regular < gBuildNumber)
        lblRegularInfo->SetCaption(UpdateText(3, {own, dotted(regular)}));
    else
        lblRegularInfo->SetCaption(UpdateText(4, {dotted(regular), own}));
    memRegularNotes->SetLines(m.Regular.Notes);
    const int beta = m.Beta.Version;
    // An older beta gets the neutral text 5 that lists both versions, where an older regular
    // release gets text 3.
    if (beta == gBuildNumber)
        lblBetaInfo->SetCaption(UpdateText(2, {own}));
    else if (gBuildNumber < beta)
        lblBetaInfo->SetCaption(UpdateText(4, {dotted(beta), own}));
    else
        lblBetaInfo->SetCaption(UpdateText(5, {own, dotted(beta)}));
    memBetaNotes->SetLines(m.Beta.Notes);

    const int kind = ActiveKind();
    // An older release can be fetched too; btnInstallClick asks before it does so.
    btnInstall->SetEnabled(m.CanInstall(kind, false));
    const bool newer = m.CanInstall(kind, true);
    lblNewUpdate->SetVisible(newer);
    // When both channels are newer, Regular wins: with build 2990, Regular 2991 and Beta 2995, the
    // Regular page comes up.
    if (newer)
        ctrlPages->SetActivePageIndex(m.Regular.IsNewer() ? tsRegular->PageIndex() : tsBeta->PageIndex());

    // Tested first, since DaysSinceCheck would count from 1899 for a check that never happened.
    if (m.LastCheckDate == 0) {
        lblLastCheck->SetCaption(UpdateText(6));
    } else {
        // A clock set back can make this negative; the last branch then shows 1. So 5 reads as 5
        // days, and -2 as 1.
        const int days = m.DaysSinceCheck();
        if (days == 0)
            lblLastCheck->SetCaption(UpdateText(7));
        else if (days == 1)
            lblLastCheck->SetCaption(UpdateText(8));
        else
            lblLastCheck->SetCaption(UpdateText(9, {QString::number(std::max(days, 1))}));
    }
}

// Makes no prompt: a check that is not due and one that failed both return false. True means that
// Refresh found a newer release, which tells the caller there is something to show.
bool TfrmUpdates::CheckAutomatically()
{
    manager_->Reload();
    if (manager_->IsCheckDue() && manager_->CheckNow()) {
        Refresh();
        return lblNewUpdate->Visible();
    }
    return false;
}

// "Close" stays centred in the form and "Download" in the group.
void TfrmUpdates::FormResize()
{
    // Only the left edge moves: a client 600 wide puts the 90 wide button at 255.
    btnClose->SetBounds((ClientWidth() - btnClose->Width()) / 2, btnClose->Top(), btnClose->Width(),
                        btnClose->Height());
    btnInstall->SetBounds((gbUpdates->Width() - btnInstall->Width()) / 2, btnInstall->Top(),
                          btnInstall->Width(), btnInstall->Height());
}

void TfrmUpdates::ShowCentredModal()
{
    // Placed by its current size before it is shown, so the window does not jump.
    SetBounds((vcl::ScreenWidth() - Width()) / 2, (vcl::ScreenHeight() - Height()) / 2, Width(), Height());
    ShowModal();
}

void TfrmUpdates::btnCheckNowClick()
{
    // A failed check leaves the captions as they were and reports text 10, whatever step failed.
    if (!manager_->CheckNow()) {
        vcl::Prompt().MessageBox(UpdateText(10), Caption(), vcl::MB_OK | vcl::MB_ICONWARNING);
        return;
    }
    Refresh();
    // Refresh has just set this label, so it serves as the answer to whether something newer was
    // found.
    if (!lblNewUpdate->Visible())
        vcl::Prompt().MessageBox(UpdateText(11), Caption(), vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

void TfrmUpdates::cbBetaCheckClick()
{
    manager_->CheckForBetas = cbBetaCheck->Checked();
    // The Beta page is left before its tab is hidden, so the hidden page is never the active one
    // and ActiveKind stays in step with what the user sees.
    if (!cbBetaCheck->Checked() && ctrlPages->ActivePageIndex() == tsBeta->PageIndex())
        ctrlPages->SetActivePageIndex(tsRegular->PageIndex());
    tsBeta->SetTabVisible(cbBetaCheck->Checked());
    updateInstallEnabled();
}

void TfrmUpdates::updateInstallEnabled()
{
    // During a download the button means cancel and has to stay usable; while cancelling it has to
    // stay disabled. Switching pages must change neither.
    if (installState_ == 0)
        btnInstall->SetEnabled(manager_->CanInstall(ActiveKind(), false));
}

// Each way out of btnInstallClick after the controls were disabled has to pass through here, or
// Check Now and the beta box would stay disabled and, once a download began, Close too.
void TfrmUpdates::restoreAfterDownload()
{
    installState_ = 0;
    btnInstall->SetCaption(UpdateText(17));
    btnInstall->SetEnabled(true);
    btnClose->SetEnabled(true);
    btnCheckNow->SetEnabled(true);
    cbBetaCheck->SetEnabled(true);
    lblTransfer->SetCaption(QString());
    pbDownload->SetPosition(0);
}

void TfrmUpdates::btnInstallClick()
{
    TUpdateManager& m = *manager_;
    // A download page, when the description names one, is where the installer comes from.
    if (!m.Regular.URLDownload.isEmpty()) {
        OpenUrlInBrowser(m.Regular.URLDownload);
        return;
    }
    // The second click, handled inside the first call's InstallUpdate. It just records the wish:
    // progress returns true at its next call, and the first call cleans up.
    if (installState_ == 1) {
        btnInstall->SetCaption(UpdateText(18));
        installState_ = 2;
        btnInstall->SetEnabled(false);
        return;
    }
    if (installState_ != 0)
        return;
    lblTransfer->SetCaption(QString());
    pbDownload->SetPosition(0);
    m.SaveSettings();
    // A check during the download would reload the description that InstallUpdate is working from.
    btnCheckNow->SetEnabled(false);
    cbBetaCheck->SetEnabled(false);
    // Taken once, so changing pages during the download does not change what is installed.
    const int kind = ActiveKind();
    if (!m.CanInstall(kind, false)) {
        restoreAfterDownload();
        return;
    }
    // CanInstall let this release through without being newer, so it is older than the own build,
    // and the user has to agree.
    if (!m.IsNewer(kind)) {
        const int answer = vcl::Prompt().MessageBox(UpdateText(12, {dotted(0), dotted(m.VersionOf(kind))}),
                                                    UpdateText(15), vcl::MB_YESNO | vcl::MB_ICONQUESTION);
        if (answer != vcl::IDYES) {
            restoreAfterDownload();
            return;
        }
    }
    btnInstall->SetCaption(UpdateText(16));
    // Must be set before InstallUpdate: progress shows nothing in state 0, and a second click
    // would not be taken as a cancel.
    installState_ = 1;
    btnClose->SetEnabled(false);
    // The state is read after the call, because a nested click may have set it to 2. A cancelled
    // download also returns false, but deserves no error message.
    if (!m.InstallUpdate(kind) && installState_ != 2)
        vcl::Prompt().MessageBox(UpdateText(13), Caption(), vcl::MB_OK | vcl::MB_ICONERROR);
    restoreAfterDownload();
}

bool TfrmUpdates::progress(std::int64_t received)
{
    // A check's downloads report here too, in state 0. ExpectedSize belongs to the installer, so
    // they show nothing and are not cancelled.
    if (installState_ == 1) {
        const std::int64_t expected = manager_->ExpectedSize;
        lblTransfer->SetCaption(
            UpdateText(14, {FormatByteSize(true, 0, received), FormatByteSize(true, 0, expected)}));
        // The bar takes an int, so both values are capped at 2147483647: an expected size of
        // 3000000000 gives that range, and the bar is full once that many bytes have arrived.
        pbDownload->SetRange(0, int(std::min<std::int64_t>(expected, INT32_MAX)));
        pbDownload->SetPosition(int(std::min<std::int64_t>(received, INT32_MAX)));
    }
    return installState_ == 2;
}
