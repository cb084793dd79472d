#pragma once

// The "Zorvane-Message" command codes (wParam) that the theater window and the mini player
// send and understand. The argument (lParam) is 0 unless a code says otherwise.

namespace theater_commands {

// Shared by both modes.
inline constexpr int cmdPauseForOther = 1;
inline constexpr int cmdResumeAfterOther = 2;
// Broadcast by the theater 100 ms after its playback starts or stops.
inline constexpr int cmdTheaterPlaying = 3;
inline constexpr int cmdTheaterStopped = 4;
// Playback.
inline constexpr int cmdPlay = 5;
inline constexpr int cmdPlayPause = 6;
inline constexpr int cmdStop = 7;
inline constexpr int cmdNext = 8;
inline constexpr int cmdPrevious = 9;
inline constexpr int cmdRefresh = 10;  // to the mini player: take the snapshot again
inline constexpr int cmdToggleMute = 15;
inline constexpr int cmdScanForward = 17;
inline constexpr int cmdScanBackward = 18;
inline constexpr int cmdToggleFullscreenPicture = 21;
inline constexpr int cmdSeekForward = 22;
inline constexpr int cmdSeekBack = 23;
inline constexpr int cmdNextSong = 24;
inline constexpr int cmdPreviousSong = 25;
inline constexpr int cmdNextImage = 26;
inline constexpr int cmdPreviousImage = 27;
inline constexpr int cmdArtistPicture = 28;
inline constexpr int cmdAlbumPicture = 29;
inline constexpr int cmdSetVolume = 42;  // argument: volume
inline constexpr int cmdScanEnd = 45;
inline constexpr int cmdToggleEqualizer = 60;
inline constexpr int cmdToggleAutoGain = 61;
inline constexpr int cmdRateSong = 62;  // argument: rating + 2 (0 unrated, 1..5 one to five stars)
inline constexpr int cmdSeekPercent = 63;  // argument: percent
inline constexpr int cmdSetVolumeDirect = 64;  // argument: volume
inline constexpr int cmdShowTheater = 70;
inline constexpr int cmdMinimize = 71;
inline constexpr int cmdMaximize = 72;
inline constexpr int cmdHideInTray = 73;
inline constexpr int cmdRestoreTheater = 74;
inline constexpr int cmdShowMiniPlayer = 75;
inline constexpr int cmdMiniHideInTray = 76;
inline constexpr int cmdShowTheaterVisible = 77;
inline constexpr int cmdEqualizerOn = 90;
inline constexpr int cmdEqualizerOff = 91;
inline constexpr int cmdAutoGainOn = 92;
inline constexpr int cmdAutoGainOff = 93;
inline constexpr int cmdPlayMoreFirst = 111;  // 111..116: play more, mode = code - 110
inline constexpr int cmdPlayMoreLast = 116;
inline constexpr int cmdVolumeChanged = 100;
inline constexpr int cmdCloseMiniPlayer = 1000;
inline constexpr int cmdCloseTheater = 1001;

}  // namespace theater_commands
