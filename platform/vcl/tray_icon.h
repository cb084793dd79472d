#pragma once

// TTrayIcon: an icon in the desktop's notification area (the system tray) with a hint, a
// pop-up menu, a click and a double click, on QSystemTrayIcon.
//
// Qt tells nothing of a pointer resting over the icon, so there is no enter or move event: the
// menu is prepared by OnMenuPopup just before it opens, and the owner sets the hint whenever
// what it shows changes. Qt reports a click before every double click; telling the two apart is
// the owner's (it may wait out the double-click interval).
//
// Without a tray host the icon keeps its state and answers as if shown (nothing appears);
// SystemTrayAvailable says whether a host exists. A process that uses recording icons
// (UseRecordingTrayIcons, for tests) creates no QSystemTrayIcon at all: the icon records what it
// was given and a test plays the user's clicks and menu openings. Main thread only.

#include "platform/vcl/component.h"

#include <QImage>
#include <QString>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace vcl {

class TPopupMenu;

class TTrayIcon : public TComponent {
public:
    explicit TTrayIcon(TComponent* owner);
    ~TTrayIcon() override;

    // Whether the desktop has a tray host now (false for a recording icon unless set).
    bool SystemTrayAvailable() const;

    const QImage& Icon() const { return icon_; }
    void SetIcon(const QImage& icon);
    // Line breaks are kept.
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& hint);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // The menu the icon opens on a right click (not owned).
    TPopupMenu* PopupMenu() const { return menu_; }
    void SetPopupMenu(TPopupMenu* menu);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    // Before the pop-up menu opens.
    TNotifyEvent OnMenuPopup;

    // Recording icons: how many times each was changed, and the user's actions played on them.
    int IconChanges() const { return iconChanges_; }
    int HintChanges() const { return hintChanges_; }
    void PlayClick();
    void PlayDblClick();
    void PlayMenuPopup();
    static void SetRecordedTrayAvailable(bool available);

private:
    void menuAboutToShow();

    QImage icon_;
    QString hint_;
    bool visible_ = false;
    TPopupMenu* menu_ = nullptr;
    int iconChanges_ = 0;
    int hintChanges_ = 0;
    std::unique_ptr<QSystemTrayIcon> tray_;
};

// From now on, tray icons of this process record instead of showing (tests).
void UseRecordingTrayIcons(bool recording);

}  // namespace vcl
