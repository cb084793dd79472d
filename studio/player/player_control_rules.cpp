/*
 * Turns player values into control positions and back, with no state of its own. Each function
 * works from its arguments alone, so calls may come in any order and the caller applies the
 * results.
 */
#include "studio/player/player_control_rules.h"

#include <algorithm>
#include <cmath>

const QStringList gAlbumRatingItems
    = {QStringLiteral("Unrated"), QStringLiteral("5 Stars"), QStringLiteral("4 Stars"),
       QStringLiteral("3 Stars"), QStringLiteral("2 Stars"), QStringLiteral("1 Star")};
const QStringList gSongRatingItems
    = {QStringLiteral("Unrated"),  QStringLiteral("3 Stars"), QStringLiteral("2 Stars"),
       QStringLiteral("1 Star"),   QStringLiteral("Neutral"), QStringLiteral("1 Tomato"),
       QStringLiteral("2 Tomatos")};

int VolumeFromBar(int position, int barMax)
{
    // The division is done first and in whole numbers: with a maximum of 25 a step is 4, so
    // position 10 gives 40. A maximum that does not divide 100 stops short of it: 30 gives steps
    // of 3 and 90 at the end.
    return barMax > 0 ? (100 / barMax) * position : 0;
}

int TrayVolumeIndex(int volume, int entryCount)
{
    // Entry 0 is the loudest. The volume is cut down, not rounded: 47 gives 10 - 4 = 6, "04",
    // where StatusTrayVolumeIndex gives 5, "05".
    return 10 - std::min(entryCount - 1, volume / 10);
}

int StatusTrayVolumeIndex(int volume, bool muted)
{
    return muted ? 10 : 10 - std::min(10, (volume + 5) / 10);
}

double SeekFractionFromBar(int position, int barMax)
{
    if (barMax <= 0)
        return 0;
    return std::min(100.0 / barMax * position, 100.0) / 100.0;
}

int PositionBarFromSong(double position, double length, int barMax)
{
    if (length <= 0 || barMax <= 0)
        return 0;
    // The song's percentage divided by the percentage one bar step covers: 30 of 120 seconds on a
    // bar of 20 is 25 / 5 = 5.
    return int(std::lround(position / length * 100.0 / (100.0 / barMax)));
}

int RatingEntry(int rating)
{
    // Rating 3 gives entry 1, which reads "3 Stars" for a song and "5 Stars" for an album; 0 gives
    // entry 4.
    return rating == -2 ? 0 : 4 - rating;
}

TPlayerButtons PlayerStateButtons(int code, int engineState)
{
    TPlayerButtons buttons;
    const bool playing = engineState == 1;
    const bool paused = engineState == 2;
    buttons.PauseDown = paused;
    buttons.TransportEnabled = playing || paused;
    buttons.PositionBarEnabled = playing && !paused;
    buttons.ResetPositionBar = code == 3 || code == 4;
    buttons.LocateSongChanged = code == 1 || code == 3 || code == 4;
    buttons.LocateSongEnabled = code == 1;
    return buttons;
}

int PlayStateNoticeTag(int code)
{
    if (code == 1)
        return 1;
    return code == 2 || code == 3 ? 2 : 0;
}
