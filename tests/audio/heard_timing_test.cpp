// Gapless play follows the sound played, not the sound the output procedure has read one
// output buffer (1,500 ms here) ahead: on the stepped device each song starts, nears its end
// and the album ends when the device has played the songs before, whether a song is shorter
// or longer than that buffer. The album is played as the players do it: the next song is
// queued when the one before starts.

#include <atomic>
#include <functional>
#include <mutex>
#include <numeric>
#include <thread>

#include "tests/audio/engine_fixture.h"
#include "tests/support/files.h"

namespace zv::test {
namespace {

constexpr int kRate = 44100;
// Steps of 10 ms: a report is due within the step that plays its byte.
constexpr int kTick = kRate / 100;

struct AlbumCase {
    const char* name;
    std::vector<int> frames;  // of each song
};

// When each play-state code came, in frames played.
struct Timeline {
    std::vector<int> starts;
    std::vector<int> nearEnds;
    int end = -1;
};

class EngineHeardAlbum : public EngineFixture, public ::testing::WithParamInterface<AlbumCase> {};

TEST_P(EngineHeardAlbum, SongsStartAndEndWhenTheSongsBeforeThemHaveBeenPlayed)
{
    const std::vector<int>& frames = GetParam().frames;
    std::vector<FakeSong*> album;
    for (std::size_t i = 0; i < frames.size(); ++i)
        album.push_back(Song(WriteToneWav(QStringLiteral("heard-%1.wav").arg(i), frames[i], kRate, 2, 16,
                                          330.0 + 110.0 * static_cast<double>(i))));
    std::size_t next = 1;
    int played = 0;
    Timeline seen;
    engine->OnPlayStateChange = [&](TAudioManager*, int, int, int code, TSongInPlay*) {
        if (code == kPlayStatePlaying) {
            seen.starts.push_back(played);
            if (next < album.size())
                engine->QueueNextSong(1, AsSong(album[next++]));
        } else if (code == kPlayStateNearEnd) {
            seen.nearEnds.push_back(played);
        } else if (code == kPlayStateEnded) {
            seen.end = played;
        }
    };
    ASSERT_TRUE(engine->PlaySong(1, AsSong(album[0]), 0, false, -1));
    const int total = std::accumulate(frames.begin(), frames.end(), 0);
    // played counts the step being made: a report in it is recorded at the step's end.
    while (seen.end < 0 && played < total + 2 * kRate) {
        played += kTick;
        Step(kTick);
    }

    // Each report comes in the step that plays its byte, not before it.
    Timeline due;
    for (int start = 0; int length : frames) {
        due.starts.push_back(start);
        if (length > 5 * kRate)
            due.nearEnds.push_back(start + length - 2 * kRate);
        start += length;
    }
    due.end = total;
    const auto inItsStep = [](const std::vector<int>& at, const std::vector<int>& expected) {
        if (at.size() != expected.size())
            return false;
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (at[i] < expected[i] || at[i] > expected[i] + kTick)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(inItsStep(seen.starts, due.starts)) << ::testing::PrintToString(seen.starts);
    EXPECT_TRUE(inItsStep(seen.nearEnds, due.nearEnds)) << ::testing::PrintToString(seen.nearEnds);
    EXPECT_TRUE(inItsStep({seen.end}, {due.end})) << seen.end;
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineHeardAlbum,
                         ::testing::Values(AlbumCase {"longerThanTheBuffer", {3 * kRate, 6 * kRate}},
                                           AlbumCase {"aShortFirstSong", {kRate, 2 * kRate}},
                                           AlbumCase {"shortSongsInTheMiddle",
                                                      {2 * kRate, kRate / 2, 7 * kRate / 10, 2 * kRate}},
                                           AlbumCase {"aShortLastSong", {2 * kRate + 1234, kRate / 4}}),
                         [](const auto& param) { return std::string(param.param.name); });

using Engine = EngineFixture;

// Positions are those of the sound played, also across a queued song's start and after a seek
// of a paused deck, whose buffered sound is of the old position.
TEST_F(Engine, ThePositionIsThatOfTheSoundPlayed)
{
    TAudioDevice* deck = engine->GetDeck(1);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("position-1.wav"), 3 * kRate))),
                                 0, false, -1));
    ASSERT_TRUE(
        engine->QueueNextSong(1, AsSong(Song(WriteToneWav(QStringLiteral("position-2.wav"), 9 * kRate)))));
    Step(5 * kRate / 2);
    EXPECT_EQ(deck->GetPositionSeconds(), 2);  // 2.5 s of the first song
    EXPECT_NEAR(deck->GetPositionExact(), 2.5, 0.05);
    Step(kRate);
    EXPECT_EQ(deck->GetLengthSeconds(), 9);
    EXPECT_NEAR(deck->GetPositionExact(), 0.5, 0.05);
    engine->PauseDeck(1, false);
    ASSERT_TRUE(deck->SeekSeconds(6.0));
    EXPECT_NEAR(deck->GetPositionExact(), 6.0, 0.05);
    deck->Resume();
    Step(kRate);
    EXPECT_NEAR(deck->GetPositionExact(), 7.0, 0.05);
}

// The deck is paused and sought on another thread while the output's filler is inside a read
// of the decoder (a sync on the decoder runs there, after the read and before its bytes are
// handed over), as the window thread does while the engine's update thread fills the output.
// Nothing of that read is heard or counted: the position is the sought one, and the sound
// after the resume is the file's from there on.
struct SeekInTheRead {
    TAudioDevice* deck = nullptr;
    bass::DWORD decoder = 0;
    std::thread::id filler;  // the thread whose read is raced
    std::atomic<bool> sought {false};
    std::size_t tappedBefore = 0;
    std::function<std::size_t()> tapped;
    std::mutex syncsLock;
    std::vector<bass::HSYNC> syncs;

    ~SeekInTheRead()
    {
        for (bass::HSYNC sync : syncs)
            bass::BASS_ChannelRemoveSync(decoder, sync);
    }

    static void Proc(bass::HSYNC, bass::DWORD, bass::DWORD, void* user)
    {
        auto* race = static_cast<SeekInTheRead*>(user);
        if (std::this_thread::get_id() != race->filler) {
            // The engine's own update thread read first: wait for the next read.
            race->Arm();
            return;
        }
        race->tappedBefore = race->tapped();
        std::thread window([race] {
            race->deck->Pause();
            race->sought = race->deck->SeekSeconds(6.0);
        });
        window.join();
    }
    void Arm()
    {
        const bass::HSYNC sync = bass::BASS_ChannelSetSync(
            decoder, bass::BASS_SYNC_POS, bass::BASS_ChannelGetPosition(decoder) + 4, Proc, this);
        std::lock_guard guard(syncsLock);
        syncs.push_back(sync);
    }
};

TEST_F(Engine, ASeekWhileTheOutputIsFilledLeavesNothingOfTheOldPosition)
{
    const QString file = WriteToneWav(QStringLiteral("seek-race.wav"), 9 * kRate);
    TAudioDevice* deck = engine->GetDeck(1);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(file)), 0, false, -1));
    Step(kRate / 2);
    TapDeck(1);
    SeekInTheRead race;
    race.deck = deck;
    race.decoder = deck->GetFileStream();
    race.filler = std::this_thread::get_id();
    race.tapped = [this] {
        std::size_t bytes = 0;
        for (const TappedBlock& block : Tapped())
            bytes += block.bytes.size();
        return bytes;
    };
    race.Arm();
    for (int block = 0; block < 100 && !race.sought; ++block)
        Step(kBlock);
    ASSERT_TRUE(race.sought);
    EXPECT_NEAR(deck->GetPositionExact(), 6.0, 0.01);

    deck->Resume();
    Step(kRate);
    EXPECT_NEAR(deck->GetPositionExact(), 7.0, 0.05);
    std::vector<std::uint8_t> heard;
    for (const TappedBlock& block : Tapped())
        heard.insert(heard.end(), block.bytes.begin(), block.bytes.end());
    ASSERT_GE(heard.size(), race.tappedBefore + kRate * 4);
    const QByteArray expected = readFile(file).mid(44 + 6 * kRate * 4, kRate * 4);
    EXPECT_EQ(
        std::vector<std::uint8_t>(heard.begin() + static_cast<std::ptrdiff_t>(race.tappedBefore),
                                  heard.begin() + static_cast<std::ptrdiff_t>(race.tappedBefore) + kRate * 4),
        std::vector<std::uint8_t>(expected.begin(), expected.end()));
}

struct StartCase {
    const char* name;
    int fileFrames;
    int startSeconds;
};

class EngineStartPosition : public EngineFixture, public ::testing::WithParamInterface<StartCase> {};

// What the output is sent is the file from the start position on, and nothing of its beginning.
TEST_P(EngineStartPosition, TheOutputBeginsExactlyThere)
{
    const QString file = WriteToneWav(QStringLiteral("start.wav"), GetParam().fileFrames);
    TapDeck(1);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(file)), GetParam().startSeconds, false, -1));
    ASSERT_TRUE(StepUntil([&] { return CountCode(states, kPlayStateEnded) > 0; }, 8 * kRate));
    const QByteArray samples = readFile(file).mid(44 + GetParam().startSeconds * kRate * 4);
    const std::vector<TappedBlock> blocks = Tapped();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].bytes, std::vector<std::uint8_t>(samples.begin(), samples.end()));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineStartPosition,
                         ::testing::Values(StartCase {"theLastSecond", 5 * kRate, 4},
                                           StartCase {"mostOfTheSong", 5 * kRate + 999, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
struct SeekBackCase {
    const char* name;
    bool nextQueued;
};

class EngineSeekBackFromTheEnd : public EngineFixture, public ::testing::WithParamInterface<SeekBackCase> {};

// Two seconds into a song of three, the output has read it to its end (its buffer holds 1.5 s)
// while its last second is still to be heard. A seek back in it plays it on from there; its end,
// or the move to the song queued after it, comes again when the sound reaches that end.
TEST_P(EngineSeekBackFromTheEnd, TheSongPlaysOnFromTheSoughtPlaceAndEndsAgain)
{
    TAudioDevice* deck = engine->GetDeck(1);
    FakeSong* first = Song(WriteToneWav(QStringLiteral("seek-back-1.wav"), 3 * kRate));
    FakeSong* second = Song(WriteToneWav(QStringLiteral("seek-back-2.wav"), 4 * kRate, kRate, 2, 16, 550.0));
    ASSERT_TRUE(engine->PlaySong(1, AsSong(first), 0, false, -1));
    if (GetParam().nextQueued)
        ASSERT_TRUE(engine->QueueNextSong(1, AsSong(second)));
    Step(2 * kRate);
    ASSERT_NEAR(deck->GetPositionExact(), 2.0, 0.05);
    ASSERT_TRUE(deck->SeekSeconds(0.5));
    EXPECT_NEAR(deck->GetPositionExact(), 0.5, 0.05);
    Step(kRate);
    EXPECT_NEAR(deck->GetPositionExact(), 1.5, 0.05);
    EXPECT_EQ(engine->GetCurrentSong(), AsSong(first));
    EXPECT_EQ(CountCode(states, kPlayStateEnded), 0u);
    EXPECT_EQ(CountCode(states, kPlayStateSwitching), 0u);

    // 1.5 s of the song are left to be heard.
    Step(kRate + kRate / 4);
    EXPECT_EQ(engine->GetCurrentSong(), AsSong(first));
    EXPECT_TRUE(StepUntil(
        [&] { return CountCode(states, kPlayStateEnded) + CountCode(states, kPlayStateSwitching) > 0; },
        kRate));
    if (GetParam().nextQueued) {
        EXPECT_EQ(engine->GetCurrentSong(), AsSong(second));
        EXPECT_LT(deck->GetPositionExact(), 0.5);
        EXPECT_EQ(CountCode(states, kPlayStateEnded), 0u);
    } else {
        EXPECT_EQ(CountCode(states, kPlayStateEnded), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineSeekBackFromTheEnd,
                         ::testing::Values(SeekBackCase {"nothingQueued", false},
                                           SeekBackCase {"theNextSongQueued", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace zv::test
