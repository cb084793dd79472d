/*
 * Turns messages from other programs into calls on the studio window, and the studio's own play
 * state into a notice for other players. Posted messages enter through OnAppMessage, which passes
 * command codes to HandleCommand; a folder hand-over enters through WMCopyData. PlayStateChanged
 * only arms a timer, and the timer's handler looks at the player and broadcasts. The flags kept
 * between calls stop a repeated message from closing, showing or pausing twice.
 */
#include "studio/player/studio_messages.h"

#include "foundation/process/command_record.h"
#include "foundation/process/environment.h"
#include "foundation/system/system_services.h"
#include "platform/vcl/timer.h"

#include <QFileInfo>

#include <cmath>

namespace {

constexpr int kStudioNoticeDelayMs = 100;
constexpr int kStudioShortcutCheckSoonMs = 5000;
constexpr int kStudioShortcutCheckMs = 60000;

}  // namespace

TStudioMessages::TStudioMessages(vcl::TComponent* owner, TStudioMessageHost& host)
    : vcl::TComponent(owner), host_(host)
{
    tmNotifyPlayState = new vcl::TTimer(this);
    // Both timers start switched off and switch themselves off when they fire, so each arming
    // gives one run.
    tmNotifyPlayState->SetEnabled(false);
    tmNotifyPlayState->SetInterval(kStudioNoticeDelayMs);
    tmNotifyPlayState->SetOnTimer([this](vcl::TComponent*) { tmNotifyPlayStateTimer(); });
    tmNextShortcutCheck = new vcl::TTimer(this);
    tmNextShortcutCheck->SetEnabled(false);
    tmNextShortcutCheck->SetInterval(kStudioShortcutCheckMs);
    // The favourites check behind this timer has nothing to do: it only keeps its rhythm.
    tmNextShortcutCheck->SetOnTimer([this](vcl::TComponent*) {
        tmNextShortcutCheck->SetEnabled(false);
        tmNextShortcutCheck->SetInterval(kStudioShortcutCheckMs);
    });
}

void TStudioMessages::OnAppMessage(win::UINT message, win::WPARAM wParam, win::LPARAM, bool& Handled)
{
    // RegisterWindowMessage answers 0 when it fails, so a message of 0 could otherwise match an id
    // that was never registered.
    if (message == 0)
        return;
    if (message == gWmQuit) {
        if (!quitting_) {
            // Set before the call, so a second quit message that arrives while the window is
            // closing does not close it again.
            quitting_ = true;
            host_.CloseWindow();
        }
    } else if (message == gWmTerminate) {
        host_.TerminateProcessNow();
    } else if (message == gWmShowStudio) {
        Handled = true;
        // The 64-bit clock never wraps, so the guard holds however long the program runs.
        const std::int64_t now = GetTimeMs64();
        // The first request passes whatever the clock says. A dropped request does not move
        // lastShowStudio_: after one shown at 1000 ms, 1400 is dropped and 1501 passes.
        if (shownStudio_ && now - lastShowStudio_ <= kShowStudioGuardMs)
            return;
        shownStudio_ = true;
        lastShowStudio_ = now;
        host_.BringToFront();
        host_.FocusFolderTree();
    } else if (message == gWmMessage) {
        Handled = true;
        HandleCommand(int(wParam));
    }
}

void TStudioMessages::HandleCommand(int code)
{
    switch (code) {
    case cmdTheaterPlaying:
        if (!pausedForTheater_) {
            // Remembers whether the studio itself paused here, so that cmdTheaterStopped does not
            // start a player that was already silent. A repeated cmdTheaterPlaying is skipped, as
            // a second toggle would resume the song.
            pausedForTheater_ = host_.PlayerExists() && host_.PlayerPlaying();
            if (pausedForTheater_)
                host_.TogglePause();
        }
        break;
    case cmdTheaterStopped:
        if (pausedForTheater_) {
            pausedForTheater_ = false;
            host_.TogglePause();
        }
        break;
    case cmdStudioPlay:
        host_.btnPlayClick();
        break;
    case cmdStudioPause:
        host_.btnPauseClick();
        break;
    case cmdStudioStop:
        host_.btnStopClick();
        break;
    case cmdStudioNext:
        host_.btnNextClick();
        break;
    case cmdStudioPrevious:
        host_.btnPreviousClick();
        break;
    case cmdVolumeChanged:
        if (host_.PlayerExists()) {
            const int volume = host_.ReadWaveVolume();
            // Scales 0..100 to the bar and rounds: 47 on a bar of 25 is 11.75, so position 12.
            host_.SetVolumeBar(int(std::lround(volume / 100.0 * host_.VolumeBarMax())));
        }
        break;
    // cmdPauseForOther and cmdResumeAfterOther land here too: the studio sends them but does not
    // act on them.
    default:
        break;
    }
}

bool TStudioMessages::WMCopyData(const win::COPYDATASTRUCT* data)
{
    TCommandRecord record;
    if (!ReadCommandRecord(data, record))
        return false;
    const QString root = record.Text(TCommandRecord::kRootFolder);
    const QString folder = record.Text(TCommandRecord::kFolderToOpen);
    const QString file = record.Text(TCommandRecord::kFileToSelect);
    // Checked before the window is touched, so a hand-over without a usable folder leaves tree and
    // list as they were.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Must be asked before SetTreeRootAndFolder, which selects the folder and so changes the
    // answer.
    const bool shown = host_.TreeShowsFolder(folder);
    host_.SetTreeRootAndFolder(!root.isEmpty() && QFileInfo(root).isDir() ? root : QString(), folder);
    host_.SetPendingSelection(file);
    // With the folder already shown the file can be selected at once; otherwise the list has to be
    // refilled first.
    if (shown && !file.isEmpty()) {
        host_.SelectFileByPath(file);
    } else {
        host_.RefreshTreeAndList();
        // The folder change cleared it; the list selects it once filled.
        host_.SetPendingSelection(file);
    }
    host_.BringToFront();
    host_.FocusFileList();
    return true;
}

void TStudioMessages::PlayStateChanged(int code, bool closing)
{
    if (closing || code < 1 || code > 3)
        return;
    tmNotifyPlayState->Tag = code == 1 ? 1 : 2;
    // Switching off and on starts the 100 ms again, so a burst of events leads to one notice after
    // the last of them.
    tmNotifyPlayState->SetEnabled(false);
    tmNotifyPlayState->SetEnabled(true);
}

void TStudioMessages::tmNotifyPlayStateTimer()
{
    tmNotifyPlayState->SetEnabled(false);
    // The player may have gone during the delay; then no notice is sent.
    if (!host_.PlayerExists())
        return;
    // Sampled now: quick state changes send one notice of how things ended up.
    host_.PostBroadcast(gWmMessage, host_.PlayerPlaying() ? cmdPauseForOther : cmdResumeAfterOther, 0);
}

void TStudioMessages::WMDeviceChange()
{
    // The short interval holds for one run: the timer's handler puts the 60 s back.
    tmNextShortcutCheck->SetInterval(kStudioShortcutCheckSoonMs);
    tmNextShortcutCheck->SetEnabled(true);
}
