#pragma once

// TfrmZorvaneTray: the tray program's main form. It owns the tray icon with its pop-up menu,
// keeps the theater's last now-playing snapshot, and is at the same time the song
// notification window (a frameless tool window on top that never takes the focus, off the
// screen while idle). Its parts: the menu and its handlers (tray_menu.cpp), the messages of
// the other programs (this .cpp), the notification (tray_notification.cpp, with the step
// arithmetic of notification_steps.h), the studio shortcuts (tray_studio_links.cpp) and the
// start-up shortcut (startup_shortcut.h). Main thread only.

#include "foundation/process/command_record.h"
#include "platform/vcl/forms.h"
#include "tray/notification_steps.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>

namespace vcl {
class TImage;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TShape;
class TTimer;
class TTrayIcon;
}  // namespace vcl

class TfrmUpdates;

// The tray's own icon while no album's thumbnail is shown: a disc, 16 x 16, opaque.
QImage DefaultTrayIcon();

// The theater's last snapshot as this tray received it (zeroed at start).
extern TCommandRecord gTrayNowPlaying;

class TfrmZorvaneTray : public vcl::TForm {
public:
    static constexpr int kClientWidth = 252;
    static constexpr int kClientHeight = 73;

    // Runs FormCreate: reads "TrayApp", registers as a now-playing client and shows the icon.
    // On a desktop without a tray host (said once on standard output) nothing could show the
    // icon or bring a hidden theater back, so the tray lives only as long as the main programs
    // of its installation: it ends once none runs in the session (tmFollowPrograms), unless a
    // host has appeared by then.
    TfrmZorvaneTray();
    ~TfrmZorvaneTray() override;

    // How the menu and the automatic check reach the updates dialog (may stay unset). The
    // dialog is asked for only when one of them needs it, so the tray can show its icon
    // without building a window it may never show.
    void SetUpdatesDialog(std::function<TfrmUpdates*()> dialog) { updates_ = std::move(dialog); }

    // Components, by their form names.
    vcl::TTrayIcon* trayIcon;
    vcl::TPopupMenu* mnTray;
    vcl::TMenuItem *mnShowTheater, *mnShowMiniPlayer, *mnShowStudio, *mnLaunchStudio;
    vcl::TMenuItem *mnPlay, *mnPause, *mnNext, *mnPrev;
    vcl::TMenuItem *mnPlayMore, *mnSameArtist, *SameArtistshuffle1, *mnSameAlbum, *SameAlbumshuffle1,
        *mnSimilarMusic, *AlbumsinBrowser1;
    vcl::TMenuItem* mnVolume;
    vcl::TMenuItem* mnVolumeSteps[11];  // "10" first, "00" last; tag = 10 - index
    vcl::TMenuItem *mnSongNotifications, *mnNotifyOff, *mnNotifyMoveIn, *mnNotifyFadeIn, *mnNotifyFadeMoveIn,
        *mnTransparentBkgnd, *mnNotificationAutoDisable;
    vcl::TMenuItem *mnCheckforUpdate, *mnWebsite, *mnLoadAtStartup, *mnCloseAll;
    vcl::TLabel *lblSongTitle, *lblArtist, *lblAlbumName, *lblTrackNum, *lblSongDuration, *lblSongRating;
    vcl::TImage* imgAlbum;
    vcl::TShape* shpBkgnd;
    vcl::TTimer *tmDelayInit, *tmNewSongTimer, *tmAutoUpdateCheck, *tmResetIcon;
    // Holds a click on the icon for the double-click interval: a double click cancels it.
    vcl::TTimer* tmIconClick;
    // Without a tray host: every second, whether a main program still runs.
    vcl::TTimer* tmFollowPrograms;

    // The notification's fields (NotifyMode, Forced, KeepShown, Alpha; the timer's Tag is
    // Notification().Tag).
    const tray::TNotificationState& Notification() const { return note_; }
    int NotifyMode() const { return note_.NotifyMode; }
    QImage DefaultIcon() const { return defaultIcon_; }

    // Prepares the menu (before it opens) and refreshes the tooltip.
    void PrepareMenu();
    void RefreshTooltip();
    void ShowSongNotification(bool Forced, bool KeepShown, bool Show);
    void HideNotification();
    void RebuildStudioShortcuts();

protected:
    win::LRESULT WndProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

private:
    void createComponents();
    void createMenu();
    void createNotificationControls();
    void FormCreate();
    void tmDelayInitTimer();
    void tmAutoUpdateCheckTimer();
    void tmResetIconTimer();
    void tmNewSongTimerTimer();
    void tmFollowProgramsTimer();
    void trayIconClick();
    void trayIconDblClick();
    void playOrPause();
    bool appMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

    // Menu handlers.
    void mnShowTheaterClick();
    void mnShowStudioClick();
    void postMenuTag(vcl::TMenuItem* item, int offset);
    void volumeClick(int step);
    void closeAllClick();
    void notifyModeClick(int tag);
    void setNotifyMode(int mode);
    void wizardNotifications(bool on);
    void toggleOptionClick(vcl::TMenuItem* item, const QString& key);
    void mnLoadAtStartupClick();
    void saveTraySettings();
    void launchStudioClick(vcl::TMenuItem* item);

    // Notification parts.
    void applyNotificationEffects(const tray::TNotificationEffects& effects);
    void applyOpacity(int alpha, bool withKey);
    void fillNotificationTexts();
    void updateRating();
    bool loadAlbumPicture();
    tray::TNotificationScreen notificationScreen() const;

    tray::TNotificationState note_;
    QImage defaultIcon_;
    int designWidth_ = kClientWidth;
    int designHeight_ = kClientHeight;
    std::uint32_t lastStudioClick_ = 0;
    std::uint32_t lastTheaterClick_ = 0;
    bool closing_ = false;
    std::function<TfrmUpdates*()> updates_;
    // Studio shortcuts: caption -> the link's target, sorted by caption.
    std::map<QString, QString> studioLinks_;
};
