// The window's internet switch, the artist popup's web pages and its side of the "External
// Player" options page (the engine's outside-player settings and the play bar's button).

#include "audio/audio_manager.h"
#include "audio/playback_manager.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/string_list.h"
#include "theater/views/player_controls.h"
#include "theater/window/artist_web_pages.h"
#include "theater/window/ext_player_page.h"
#include "theater/window/frm_images.h"
#include "theater/window/window_hosts.h"

void TFrmImages::mnPauseInternetClick(vcl::TMenuItem* item)
{
    if (item)
        ToggleInternetSuspended(*item);
}

void TFrmImages::mnArtistBrowseToAmazonClick(TArtistSite site)
{
    OpenArtistPage(site, gElemManager ? gElemManager->PopupElem : nullptr, ReadArtistWebPages(*gSettings));
}

void TFrmImages::showExtPlayerPage()
{
    if (!extPlayerPage_)
        return;
    // The ".m3u" "Open with" programs, and first the one the user browsed to last time.
    std::unique_ptr<TXStringList> openWith;
    QList<TExtPlayer> players;
    ReadOpenWithList(openWith, QStringLiteral(".m3u"));
    for (int i = 0; openWith && i < openWith->Count(); ++i) {
        auto* command = static_cast<char*>(openWith->GetObject(i));
        players.append({openWith->Get(i), command ? QString::fromUtf8(command) : QString()});
        delete[] command;
    }
    gSettings->SetSection(QStringLiteral("ExtPlayer"));
    extPlayerPage_->FillPlayers(players, gSettings->ReadStringValue(QStringLiteral("CustomExe"), QString()));
    extPlayerPage_->ReadSettings();
}

// ---- the "External Player" page's host ---------------------------------------------------------

void TWindowHosts::SetExtPlayer(bool active, const QString& command)
{
    if (gPlaybackManager) {
        gPlaybackManager->Enabled = active;
        gPlaybackManager->Program = command;
    }
    // The outside player plays each song whole: no deck fades over into the next.
    if (active && w_.audio_)
        w_.audio_->RemoveFadeSyncs();
    w_.RedrawScreen(0);
}

void TWindowHosts::SetExtPlayerKinds(bool playlists, bool artists, bool albums, bool songs, int waitMs)
{
    if (!gPlaybackManager)
        return;
    gPlaybackManager->SendPlaylists = playlists;
    gPlaybackManager->SendArtists = artists;
    gPlaybackManager->SendAlbums = albums;
    gPlaybackManager->SendSongs = songs;
    gPlaybackManager->WaitTime = waitMs;
}

void TWindowHosts::ShowExtPlayerButton(bool show)
{
    if (w_.playerControls_)
        w_.playerControls_->ShowExtPlayer = show;
    w_.RedrawScreen(0);
}
