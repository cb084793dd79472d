#pragma once

// The options page "External Player" (inside "Audio"): whether the theater hands its songs to an
// outside player, which one, for which kinds of lists all files go at once, how long to wait for
// it, and the play bar's button. A player is a name with its command line: the ".m3u" "Open
// with" programs, and before them at most one program the user browsed to (the custom player,
// kept as "CustomExe"). The page edits the window's "ExtPlayer" settings record and tells its
// host what the engine's external-player settings become. Window thread.

#include "theater/window/base/settings.h"

#include <QList>
#include <QString>

namespace vcl {
class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TSpinEdit;
class TWinControl;
}  // namespace vcl

// The "ExtPlayer" values of the window's settings record.
using TExtPlayerSettings = decltype(TTheaterSettings::ExtPlayer);

struct TExtPlayer {
    QString Name;
    QString Command;
    bool Custom = false;  // browsed to by the user
};

class TExtPlayerPageHost {
public:
    virtual ~TExtPlayerPageHost() = default;
    virtual bool FirstShowDone() const = 0;
    // The engine's active flag and the chosen player's command (gPlaybackManager); with the flag
    // set the engine drops the fade-over marks of its decks. Then the window redraws.
    virtual void SetExtPlayer(bool active, const QString& command) = 0;
    // The four kinds of lists sent whole and the wait in ms.
    virtual void SetExtPlayerKinds(bool playlists, bool artists, bool albums, bool songs, int waitMs) = 0;
    virtual void ShowExtPlayerButton(bool show) = 0;
    // The player list changed: the files popup's ".m3u" "Open with" menu is built again.
    virtual void PlayersChanged(const QList<TExtPlayer>& players) = 0;
};

class TExtPlayerPage {
public:
    // The controls are made on parent (the page's sheet), which owns them.
    TExtPlayerPage(vcl::TWinControl* parent, TExtPlayerPageHost& host, TExtPlayerSettings& settings);

    // The players: the "Open with" programs, and first the custom one when customExe names an
    // existing program file. The box chooses the player named by "ExtPlayerName".
    void FillPlayers(const QList<TExtPlayer>& openWith, const QString& customExe);
    const QList<TExtPlayer>& Players() const { return players_; }
    // The controls from the settings record (at the first show), then the engine from them.
    void ReadSettings();
    // The command of the chosen player; empty while none is chosen or it has none.
    QString GetExtPlayerCommand() const;
    // The box is checked and a player is chosen.
    bool IsExtPlayerActive() const;
    // The first custom player's program file, or empty ("CustomExe" at close).
    QString CustomExe() const;

    // The handlers.
    void cbExtPlayerEnabledClick();
    void ddExtPlayersChange();
    void cbExtPlayerDefSongsClick();
    void cbExtPlayerShowButtonClick();
    // Asks for a program file; an existing executable file replaces the custom player.
    void btnBrowseForExtPlayerClick();
    // Makes the program the custom player and chooses it.
    void SetCustomPlayer(const QString& program);

    vcl::TCheckBox* cbExtPlayerEnabled;
    vcl::TLabel* lblExtPlayers;
    vcl::TComboBox* ddExtPlayers;
    vcl::TButton* btnBrowseForExtPlayer;
    vcl::TGroupBox* grpExtPlayerContextMenu;
    vcl::TCheckBox* cbExtPlayerMenuPlayIn;
    vcl::TCheckBox* cbExtPlayerMenuEnqueue;
    vcl::TCheckBox* cbExtPlayerClearSelection;
    vcl::TGroupBox* grpExtPlayerMode;
    vcl::TLabel* lblExtPlayerSendAll;
    vcl::TCheckBox* cbExtPlayerDefPlaylists;
    vcl::TCheckBox* cbExtPlayerDefArtists;
    vcl::TCheckBox* cbExtPlayerDefAlbums;
    vcl::TCheckBox* cbExtPlayerDefSongs;
    vcl::TLabel* lblExtPlayerOtherwise;
    vcl::TLabel* lblExtPlayerWaitFor;
    vcl::TSpinEdit* spExtPlayerWaitFor;
    vcl::TLabel* lblExtPlayerWaitForMs;
    vcl::TCheckBox* cbExtPlayerShowButton;
    vcl::TCheckBox* cbExtPlayerDisableLastFM;
    vcl::TCheckBox* cbExtPlayerSynchPlayback;  // hidden and disabled
    vcl::TCheckBox* cbExtPlayerMuteZorvane;  // hidden

private:
    void refreshEngine();
    void showPlayers(const QString& chosen);
    void storeSettings();

    TExtPlayerPageHost& host_;
    TExtPlayerSettings& settings_;
    QList<TExtPlayer> players_;
    bool reading_ = false;
};
