// The window's answers to the colour manager, to the equalizer's controls and to the "External
// Player" options page.

#include "theater/window/adapters/options_adapter.h"

#include "audio/audio_device.h"
#include "audio/audio_manager.h"
#include "audio/playback_manager.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "theater/views/album_browser.h"
#include "theater/views/player_controls.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/base/scheme.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/options/color_scheme_page.h"

TOptionsAdapter::TOptionsAdapter(TTheaterWindow& window, TTheaterViewServices& views,
                                 TTheaterSettings& settings, TTheaterColorScheme& colors,
                                 TWindowPart<TAudioManager> audio, TWindowPart<TColorManager> colorManager,
                                 TWindowPart<TAlbumBrowser> browser,
                                 TWindowPart<TColorSchemePage> colorSchemePage,
                                 TWindowPart<TPlayerControls> playerControls,
                                 TWindowPart<TWindowMenuHost> menuHost)
    : window_(window), views_(views), settings_(settings), colors_(colors), audio_(audio),
      colorManager_(colorManager), browser_(browser), colorSchemePage_(colorSchemePage),
      playerControls_(playerControls), menuHost_(menuHost)
{}

// ---- the colour manager ----------------------------------------------------------------------

// Every view paints with the window's scheme; the elements are also what the snapshot's and the
// settings' colours are taken from.
void TOptionsAdapter::ColorsChanged()
{
    if (!colorManager_)
        return;
    settings_.Colors = colorManager_->Elements();
    colors_ = SchemeFromColorElements(settings_.Colors, window_.Form().Font);
    if (browser_)
        ApplySchemeToBrowser(colors_, *browser_);
    if (window_.IsPaintEnabled())
        views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TOptionsAdapter::SchemeChanged()
{
    if (colorManager_)
        colorManager_->WriteCurrentSchemeName(*gSettings);
    // A fade ends after the page chose its target: the page names the scheme now in use.
    if (colorSchemePage_)
        colorSchemePage_->SchemeChanged();
}

// ---- the equalizer ---------------------------------------------------------------------------

bool TOptionsAdapter::FirstShowDone() const
{
    return window_.FirstShowDone();
}

void TOptionsAdapter::SetEqualizerBand(int band, float gainDb)
{
    audio_->SetEqualizerBand(band, gainDb);
}

void TOptionsAdapter::SetEqualizerEnabled(bool on)
{
    audio_->SetEqualizerEnabled(on);
}

void TOptionsAdapter::SetAutoGain(int deck, bool on)
{
    if (TAudioDevice* device = audio_->GetDeck(deck))
        device->SetAutoGain(on);
}

// ---- the "External Player" page ----------------------------------------------------------------

void TOptionsAdapter::SetExtPlayer(bool active, const QString& command)
{
    if (gPlaybackManager) {
        gPlaybackManager->Enabled = active;
        gPlaybackManager->Program = command;
    }
    // The outside player plays each song whole: no deck fades over into the next.
    if (active && audio_)
        audio_->RemoveFadeSyncs();
    views_.RedrawScreen(0, nullptr);
}

void TOptionsAdapter::SetExtPlayerKinds(bool playlists, bool artists, bool albums, bool songs, int waitMs)
{
    if (!gPlaybackManager)
        return;
    gPlaybackManager->SendPlaylists = playlists;
    gPlaybackManager->SendArtists = artists;
    gPlaybackManager->SendAlbums = albums;
    gPlaybackManager->SendSongs = songs;
    gPlaybackManager->WaitTime = waitMs;
}

void TOptionsAdapter::ShowExtPlayerButton(bool show)
{
    if (playerControls_)
        playerControls_->ShowExtPlayer = show;
    views_.RedrawScreen(0, nullptr);
}

void TOptionsAdapter::PlayersChanged(const QList<TExtPlayer>& players)
{
    if (menuHost_)
        menuHost_->SetExtPlayers(players);
}
