/*
 * Turns media and volume keys into commands for the theater. Key presses of the watched widget and
 * system command messages meet in AppCommand, which answers at once whether the command is taken
 * and filters out repeats. The work itself is done by tmAppCommandTimer, which finds the waiting
 * command in the timer's Tag. Seeks from the hook module skip that path and reach the host
 * directly.
 */
#include "theater/window/keys/media_keys.h"

#include "foundation/process/hook_seek.h"
#include "foundation/system/system_services.h"
#include "platform/vcl/timer.h"
#include "platform/win/registered_messages.h"
#include "theater/window/base/timer.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

// The numbers are those of the Windows APPCOMMAND codes. None is 0, which AppCommandOfKey uses for
// "no command".
enum : int {
    kMute = 8,
    kVolumeDown = 9,
    kVolumeUp = 10,
    kNext = 11,
    kPrevious = 12,
    kStop = 13,
    kPlayPause = 14,
    kPlay = 46,
    kPause = 47,
};

// Media and volume key presses of one widget, offered to a handler that says whether it took
// them.
class MediaKeyFilter final : public QObject {
public:
    // The widget becomes the parent, so the filter is destroyed with it at the latest.
    MediaKeyFilter(QWidget* widget, std::function<bool(int qtKey)> handler)
        : QObject(widget), handler_(std::move(handler))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true ends the event here. A media key whose command is refused returns false
        // and travels on to the widget.
        return AppCommandOfKey(key) != 0 && handler_(key);
    }

private:
    std::function<bool(int)> handler_;
};

}  // namespace

int AppCommandOfKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_VolumeMute:
        return kMute;
    case Qt::Key_VolumeDown:
        return kVolumeDown;
    case Qt::Key_VolumeUp:
        return kVolumeUp;
    case Qt::Key_MediaNext:
        return kNext;
    case Qt::Key_MediaPrevious:
        return kPrevious;
    case Qt::Key_MediaStop:
        return kStop;
    case Qt::Key_MediaTogglePlayPause:
        return kPlayPause;
    case Qt::Key_MediaPlay:
        return kPlay;
    case Qt::Key_MediaPause:
        return kPause;
    default:
        return 0;
    }
}

TMediaKeys::TMediaKeys(vcl::TComponent* owner, TMediaKeysHost& host, const TMediaKeyOptions& options)
    : vcl::TComponent(owner),
      HookSeekMessage(win::RegisterWindowMessage(QString::fromLatin1(kHookSeekMessage))), Options(options),
      tmAppCommand(NewStoppedTimer(this, kTimerMs, [this](vcl::TComponent*) { tmAppCommandTimer(); })),
      host_(host)
{}

// The filter's handler holds this, so it must not outlive the object. If the widget went first,
// the QPointer is already null and the delete does nothing.
TMediaKeys::~TMediaKeys()
{
    delete keyFilter_.data();
}

int TMediaKeys::WMAppCommand(std::intptr_t lParam)
{
    // The mask drops the top four bits of the upper word: 0x800E0000 shifts to 0x800E and leaves
    // 0x00E, which is 14, play/pause.
    return AppCommand(int((std::uint64_t(lParam) >> 16) & 0xFFF));
}

int TMediaKeys::AppCommand(int command)
{
    if (!host_.TheaterStarted() || !Enabled(command))
        return 0;
    // With a volume key repeating every 30 ms, the press at 0 runs and those at 30 and 60 are
    // swallowed, because each arrival moves last_ and the gap measured is always 30.
    const std::uint32_t gap = command == kVolumeDown || command == kVolumeUp ? kVolumeGapMs : kGapMs;
    const std::uint32_t now = GetTimeMs();
    // Only the key's own repeats are swallowed: another key within the gap (pause right after
    // next) is a command of its own, and one still waiting for the timer runs first.
    if (!last_ || command != lastCommand_ || now - *last_ >= gap) {
        // Tag has room for one command, so a different one still waiting must run before it is
        // overwritten.
        if (tmAppCommand->Enabled() && tmAppCommand->Tag != command)
            tmAppCommandTimer();
        tmAppCommand->Tag = command;
        RestartTimer(tmAppCommand);
    }
    last_ = now;
    lastCommand_ = command;
    return 1;
}

void TMediaKeys::HookSeek(int kind, std::int64_t ms)
{
    const int length = host_.SongLengthSeconds();
    if (!host_.TheaterStarted() || length <= 0)
        return;
    // Widened to 64 bits before the seconds become milliseconds. A seek by counts from the current
    // position, a seek to from the song's start.
    const std::int64_t target
        = kind == kHookSeekTo ? ms : host_.SongPositionSeconds() * std::int64_t(1000) + ms;
    if (target >= length * std::int64_t(1000)) {
        // In a 200 s song at 195 s, a seek by 10000 ms gives 205000, past 200000, and so plays the
        // next song.
        if (kind == kHookSeekBy && Enabled(kNext))
            host_.HandleCommand(8, 0);
        return;
    }
    // Rounds to the nearest second: 12499 ms becomes 12 and 12500 becomes 13. Negative targets are
    // raised to 0 first.
    host_.SeekSong(int((std::max<std::int64_t>(target, 0) + 500) / 1000));
}

void TMediaKeys::WatchKeysOf(QWidget* widget)
{
    // Only one widget is watched at a time; the earlier filter goes before the new one is
    // installed.
    delete keyFilter_.data();
    keyFilter_
        = new MediaKeyFilter(widget, [this](int qtKey) { return AppCommand(AppCommandOfKey(qtKey)) == 1; });
}

bool TMediaKeys::Enabled(int command) const
{
    switch (command) {
    case kMute:
        return Options.Mute;
    case kVolumeDown:
        return Options.VolumeDown;
    case kVolumeUp:
        return Options.VolumeUp;
    case kNext:
        return Options.NextTrack;
    case kPrevious:
        return Options.PrevTrack;
    case kStop:
        return Options.Stop;
    case kPlayPause:
        return Options.PlayPause;
    case kPlay:
        return Options.Play;
    case kPause:
        return Options.Pause;
    default:
        // Unknown numbers count as switched off, which is how AppCommand comes to answer 0 for
        // them.
        return false;
    }
}

void TMediaKeys::tmAppCommandTimer()
{
    // Stopping the timer first makes it one-shot, and also cancels the pending tick when
    // AppCommand calls this directly.
    tmAppCommand->SetEnabled(false);
    const int command = tmAppCommand->Tag;
    if (!Enabled(command))
        return;
    // The host's codes are a separate numbering from the enum: next is 11 here but goes out as 8,
    // which in the enum is mute.
    switch (command) {
    case kMute:
        host_.HandleCommand(15, 0);
        break;
    case kVolumeDown:
        host_.ExecuteWindowCommand(33);
        break;
    case kVolumeUp:
        host_.ExecuteWindowCommand(32);
        break;
    case kNext:
        host_.HandleCommand(8, 0);
        break;
    case kPrevious:
        host_.HandleCommand(9, 0);
        break;
    case kStop:
        if (Options.StopAsPause)
            host_.PauseTheater();
        else
            host_.StopCurrentDeck();
        break;
    case kPlayPause:
        host_.PlayPause();
        break;
    case kPlay:
        host_.Play();
        break;
    case kPause:
        if (Options.PauseOnly)
            host_.PauseTheater();
        else
            host_.PlayPause();
        break;
    default:
        break;
    }
}
