#pragma once

// The studio's side of the program family's messages: the registered messages posted to its
// thread ("QuitZorvane", "TerminateZorvane", "Zorvane-ShowStudio", "Zorvane-Message"), the
// command record a second start of the program hands over (WM_COPYDATA), the play-state notice
// it broadcasts to the other players 100 ms after its own player starts or stops, and the
// device-change re-timing of the favourites check. The window is reached through
// TStudioMessageHost. Timers run on vcl::TTimer and times on the 64-bit monotonic clock.
// Main thread only.

#include "platform/vcl/component.h"
#include "platform/win/win_types.h"

#include <QString>

namespace vcl {
class TTimer;
}

// What the messages need of the studio window and its player.
class TStudioMessageHost {
public:
    virtual ~TStudioMessageHost() = default;

    // The player: whether it exists, whether it plays now, its pause toggle.
    virtual bool PlayerExists() const = 0;
    virtual bool PlayerPlaying() const = 0;
    virtual void TogglePause() = 0;
    // The player tool bar's buttons, as a click would run them.
    virtual void btnPlayClick() = 0;
    virtual void btnPauseClick() = 0;
    virtual void btnStopClick() = 0;
    virtual void btnNextClick() = 0;
    virtual void btnPreviousClick() = 0;
    // Re-reads the system wave volume (low values as they are) and answers the engine volume.
    virtual int ReadWaveVolume() = 0;
    virtual void SetVolumeBar(int position) = 0;
    virtual int VolumeBarMax() const = 0;

    // The window: closes normally (saving), ends the process at once (nothing saved), comes
    // to the front.
    virtual void CloseWindow() = 0;
    virtual void TerminateProcessNow() = 0;
    virtual void BringToFront() = 0;
    virtual void FocusFolderTree() = 0;
    virtual void FocusFileList() = 0;

    // The folder tree and the file list for a hand-over.
    virtual bool TreeShowsFolder(const QString& folder) const = 0;
    // Roots the tree at `root` (or at the special folder that holds `folder`; `root` empty or
    // missing: at `folder` itself) with `folder` selected.
    virtual void SetTreeRootAndFolder(const QString& root, const QString& folder) = 0;
    virtual void SetPendingSelection(const QString& file) = 0;
    virtual void SelectFileByPath(const QString& file) = 0;
    // Refreshes the tree and refills the file list from its folder.
    virtual void RefreshTreeAndList() = 0;

    // Posts a registered message to every top-level window of the system.
    virtual void PostBroadcast(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) = 0;
};

class TStudioMessages : public vcl::TComponent {
public:
    // Zorvane-Message codes the studio acts on or sends.
    static constexpr int cmdPauseForOther = 1;
    static constexpr int cmdResumeAfterOther = 2;
    static constexpr int cmdTheaterPlaying = 3;
    static constexpr int cmdTheaterStopped = 4;
    static constexpr int cmdStudioPlay = 10;
    static constexpr int cmdStudioPause = 11;
    static constexpr int cmdStudioStop = 12;
    static constexpr int cmdStudioNext = 13;
    static constexpr int cmdStudioPrevious = 14;
    static constexpr int cmdVolumeChanged = 100;
    static constexpr int kShowStudioGuardMs = 500;

    TStudioMessages(vcl::TComponent* owner, TStudioMessageHost& host);

    // The application's message hook: acts on the four registered messages (gWmQuit,
    // gWmTerminate, gWmShowStudio, gWmMessage); Handled is set for the last two.
    void OnAppMessage(win::UINT message, win::WPARAM wParam, win::LPARAM lParam, bool& Handled);
    // WM_COPYDATA: a hand-over record of the wrong size is dropped (and logged); one whose
    // folder is missing changes nothing. True when it was acted on.
    bool WMCopyData(const win::COPYDATASTRUCT* data);
    // The player's state event arms the notice: codes 1, 2 and 3 (not while closing).
    void PlayStateChanged(int code, bool closing);
    // WM_DEVICECHANGE: the favourites check runs 5 s later; then its interval is 60 s again.
    void WMDeviceChange();

    bool PausedForTheater() const { return pausedForTheater_; }

    vcl::TTimer* tmNotifyPlayState;
    vcl::TTimer* tmNextShortcutCheck;

private:
    void HandleCommand(int code);
    void tmNotifyPlayStateTimer();

    TStudioMessageHost& host_;
    bool pausedForTheater_ = false;
    bool quitting_ = false;
    std::int64_t lastShowStudio_ = 0;
    bool shownStudio_ = false;
};
