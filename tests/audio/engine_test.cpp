// The engine on the stepped device: play-state codes, gapless joins, silence skipping, the
// output rebuild for another rate, stale items, failed opens, shutdown and opens racing the
// mixing thread.

#include <QElapsedTimer>

#include <atomic>
#include <cmath>
#include <thread>

#include "audio/playback_manager.h"
#include "platform/bass/bass_fx.h"
#include "tests/audio/engine_fixture.h"
#include "tests/support/wav_writer.h"

namespace zv::test {
namespace {

using Engine = EngineFixture;

std::vector<std::uint8_t> DecodeFile(const QString& file)
{
    const bass::HSTREAM stream = bass::BASS_StreamCreateFile(false, file.utf16(), 0, 0,
                                                             bass::BASS_STREAM_DECODE | bass::BASS_UNICODE);
    std::vector<std::uint8_t> all = DecodeAll(stream);
    bass::BASS_StreamFree(stream);
    return all;
}

// A tone of toneFrames followed by silenceFrames of digital zero, 44.1 kHz 16-bit stereo.
QString ToneThenSilence(const QString& name, int toneFrames, int silenceFrames)
{
    QByteArray samples;
    for (int f = 0; f < toneFrames; ++f) {
        const auto s = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440.0 * f / 44100.0)
                                                 + (f % 7 == 0 ? 3 : 0));
        const std::int16_t value = s == 0 ? 1 : s;  // no zero frame inside the tone
        samples.append(reinterpret_cast<const char*>(&value), 2)
            .append(reinterpret_cast<const char*>(&value), 2);
    }
    samples.append(QByteArray(silenceFrames * 4, '\0'));
    return WriteBytes(name, wavBytes({}, samples));
}

TEST_F(Engine, PlayStateCodesComeInOrderForADeckChange)
{
    FakeSong* first = Song(WriteToneWav(QStringLiteral("codes-a.wav"), 44100), 1, QStringLiteral("One"));
    FakeSong* second = Song(WriteToneWav(QStringLiteral("codes-b.wav"), 44100), 2, QStringLiteral("Two"));
    ASSERT_TRUE(engine->PlaySong(1, AsSong(first), 0, false, -1));
    ASSERT_TRUE(engine->PlaySong(0, AsSong(second), 0, false, -1));
    const std::vector<PlayState> expected
        = {{0, 0, 2}, {1, 0, 5}, {1, 15, 1}, {1, 0, 2}, {0, 0, 5}, {0, 15, 1}};
    EXPECT_EQ(states, expected);
}

TEST_F(Engine, AnAlbumOfMp3OggAndFlacComesOutAsTheConcatenatedSamples)
{
    const QStringList files = {
        Encode(Codec::Mp3, WriteToneWav(QStringLiteral("album-1.wav"), 40000), QStringLiteral("album-1.mp3")),
        Encode(Codec::Ogg, WriteToneWav(QStringLiteral("album-2.wav"), 30011, 44100, 2, 16, 660.0),
               QStringLiteral("album-2.ogg")),
        Encode(Codec::Flac, WriteToneWav(QStringLiteral("album-3.wav"), 25000, 44100, 2, 16, 330.0),
               QStringLiteral("album-3.flac"))};
    for (const QString& file : files)
        ASSERT_FALSE(file.isEmpty());
    std::vector<std::uint8_t> expected;
    for (const QString& file : files) {
        const std::vector<std::uint8_t> one = DecodeFile(file);
        expected.insert(expected.end(), one.begin(), one.end());
    }
    TapDeck(1);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(files[0])), 0, false, -1));
    for (int next = 1; next < files.size(); ++next) {
        ASSERT_TRUE(engine->QueueNextSong(1, AsSong(Song(files[next]))));
        const std::size_t started = CountCode(states, kPlayStatePlaying);
        ASSERT_TRUE(StepUntil([&] { return CountCode(states, kPlayStatePlaying) > started; }, 10 * 44100));
    }
    ASSERT_TRUE(StepUntil([&] { return CountCode(states, kPlayStateEnded) > 0; }, 10 * 44100));
    const std::vector<TappedBlock> blocks = Tapped();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].bytes, expected);
}

TEST_F(Engine, AFileOf48kHzQueuedAfterOneOf44kHzComesOutExactAcrossTheRebuild)
{
    const QString first = WriteToneWav(QStringLiteral("rate-44.wav"), 30000, 44100);
    const QString second = WriteToneWav(QStringLiteral("rate-48.wav"), 30000, 48000, 2, 16, 550.0);
    TapDeck(1);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(first)), 0, false, -1));
    ASSERT_TRUE(engine->QueueNextSong(1, AsSong(Song(second))));
    ASSERT_TRUE(StepUntil([&] { return CountCode(states, kPlayStateEnded) > 0; }, 10 * 44100));
    const std::vector<TappedBlock> blocks = Tapped();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].rate, 44100u);
    EXPECT_EQ(blocks[0].bytes, DecodeFile(first));
    EXPECT_EQ(blocks[1].rate, 48000u);
    EXPECT_EQ(blocks[1].bytes, DecodeFile(second));
    EXPECT_EQ(CountCode(states, kPlayStateSwitching), 1u);
}

struct SkipCase {
    const char* name;
    bool skipSilence;
    int detectStartMs;  // SilenceDetectStart: the trim is armed this long before the end
    int expectedFirstFrames;  // frames of the first file before the second begins
};

constexpr int kToneFrames = 6 * 44100;
constexpr int kSilenceFrames = 44100;

class EngineSilence : public EngineFixture, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(EngineSilence, SkippingCutsTheTrailingSilenceOnlyWhenOn)
{
    const QString first = ToneThenSilence(QStringLiteral("silent-end.wav"), kToneFrames, kSilenceFrames);
    const QString second = WriteToneWav(QStringLiteral("after-silence.wav"), 20000);
    engine->SilenceDetectStart.store(GetParam().detectStartMs);
    engine->SetSkipSilence(GetParam().skipSilence);
    TapDeck(1);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(first)), 0, false, -1));
    ASSERT_TRUE(engine->QueueNextSong(1, AsSong(Song(second))));
    ASSERT_TRUE(StepUntil([&] { return CountCode(states, kPlayStateEnded) > 0; }, 20 * 44100));
    std::vector<std::uint8_t> expected = DecodeFile(first);
    expected.resize(static_cast<std::size_t>(GetParam().expectedFirstFrames) * 4);
    const std::vector<std::uint8_t> next = DecodeFile(second);
    expected.insert(expected.end(), next.begin(), next.end());
    const std::vector<TappedBlock> blocks = Tapped();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].bytes, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineSilence,
                         ::testing::Values(SkipCase {"on", true, 2000, kToneFrames},
                                           SkipCase {"off", false, 2000, kToneFrames + kSilenceFrames},
                                           // Armed 4 s before the end, the trim still waits until
                                           // the rest fits its buffer: nothing of the tone is lost.
                                           SkipCase {"armedEarly", true, 4000, kToneFrames}),
                         [](const auto& param) { return std::string(param.param.name); });

struct SilenceSeekCase {
    const char* name;
    double seekSeconds;
};

class EngineSilenceSeek : public EngineFixture, public ::testing::WithParamInterface<SilenceSeekCase> {};

// The output reads 1.5 s ahead of what is heard: at 6.2 s heard of a 9 s file it reads the trim
// buffer, which holds the file's end from about 7.25 s, at about 7.7 s. A seek back, before the
// trim or into its stretch, plays on from the sought position to the end of the tone, then the
// next file. The deck is paused for the seek; a fill of the update thread begun before the pause
// may still hand over its read (at most one output block, the file as it went on) after the
// sound sent so far is taken.
TEST_P(EngineSilenceSeek, ASeekBackWhileTheEndIsTrimmedPlaysFromThere)
{
    constexpr int kTone = 8 * 44100;
    constexpr std::size_t kOneRead = 16384;
    const QString first = ToneThenSilence(QStringLiteral("seek-silent-end.wav"), kTone, 44100);
    const QString second = WriteToneWav(QStringLiteral("seek-after-silence.wav"), 20000);
    engine->SilenceDetectStart.store(2000);
    engine->SetSkipSilence(true);
    TapDeck(1);
    TAudioDevice* deck = engine->GetDeck(1);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(first)), 0, false, -1));
    ASSERT_TRUE(engine->QueueNextSong(1, AsSong(Song(second))));
    Step(62 * 44100 / 10);
    deck->Pause();
    const std::vector<TappedBlock> before = Tapped();
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(CountCode(states, kPlayStateEnded), 0u);
    ASSERT_TRUE(deck->SeekSeconds(GetParam().seekSeconds));
    deck->Resume();
    ASSERT_TRUE(StepUntil([&] { return CountCode(states, kPlayStateEnded) > 0; }, 20 * 44100));

    const std::vector<std::uint8_t> whole = DecodeFile(first);
    const auto from = static_cast<std::ptrdiff_t>(GetParam().seekSeconds * 44100) * 4;
    std::vector<std::uint8_t> expected(whole.begin() + from, whole.begin() + std::ptrdiff_t {kTone} * 4);
    const std::vector<std::uint8_t> next = DecodeFile(second);
    expected.insert(expected.end(), next.begin(), next.end());
    const std::vector<TappedBlock> blocks = Tapped();
    ASSERT_EQ(blocks.size(), 1u);
    const std::size_t sent = before[0].bytes.size();
    ASSERT_GE(blocks[0].bytes.size(), sent + expected.size())
        << "less was sent after the seek than the file from the sought position on";
    const std::size_t raced = blocks[0].bytes.size() - sent - expected.size();
    ASSERT_LE(raced, kOneRead);
    const auto afterSeek = blocks[0].bytes.begin() + static_cast<std::ptrdiff_t>(sent + raced);
    EXPECT_TRUE(std::equal(blocks[0].bytes.begin() + static_cast<std::ptrdiff_t>(sent), afterSeek,
                           whole.begin() + static_cast<std::ptrdiff_t>(sent)));
    EXPECT_TRUE(std::equal(afterSeek, blocks[0].bytes.end(), expected.begin(), expected.end()))
        << "the sound after the seek is not the file from the sought position on";
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineSilenceSeek,
                         ::testing::Values(SilenceSeekCase {"beforeTheTrim", 3.0},
                                           SilenceSeekCase {"intoTheTrimmedStretch", 7.5}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Engine, AStateItemOfAStreamTheDeckHasLeftIsDropped)
{
    ASSERT_TRUE(
        engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("stale-a.wav"), 44100))), 0, false, -1));
    const bass::DWORD old = engine->GetDeck(1)->GetFileStream();
    ASSERT_TRUE(
        engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("stale-b.wav"), 44100))), 0, false, -1));
    states.clear();
    engine->HandleCheckState(new TCheckStateInfo {engine->GetDeck(1), kCheckEnded, {}, old});
    EXPECT_TRUE(states.empty());
}

TEST_F(Engine, ASwitchToAFileThatIsNotTheQueuedSongsIsReportedAsTheEnd)
{
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("switch-a.wav"), 10 * 44100))), 0,
                                 false, -1));
    states.clear();
    TAudioDevice* deck = engine->GetDeck(1);
    engine->HandleCheckState(
        new TCheckStateInfo {deck, kCheckSwitched, QStringLiteral("/elsewhere.mp3"), deck->GetFileStream()});
    const std::vector<PlayState> expected = {{1, 0, kPlayStateEnded}};
    EXPECT_EQ(states, expected);
}

// The near-end sync of a song that fades out (the user changed the song just before its end)
// fires during the fade; it must not report the new song's end.
TEST_F(Engine, TheSyncOfAFadingSongDoesNotActOnTheNewOne)
{
    engine->SetSingleBuffer(false);
    engine->UseTrackFadeOverUser = true;
    engine->SetFadeOverDurationUser(800);
    const QString first = WriteToneWav(QStringLiteral("fading-a.wav"), 8 * 44100);
    const QString second = WriteToneWav(QStringLiteral("fading-b.wav"), 8 * 44100);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(first)), 5, false, -1));
    Step(44100 * 7 / 10);
    engine->UserChange = true;
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(second)), 0, false, -1));
    states.clear();
    Step(44100 * 3 / 2);
    EXPECT_EQ(CountCode(states, kPlayStateNearEnd), 0u);
    EXPECT_EQ(CountCode(states, kPlayStateEnded), 0u);
}

// The library's stalled is 2 and paused 3; the deck's are the other way round.
TEST_F(Engine, DeckStatesAreTheDecksOwnNumbers)
{
    TAudioDevice* deck = engine->GetDeck(1);
    ASSERT_TRUE(
        engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("states.wav"), 4410))), 0, false, -1));
    // The file ends and nothing follows: once its buffered sound is played the output waits.
    EXPECT_TRUE(StepUntil([&] { return deck->GetState() == TAudioDevice::kStalled; }, 3 * 44100));
    deck->Pause();
    EXPECT_EQ(deck->GetState(), TAudioDevice::kPaused);
}

TEST_F(Engine, AnExceptionOfTheEventHandlerStopsAtTheItemsHandler)
{
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("throws.wav"), 10 * 44100))), 0,
                                 false, -1));
    engine->OnPlayStateChange
        = [](TAudioManager*, int, int, int, TSongInPlay*) { throw std::runtime_error("handler failed"); };
    TAudioDevice* deck = engine->GetDeck(1);
    EXPECT_NO_THROW(
        engine->HandleCheckState(new TCheckStateInfo {deck, kCheckNearEnd, {}, deck->GetFileStream()}));
}

TEST_F(Engine, WithAnExternalPlayerTheDeckIsSilentAndWaitsForThePlayer)
{
    gPlaybackManager->Enabled = true;
    gPlaybackManager->Program = QStringLiteral("/bin/true");
    gPlaybackManager->WaitTime = 60000;
    ASSERT_TRUE(
        engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("external.wav"), 44100))), 0, false, -1));
    EXPECT_EQ(engine->GetDeckVolume(), 0);
    EXPECT_EQ(host.waits, std::vector<int> {6000});
    host.closing = true;
    EXPECT_FALSE(engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("external-2.wav"), 44100))), 0,
                                  false, -1));
    gPlaybackManager->Enabled = false;
}

TEST_F(Engine, AFailedOpenStopsWhatPlayedAndReportsTheStop)
{
    const QString good = WriteToneWav(QStringLiteral("fail-good.wav"), 44100);
    const QString bad = WriteBytes(QStringLiteral("fail-bad.mp3"), QByteArray(4000, 'x'));
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(good)), 0, false, -1));
    states.clear();
    EXPECT_FALSE(engine->PlaySong(1, AsSong(Song(bad)), 0, false, -1));
    EXPECT_EQ(engine->GetDeck(1)->GetState(), TAudioDevice::kStopped);
    EXPECT_EQ(engine->GetDeck(1)->GetFileStream(), 0u);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().code, kPlayStateStopped);
}

TEST_F(Engine, ShutdownEndsWithinThreeSeconds)
{
    ASSERT_TRUE(
        engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("shutdown.wav"), 44100))), 0, false, -1));
    QElapsedTimer timer;
    timer.start();
    engine->Shutdown();
    EXPECT_LT(timer.elapsed(), 3000);
}

TEST_F(Engine, ScanningFreesTheDecoderWithTheTempoStage)
{
    TAudioDevice* deck = engine->GetDeck(1);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("scan.wav"), 20 * 44100))), 0,
                                 false, -1));
    deck->SetScan(true, false);
    const bass::DWORD stage = deck->GetFileStream();
    bass::BASS_CHANNELINFO info {};
    ASSERT_TRUE(bass::BASS_ChannelGetInfo(stage, &info));
    ASSERT_EQ(info.ctype, bass::BASS_CTYPE_STREAM_TEMPO);
    const bass::DWORD source = bass::BASS_FX_TempoGetSource(stage);
    deck->StopChannel(0);
    EXPECT_FALSE(bass::BASS_ChannelGetInfo(source, &info));
}

// Opens race the mixing thread, which keeps finishing short decoders (and moving on to
// queued ones); the last file opened must be the one that plays.
TEST_F(Engine, AThousandOpensWhileADecoderFinishesLeaveTheNewFilePlaying)
{
    const QString shortFile = WriteToneWav(QStringLiteral("race-short.wav"), 600);
    const QString queued = WriteToneWav(QStringLiteral("race-queued.wav"), 600, 44100, 2, 16, 880.0);
    const QString last = WriteToneWav(QStringLiteral("race-last.wav"), 5 * 44100, 44100, 2, 16, 330.0);
    TAudioDevice* deck = engine->GetDeck(1);
    std::atomic<bool> stop {false};
    std::thread mixer([&] {
        while (!stop.load()) {
            bass::StepOutput(256);
            bass::BASS_Update();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(deck->Open(shortFile, false, 0, false, 0, 100));
        if (i % 3 == 0)
            deck->QueueFile(queued);
    }
    ASSERT_TRUE(deck->Open(last, false, 0, false, 0, 100));
    stop.store(true);
    mixer.join();
    Step(8 * kBlock);
    EXPECT_EQ(deck->GetCurrentFileName(), last);
    EXPECT_EQ(deck->GetState(), TAudioDevice::kPlaying);
    EXPECT_GT(bass::BASS_ChannelGetPosition(deck->GetFileStream()), 0u);
}

}  // namespace
}  // namespace zv::test
