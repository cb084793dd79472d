// The studio's tray menu: what it holds and what it checks.

#include "studio/player/studio_tray_menu.h"

#include "studio/player/player_control_rules.h"

#include <gtest/gtest.h>

namespace {

// Reads the captions in menu order, one level deep, so a test compares the entries and their order
// in one step. A separator shows as "-".
QStringList captions(const vcl::TMenuItem* parent)
{
    QStringList texts;
    for (int i = 0; i < parent->Count(); ++i)
        texts << parent->Items(i)->Caption();
    return texts;
}

// Gives the position of the first checked entry, or -1 when none is checked.
int checkedIndex(const vcl::TMenuItem* parent)
{
    for (int i = 0; i < parent->Count(); ++i)
        if (parent->Items(i)->Checked())
            return i;
    return -1;
}

}  // namespace

TEST(StudioTrayMenu, HoldsThePlayerSongsAndVolume)
{
    TStudioTrayMenu menu(nullptr);
    EXPECT_EQ(captions(menu.Items()),
              (QStringList {QStringLiteral("Play"), QStringLiteral("Pause"), QStringLiteral("Stop"),
                            QStringLiteral("Previous"), QStringLiteral("Next"), QStringLiteral("-"),
                            QStringLiteral("Songs"), QStringLiteral("Volume"), QStringLiteral("Album Rating"),
                            QStringLiteral("Song Rating")}));
    // The submenus must hold the same lists that the rating rules index into, or a rating would
    // check the wrong entry.
    EXPECT_EQ(captions(menu.mnAlbumRating), gAlbumRatingItems);
    EXPECT_EQ(captions(menu.mnSongRating), gSongRatingItems);
    EXPECT_EQ(checkedIndex(menu.mnSongRating), 0) << "nothing plays: unrated";
    EXPECT_EQ(
        captions(menu.mnTrayVolume),
        (QStringList {QStringLiteral("10"), QStringLiteral("09"), QStringLiteral("08"), QStringLiteral("07"),
                      QStringLiteral("06"), QStringLiteral("05"), QStringLiteral("04"), QStringLiteral("03"),
                      QStringLiteral("02"), QStringLiteral("01"), QStringLiteral("Mute")}));
    EXPECT_FALSE(menu.mnTrayStop->Enabled()) << "nothing plays yet";
    EXPECT_TRUE(menu.mnTrayPlay->Enabled());
}

TEST(StudioTrayMenu, ChecksTheVolumeAndTheSongAndFollowsTheButtons)
{
    TStudioTrayMenu menu(nullptr);
    // The menu cuts the tens as TrayVolumeIndex does and doesn't round like the status timer: 47
    // checks "04", not "05", and 5 checks "Mute".
    const std::pair<int, const char*> volumes[] = {{100, "10"}, {47, "04"}, {5, "Mute"}};
    for (const auto& [volume, entry] : volumes) {
        menu.ShowVolume(volume);
        // Stops the test when nothing is checked, since the next line would otherwise ask for item
        // -1.
        ASSERT_GE(checkedIndex(menu.mnTrayVolume), 0);
        EXPECT_EQ(menu.mnTrayVolume->Items(checkedIndex(menu.mnTrayVolume))->Caption(),
                  QString::fromUtf8(entry))
            << volume;
    }

    menu.SetSongs({QStringLiteral("01 One"), QStringLiteral("02 Two")});
    menu.CheckSong(1);
    EXPECT_EQ(checkedIndex(menu.mnTraySongs), 1);
    // The new list is shorter than the old checked position 1. The check must go with the old
    // entries and not move to a song that isn't playing, hence -1 below.
    menu.SetSongs({QStringLiteral("01 Other")});
    EXPECT_EQ(captions(menu.mnTraySongs), QStringList {QStringLiteral("01 Other")})
        << "refilled, not added to";
    EXPECT_EQ(checkedIndex(menu.mnTraySongs), -1);

    // Uses the real button rules, so menu and tool bar are tested against the same states: a
    // playing song enables the transport entries, and a stop turns them off again.
    menu.ApplyButtons(PlayerStateButtons(1, 1));
    EXPECT_TRUE(menu.mnTrayPause->Enabled());
    EXPECT_TRUE(menu.mnTrayNext->Enabled());
    menu.ApplyButtons(PlayerStateButtons(3, 3));
    EXPECT_FALSE(menu.mnTrayPause->Enabled());
    EXPECT_FALSE(menu.mnTrayPrevious->Enabled());
}
