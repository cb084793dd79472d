#pragma once

// The studio player tool bar's rules that need no window: volume and position bar arithmetic,
// the rating combo boxes' entries, and what the buttons show for a state event of the audio
// engine (codes 1 playing, 2 paused, 3 stopped, 4 song ended, 5 opened, 6 position; engine
// states 0 none, 1 playing, 2 paused, 3 stopped). The window applies the results to its
// controls.

#include <QStringList>

// The studio's volume and position bars.
constexpr int kStudioVolumeBarMax = 25;
constexpr int kStudioPositionBarMax = 20;

// The engine volume for a volume bar's position: steps of 100 div the bar's maximum.
int VolumeFromBar(int position, int barMax);
// The entry of the tray's volume submenu ("10" ... "01", then "Mute") checked for a volume.
int TrayVolumeIndex(int volume, int entryCount);
// The same entry as the status timer keeps it: "Mute" while muted, else the volume rounded to
// the nearest step (47 checks "05", 0 to 4 "Mute").
int StatusTrayVolumeIndex(int volume, bool muted);
// The share of the song a position bar's position seeks to (0..1).
double SeekFractionFromBar(int position, int barMax);
// The position bar's position for a song position of `length` (same units); 0 without a length.
int PositionBarFromSong(double position, double length, int barMax);

// The rating combo boxes' entries and the entry a rating shows as (-2, no rating: "Unrated").
extern const QStringList gAlbumRatingItems;
extern const QStringList gSongRatingItems;
int RatingEntry(int rating);

// What a state event (codes 1 to 4) makes of the player's buttons.
struct TPlayerButtons {
    bool PauseDown = false;
    // Pause, stop, previous and next (and their tray items).
    bool TransportEnabled = false;
    bool PositionBarEnabled = false;
    bool ResetPositionBar = false;
    // btnLocateSong and the tray's song item: true enables/checks, false disables/unchecks;
    // left alone for code 2.
    bool LocateSongChanged = false;
    bool LocateSongEnabled = false;
};
TPlayerButtons PlayerStateButtons(int code, int engineState);

// The play-state notice the 100 ms timer broadcasts to the other players for a state event:
// 1 "the studio plays" for code 1, 2 "the studio stopped playing" for codes 2 and 3, 0 none.
int PlayStateNoticeTag(int code);
