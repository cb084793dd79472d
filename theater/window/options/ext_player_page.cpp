/*
 * Keeps three things in step: the controls, the ExtPlayer settings record and the host's
 * external-player state. ReadSettings carries the record into the controls and then to the host; a
 * user's change runs the other way, through storeSettings into the record and, where it matters to
 * the host, on to it. The items of ddExtPlayers and the entries of players_ share their order, so
 * the box's index chooses the player. FillPlayers should come before ReadSettings, which otherwise
 * finds no player to choose and reports the external player as inactive.
 */
#include "theater/window/options/ext_player_page.h"

#include "foundation/files/wide_paths.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/options/page_controls.h"

#include <QFileInfo>

using vcl::Bounds;

TExtPlayerPage::TExtPlayerPage(vcl::TWinControl* parent, TExtPlayerPageHost& host,
                               TExtPlayerSettings& settings)
    : host_(host), settings_(settings)
{
    using namespace vcl;
    cbExtPlayerEnabled = MakeOptionControl<TCheckBox>(parent, "cbExtPlayerEnabled", Bounds(12, 10, 300, 22),
                                                      QStringLiteral("Send files to external player"));
    lblExtPlayers = MakeOptionControl<TLabel>(parent, "lblExtPlayers", Bounds(12, 40, 110, 22),
                                              QStringLiteral("External Player:"));
    // The style is a constructor argument, so name, parent and bounds are set one by one. A
    // drop-down list takes no typed text, which keeps the choice to the entries of players_.
    ddExtPlayers = new TComboBox(parent, TComboBox::csDropDownList);
    ddExtPlayers->Name = QStringLiteral("ddExtPlayers");
    ddExtPlayers->SetParent(parent);
    ddExtPlayers->SetBounds(126, 38, 240, 24);
    btnBrowseForExtPlayer = MakeOptionControl<TButton>(parent, "btnBrowseForExtPlayer",
                                                       Bounds(374, 38, 90, 26), QStringLiteral("Browse..."));

    grpExtPlayerContextMenu
        = MakeOptionControl<TGroupBox>(parent, "grpExtPlayerContextMenu", Bounds(12, 72, 452, 74),
                                       QStringLiteral("Add context menus (to albums, artists, ...)"));
    cbExtPlayerMenuPlayIn
        = MakeOptionControl<TCheckBox>(grpExtPlayerContextMenu, "cbExtPlayerMenuPlayIn",
                                       Bounds(10, 20, 200, 22), QStringLiteral("Play in ..."));
    cbExtPlayerMenuEnqueue
        = MakeOptionControl<TCheckBox>(grpExtPlayerContextMenu, "cbExtPlayerMenuEnqueue",
                                       Bounds(220, 20, 220, 22), QStringLiteral("Enqueue in ..."));
    cbExtPlayerClearSelection
        = MakeOptionControl<TCheckBox>(grpExtPlayerContextMenu, "cbExtPlayerClearSelection",
                                       Bounds(10, 46, 300, 22), QStringLiteral("Clear selection afterwards"));

    grpExtPlayerMode = MakeOptionControl<TGroupBox>(parent, "grpExtPlayerMode", Bounds(12, 152, 452, 136));
    lblExtPlayerSendAll
        = MakeOptionControl<TLabel>(grpExtPlayerMode, "lblExtPlayerSendAll", Bounds(10, 18, 430, 20),
                                    QStringLiteral("- Send all files and pause Zorvane for:"));
    cbExtPlayerDefPlaylists
        = MakeOptionControl<TCheckBox>(grpExtPlayerMode, "cbExtPlayerDefPlaylists", Bounds(24, 40, 190, 22),
                                       QStringLiteral("Playlists / Queues"));
    cbExtPlayerDefArtists = MakeOptionControl<TCheckBox>(grpExtPlayerMode, "cbExtPlayerDefArtists",
                                                         Bounds(224, 40, 190, 22), QStringLiteral("Artists"));
    cbExtPlayerDefAlbums = MakeOptionControl<TCheckBox>(grpExtPlayerMode, "cbExtPlayerDefAlbums",
                                                        Bounds(24, 64, 190, 22), QStringLiteral("Albums"));
    cbExtPlayerDefSongs = MakeOptionControl<TCheckBox>(grpExtPlayerMode, "cbExtPlayerDefSongs",
                                                       Bounds(224, 64, 190, 22), QStringLiteral("Songs"));
    lblExtPlayerOtherwise
        = MakeOptionControl<TLabel>(grpExtPlayerMode, "lblExtPlayerOtherwise", Bounds(10, 90, 430, 20),
                                    QStringLiteral("- Otherwise, files are sent individually"));
    cbExtPlayerSynchPlayback
        = MakeOptionControl<TCheckBox>(grpExtPlayerMode, "cbExtPlayerSynchPlayback", Bounds(10, 112, 430, 20),
                                       QStringLiteral("Synchronize Playback (auto-pause inactive player)"));
    cbExtPlayerSynchPlayback->SetVisible(false);
    cbExtPlayerSynchPlayback->SetEnabled(false);

    lblExtPlayerWaitFor = MakeOptionControl<TLabel>(parent, "lblExtPlayerWaitFor", Bounds(12, 298, 170, 22),
                                                    QStringLiteral("Wait for external player:"));
    spExtPlayerWaitFor = MakeOptionControl<TSpinEdit>(parent, "spExtPlayerWaitFor", Bounds(186, 296, 80, 24));
    // The wait is in milliseconds, so the box spans 10 ms to 6 s.
    spExtPlayerWaitFor->SetRange(10, 6000);
    lblExtPlayerWaitForMs = MakeOptionControl<TLabel>(parent, "lblExtPlayerWaitForMs",
                                                      Bounds(272, 298, 30, 22), QStringLiteral("ms"));
    cbExtPlayerShowButton
        = MakeOptionControl<TCheckBox>(parent, "cbExtPlayerShowButton", Bounds(12, 328, 400, 22),
                                       QStringLiteral("Show 'send to external player' button"));
    cbExtPlayerDisableLastFM
        = MakeOptionControl<TCheckBox>(parent, "cbExtPlayerDisableLastFM", Bounds(12, 354, 400, 22),
                                       QStringLiteral("Don't send songs to last.fm while active"));
    cbExtPlayerMuteZorvane
        = MakeOptionControl<TCheckBox>(parent, "cbExtPlayerMuteZorvane", Bounds(12, 380, 400, 22),
                                       QStringLiteral("Auto - Mute Zorvane at start"));
    // Though hidden, the box still carries DefaultMute: ReadSettings loads it and storeSettings
    // writes it back, so it must keep existing for the value to survive.
    cbExtPlayerMuteZorvane->SetVisible(false);

    cbExtPlayerEnabled->OnClick = [this](vcl::TComponent*) { cbExtPlayerEnabledClick(); };
    // Filling the list in showPlayers must not count as a choice by the user, or it would store
    // and send a half-made state.
    ddExtPlayers->OnChange = [this](vcl::TComponent*) {
        if (!reading_)
            ddExtPlayersChange();
    };
    btnBrowseForExtPlayer->OnClick = [this](vcl::TComponent*) { btnBrowseForExtPlayerClick(); };
    // These boxes and the wait below share one handler, because the host takes the four kinds and
    // the wait in a single call.
    for (TCheckBox* box : {cbExtPlayerDefPlaylists, cbExtPlayerDefArtists, cbExtPlayerDefAlbums,
                           cbExtPlayerDefSongs, cbExtPlayerSynchPlayback})
        box->OnClick = [this](vcl::TComponent*) { cbExtPlayerDefSongsClick(); };
    spExtPlayerWaitFor->OnChange = [this](vcl::TComponent*) {
        if (!reading_)
            cbExtPlayerDefSongsClick();
    };
    cbExtPlayerShowButton->OnClick = [this](vcl::TComponent*) { cbExtPlayerShowButtonClick(); };
    // Read where the menus are built and by the scrobbler: kept in the settings record only.
    for (TCheckBox* box : {cbExtPlayerMenuPlayIn, cbExtPlayerMenuEnqueue, cbExtPlayerClearSelection,
                           cbExtPlayerDisableLastFM, cbExtPlayerMuteZorvane})
        box->OnClick = [this](vcl::TComponent*) { storeSettings(); };
}

// Rebuilds the list and chooses by the stored name, without telling the host; the engine learns of
// the choice at the next refreshEngine.
void TExtPlayerPage::FillPlayers(const QList<TExtPlayer>& openWith, const QString& customExe)
{
    players_ = openWith;
    // Clears marks that came with the list, so that only the program added below is custom.
    // CustomExe and SetCustomPlayer both go by this mark, and a stray one would be saved or
    // removed as the user's own program.
    for (TExtPlayer& player : players_)
        player.Custom = false;
    const QFileInfo custom(customExe);
    // A custom program that is no longer a file is left out, and CustomExe then gives an empty
    // string.
    if (!customExe.isEmpty() && custom.isFile())
        players_.prepend({ExtractBaseNameW(customExe), customExe, true});
    showPlayers(settings_.ExtPlayerName);
}

// Fills the box from players_ and must follow any change to that list, or the box's index would
// point at the wrong player. An empty or unknown name leaves nothing chosen.
void TExtPlayerPage::showPlayers(const QString& chosen)
{
    reading_ = true;
    QStringList names;
    int index = -1;
    for (const TExtPlayer& player : players_) {
        // The first player of that name wins. The size before the append is the player's own
        // index: with A, B, C and "B" chosen, names holds one entry when B is reached, so index
        // becomes 1.
        if (index < 0 && !chosen.isEmpty() && player.Name == chosen)
            index = int(names.size());
        names << player.Name;
    }
    ddExtPlayers->SetItems(names);
    ddExtPlayers->SetItemIndex(index);
    reading_ = false;
}

void TExtPlayerPage::ReadSettings()
{
    // storeSettings copies many controls at once, so a single event during the loading would
    // overwrite settings that have not been shown yet. The flag holds it back.
    reading_ = true;
    cbExtPlayerEnabled->SetChecked(settings_.ExtPlayerEnabled);
    cbExtPlayerSynchPlayback->SetChecked(settings_.ExtPlayerSynchPlayback);
    cbExtPlayerDefPlaylists->SetChecked(settings_.ExtPlayerDefPlaylists);
    cbExtPlayerDefArtists->SetChecked(settings_.ExtPlayerDefArtists);
    cbExtPlayerDefAlbums->SetChecked(settings_.ExtPlayerDefAlbums);
    cbExtPlayerDefSongs->SetChecked(settings_.ExtPlayerDefSongs);
    spExtPlayerWaitFor->SetValue(settings_.ExtPlayerWaitFor);
    cbExtPlayerDisableLastFM->SetChecked(settings_.ExtPlayerDisableLastFM);
    cbExtPlayerMenuPlayIn->SetChecked(settings_.ExtPlayerMenuPlayIn);
    cbExtPlayerMenuEnqueue->SetChecked(settings_.ExtPlayerMenuEnqueue);
    cbExtPlayerClearSelection->SetChecked(settings_.ExtPlayerClearSelection);
    cbExtPlayerShowButton->SetChecked(settings_.ExtPlayerShowButton);
    cbExtPlayerMuteZorvane->SetChecked(settings_.DefaultMute);
    // reading_ is a plain flag and not a count, and showPlayers clears it at its end. It is
    // therefore called after the loading; in the middle it would lift the guard too early.
    reading_ = false;
    showPlayers(settings_.ExtPlayerName);
    grpExtPlayerMode->SetEnabled(cbExtPlayerEnabled->Checked());
    // The wait is taken from the box and not from the record, so the host gets the number the user
    // sees.
    host_.SetExtPlayerKinds(settings_.ExtPlayerDefPlaylists, settings_.ExtPlayerDefArtists,
                            settings_.ExtPlayerDefAlbums, settings_.ExtPlayerDefSongs,
                            spExtPlayerWaitFor->Value());
    // Comes last because it reads the check box and the player chosen above.
    refreshEngine();
}

QString TExtPlayerPage::GetExtPlayerCommand() const
{
    const int index = ddExtPlayers->ItemIndex();
    // An index of -1 means that nothing is chosen; the upper bound guards against a list shorter
    // than the box.
    if (index < 0 || index >= players_.size())
        return {};
    return players_[index].Command;
}

bool TExtPlayerPage::IsExtPlayerActive() const
{
    // The command is not looked at, so a chosen player with an empty command still counts as
    // active.
    return cbExtPlayerEnabled->Checked() && ddExtPlayers->ItemIndex() >= 0;
}

QString TExtPlayerPage::CustomExe() const
{
    for (const TExtPlayer& player : players_)
        if (player.Custom)
            return player.Command;
    return {};
}

// Sends flag and command together. With the box unchecked and a player chosen, the host gets false
// along with that player's command.
void TExtPlayerPage::refreshEngine()
{
    host_.SetExtPlayer(IsExtPlayerActive(), GetExtPlayerCommand());
}

// Writes the state of many controls, not just the one that changed, so a handler can call it
// without saying what the user touched. During loading it does nothing.
void TExtPlayerPage::storeSettings()
{
    if (reading_)
        return;
    settings_.ExtPlayerEnabled = cbExtPlayerEnabled->Checked();
    const int index = ddExtPlayers->ItemIndex();
    // The name is stored, not the index, because positions shift when a custom player is put in
    // front. With nothing chosen the stored name becomes empty.
    settings_.ExtPlayerName = index >= 0 && index < players_.size() ? players_[index].Name : QString();
    settings_.ExtPlayerDefPlaylists = cbExtPlayerDefPlaylists->Checked();
    settings_.ExtPlayerDefArtists = cbExtPlayerDefArtists->Checked();
    settings_.ExtPlayerDefAlbums = cbExtPlayerDefAlbums->Checked();
    settings_.ExtPlayerDefSongs = cbExtPlayerDefSongs->Checked();
    settings_.ExtPlayerWaitFor = spExtPlayerWaitFor->Value();
    settings_.ExtPlayerMenuPlayIn = cbExtPlayerMenuPlayIn->Checked();
    settings_.ExtPlayerMenuEnqueue = cbExtPlayerMenuEnqueue->Checked();
    settings_.ExtPlayerClearSelection = cbExtPlayerClearSelection->Checked();
    settings_.ExtPlayerShowButton = cbExtPlayerShowButton->Checked();
    settings_.ExtPlayerDisableLastFM = cbExtPlayerDisableLastFM->Checked();
    settings_.DefaultMute = cbExtPlayerMuteZorvane->Checked();
    // Taken from the list and not from the choice, so the browsed program is remembered while
    // another player is chosen.
    settings_.CustomExe = CustomExe();
}

// Unlike the handlers for the kinds and the button, this one does not wait for the first show.
void TExtPlayerPage::cbExtPlayerEnabledClick()
{
    grpExtPlayerMode->SetEnabled(cbExtPlayerEnabled->Checked());
    storeSettings();
    refreshEngine();
}

void TExtPlayerPage::ddExtPlayersChange()
{
    // The record is brought up to date before the host is told, here as in the other handlers.
    storeSettings();
    refreshEngine();
}

void TExtPlayerPage::cbExtPlayerDefSongsClick()
{
    // Before the first show the controls may not hold the user's settings yet, so nothing is
    // stored or sent.
    if (!host_.FirstShowDone())
        return;
    storeSettings();
    host_.SetExtPlayerKinds(cbExtPlayerDefPlaylists->Checked(), cbExtPlayerDefArtists->Checked(),
                            cbExtPlayerDefAlbums->Checked(), cbExtPlayerDefSongs->Checked(),
                            spExtPlayerWaitFor->Value());
}

void TExtPlayerPage::cbExtPlayerShowButtonClick()
{
    if (!host_.FirstShowDone())
        return;
    // The record is written first, so it already holds the new value when the host shows or hides
    // the button.
    storeSettings();
    host_.ShowExtPlayerButton(cbExtPlayerShowButton->Checked());
}

void TExtPlayerPage::btnBrowseForExtPlayerClick()
{
    vcl::TFileDialogRequest request;
    request.Title = QStringLiteral("Browse for external player");
    request.Filter = QStringLiteral("All Files|*");
    // A cancelled dialog leaves the list, the choice and the record as they were.
    if (!vcl::Prompt().FileDialog(request))
        return;
    const QFileInfo program(request.FileName);
    // Only a program that is there to start.
    if (!program.isFile() || !program.isExecutable())
        return;
    // The absolute path is kept, so the stored program does not depend on the current folder.
    SetCustomPlayer(program.absoluteFilePath());
}

// Puts the program at the front in place of the former custom one, then brings box, record and
// host up to date in that order. It does not check the file itself; btnBrowseForExtPlayerClick
// does so before the call.
void TExtPlayerPage::SetCustomPlayer(const QString& program)
{
    // Removing before adding keeps the custom players to one at most; the "Open with" entries
    // stay, having had their mark cleared in FillPlayers.
    players_.removeIf([](const TExtPlayer& player) { return player.Custom; });
    players_.prepend({ExtractBaseNameW(program), program, true});
    showPlayers(players_.front().Name);
    // The search by name finds index 0 as well, except when the name is empty, which would leave
    // nothing chosen.
    ddExtPlayers->SetItemIndex(0);
    // Needs the new choice in the box, since the stored name and the command sent next both come
    // from its index.
    storeSettings();
    refreshEngine();
    // Comes last, so the host rebuilds from a list that already matches the box and the record.
    host_.PlayersChanged(players_);
}
