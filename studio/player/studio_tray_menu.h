#pragma once

// The studio's tray menu: the player's play, pause, stop, previous and next, the songs of the
// album in play ("Songs"), the volume ("10" ... "01", "Mute") and the ratings of the album and
// the song in play ("Album Rating", "Song Rating", the entries of the player bar's rating
// boxes). The studio shows no tray icon of its own (the program family's icon is the tray
// companion's); the window opens this menu where its tray entry is asked for. The volume and
// rating entries only show their value: choosing one does nothing. Main thread only.

#include "platform/vcl/menus.h"

#include <QStringList>

struct TPlayerButtons;

class TStudioTrayMenu : public vcl::TPopupMenu {
public:
    explicit TStudioTrayMenu(vcl::TComponent* owner);

    // The transport items take the enabled state of their buttons.
    void ApplyButtons(const TPlayerButtons& buttons);
    // Checks the volume entry for the engine volume (0..100).
    void ShowVolume(int volume);
    // Checks volume entry `index` (0 "10" ... 10 "Mute") and unchecks the others.
    void CheckVolumeEntry(int index);
    // Refills "Songs" (each item's tag its index); -1 checks none.
    void SetSongs(const QStringList& songs);
    void CheckSong(int index);
    // Checks entry `entry` of a rating submenu (as the rating boxes show it) and unchecks the
    // others.
    void ShowAlbumRating(int entry);
    void ShowSongRating(int entry);

    vcl::TMenuItem* mnTrayPlay;
    vcl::TMenuItem* mnTrayPause;
    vcl::TMenuItem* mnTrayStop;
    vcl::TMenuItem* mnTrayPrevious;
    vcl::TMenuItem* mnTrayNext;
    vcl::TMenuItem* mnTraySongs;
    vcl::TMenuItem* mnTrayVolume;
    vcl::TMenuItem* mnAlbumRating;
    vcl::TMenuItem* mnSongRating;
};
