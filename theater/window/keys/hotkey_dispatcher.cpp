/*
 * Turns a pressed hotkey into one action of the theater, carried out entirely through the host.
 * ExecuteHotkey filters the key, has the scheme's bindings looked up for a row of the function
 * table, and passes that row to runFunction, whose result is the redraw kind used afterwards.
 * runFunction tries the table of plain dispatcher codes first, then the track and rating ranges,
 * then a switch. ExecuteWindowCommand is a second entrance with its own command numbers; the
 * volume and track info functions go through it as well, so they share its limits and its started
 * check.
 */
#include "theater/window/keys/hotkey_dispatcher.h"

#include "foundation/system/system_services.h"

#include <algorithm>

namespace {

// Functions, by their row in the table (0-based).
enum : int {
    // These values are row numbers of kHotkeyFunctionKeys, because FindHotkeyFunction returns the
    // row. A function inserted or moved in one list has to move in the other too.
    kPlay = 0,
    kPause,
    kPlayPause,
    kNextTrack,
    kPreviousTrack,
    kFastForward,
    kFastBackward,
    kSkipForward,
    kSkipBackward,
    kTrack1,
    // Tracks 2 to 9 have no name but keep their rows: kTrack1 is 9, so kTrack10 is 18 and
    // kVolumeUp goes on at 19.
    kTrack10 = kTrack1 + 9,
    kVolumeUp,
    kVolumeDown,
    kMute,
    kShowTheater,
    kHideTheater,
    kShowHideTheater,
    kMiniPlayer,
    kTrackInfo,
    kDeleteRating,
    kRating1,
    kRating5 = kRating1 + 4,
    kShowAlbum,
    kShowArtist,
    kToggleAlbumArtist,
    kToggleLyrics,
    kToggleArtistInfo,
    kNextImage,
    kPreviousImage,
    kToggleImageSize,
    kToggleFullscreen,
    kToggleToTray,
    kArtistPlaylist,
    kCustomPlaylist,
    kTogglePlaylists,
    kShuffleOn,
    kShuffleOff,
    kToggleShuffle,
    kRepeatOn,
    kRepeatOff,
    kToggleRepeat,
    kEqualizerOn,
    kEqualizerOff,
    kToggleEqualizer,
    kAutoAmpOn,
    kAutoAmpOff,
    kToggleAutoAmp,
};
// Catches a row added to or missing from one list; two swapped rows still pass.
static_assert(kToggleAutoAmp == kHotkeyFunctionCount - 1);

// The functions that are one code of the "Zorvane-Message" dispatcher without argument.
struct CodeFunction {
    int function;
    std::uint32_t code;
};
// Searched before anything else in runFunction, so a function listed here never reaches the ranges
// or the switch. Two functions may share a code, as kShowHideTheater and kToggleToTray do with 74.
constexpr CodeFunction kCodeFunctions[] = {
    {kPlay, 5},          {kNextTrack, 24},   {kPreviousTrack, 25},   {kFastForward, 17},
    {kFastBackward, 18}, {kSkipForward, 22}, {kSkipBackward, 23},    {kMute, 15},
    {kShowTheater, 70},  {kHideTheater, 73}, {kShowHideTheater, 74}, {kShowAlbum, 29},
    {kShowArtist, 28},   {kNextImage, 26},   {kPreviousImage, 27},   {kToggleImageSize, 21},
    {kToggleToTray, 74}, {kEqualizerOn, 90}, {kEqualizerOff, 91},    {kToggleEqualizer, 60},
    {kAutoAmpOn, 92},    {kAutoAmpOff, 93},  {kToggleAutoAmp, 61},
};

constexpr std::uint32_t kRateCode = 62;

}  // namespace

bool THotkeyDispatcher::ExecuteHotkey(int hotKey, const THotkeyBindings& bindings)
{
    if (!hotKey)
        return false;
    // Asked before the lookup, so a combination that is already bound can be entered in the key
    // field without running its function.
    if (host_.KeyEditorTakes(hotKey))
        return false;
    const int function = FindHotkeyFunction(bindings, hotKey);
    if (function < 0)
        return false;
    const std::uint32_t now = GetTimeMs();
    // A swallowed repeat leaves lastTime_ alone, so the 100 ms count from the last run: with a key
    // repeating every 30 ms, the presses at 30, 60 and 90 are dropped and the one at 120 runs. The
    // unsigned difference stays right when the clock wraps past zero.
    if (lastHotKey_ == hotKey && now - lastTime_ < kRepeatGuardMs)
        return true;
    lastHotKey_ = hotKey;
    lastTime_ = now;
    const int redrawKind = runFunction(function);
    host_.SetRedrawNeeded();
    host_.RedrawScreenWith(redrawKind);
    return true;
}

int THotkeyDispatcher::runFunction(int function)
{
    const auto code = std::find_if(std::begin(kCodeFunctions), std::end(kCodeFunctions),
                                   [function](const CodeFunction& c) { return c.function == function; });
    if (code != std::end(kCodeFunctions)) {
        host_.HandleCommand(code->code, 0);
        return 0;
    }
    if (function >= kTrack1 && function <= kTrack10) {
        host_.PlayPlaylistSong(function - kTrack1 + 1);
        return 0;
    }
    // The six rows from kDeleteRating on become the argument: row 27 sends 0, which deletes the
    // rating, and row 32 sends 5.
    if (function >= kDeleteRating && function <= kRating5) {
        host_.HandleCommand(kRateCode, function - kDeleteRating);
        return 0;
    }
    switch (function) {
    case kPause:
        host_.PauseTheater();
        return 0;
    case kPlayPause:
        host_.PlayPause();
        return 0;
    case kVolumeUp:
        ExecuteWindowCommand(32);
        return 0;
    case kVolumeDown:
        ExecuteWindowCommand(33);
        return 0;
    // Calls the host directly, so it works before the theater has started, unlike command 52 of
    // the router.
    case kMiniPlayer:
        host_.LaunchMiniPlayer();
        return 0;
    case kTrackInfo:
        ExecuteWindowCommand(50);
        return 0;
    case kToggleAlbumArtist:
        if (host_.ShowsArtistPicture())
            host_.ShowAlbumPicture();
        else
            host_.ShowArtistPicture();
        return 1;
    // The lyrics lie over the album picture, so that picture is shown first, whichever way the
    // overlay then switches.
    case kToggleLyrics:
        host_.ShowAlbumPicture();
        return host_.ToggleLyricsOverlay() ? 129 : 1;
    case kToggleArtistInfo:
        host_.ShowArtistPicture();
        return host_.ToggleArtistInfoOverlay() ? 129 : 1;
    case kToggleFullscreen:
        host_.ToggleRealFullscreen();
        return 0;
    case kArtistPlaylist:
        host_.StartDeck(1);
        return 0;
    case kCustomPlaylist:
        host_.StartDeck(0);
        return 0;
    case kTogglePlaylists:
        host_.StartDeck(host_.CurrentDeck() != 0 ? 0 : 1);
        return 0;
    case kShuffleOn:
    case kShuffleOff:
    case kToggleShuffle:
        // One expression serves three functions: on gives true, off gives false, and toggle gives
        // the opposite of the present state.
        host_.SetShuffle(function == kShuffleOn || (function == kToggleShuffle && !host_.Shuffle()));
        return 0;
    case kRepeatOn:
    case kRepeatOff:
    case kToggleRepeat:
        host_.SetRepeat(function == kRepeatOn || (function == kToggleRepeat && !host_.Repeat()));
        return 0;
    default:
        return 0;
    }
}

void THotkeyDispatcher::ExecuteWindowCommand(int command)
{
    if (!host_.TheaterStarted())
        return;
    switch (command) {
    case 1:
        host_.PlayNext(QStringLiteral("hotkey"));
        break;
    case 2:
        host_.PlayPrevious();
        break;
    case 3:
        host_.PlayPause();
        break;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
        // 11 to 15 and 21 to 25 give the same ratings, -1 to 3: 11 and 21 become -1, 15 and 25
        // become 3.
        host_.RatePlayingSong(command % 10 - 2);
        break;
    case 30:
    case 31:
        host_.ToggleMute();
        host_.RedrawScreenWith(0);
        break;
    case 32:
        // Clamped to the range's end, so a step from 95 gives 100.
        host_.SetVolume(std::min(host_.Volume() + 10, 100));
        host_.RedrawScreenWith(0);
        break;
    case 33:
        host_.SetVolume(std::max(host_.Volume() - 10, 0));
        host_.RedrawScreenWith(0);
        break;
    case 50:
    case 51:
        host_.ShowTrackNotification();
        break;
    case 52:
        host_.LaunchMiniPlayer();
        break;
    case 60:
        host_.BringApplicationToFront();
        break;
    case 61:
        host_.HideInTray();
        break;
    default:
        // Returns rather than breaks, so an unknown command requests no redraw.
        return;
    }
    host_.SetRedrawNeeded();
}
