#include "theater/window/keys/media_keys.h"

#include "foundation/process/hook_seek.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

#include <QStringList>

// The media keys on a recording host and the fake clock: which command runs what, the switches
// that hand a key back to the system, the 50 ms and 250 ms gaps, and nothing before the start.

namespace {

class RecordingMediaHost final : public TMediaKeysHost {
public:
    bool TheaterStarted() const override { return started; }
    void HandleCommand(std::uint32_t code, std::int32_t argument) override
    {
        calls << QStringLiteral("command %1 %2").arg(code).arg(argument);
    }
    void ExecuteWindowCommand(int command) override { calls << QStringLiteral("window %1").arg(command); }
    void PauseTheater() override { calls << QStringLiteral("pause"); }
    void StopCurrentDeck() override { calls << QStringLiteral("stop"); }
    void PlayPause() override { calls << QStringLiteral("play/pause"); }
    void Play() override { calls << QStringLiteral("play"); }
    int SongLengthSeconds() const override { return length; }
    int SongPositionSeconds() const override { return position; }
    void SeekSong(int seconds) override { calls << QStringLiteral("seek %1").arg(seconds); }

    bool started = true;
    int length = 0, position = 0;
    QStringList calls;
};

TMediaKeyOptions allOn()
{
    TMediaKeyOptions o;
    o.Mute = o.VolumeDown = o.VolumeUp = true;
    return o;
}

class MediaKeysTest : public ::testing::Test {
protected:
    // The command sent as WM_APPCOMMAND's lParam, then the 10 ms timer.
    int send(int command)
    {
        const int result = keys_.WMAppCommand(std::intptr_t(command) << 16 | 0x1234);
        clock_.Advance(TMediaKeys::kTimerMs);
        return result;
    }

    vcl::FakeClock clock_ {100'000};
    RecordingMediaHost host_;
    TMediaKeys keys_ {nullptr, host_, allOn()};
};

TEST_F(MediaKeysTest, EachCommandRunsItsAction)
{
    struct Case {
        int command;
        const char* action;
    };
    const Case cases[] = {{8, "command 15 0"}, {9, "window 33"},    {10, "window 32"},
                          {11, "command 8 0"}, {12, "command 9 0"}, {13, "pause"},
                          {14, "play/pause"},  {46, "play"},        {47, "play/pause"}};
    for (const Case& c : cases) {
        host_.calls.clear();
        clock_.Advance(1000);
        EXPECT_EQ(send(c.command), 1) << c.command;
        EXPECT_EQ(host_.calls, QStringList {QString::fromLatin1(c.action)}) << c.command;
    }
    keys_.Options.StopAsPause = false;
    keys_.Options.PauseOnly = true;
    host_.calls.clear();
    clock_.Advance(1000);
    send(13);
    clock_.Advance(1000);
    send(47);
    EXPECT_EQ(host_.calls, (QStringList {"stop", "pause"}));
}

TEST_F(MediaKeysTest, SwitchedOffUnknownAndEarlyCommandsGoBackToTheSystem)
{
    keys_.Options.Stop = false;
    EXPECT_EQ(send(13), 0);
    EXPECT_EQ(send(7), 0);
    EXPECT_EQ(send(0), 0);
    host_.started = false;
    EXPECT_EQ(send(14), 0);
    EXPECT_TRUE(host_.calls.isEmpty());
    // The defaults leave the volume keys to the desktop.
    TMediaKeys defaults(nullptr, host_, TMediaKeyOptions {});
    host_.started = true;
    EXPECT_EQ(defaults.AppCommand(9), 0);
    EXPECT_EQ(defaults.AppCommand(8), 0);
    EXPECT_EQ(defaults.AppCommand(14), 1);
}

TEST_F(MediaKeysTest, ASwitchTurnedOffBeforeTheTimerStopsTheAction)
{
    EXPECT_EQ(keys_.AppCommand(11), 1);
    keys_.Options.NextTrack = false;
    clock_.Advance(TMediaKeys::kTimerMs);
    EXPECT_TRUE(host_.calls.isEmpty());
}

TEST_F(MediaKeysTest, HeldKeysActOncePerGapAndRepeatsKeepTheGapOpen)
{
    // Volume down held with repeats every 30 ms: only the first acts, as each repeat extends the
    // 50 ms gap.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(send(9), 1);
        clock_.Advance(20);
    }
    EXPECT_EQ(host_.calls, QStringList {"window 33"});
    // After a pause of the gap the key acts again.
    clock_.Advance(TMediaKeys::kVolumeGapMs);
    send(9);
    EXPECT_EQ(host_.calls.size(), 2);

    // Other keys: 250 ms for each key's own repeats.
    host_.calls.clear();
    clock_.Advance(1000);
    send(11);
    clock_.Advance(200);
    EXPECT_EQ(send(11), 1);  // swallowed: 210 ms after the same key
    clock_.Advance(TMediaKeys::kGapMs);
    send(11);
    EXPECT_EQ(host_.calls, (QStringList {"command 8 0", "command 8 0"}));
}

// Another key within the gap is not a repeat: pause right after next pauses the new song, and a
// key that comes before the one before it has run lets that one run first.
TEST_F(MediaKeysTest, AnotherKeyWithinTheGapActsAfterTheOneBefore)
{
    send(11);
    clock_.Advance(100);
    EXPECT_EQ(send(47), 1);
    EXPECT_EQ(host_.calls, (QStringList {"command 8 0", "play/pause"}));

    host_.calls.clear();
    clock_.Advance(1000);
    EXPECT_EQ(keys_.AppCommand(11), 1);
    EXPECT_EQ(keys_.AppCommand(13), 1);
    clock_.Advance(TMediaKeys::kTimerMs);
    EXPECT_EQ(host_.calls, (QStringList {"command 8 0", "pause"}));
}

// The hook module's seeks on a song of 200 s at 60 s: by an offset from the position, to a
// position; kept to the song's start, past its end the next song for a seek by only.
TEST_F(MediaKeysTest, TheHookModulesSeeksGoToTheSongInPlay)
{
    struct Case {
        const char* name;
        int kind;
        std::int64_t ms;
        bool nextOn;
        const char* action;  // null: nothing
    };
    const Case cases[] = {
        {"forward", kHookSeekBy, 10'000, true, "seek 70"},
        {"back", kHookSeekBy, -15'400, true, "seek 45"},
        {"back past the start", kHookSeekBy, -90'000, true, "seek 0"},
        {"past the end", kHookSeekBy, 150'000, true, "command 8 0"},
        {"past the end, next off", kHookSeekBy, 150'000, false, nullptr},
        {"to", kHookSeekTo, 123'600, true, "seek 124"},
        {"to the end", kHookSeekTo, 200'000, true, nullptr},
    };
    host_.length = 200;
    host_.position = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.calls.clear();
        keys_.Options.NextTrack = c.nextOn;
        keys_.HookSeek(c.kind, c.ms);
        EXPECT_EQ(host_.calls, c.action ? QStringList {QString::fromLatin1(c.action)} : QStringList());
    }
    host_.calls.clear();
    host_.started = false;
    keys_.HookSeek(kHookSeekTo, 1000);
    host_.started = true;
    host_.length = 0;
    keys_.HookSeek(kHookSeekTo, 1000);
    EXPECT_TRUE(host_.calls.isEmpty()) << "before the start and without a song nothing seeks";
}

TEST(MediaKeyOfQtKey, MediaAndVolumeKeysMapToTheirCommands)
{
    EXPECT_EQ(AppCommandOfKey(Qt::Key_VolumeMute), 8);
    EXPECT_EQ(AppCommandOfKey(Qt::Key_VolumeDown), 9);
    EXPECT_EQ(AppCommandOfKey(Qt::Key_VolumeUp), 10);
    EXPECT_EQ(AppCommandOfKey(Qt::Key_MediaNext), 11);
    EXPECT_EQ(AppCommandOfKey(Qt::Key_MediaPrevious), 12);
    EXPECT_EQ(AppCommandOfKey(Qt::Key_MediaStop), 13);
    EXPECT_EQ(AppCommandOfKey(Qt::Key_MediaTogglePlayPause), 14);
    EXPECT_EQ(AppCommandOfKey(Qt::Key_MediaPlay), 46);
    EXPECT_EQ(AppCommandOfKey(Qt::Key_MediaPause), 47);
    EXPECT_EQ(AppCommandOfKey(Qt::Key_Space), 0);
}

}  // namespace
