/*
 * Wraps a QSystemTrayIcon, or keeps state alone when there is none. The constructor decides which,
 * and tray_ stays null in the second case. Setters store the value first and pass it on if tray_
 * exists, so the getters answer alike in both. Real activations and the Play methods end in the
 * same handlers.
 */
#include "platform/vcl/tray_icon.h"

#include "platform/vcl/menus.h"
#include "platform/vcl/window_system.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace vcl {

namespace {
// Read when an icon is constructed, so it must be set before; an existing icon does not gain or
// lose its tray_ later.
bool gRecording = false;
bool gRecordedAvailable = false;
}  // namespace

void UseRecordingTrayIcons(bool recording)
{
    gRecording = recording;
}

void TTrayIcon::SetRecordedTrayAvailable(bool available)
{
    gRecordedAvailable = available;
}

TTrayIcon::TTrayIcon(TComponent* owner) : TComponent(owner)
{
    // Without a window system there is no tray to ask, and Qt's icon would warn that it cannot
    // follow one.
    if (gRecording || !WindowSystemPresent())
        return;
    tray_ = std::make_unique<QSystemTrayIcon>();
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated, tray_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // Other reasons, such as a middle click, call no handler.
                         if (reason == QSystemTrayIcon::Trigger && OnClick)
                             OnClick(this);
                         else if (reason == QSystemTrayIcon::DoubleClick && OnDblClick)
                             OnDblClick(this);
                     });
}

TTrayIcon::~TTrayIcon()
{
    if (tray_) {
        // The menu is not owned, so the icon lets go of it before it is hidden and destroyed.
        tray_->setContextMenu(nullptr);
        tray_->hide();
    }
}

bool TTrayIcon::SystemTrayAvailable() const
{
    if (tray_)
        return QSystemTrayIcon::isSystemTrayAvailable();
    // Without a window system and without recording this is false, whatever was set for recorded
    // icons.
    return gRecording && gRecordedAvailable;
}

void TTrayIcon::SetIcon(const QImage& icon)
{
    icon_ = icon;
    // Counts calls, not differences: setting the same picture again counts too.
    ++iconChanges_;
    if (tray_)
        tray_->setIcon(QIcon(QPixmap::fromImage(icon)));
}

void TTrayIcon::SetHint(const QString& hint)
{
    hint_ = hint;
    ++hintChanges_;
    if (tray_)
        tray_->setToolTip(hint);
}

void TTrayIcon::SetVisible(bool visible)
{
    visible_ = visible;
    if (tray_)
        tray_->setVisible(visible);
}

void TTrayIcon::SetPopupMenu(TPopupMenu* menu)
{
    menu_ = menu;
    if (!tray_)
        return;
    // A null menu takes the context menu off the icon.
    QMenu* qmenu = menu ? menu->Items()->SubMenu() : nullptr;
    tray_->setContextMenu(qmenu);
    // With tray_ as context the connection ends with the icon, though the menu may live on.
    if (qmenu)
        QObject::connect(qmenu, &QMenu::aboutToShow, tray_.get(), [this] { menuAboutToShow(); });
}

void TTrayIcon::menuAboutToShow()
{
    if (OnMenuPopup)
        OnMenuPopup(this);
}

// Calls the handler directly, so it works without tray_ and whether or not the icon is visible.
void TTrayIcon::PlayClick()
{
    if (OnClick)
        OnClick(this);
}

void TTrayIcon::PlayDblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TTrayIcon::PlayMenuPopup()
{
    menuAboutToShow();
}

}  // namespace vcl
