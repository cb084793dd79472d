/*
 * Builds the tray popup menu once and afterwards only changes its states. The constructor creates
 * the items in display order, fills the volume and rating submenus, and then sets the starting
 * check marks and enabled states. Check marks go by an entry's position in its submenu, so the
 * order in which entries are added is part of the contract with callers. Only the songs submenu is
 * emptied and refilled later.
 */
#include "studio/player/studio_tray_menu.h"

#include "studio/player/player_control_rules.h"

namespace {

// The owner is the component the item belongs to, while the parent is the menu level that shows
// it. Entries that no caller looks up by name pass an empty name.
vcl::TMenuItem* studioTrayItem(vcl::TComponent* owner, vcl::TMenuItem* parent, const QString& name,
                               const QString& caption)
{
    auto* item = new vcl::TMenuItem(owner);
    item->Name = name;
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

// Checks the entry at `index` of a submenu and unchecks the others.
void checkOnly(vcl::TMenuItem* menu, int index)
{
    // An index outside the submenu, such as -1, leaves every entry unchecked.
    for (int i = 0; i < menu->Count(); ++i)
        menu->Items(i)->SetChecked(i == index);
}

}  // namespace

TStudioTrayMenu::TStudioTrayMenu(vcl::TComponent* owner) : vcl::TPopupMenu(owner)
{
    Name = QStringLiteral("mnTray");
    mnTrayPlay = studioTrayItem(this, Items(), QStringLiteral("mnTrayPlay"), QStringLiteral("Play"));
    mnTrayPause = studioTrayItem(this, Items(), QStringLiteral("mnTrayPause"), QStringLiteral("Pause"));
    mnTrayStop = studioTrayItem(this, Items(), QStringLiteral("mnTrayStop"), QStringLiteral("Stop"));
    mnTrayPrevious
        = studioTrayItem(this, Items(), QStringLiteral("mnTrayPrevious"), QStringLiteral("Previous"));
    mnTrayNext = studioTrayItem(this, Items(), QStringLiteral("mnTrayNext"), QStringLiteral("Next"));
    studioTrayItem(this, Items(), QString(), QStringLiteral("-"));
    mnTraySongs = studioTrayItem(this, Items(), QStringLiteral("mnTraySongs"), QStringLiteral("Songs"));
    mnTrayVolume = studioTrayItem(this, Items(), QStringLiteral("mnTrayVolume"), QStringLiteral("Volume"));
    // The entries run downwards, so step 10 gives "10" at index 0, step 9 gives "09" at index 1
    // and step 1 gives "01" at index 9. "Mute" follows at index 10.
    for (int step = 10; step >= 1; --step)
        studioTrayItem(this, mnTrayVolume, QString(),
                       QStringLiteral("%1").arg(step, 2, 10, QLatin1Char('0')));
    studioTrayItem(this, mnTrayVolume, QString(), QStringLiteral("Mute"));
    mnAlbumRating
        = studioTrayItem(this, Items(), QStringLiteral("mnAlbumRating"), QStringLiteral("Album Rating"));
    for (const QString& rating : gAlbumRatingItems)
        studioTrayItem(this, mnAlbumRating, QString(), rating);
    mnSongRating
        = studioTrayItem(this, Items(), QStringLiteral("mnSongRating"), QStringLiteral("Song Rating"));
    for (const QString& rating : gSongRatingItems)
        studioTrayItem(this, mnSongRating, QString(), rating);
    // These calls use the item pointers and the filled submenus, so they have to come after the
    // items are created.
    ShowAlbumRating(0);
    ShowSongRating(0);
    ApplyButtons(PlayerStateButtons(3, 3));
}

void TStudioTrayMenu::ApplyButtons(const TPlayerButtons& buttons)
{
    // Play is left out on purpose of this list, so its enabled state does not follow
    // TransportEnabled.
    for (vcl::TMenuItem* item : {mnTrayPause, mnTrayStop, mnTrayPrevious, mnTrayNext})
        item->SetEnabled(buttons.TransportEnabled);
}

void TStudioTrayMenu::ShowVolume(int volume)
{
    CheckVolumeEntry(TrayVolumeIndex(volume, mnTrayVolume->Count()));
}

void TStudioTrayMenu::CheckVolumeEntry(int index)
{
    checkOnly(mnTrayVolume, index);
}

void TStudioTrayMenu::SetSongs(const QStringList& songs)
{
    // The checked entry goes with the old items, so a caller that wants a song marked calls
    // CheckSong after the refill.
    mnTraySongs->Clear();
    for (int i = 0; i < songs.size(); ++i)
        studioTrayItem(this, mnTraySongs, QString(), songs[i])->Tag = i;
}

void TStudioTrayMenu::CheckSong(int index)
{
    checkOnly(mnTraySongs, index);
}

void TStudioTrayMenu::ShowAlbumRating(int entry)
{
    checkOnly(mnAlbumRating, entry);
}

void TStudioTrayMenu::ShowSongRating(int entry)
{
    checkOnly(mnSongRating, entry);
}
