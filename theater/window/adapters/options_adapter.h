#pragma once

// TOptionsAdapter: the theater window's answers to the colour manager, to the equalizer's
// controls and to the "External Player" options page. The colour elements are kept in the
// settings and in the window's colour scheme, handed to the album browser and repainted; the
// equalizer's values go to the engine and its decks; the outside player's switches go to the
// playback manager (gPlaybackManager), the engine's fade-overs and the play bar's button, its
// browsed-to player to the album menu's files "Open with".
//
// It may touch only what it is built from: the window (its font, its first show, whether it
// paints), the views' seam (the repaint), the settings and the colour scheme the window paints
// with, the engine, the colour manager, the album browser, the "Colors" page, the play bar's
// controls and the menus' host. Private to the window (theater/window); window thread only.

#include "theater/window/base/part.h"
#include "theater/window/options/color_manager.h"
#include "theater/window/options/equalizer_options.h"
#include "theater/window/options/ext_player_page.h"

class TAlbumBrowser;
class TAudioManager;
class TColorSchemePage;
class TPlayerControls;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowMenuHost;
struct TTheaterColorScheme;
struct TTheaterSettings;

class TOptionsAdapter final : public TColorManagerHost, public TEqualizerEngine, public TExtPlayerPageHost {
public:
    TOptionsAdapter(TTheaterWindow& window, TTheaterViewServices& views, TTheaterSettings& settings,
                    TTheaterColorScheme& colors, TWindowPart<TAudioManager> audio,
                    TWindowPart<TColorManager> colorManager, TWindowPart<TAlbumBrowser> browser,
                    TWindowPart<TColorSchemePage> colorSchemePage,
                    TWindowPart<TPlayerControls> playerControls, TWindowPart<TWindowMenuHost> menuHost);

    // TColorManagerHost.
    void ColorsChanged() override;
    void SchemeChanged() override;

    // TEqualizerEngine; the first show is the window's, for the outside player's page too.
    bool FirstShowDone() const override;
    void SetEqualizerBand(int band, float gainDb) override;
    void SetEqualizerEnabled(bool on) override;
    void SetAutoGain(int deck, bool on) override;

    // TExtPlayerPageHost.
    void SetExtPlayer(bool active, const QString& command) override;
    void SetExtPlayerKinds(bool playlists, bool artists, bool albums, bool songs, int waitMs) override;
    void ShowExtPlayerButton(bool show) override;
    // The files' "Open with" lists the browsed-to player before the desktop's ".m3u" programs.
    void PlayersChanged(const QList<TExtPlayer>& players) override;

private:
    TTheaterWindow& window_;
    TTheaterViewServices& views_;
    TTheaterSettings& settings_;
    TTheaterColorScheme& colors_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<TColorManager> colorManager_;
    TWindowPart<TAlbumBrowser> browser_;
    TWindowPart<TColorSchemePage> colorSchemePage_;
    TWindowPart<TPlayerControls> playerControls_;
    TWindowPart<TWindowMenuHost> menuHost_;
};
