// The View menu's items of the now-playing exports and the outside players: "CD-Art when in
// Tray" (stored at once, as the CD-art program reads it while the theater runs), "Show last.fm
// player", "Show MSN 'now playing'" and the hidden "Mini-Mode"; and the album menu's artist
// information items of "Info": the hidden "Auto-Search" switch and "Update from last.fm".

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/menus.h"
#include "platform/win/window.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/exports/last_fm_player.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/menus/menus.h"
#include "theater/window/picture/lyrics_search.h"

void TWindowMenuHost::ToggleTrayShowCDArt()
{
    bool& shown = settings_.CDArt.ShowWhenInTray;
    shown = !shown;
    if (displayModes_)
        displayModes_->Options.TrayShowCDArt = shown;
    if (gSettings)
        gSettings->WriteSectionBool(QStringLiteral("CD-Art Display"), QStringLiteral("ShowWhenInTray"),
                                    shown);
    menus_->SetExportChecks(shown, settings_.MSNShowNowPlaying);
}

void TWindowMenuHost::ShowLastFmPlayer()
{
    if (const win::HWND player = FindLastFmPlayer())
        win::ShowWindow(player, win::SW_SHOWNORMAL);
}

void TWindowMenuHost::ToggleMsnNowPlaying()
{
    if (!window_.FirstShowDone() || window_.MiniPlayer())
        return;
    settings_.MSNShowNowPlaying = !settings_.MSNShowNowPlaying;
    menus_->SetExportChecks(settings_.CDArt.ShowWhenInTray, settings_.MSNShowNowPlaying);
}

void TWindowMenuHost::ViewMiniMode()
{
    // The switch goes between the maxi and the mini display: from the maxi one it is mode 1.
    if (displayModes_ && displayModes_->DisplayMode != 1)
        window_.ToggleMiniMode();
}

void TWindowMenuHost::ArtistInfoSearchClick(vcl::TMenuItem* item)
{
    if (!window_.FirstShowDone() || window_.MiniPlayer() || !item)
        return;
    const bool update = item->Name == QLatin1String("mnArtistInfoUpdateFromLastFM");
    if (!update) {
        // The switch follows its check mark both ways; only switching it on searches now.
        item->SetChecked(!item->Checked());
        settings_.ArtistInfoAutoSearch = item->Checked();
        if (!item->Checked())
            return;
    }
    if (lyricsSearch_)
        lyricsSearch_->QueueArtistInfo(views_.GetPlayingSong(), update);
}
