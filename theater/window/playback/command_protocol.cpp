/*
 * Turns application messages and command codes into calls on the host, acting as the theater or,
 * with miniPlayer_ set, as the mini player. OnAppMessage sorts the messages and passes command
 * messages to HandleCommand, which tries the guarded group first, then the mini player's own
 * codes, then the codes both share. Two timers, created disabled, carry what has to happen later:
 * the play-state broadcast and the end of a scan. The stored times hold back repeats, while
 * closeRequested_ and pausedForOther_ remember what has already been done.
 */
#include "theater/window/playback/command_protocol.h"

#include "foundation/process/environment.h"
#include "foundation/system/system_services.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/commands.h"

#include <algorithm>

using namespace theater_commands;

namespace {

constexpr int kProtocolTimerMs = 100;

// True when more than `guardMs` have passed since `last` (always before the first); notes now.
bool passGuard(std::optional<std::uint32_t>& last, std::uint32_t guardMs)
{
    const std::uint32_t now = GetTimeMs();
    // The unsigned subtraction survives the clock's wrap: from 4294967290 to 10 is 16 ms. A
    // refused call leaves last unchanged, so a steady stream of repeats still gets one through
    // whenever the guard time has passed.
    if (last && now - *last <= guardMs)
        return false;
    last = now;
    return true;
}

}  // namespace

TCommandProtocol::TCommandProtocol(vcl::TComponent* owner, TTheaterCommandHost& host, bool miniPlayer)
    : vcl::TComponent(owner), host_(host), miniPlayer_(miniPlayer)
{
    tmNotifyPlayState = new vcl::TTimer(this);
    tmNotifyPlayState->SetEnabled(false);
    tmNotifyPlayState->SetInterval(kProtocolTimerMs);
    tmNotifyPlayState->SetOnTimer([this](vcl::TComponent*) { tmNotifyPlayStateTimer(); });
    tmSeekTimeout = new vcl::TTimer(this);
    tmSeekTimeout->SetEnabled(false);
    tmSeekTimeout->SetInterval(kProtocolTimerMs);
    tmSeekTimeout->SetOnTimer([this](vcl::TComponent*) { tmSeekTimeoutTimer(); });
}

void TCommandProtocol::OnAppMessage(win::UINT message, win::WPARAM wParam, win::LPARAM lParam, bool& Handled)
{
    // Also stays true for a show message that the guard drops. A message meant for the other mode,
    // such as gWmClientAdd in the mini player, falls through to the last branch and is left
    // unhandled.
    Handled = true;
    // Tested first because 0 would match any message id that is itself still 0.
    if (message == 0) {
        Handled = false;
    } else if (miniPlayer_ && message == gWmStarted) {
        // The mini player answers the theater's start by announcing its window; the theater
        // receives this in the gWmClientAdd branch below and adds the client.
        host_.PostBroadcast(gWmClientAdd, host_.WindowHandle(), 0);
    } else if (!miniPlayer_ && message == gWmClientAdd) {
        host_.AddClient(static_cast<win::HWND>(wParam));
    } else if (!miniPlayer_ && message == gWmClientRemove) {
        host_.RemoveClient(static_cast<win::HWND>(wParam));
    } else if ((!miniPlayer_ && message == gWmShowTheater) || (miniPlayer_ && message == gWmShowMiniPlayer)) {
        if (passGuard(lastShow_, kShowGuardMs))
            host_.ShowAndActivate();
    } else if (message == gWmMessage) {
        HandleCommand(static_cast<std::uint32_t>(wParam), static_cast<std::int32_t>(lParam));
    } else if (message == gWmTerminate) {
        host_.TerminateProcessNow();
    } else if (message == gWmQuit) {
        requestClose();
    } else {
        Handled = false;
    }
}

void TCommandProtocol::HandleCommand(std::uint32_t code, std::int32_t argument)
{
    // The result is not needed: a code that the guard drops or the group does not know still goes
    // on to the handlers below, so the pause and resume codes for another player are not held back
    // by the 200 ms.
    handleGuarded(code, argument);
    if (miniPlayer_)
        handleMiniPlayerCode(code);
    handleSharedCode(code);
}

bool TCommandProtocol::handleGuarded(std::uint32_t code, std::int32_t argument)
{
    // One time serves the whole group, so a next command 150 ms after a play command is dropped
    // although the codes differ.
    if (lastGuarded_ && GetTimeMs() - *lastGuarded_ <= kCommandGuardMs)
        return false;
    bool handled = false;
    if (miniPlayer_) {
        handled = code == cmdCloseMiniPlayer;
        if (handled)
            requestClose();
    } else {
        handled = handleTheaterCode(code, argument);
    }
    // Only a handled code starts the guard: the theater's own broadcast of 3 and 4 (or the
    // remote's 40 and 41) must not swallow the command that follows it.
    if (!handled)
        return false;
    // The clock is read again after the command has run, so the guard counts from its end and a
    // slow command does not use up its own guard time.
    lastGuarded_ = GetTimeMs();
    if (!miniPlayer_)
        host_.UpdateNowPlaying();
    host_.PostToMiniPlayer(cmdRefresh);
    return true;
}

bool TCommandProtocol::handleTheaterCode(std::uint32_t code, std::int32_t argument)
{
    switch (code) {
    case cmdPlay:
        host_.Play();
        break;
    case cmdPlayPause:
        host_.PlayPause();
        break;
    case cmdStop:
        host_.StopPlayback(-1);
        break;
    case cmdNext:
    case cmdNextSong:
        host_.PlayNext(QStringLiteral("Message"));
        break;
    case cmdPrevious:
    case cmdPreviousSong:
        host_.PlayPrevious();
        break;
    case cmdToggleMute:
        host_.ToggleMute();
        host_.SetRedrawNeeded();
        break;
    case cmdScanForward:
    case cmdScanBackward:
        startScan(code == cmdScanForward);
        break;
    case cmdToggleFullscreenPicture:
        host_.ToggleFullscreenPicture();
        break;
    case cmdSeekForward:
    case cmdSeekBack:
        host_.SeekSixth(code == cmdSeekForward);
        break;
    case cmdNextImage:
        host_.ShowNextImage();
        break;
    case cmdPreviousImage:
        host_.ShowPreviousImage();
        break;
    case cmdArtistPicture:
        host_.ShowArtistPicture();
        break;
    case cmdAlbumPicture:
        host_.ShowAlbumPicture();
        break;
    case cmdSetVolume:
    case cmdSetVolumeDirect:
        // Both are clamped: an engine volume outside 0..100 would scale the output past full.
        host_.SetVolume(std::clamp(argument, 0, 100));
        host_.SetRedrawNeeded();
        break;
    case cmdScanEnd:
        host_.EndScan();
        break;
    case cmdToggleEqualizer:
    case cmdEqualizerOn:
    case cmdEqualizerOff:
        host_.SetEqualizer(code == cmdToggleEqualizer ? !host_.EqualizerOn() : code == cmdEqualizerOn);
        host_.SetRedrawNeeded();
        break;
    case cmdToggleAutoGain:
    case cmdAutoGainOn:
    case cmdAutoGainOff:
        host_.SetAutoGain(code == cmdToggleAutoGain ? !host_.AutoGainOn() : code == cmdAutoGainOn);
        host_.SetRedrawNeeded();
        break;
    // The argument counts from 0 and the host's rating from -2: 0 becomes -2 (unrated), 1 becomes
    // -1 (one star) and 5 becomes 3 (five stars).
    case cmdRateSong:
        // Arguments outside unrated .. five stars are no rating at all.
        if (argument >= 0 && argument <= 5 && host_.RatePlayingSong(argument - 2))
            host_.SetRedrawNeeded();
        break;
    case cmdSeekPercent:
        host_.SeekPercent(argument);
        break;
    case cmdShowTheater:
    case cmdShowTheaterVisible:
        host_.ShowAndActivate();
        break;
    case cmdMinimize:
        host_.MinimizeApplication();
        host_.UpdateNowPlaying();
        break;
    case cmdMaximize:
        host_.MaximizeApplication();
        host_.UpdateNowPlaying();
        break;
    case cmdHideInTray:
        host_.HideInTray();
        break;
    case cmdRestoreTheater:
        restoreTheater();
        break;
    case cmdCloseTheater:
        requestClose();
        break;
    default:
        // The mode is the code less 110, so 113 asks for mode 3. A command refused by its own
        // guard still counts as handled and renews the group's guard. The time is noted again
        // after PlayMore so that the 2000 ms run from its end.
        if (code >= cmdPlayMoreFirst && code <= cmdPlayMoreLast) {
            if (passGuard(lastPlayMore_, kPlayMoreGuardMs)) {
                host_.PlayMore(static_cast<int>(code) - 110);
                lastPlayMore_ = GetTimeMs();
            }
            break;
        }
        return false;
    }
    return true;
}

void TCommandProtocol::handleMiniPlayerCode(std::uint32_t code)
{
    switch (code) {
    case cmdTheaterPlaying:
    case cmdTheaterStopped:
        host_.ApplySnapshot();
        // The mini player updates twice a second while the theater plays and once a second when it
        // is stopped.
        host_.SetMiniUpdateInterval(code == cmdTheaterPlaying ? 500 : 1000);
        break;
    case cmdRefresh:
        host_.ApplySnapshot();
        break;
    case cmdShowMiniPlayer:
        host_.ShowAndActivate();
        break;
    case cmdMiniHideInTray:
        host_.MiniHideInTray();
        break;
    default:
        break;
    }
}

void TCommandProtocol::handleSharedCode(std::uint32_t code)
{
    if (code == cmdPauseForOther) {
        // The flag is set only if the engine was playing, so the resume code cannot start a deck
        // that was already silent. A second pause code leaves it as it is; otherwise it would find
        // the engine paused and the resume would be lost.
        if (!pausedForOther_) {
            pausedForOther_ = host_.EnginePlaying();
            if (pausedForOther_)
                host_.PauseCurrentDeckNow();
        }
    } else if (code == cmdResumeAfterOther) {
        if (pausedForOther_) {
            pausedForOther_ = false;
            host_.RestartCurrentDeck();
        }
    } else if (code == cmdVolumeChanged) {
        host_.RereadWaveVolume();
        host_.SetRedrawNeeded();
    }
}

void TCommandProtocol::requestClose()
{
    if (closeRequested_)
        return;
    // Set before CloseForm, so a close request that arrives during the closing sequence is
    // ignored.
    closeRequested_ = true;
    host_.CloseForm();
}

void TCommandProtocol::startScan(bool forward)
{
    tmSeekTimeout->SetEnabled(true);
    // Noted before the call so that a timer tick during StartScan does not see an old time, and
    // again after it so that the time StartScan takes is not counted towards the timeout.
    lastScan_ = GetTimeMs();
    host_.StartScan(forward);
    lastScan_ = GetTimeMs();
}

void TCommandProtocol::restoreTheater()
{
    // Works as a toggle: a hidden window is shown, an active one goes to the tray, and one that is
    // visible but not active comes to the front.
    if (!host_.FormVisible())
        host_.ShowAndActivate();
    else if (host_.ApplicationActive())
        host_.HideInTray();
    else
        host_.BringApplicationToFront();
}

void TCommandProtocol::NotifyPlayState(int kind)
{
    tmNotifyPlayState->Tag = kind;
    tmNotifyPlayState->SetEnabled(true);
}

void TCommandProtocol::tmNotifyPlayStateTimer()
{
    if (!tmNotifyPlayState->Enabled())
        return;
    // Switched off before the host is called, which makes the timer one-shot and lets a
    // NotifyPlayState made during those calls arm it again.
    tmNotifyPlayState->SetEnabled(false);
    // The state is read now and not when the notice was requested, so several requests before the
    // tick end in one broadcast of the state that holds by then.
    host_.PostBroadcast(gWmMessage, host_.EnginePlaying() ? cmdTheaterPlaying : cmdTheaterStopped, 0);
    host_.FollowPlayingSong();
    host_.SetRedrawNeeded();
}

void TCommandProtocol::tmSeekTimeoutTimer()
{
    // Each accepted scan command renews lastScan_, so a repeated command keeps the scan going.
    // With a tick every 100 ms, the scan ends roughly 500 to 600 ms after the last one.
    if (GetTimeMs() - lastScan_ > kScanTimeoutMs) {
        host_.EndScan();
        tmSeekTimeout->SetEnabled(false);
    }
}
