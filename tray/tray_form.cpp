/*
 * Runs the tray program's form: its icon, menu, timers and the messages it exchanges with the
 * theater. Construction builds the components, then FormCreate reads the settings, announces the
 * form by broadcast and shows the icon; a short one-shot timer does the rest of the start-up. From
 * then on WndProc takes in playback snapshots and theater messages, while icon clicks send
 * commands back the other way. The last snapshot, kept in gTrayNowPlaying, is shared state behind
 * the menu items and the tooltip.
 */
#include "tray/tray_form.h"

#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/languages.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/tray_icon.h"
#include "platform/win/messages.h"
#include "platform/win/session_programs.h"
#include "tray/tray_strings.h"
#include "tray/updates_dialog.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>

#include <unistd.h>

// Filled by WndProc from WM_COPYDATA.
TCommandRecord gTrayNowPlaying;

namespace {

// This code and the next arrive in wParam of gWmMessage; the three after them are lParam values
// that count only together with kNotificationCode.
constexpr int kPlayStartedCode = 3;
constexpr int kNotificationCode = 50;
constexpr int kNotificationHotkey = 8;
constexpr int kWizardNotificationsOn = 9;
constexpr int kWizardNotificationsOff = 10;

}  // namespace

QImage DefaultTrayIcon()
{
    // The format has no transparency, so the fill colour stays visible in the corners around the
    // disc. Both circles are centred on 8,8.
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(QColor(23, 54, 82));
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 230, 235));
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.setBrush(QColor(23, 54, 82));
    painter.drawEllipse(QRectF(6, 6, 4, 4));
    return icon;
}

TfrmZorvaneTray::TfrmZorvaneTray() : vcl::TForm(nullptr, kTrayClass)
{
    Name = QStringLiteral("frmZorvaneTray");
    // The components must exist before FormCreate, which sets menu items, starts a timer and reads
    // the tray icon.
    createComponents();
    FormCreate();
}

TfrmZorvaneTray::~TfrmZorvaneTray()
{
    // The form closes when the program ends: the theater forgets this client.
    win::PostMessage(win::HWND_BROADCAST, gWmClientRemove, Handle(), 0);
}

void TfrmZorvaneTray::createComponents()
{
    SetBorderStyle(vcl::bsNone);
    SetFormStyle(vcl::fsStayOnTop);
    SetClientSize(kClientWidth, kClientHeight);
    // A notification shows over everything, has no task-bar entry and never takes the focus.
    QWidget* window = Widget();
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    Font.Name = QStringLiteral("Verdana");
    Font.Height = -13;

    createNotificationControls();
    createMenu();

    trayIcon = new vcl::TTrayIcon(this);
    trayIcon->Name = QStringLiteral("trayIcon");
    trayIcon->SetIcon(DefaultTrayIcon());
    trayIcon->SetPopupMenu(mnTray);
    trayIcon->OnClick = [this](vcl::TComponent*) { trayIconClick(); };
    trayIcon->OnDblClick = [this](vcl::TComponent*) { trayIconDblClick(); };
    trayIcon->OnMenuPopup = [this](vcl::TComponent*) { PrepareMenu(); };

    // Each timer is owned by the form and calls a member function through a pointer. Apart from
    // the update check they start disabled and are switched on when needed.
    auto timer = [this](const char* name, int interval, bool enabled, void (TfrmZorvaneTray::*handler)()) {
        auto* t = new vcl::TTimer(this);
        t->Name = QString::fromLatin1(name);
        t->SetEnabled(enabled);
        t->SetInterval(interval);
        t->SetOnTimer([this, handler](vcl::TComponent*) { (this->*handler)(); });
        return t;
    };
    tmDelayInit = timer("tmDelayInit", 10, false, &TfrmZorvaneTray::tmDelayInitTimer);
    tmNewSongTimer = timer("tmNewSongTimer", 50, false, &TfrmZorvaneTray::tmNewSongTimerTimer);
    tmAutoUpdateCheck = timer("tmAutoUpdateCheck", 20000, true, &TfrmZorvaneTray::tmAutoUpdateCheckTimer);
    tmResetIcon = timer("tmResetIcon", 10000, false, &TfrmZorvaneTray::tmResetIconTimer);
    // The wait is the desktop's own double-click time, so a single click is acted on as soon as a
    // double click can be ruled out.
    tmIconClick
        = timer("tmIconClick", QApplication::doubleClickInterval(), false, &TfrmZorvaneTray::playOrPause);
    tmFollowPrograms = timer("tmFollowPrograms", 1000, false, &TfrmZorvaneTray::tmFollowProgramsTimer);
}

void TfrmZorvaneTray::FormCreate()
{
    // The size is taken here, before any notification has resized or moved the window, as the
    // design size of the form.
    designWidth_ = Width();
    designHeight_ = Height();
    // These values stand when there are no settings to read.
    note_.Forced = false;
    note_.KeepShown = false;
    note_.Alpha = 255;
    note_.NotifyMode = tray::kNotifyFadeIn;
    SetCaption(gWindowTitle.isEmpty() ? QStringLiteral("Zorvane - Tray") : gWindowTitle);
    vcl::Application().SetTitle(Caption());
    tmDelayInit->SetEnabled(true);

    if (gSettings) {
        gSettings->SetSection(QStringLiteral("TrayApp"));
        mnLoadAtStartup->SetChecked(gSettings->ReadBoolValue(QStringLiteral("LoadAtStartup"), true));
        // The stored mode counts only while song notifications are on; otherwise the mode is off
        // whatever was stored.
        note_.NotifyMode = gSettings->ReadBoolValue(QStringLiteral("SongNotifications"), false)
            ? gSettings->ReadIntegerValue(QStringLiteral("NotifyMode"), tray::kNotifyFadeIn)
            : tray::kNotifyOff;
        mnTransparentBkgnd->SetChecked(gSettings->ReadBoolValue(QStringLiteral("TransparentBkgnd"), false));
        mnNotificationAutoDisable->SetChecked(
            gSettings->ReadBoolValue(QStringLiteral("NotificationAutoDisable"), true));
    }
    // A stored number outside 0 to 3 falls back to the fade: 7, for example, becomes
    // kNotifyFadeIn.
    if (note_.NotifyMode < tray::kNotifyOff || note_.NotifyMode > tray::kNotifyFadeMoveIn)
        note_.NotifyMode = tray::kNotifyFadeIn;
    setNotifyMode(note_.NotifyMode);
    vcl::Application().SetTaskbarWindowVisible(false);

    win::PostMessage(win::HWND_BROADCAST, gWmClientAdd, Handle(), 0);
    // The icon is remembered before anything can replace it; tmResetIconTimer puts this one back.
    defaultIcon_ = trayIcon->Icon();
    RefreshTooltip();
    trayIcon->SetVisible(true);
    if (!trayIcon->SystemTrayAvailable()) {
        std::printf("ZorvaneTray: there is no system tray on this desktop; the tray runs without an icon "
                    "while a Zorvane program runs.\n");
        std::fflush(stdout);
        // Without a tray there is no icon to end the program from, so a check each second closes
        // it once no main program runs.
        tmFollowPrograms->SetEnabled(true);
    }
}

void TfrmZorvaneTray::tmFollowProgramsTimer()
{
    // A host that came later (a panel started after the tray) shows the icon: from then on the
    // tray lives on its own, as with a host from the start.
    if (trayIcon->SystemTrayAvailable()) {
        tmFollowPrograms->SetEnabled(false);
        return;
    }
    // The process as well as its windows: a main program shows its first window only after
    // its start-up (the installation check among it) and ends a while after its last.
    if (IsTheaterRunning() || IsStudioRunning() || IsMiniPlayerRunning()
        || win::ProgramRunsInSession(gMainExePath))
        return;
    // The timer stops before Close, so that no further tick asks for the close again.
    tmFollowPrograms->SetEnabled(false);
    Close();
}

void TfrmZorvaneTray::tmDelayInitTimer()
{
    // Switched off first, which makes this a one-shot: the steps below run once per start.
    tmDelayInit->SetEnabled(false);
    // The right edge lands at -10 whatever the width, so the window waits left of the screen's
    // origin: 300 pixels wide, it gets Left -310.
    SetBounds(-Width() - 10, Top(), Width(), Height());
    mnCheckforUpdate->SetVisible(true);
    RebuildStudioShortcuts();
    if (gControlTextChanger)
        gControlTextChanger->TranslateComponent(this, QStringLiteral("tray_"));
    LoadTrayStrings();
    // FormCreate made its tooltip before the strings were loaded, so it is made again here.
    RefreshTooltip();
}

void TfrmZorvaneTray::tmAutoUpdateCheckTimer()
{
    // The dialog comes from a function that may be unset or may return null. In both cases, and
    // while the dialog is already showing, the tick does nothing and the timer tries again at its
    // present interval.
    TfrmUpdates* updates = updates_ ? updates_() : nullptr;
    if (!updates || updates->Showing())
        return;
    // The first check comes 20 seconds after the start. One that has nothing to show stretches the
    // interval to an hour, while one that opens the dialog leaves the interval as it was.
    if (updates->CheckAutomatically())
        updates->ShowCentredModal();
    else
        tmAutoUpdateCheck->SetInterval(3600000);
}

void TfrmZorvaneTray::tmResetIconTimer()
{
    // A tick that still arrives after the timer was switched off, as a newly started song does,
    // must not reset the icon.
    if (!tmResetIcon->Enabled())
        return;
    trayIcon->SetIcon(defaultIcon_);
    tmResetIcon->SetEnabled(false);
}

void TfrmZorvaneTray::trayIconClick()
{
    // Qt reports a click before each double click: the click acts only once the interval of a
    // double click has passed without one.
    tmIconClick->SetEnabled(false);
    tmIconClick->SetEnabled(true);
}

void TfrmZorvaneTray::trayIconDblClick()
{
    // The first click of the pair has started the click timer; stopping it keeps a double click
    // from also toggling playback.
    tmIconClick->SetEnabled(false);
    ShowTheater(0, QString());
}

void TfrmZorvaneTray::playOrPause()
{
    // The click timer would repeat, so it is stopped before acting: one click sends at most one
    // command.
    tmIconClick->SetEnabled(false);
    // The items' states are those of the last snapshot.
    PrepareMenu();
    // Pause is tried first and Play only when Pause is disabled; with both disabled nothing is
    // sent. The item's Tag is the command code for the theater.
    if (mnPause->Enabled())
        PostToTheater(gWmMessage, win::WPARAM(mnPause->Tag), 0);
    else if (mnPlay->Enabled())
        PostToTheater(gWmMessage, win::WPARAM(mnPlay->Tag), 0);
}

// Returns 1 only for a refused record. Other messages give 0 whether appMessage handled them or
// not.
win::LRESULT TfrmZorvaneTray::WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_COPYDATA) {
        // A record of the wrong size is refused whole: the last snapshot stays.
        if (!ReadCommandRecord(reinterpret_cast<const win::COPYDATASTRUCT*>(lParam), gTrayNowPlaying))
            return 1;
        RefreshTooltip();
        return 0;
    }
    appMessage(msg, wParam, lParam);
    return 0;
}

bool TfrmZorvaneTray::appMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    // _exit runs no destructors, so the broadcast that takes this client off the list is not sent
    // on this path.
    if (msg == gWmTerminate)
        ::_exit(0);  // at once: nothing is saved
    if (msg == gWmStarted) {
        // A theater that starts after the tray has missed the first announcement, so the form
        // announces itself again.
        win::PostMessage(win::HWND_BROADCAST, gWmClientAdd, Handle(), 0);
        RefreshTooltip();
        return true;
    }
    if (msg == gWmShutdown) {
        // The icon is not reset at once but when the 10-second timer ticks; a song that starts
        // before then stops the timer.
        tmResetIcon->SetEnabled(true);
        RefreshTooltip();
        return true;
    }
    if (msg == gWmQuit) {
        Close();
        return true;
    }
    if (msg != gWmMessage)
        return false;
    if (wParam == kPlayStartedCode) {
        tmResetIcon->SetEnabled(false);
        // The present Forced value is passed on, so a song change during a forced notification
        // does not turn it into an ordinary one.
        ShowSongNotification(note_.Forced, false, true);
        RefreshTooltip();
    } else if (wParam == kNotificationCode) {
        if (lParam == kNotificationHotkey)
            ShowSongNotification(true, false, true);
        else if (lParam == kWizardNotificationsOn || lParam == kWizardNotificationsOff)
            wizardNotifications(lParam == kWizardNotificationsOn);
    }
    // Unknown codes also count as handled: true means that the message was gWmMessage, not that
    // something was done.
    return true;
}
