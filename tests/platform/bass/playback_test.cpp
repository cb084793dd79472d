// Playback through the stepped fake of device 0: what the mixer plays, positions, syncs of
// played sound, stalls, pauses, restarts and slides.

#include <gtest/gtest.h>

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/bass/bass.h"
#include "platform/bass/output/stepped_output.h"
#include "platform/wave/wave_out.h"
#include "tests/platform/bass/audio_fixtures.h"

using namespace bass;

namespace {

class PlaybackTest : public zv::test::SteppedDeviceTest<> {
protected:
    // Steps the device by frames in blocks, updating the buffers between blocks as the
    // engine's update thread does; returns what was played.
    static std::vector<float> Play(std::uint32_t frames, std::uint32_t block = 441)
    {
        std::vector<float> all;
        while (frames > 0) {
            const std::uint32_t n = std::min(frames, block);
            BASS_Update();
            const std::vector<float> part = StepOutput(n);
            all.insert(all.end(), part.begin(), part.end());
            frames -= n;
        }
        return all;
    }

    static HSTREAM OpenTone(const char* name, int frames, DWORD flags = 0)
    {
        const QByteArray file = zv::test::WriteToneWav(name, frames).toUtf8();
        return BASS_StreamCreateFile(false, file.constData(), 0, 0, flags);
    }
};

// A procedure that counts upwards: sample i of the stream is i (mod 30000) on both sides.
struct Counter {
    int next = 0;
    int available = 1 << 30;  // frames it may still hand out; 0 = stall
};

DWORD CountUp(HSTREAM, void* buffer, DWORD length, void* user)
{
    auto* counter = static_cast<Counter*>(user);
    auto* out = static_cast<std::int16_t*>(buffer);
    const int frames = std::min<int>(static_cast<int>(length / 4), counter->available);
    for (int i = 0; i < frames; ++i) {
        out[2 * i] = out[2 * i + 1] = static_cast<std::int16_t>(counter->next++ % 30000);
    }
    counter->available -= frames;
    return static_cast<DWORD>(frames) * 4;
}

int Sample(float v)
{
    return static_cast<int>(std::lround(v * 32768.0f));
}

struct Fired {
    int count = 0;
    DWORD channel = 0;
};

void CountSync(HSYNC, DWORD channel, DWORD, void* user)
{
    auto* fired = static_cast<Fired*>(user);
    ++fired->count;
    fired->channel = channel;
}

TEST(DeviceSetUp, BadDevicesAndDoubleInitFailWithTheirCodes)
{
    EXPECT_FALSE(BASS_Init(-7, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    Counter counter;
    EXPECT_EQ(BASS_StreamCreate(44100, 2, 0, CountUp, &counter), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_FALSE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
    BASS_INFO info;
    ASSERT_TRUE(BASS_GetInfo(&info));
    EXPECT_GE(info.dsver, 8u);
    EXPECT_EQ(info.freq, 44100u);
    EXPECT_NE(BASS_PluginLoad("bassflac.dll", 0), 0u);
    EXPECT_TRUE(BASS_Free());
}

// A sound card is opened by the first play, not by BASS_Init: a card that cannot be opened (one
// that does not exist, or none at all) shows only then, and the device plays in silence, here
// on the stepped fake, saying so once per failed open.
std::atomic<int> gSilentFallbacks {0};

class CardAtFirstPlay : public testing::TestWithParam<std::pair<int, bool>> {
protected:
    void SetUp() override
    {
        gSilentFallbacks = 0;
        UseSteppedOutput(true);
        RefuseSoundCards(GetParam().second);
        SetSilentFallbackNotice([] { ++gSilentFallbacks; });
    }
    void TearDown() override
    {
        BASS_Free();
        SetSilentFallbackNotice(nullptr);
        RefuseSoundCards(false);
        UseSteppedOutput(false);
    }
};

TEST_P(CardAtFirstPlay, ACardThatCannotOpenFallsBackToSilenceAtTheFirstPlay)
{
    ASSERT_TRUE(BASS_Init(GetParam().first, 44100, 0, nullptr, nullptr));
    ASSERT_TRUE(BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 0));
    Counter counter;
    const HSTREAM stream = BASS_StreamCreate(44100, 2, 0, CountUp, &counter);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(gSilentFallbacks.load(), 0);
    EXPECT_TRUE(StepOutput(10).empty());
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    EXPECT_EQ(gSilentFallbacks.load(), 1);
    BASS_Update();
    const std::vector<float> played = StepOutput(3);
    ASSERT_EQ(played.size(), 6u);
    EXPECT_EQ(Sample(played[4]), 2);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    EXPECT_EQ(gSilentFallbacks.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cards, CardAtFirstPlay,
                         testing::Values(std::make_pair(1000, false),
                                         std::make_pair(BASS_DEVICE_DEFAULT, true)),
                         [](const testing::TestParamInfo<std::pair<int, bool>>& info) {
                             return std::string(info.param.second ? "Refused" : "Missing");
                         });

TEST_F(PlaybackTest, MixerPlaysAProcedureStreamSampleExactly)
{
    Counter counter;
    const HSTREAM stream = BASS_StreamCreate(44100, 2, 0, CountUp, &counter);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    EXPECT_EQ(BASS_ChannelIsActive(stream), DWORD {BASS_ACTIVE_PLAYING});
    const std::vector<float> played = Play(5000);
    ASSERT_EQ(played.size(), 10000u);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(Sample(played[2 * i]), i) << i;
        ASSERT_EQ(Sample(played[2 * i + 1]), i) << i;
    }
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 5000u * 4);
    EXPECT_EQ(BASS_ChannelGetLength(stream), ~QWORD {0});
    const DWORD level = BASS_ChannelGetLevel(stream);
    EXPECT_EQ(level & 0xffff, 4999u);  // the loudest sample of the last block
}

// The theater's gapless output: one playing stream whose procedure reads decoder A and goes
// on to decoder B inside the same call; what the device plays is A's samples then B's.
struct Decks {
    HSTREAM decoders[2];
    int current = 0;
};

DWORD PullDecks(HSTREAM, void* buffer, DWORD length, void* user)
{
    auto* decks = static_cast<Decks*>(user);
    DWORD done = 0;
    while (done < length && decks->current < 2) {
        const DWORD n = BASS_ChannelGetData(decks->decoders[decks->current],
                                            static_cast<char*>(buffer) + done, length - done);
        if (n == 0 || n == ~DWORD {0})
            ++decks->current;
        else
            done += n;
    }
    return decks->current >= 2 ? done | BASS_STREAMPROC_END : done;
}

TEST_F(PlaybackTest, GaplessOutputPlaysOneFileAfterTheOtherSampleExactly)
{
    const QString a = zv::test::Encode(zv::test::Codec::Flac,
                                       zv::test::WriteToneWav("a.wav", 10007, 44100, 2, 16, 440), "a.flac");
    const QString b = zv::test::Encode(zv::test::Codec::Flac,
                                       zv::test::WriteToneWav("b.wav", 7919, 44100, 2, 16, 700), "b.flac");
    std::vector<std::int16_t> expected;
    for (const QString& file : {a, b}) {
        const QByteArray name = file.toUtf8();
        const std::vector<std::int16_t> part = zv::test::AsSamples(
            zv::test::DecodeAll(BASS_StreamCreateFile(false, name.constData(), 0, 0, BASS_STREAM_DECODE)));
        expected.insert(expected.end(), part.begin(), part.end());
    }
    ASSERT_EQ(expected.size(), (10007u + 7919u) * 2);
    const QByteArray nameA = a.toUtf8();
    const QByteArray nameB = b.toUtf8();
    Decks decks {{BASS_StreamCreateFile(false, nameA.constData(), 0, 0, BASS_STREAM_DECODE),
                  BASS_StreamCreateFile(false, nameB.constData(), 0, 0, BASS_STREAM_DECODE)}};
    const HSTREAM output = BASS_StreamCreate(44100, 2, 0, PullDecks, &decks);
    Fired end;
    ASSERT_NE(BASS_ChannelSetSync(output, BASS_SYNC_END, 0, CountSync, &end), 0u);
    ASSERT_TRUE(BASS_ChannelPlay(output, false));
    const std::vector<float> played = Play(10007 + 7919 + 100, 997);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(Sample(played[i]), expected[i]) << i;
    EXPECT_EQ(Sample(played[expected.size()]), 0);
    EXPECT_EQ(end.count, 1);
    EXPECT_EQ(BASS_ChannelIsActive(output), DWORD {BASS_ACTIVE_STOPPED});
}

TEST_F(PlaybackTest, ProcedureWithNothingStallsAndResumes)
{
    Counter counter;
    counter.available = 100;
    const HSTREAM stream = BASS_StreamCreate(44100, 2, 0, CountUp, &counter);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    const std::vector<float> first = Play(300);
    EXPECT_EQ(BASS_ChannelIsActive(stream), DWORD {BASS_ACTIVE_STALLED});
    EXPECT_EQ(Sample(first[2 * 99]), 99);
    EXPECT_EQ(Sample(first[2 * 100]), 0);  // silence while stalled
    counter.available = 1000;
    const std::vector<float> second = Play(200);
    EXPECT_EQ(BASS_ChannelIsActive(stream), DWORD {BASS_ACTIVE_PLAYING});
    EXPECT_EQ(Sample(second[0]), 100);  // nothing lost across the stall
}

TEST_F(PlaybackTest, PauseHoldsThePositionAndRestartDropsTheBuffer)
{
    Counter counter;
    const HSTREAM stream = BASS_StreamCreate(44100, 2, 0, CountUp, &counter);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    Play(1000);
    ASSERT_TRUE(BASS_ChannelPause(stream));
    EXPECT_EQ(BASS_ChannelIsActive(stream), DWORD {BASS_ACTIVE_PAUSED});
    const std::vector<float> silent = Play(500);
    EXPECT_EQ(Sample(silent[0]), 0);
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 1000u * 4);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    EXPECT_EQ(Sample(Play(1)[0]), 1000);
    // A restart drops what was buffered: the next sample played is the procedure's next.
    const int next = counter.next;
    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
    EXPECT_EQ(Sample(Play(1)[0]), next % 30000);
}

// The engine restarts its output stream while it holds its own lock; at that moment the
// update thread may be inside the stream's procedure, waiting for that very lock.
struct Gate {
    std::mutex engineLock;
    std::atomic<bool> armed {false};
    std::atomic<bool> inside {false};
    Counter counter;
};

DWORD CountUpBehindGate(HSTREAM handle, void* buffer, DWORD length, void* user)
{
    auto* gate = static_cast<Gate*>(user);
    if (gate->armed.exchange(false)) {
        gate->inside.store(true);
        std::lock_guard wait(gate->engineLock);
    }
    return CountUp(handle, buffer, length, &gate->counter);
}

TEST_F(PlaybackTest, RestartNeverWaitsForAProcedureRunningOnAnotherThread)
{
    Gate gate;
    const HSTREAM stream = BASS_StreamCreate(44100, 2, 0, CountUpBehindGate, &gate);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    StepOutput(2000);  // room in the buffer for the update below
    std::unique_lock engine(gate.engineLock);
    gate.armed.store(true);
    std::thread updater([] { BASS_Update(); });
    while (!gate.inside.load())
        std::this_thread::yield();
    auto restart = std::async(std::launch::async, [stream] { return BASS_ChannelPlay(stream, true); });
    // Only a guard against hanging the run: a restart that waits for the procedure never
    // returns while the lock is held, and letting the lock go ends the wait.
    const bool returned = restart.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    engine.unlock();
    updater.join();
    EXPECT_TRUE(returned) << "the restart waited for the stream procedure";
    EXPECT_TRUE(restart.get());
    // The flush was made once the procedure returned: what it gave meanwhile is dropped as
    // well, and playback goes on from the procedure's next sample.
    const int next = gate.counter.next;
    EXPECT_EQ(BASS_ChannelGetPosition(stream), QWORD(next) * 4);
    EXPECT_EQ(Sample(Play(1)[0]), next % 30000);
}

TEST_F(PlaybackTest, PositionSyncFiresWhenItsByteIsPlayed)
{
    const HSTREAM stream = OpenTone("pos.wav", 44100);
    ASSERT_NE(stream, 0u);
    Fired fired;
    const HSYNC sync = BASS_ChannelSetSync(stream, BASS_SYNC_POS, 11025 * 4, CountSync, &fired);
    ASSERT_NE(sync, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    Play(11024);
    EXPECT_EQ(fired.count, 0);  // decoded long ago, not yet played
    Play(1);
    EXPECT_EQ(fired.count, 1);
    EXPECT_EQ(fired.channel, stream);
    Play(2000);
    EXPECT_EQ(fired.count, 1);
    EXPECT_TRUE(BASS_ChannelRemoveSync(stream, sync));
    EXPECT_FALSE(BASS_ChannelRemoveSync(stream, sync));
}

TEST_F(PlaybackTest, EndSyncFiresAndTheChannelStopsWhenTheLastSampleIsPlayed)
{
    const HSTREAM stream = OpenTone("end.wav", 4410);
    Fired fired;
    ASSERT_NE(BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, CountSync, &fired), 0u);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    Play(4409);
    EXPECT_EQ(fired.count, 0);
    EXPECT_EQ(BASS_ChannelIsActive(stream), DWORD {BASS_ACTIVE_PLAYING});
    Play(10);
    EXPECT_EQ(fired.count, 1);
    EXPECT_EQ(BASS_ChannelIsActive(stream), DWORD {BASS_ACTIVE_STOPPED});
    // Played again after its end, a file starts from the beginning.
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    Play(5000);
    EXPECT_EQ(fired.count, 2);
}

TEST_F(PlaybackTest, SlideToMinusTwoEndsInSilenceAndStopsAtTheSlideEnd)
{
    Counter counter;
    const HSTREAM stream = BASS_StreamCreate(44100, 2, BASS_STREAM_AUTOFREE, CountUp, &counter);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    Play(1000);
    ASSERT_TRUE(BASS_ChannelSlideAttributes(stream, -1, -2, -101, 100));  // 4410 frames
    const std::vector<float> fade = Play(4410);
    // Sample by sample: halfway through the slide the volume is about one half.
    EXPECT_NEAR(fade[2 * 2205] / (3205 / 32768.0f), 0.5f, 0.01f);
    EXPECT_LT(std::fabs(fade[2 * 4409]), 2.0f / 32768.0f);
    EXPECT_EQ(BASS_ChannelIsActive(stream), DWORD {BASS_ACTIVE_STOPPED});
    const std::vector<float> after = Play(500);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float v) { return v == 0.0f; }));
    // Auto-free: the handle is gone once the slide stopped it.
    EXPECT_EQ(BASS_ChannelGetPosition(stream), ~QWORD {0});
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(PlaybackTest, VolumePanAndRateApplyInTheMixer)
{
    Counter counter;
    const HSTREAM stream = BASS_StreamCreate(44100, 2, 0, CountUp, &counter);
    ASSERT_TRUE(BASS_ChannelSetAttributes(stream, 22050, 50, 100));
    DWORD freq = 0;
    DWORD volume = 0;
    int pan = 0;
    ASSERT_TRUE(BASS_ChannelGetAttributes(stream, &freq, &volume, &pan));
    EXPECT_EQ(freq, 22050u);
    EXPECT_EQ(volume, 50u);
    EXPECT_EQ(pan, 100);
    EXPECT_FALSE(BASS_ChannelSetAttributes(stream, -1, 101, -101));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    const std::vector<float> played = Play(2000);
    // Half rate: device frame 2k plays source frame k; right only, at half volume.
    EXPECT_EQ(Sample(played[2 * 1000]), 0);
    EXPECT_EQ(Sample(played[2 * 1000 + 1]), 250);
    EXPECT_EQ(Sample(played[2 * 1001 + 1]), 250);  // halfway between 500 and 501, halved
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 1000u * 4);
}

TEST_F(PlaybackTest, TheWaveOutVolumeScalesWhatTheMixerPlays)
{
    Counter counter;
    const HSTREAM stream = BASS_StreamCreate(44100, 2, 0, CountUp, &counter);
    // Left at half, right silent: left in the low half, right in the high half.
    ASSERT_EQ(wave::waveOutSetVolume(wave::WAVE_MAPPER, 0x00008000u), wave::MMSYSERR_NOERROR);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    const std::vector<float> played = Play(1000);
    ASSERT_EQ(wave::waveOutSetVolume(wave::WAVE_MAPPER, 0xFFFFFFFFu), wave::MMSYSERR_NOERROR);
    EXPECT_EQ(Sample(played[2 * 600]), 300);
    EXPECT_EQ(Sample(played[2 * 600 + 1]), 0);
}

TEST_F(PlaybackTest, SeekingAPlayingFileDropsTheBufferedSound)
{
    const QString path = zv::test::WriteToneWav("seek-play.wav", 44100);
    const QByteArray file = path.toUtf8();
    const HSTREAM decoder = BASS_StreamCreateFile(false, file.constData(), 0, 0, BASS_STREAM_DECODE);
    const std::vector<std::int16_t> samples = zv::test::AsSamples(zv::test::DecodeAll(decoder));
    const HSTREAM stream = BASS_StreamCreateFile(false, file.constData(), 0, 0, 0);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    Play(1000);
    ASSERT_TRUE(BASS_ChannelSetPosition(stream, 20000 * 4));
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 20000u * 4);
    const std::vector<float> played = Play(3);
    EXPECT_EQ(Sample(played[0]), samples[2 * 20000]);
    EXPECT_EQ(Sample(played[5]), samples[2 * 20002 + 1]);
    // A restart plays the file from its beginning.
    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
    EXPECT_EQ(Sample(Play(1)[1]), samples[1]);
}

TEST_F(PlaybackTest, StoppedOutputConsumesNothingUntilAChannelPlays)
{
    Counter counter;
    const HSTREAM stream = BASS_StreamCreate(44100, 2, 0, CountUp, &counter);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    Play(100);
    ASSERT_TRUE(BASS_Stop());
    EXPECT_TRUE(StepOutput(100).empty());
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 100u * 4);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    EXPECT_EQ(Sample(Play(1)[0]), 100);
}

TEST_F(PlaybackTest, StopOfAnAutoFreeChannelFreesIt)
{
    const HSTREAM stream = OpenTone("autofree.wav", 4410, 0);
    ASSERT_TRUE(BASS_ChannelSetFlags(stream, BASS_STREAM_AUTOFREE));
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    ASSERT_TRUE(BASS_ChannelStop(stream));
    EXPECT_FALSE(BASS_ChannelPlay(stream, false));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(PlaybackTest, DecodeOnlyChannelsCannotBePlayedButPreBuffer)
{
    const HSTREAM stream = OpenTone("decode.wav", 8820, BASS_STREAM_DECODE);
    EXPECT_FALSE(BASS_ChannelPlay(stream, false));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DECODE);
    ASSERT_TRUE(BASS_ChannelPreBuf(stream, 500));
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 0u);
    EXPECT_EQ(BASS_ChannelIsActive(stream), DWORD {BASS_ACTIVE_PLAYING});
    const std::vector<std::uint8_t> all = zv::test::DecodeAll(stream);
    EXPECT_EQ(all.size(), 8820u * 4);  // nothing lost or doubled by decoding ahead
    EXPECT_EQ(BASS_ChannelIsActive(stream), DWORD {BASS_ACTIVE_STOPPED});
}

TEST(DecodeSyncs, PositionAndEndSyncsFireInsideGetDataOnTheCallingThread)
{
    const QByteArray file = zv::test::WriteToneWav("syncs.wav", 10000).toUtf8();
    const HSTREAM stream = BASS_StreamCreateFile(false, file.constData(), 0, 0, BASS_STREAM_DECODE);
    ASSERT_NE(stream, 0u);
    Fired position;
    Fired end;
    ASSERT_NE(BASS_ChannelSetSync(stream, BASS_SYNC_POS, 4000 * 4, CountSync, &position), 0u);
    ASSERT_NE(BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, CountSync, &end), 0u);
    EXPECT_EQ(BASS_ChannelSetSync(stream, 99, 0, CountSync, &end), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
    std::vector<char> buffer(3999 * 4);
    ASSERT_EQ(BASS_ChannelGetData(stream, buffer.data(), 3999 * 4), 3999u * 4);
    EXPECT_EQ(position.count, 0);
    ASSERT_EQ(BASS_ChannelGetData(stream, buffer.data(), 4), 4u);
    EXPECT_EQ(position.count, 1);
    zv::test::DecodeAll(stream);
    EXPECT_EQ(end.count, 1);
    EXPECT_EQ(position.count, 1);
    // Back before the byte: crossing it again fires again.
    ASSERT_TRUE(BASS_ChannelSetPosition(stream, 0));
    zv::test::DecodeAll(stream);
    EXPECT_EQ(position.count, 2);
}

}  // namespace

namespace {

// Device 0 without the stepped fake: its clock plays the sound at real-time pace, the
// layer's own update thread fills the buffer and the sync thread reports the end.
TEST(NoSoundDevice, PlaysAFileToItsEndAtItsOwnPace)
{
    UseSteppedOutput(false);
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    ASSERT_TRUE(BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 10));
    const QByteArray file = zv::test::WriteToneWav("clock.wav", 4410).toUtf8();
    const HSTREAM stream = BASS_StreamCreateFile(false, file.constData(), 0, 0, 0);
    std::atomic<int> ends {0};
    ASSERT_NE(BASS_ChannelSetSync(
                  stream, BASS_SYNC_END, 0,
                  [](HSYNC, DWORD, DWORD, void* user) { ++*static_cast<std::atomic<int>*>(user); }, &ends),
              0u);
    ASSERT_TRUE(BASS_ChannelPlay(stream, false));
    for (int i = 0; i < 1000 && ends.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ends.load(), 1);
    EXPECT_EQ(BASS_ChannelIsActive(stream), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 4410u * 4);
    EXPECT_TRUE(BASS_Free());
}

}  // namespace
