#pragma once

// The multimedia keys (and standard remote controls) as application commands: mute 8, volume
// down 9, volume up 10, next 11, previous 12, stop 13, play/pause 14, play 46, pause 47. Each
// has its own switch; a switched-off or unknown command is answered 0 so the system passes it
// on. An accepted one is answered 1 and guarded against a held key's repeats: the same command
// acts at most once per 50 ms for the volume keys, per 250 ms for the others, counted from its
// last arrival accepted or swallowed (so the repeats keep the gap open); another command is not
// held back by it. What passes runs 10 ms later on a one-shot timer, when its switch is still on
// (a command still waiting runs at once when another one comes). The hook module's seeks (foundation/process/hook_seek.h) go to the song in play
// at once. Main thread only; the delays run on the replaceable clock.

#include "platform/vcl/component.h"

#include <QPointer>
#include <Qt>

#include <array>
#include <cstdint>
#include <optional>

class QWidget;

namespace vcl {
class TTimer;
}

// The switches of the "Keys" section ("MMUse", "MMHook", "MMMute", ..., "MMStopAsPause",
// "MMPausePauseOnly"), as the window's settings record reads them.
struct TMediaKeyOptions {
    bool Use = true;  // the media keys' support
    bool Hook = true;  // also while another program has the focus (with Use)
    bool Mute = false;
    bool VolumeDown = false;
    bool VolumeUp = false;
    bool NextTrack = true;
    bool PrevTrack = true;
    bool Stop = true;
    bool PlayPause = true;
    bool Play = true;
    bool Pause = true;
    bool StopAsPause = true;  // else the stop key stops the current deck
    bool PauseOnly = false;  // else the pause key toggles play/pause
};

// The commands the background hook is told about, in the order it is told.
inline constexpr std::array<int, 9> kHookCommands {11, 12, 46, 47, 13, 14, 8, 10, 9};

// The application command of a Qt media or volume key; 0 for any other key.
int AppCommandOfKey(int qtKey);

class TMediaKeysHost {
public:
    virtual ~TMediaKeysHost() = default;
    virtual bool TheaterStarted() const = 0;
    virtual void HandleCommand(std::uint32_t code, std::int32_t argument) = 0;
    virtual void ExecuteWindowCommand(int command) = 0;
    virtual void PauseTheater() = 0;
    virtual void StopCurrentDeck() = 0;
    virtual void PlayPause() = 0;
    virtual void Play() = 0;
    // The song in play on the current deck: its length and position in seconds (length 0
    // without one), and the play bar's seek to a second of it.
    virtual int SongLengthSeconds() const = 0;
    virtual int SongPositionSeconds() const = 0;
    virtual void SeekSong(int seconds) = 0;
};

class TMediaKeys : public vcl::TComponent {
public:
    static constexpr int kTimerMs = 10;
    static constexpr std::uint32_t kVolumeGapMs = 50;
    static constexpr std::uint32_t kGapMs = 250;

    TMediaKeys(vcl::TComponent* owner, TMediaKeysHost& host, const TMediaKeyOptions& options);
    // Stops watching the widget.
    ~TMediaKeys() override;

    // WM_APPCOMMAND: the command in bits 16 to 27 of lParam. 1 when handled, 0 to pass it on
    // (also before the theater has started).
    int WMAppCommand(std::intptr_t lParam);
    // The same for a command number.
    int AppCommand(int command);
    // The hook module's seek message: kind (THookSeekKind) and milliseconds. Nothing before the
    // theater has started or without a song in play; a target before the song's start seeks to
    // its start; past its end a seek by plays the next song (when the next key's switch is on)
    // and a seek to does nothing.
    void HookSeek(int kind, std::int64_t ms);
    // The number of the hook module's seek message, looked up when the keys are made: each
    // window has its own, from the table the module reads when it posts.
    const unsigned HookSeekMessage;
    // From now on the media and volume key presses that reach the widget are commands; the
    // handled ones go no further.
    void WatchKeysOf(QWidget* widget);
    // Whether the command's switch is on.
    bool Enabled(int command) const;

    TMediaKeyOptions Options;
    vcl::TTimer* tmAppCommand;

private:
    void tmAppCommandTimer();

    TMediaKeysHost& host_;
    std::optional<std::uint32_t> last_;  // when the last command came (taken or swallowed)
    int lastCommand_ = 0;
    QPointer<QObject> keyFilter_;  // a child of the watched widget
};
