// The player tool bar's arithmetic, rating entries and button states.

#include "studio/player/player_control_rules.h"

#include <gtest/gtest.h>

TEST(PlayerControlRules, VolumeBarsAndTheTrayVolumeMenu)
{
    // Each bar step is worth 4 volume points, so 12 gives 48 and the full bar of 25 gives 100.
    const std::pair<int, int> bars[] = {{25, 100}, {1, 4}, {0, 0}, {12, 48}};
    for (const auto& [position, volume] : bars)
        EXPECT_EQ(VolumeFromBar(position, kStudioVolumeBarMax), volume) << position;

    // Entries "10" ... "01", "Mute": 11 of them.
    const std::pair<int, int> menu[] = {{100, 0}, {99, 1}, {47, 6}, {10, 9}, {9, 10}, {0, 10}, {150, 0}};
    // The index counts down from "10", and the volume's tens are cut, not rounded: 47 gives 4
    // tens, and 10 - 4 is entry 6. Anything under 10 falls on "Mute", and 150 is held at the first
    // entry.
    for (const auto& [volume, index] : menu)
        EXPECT_EQ(TrayVolumeIndex(volume, 11), index) << volume;

    // The status timer rounds to the nearest step instead: 47 checks "05"; mute checks "Mute".
    struct Tick {
        int volume;
        bool muted;
        int index;
    };
    // The pairs 95/94 and 5/4 sit on either side of a rounding edge: 95 rounds to ten tens and
    // entry 0, 94 to nine and entry 1. The muted flag overrides the volume, so 100 still gives
    // entry 10.
    const Tick ticks[] = {{47, false, 5}, {44, false, 6}, {100, false, 0}, {95, false, 0}, {94, false, 1},
                          {5, false, 9},  {4, false, 10}, {0, false, 10},  {100, true, 10}};
    for (const Tick& t : ticks)
        EXPECT_EQ(StatusTrayVolumeIndex(t.volume, t.muted), t.index) << t.volume << ' ' << t.muted;
}

TEST(PlayerControlRules, ThePositionBarSeeksAndFollowsTheSong)
{
    // Position 25 lies past the bar's end at 20 and is held at the end of the song, fraction 1.0.
    const std::pair<int, double> seeks[] = {{10, 0.5}, {0, 0.0}, {20, 1.0}, {1, 0.05}, {25, 1.0}};
    for (const auto& [position, fraction] : seeks)
        EXPECT_DOUBLE_EQ(SeekFractionFromBar(position, kStudioPositionBarMax), fraction) << position;

    struct Case {
        double position, length;
        int bar;
    };
    // 31 of 60 seconds is 10.33 steps of 20 and shows as 10. A length of 0, with no song length
    // known, must give 0 and not a division by zero.
    for (const Case& c :
         {Case {30, 60, 10}, Case {0, 60, 0}, Case {60, 60, 20}, Case {31, 60, 10}, Case {10, 0, 0}})
        EXPECT_EQ(PositionBarFromSong(c.position, c.length, kStudioPositionBarMax), c.bar) << c.position;
}

TEST(PlayerControlRules, RatingsShowAsTheirEntries)
{
    struct Case {
        const QStringList* items;
        int rating;
        const char* shown;
    };
    // RatingEntry gets only the rating, so one position serves both lists: rating 3 is "5 Stars"
    // in the album list but "3 Stars" in the song list.
    const Case cases[] = {
        {&gAlbumRatingItems, -2, "Unrated"}, {&gAlbumRatingItems, 3, "5 Stars"},
        {&gAlbumRatingItems, -1, "1 Star"},  {&gSongRatingItems, 3, "3 Stars"},
        {&gSongRatingItems, 0, "Neutral"},   {&gSongRatingItems, -2, "Unrated"},
        {&gSongRatingItems, 1, "1 Star"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.items->at(RatingEntry(c.rating)), QString::fromUtf8(c.shown)) << c.rating;
}

TEST(PlayerControlRules, StateEventsSetTheButtons)
{
    struct Case {
        const char* what;
        int code, engineState;
        bool pauseDown, transport, positionBar, reset, locateChanged, locateEnabled;
        int notice;
    };
    // A song that ended sets the same buttons as a stop, since both come with engine state 3, but
    // its notice is 0 and not 2. A pause neither resets the position bar nor touches the locate
    // button.
    const Case cases[] = {
        {"playing", 1, 1, false, true, true, false, true, true, 1},
        {"paused", 2, 2, true, true, false, false, false, false, 2},
        {"stopped", 3, 3, false, false, false, true, true, false, 2},
        {"song ended", 4, 3, false, false, false, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TPlayerButtons b = PlayerStateButtons(c.code, c.engineState);
        EXPECT_EQ(b.PauseDown, c.pauseDown);
        EXPECT_EQ(b.TransportEnabled, c.transport);
        EXPECT_EQ(b.PositionBarEnabled, c.positionBar);
        EXPECT_EQ(b.ResetPositionBar, c.reset);
        EXPECT_EQ(b.LocateSongChanged, c.locateChanged);
        EXPECT_EQ(b.LocateSongEnabled, c.locateEnabled);
        EXPECT_EQ(PlayStateNoticeTag(c.code), c.notice);
    }
}
