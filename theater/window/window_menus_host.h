#pragma once

// The theater window's side of its menus (theater_menus.h) and of the View menu's panel
// switches (view_panels.h): each answer is the window's own operation, on the context of the
// last right click where the album menu asks. Private to the window; window thread only.

#include "theater/window/theater_menus.h"
#include "theater/window/view_panels.h"

class TFrmImages;

class TWindowMenuHost final : public TTheaterMenusHost, public TViewPanelsHost {
public:
    explicit TWindowMenuHost(TFrmImages& window) : w_(window) {}

    // TTheaterMenusHost.
    void TopMenuCommand(int command) override;
    void HelpItemClick(vcl::TMenuItem* item) override;
    void ShowOptions(int page, const QString& subPageControl, const QString& subPage) override;
    void ManageMusicLibrary() override;
    void BatchProcessFiles() override;
    void ViewMenuClick(int tag) override;
    void AutoHideWhenMaximizedClick() override;
    void ShowMiniPlayerNow() override;
    void ToggleTrayShowMini() override;
    void ToggleRealFullscreen() override;
    void ShowApplication(bool maximized) override;
    void TakeOut() override;
    void DeleteTargetFiles() override;
    void ManageAlbumFolder() override;
    void LyricsCommand(TLyricsMenuCommand command) override;
    void PictureCommand(TPictureMenuCommand command) override;

    // TViewPanelsHost.
    bool Started() const override;
    int CurrentDeck() const override;
    int WindowWidth() const override;
    int ScreenWidth() const override;
    QRect AltImageRect() const override;
    QRect TargetImageRect() const override;
    void SetAltImageRect(const QRect& box) override;
    void ExitFullscreenPic() override;
    void CalcLayout(int slideMs) override;
    void RedrawWith(int flags) override;
    void SetPlaylistHistoryOption(bool on) override;

private:
    // The switches and check marks back into the window's settings after a View menu change.
    void keepSwitches();

    TFrmImages& w_;
};
