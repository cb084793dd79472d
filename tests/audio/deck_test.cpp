// A deck's limits on the stepped device: which files get the syncs near their end, how
// lengths and positions round, the queue of one file, a change of output mode under a
// playing song, and the one report at the end of the last file.

#include "foundation/threads/list_thread.h"
#include "tests/audio/engine_fixture.h"

namespace zv::test {
namespace {

using Engine = EngineFixture;

struct SyncCase {
    const char* name;
    int frames;  // of the file, at 44.1 kHz
    std::size_t reports;  // of the code below, over the whole file
};

// Two seconds before the end (code 7), only for files longer than 5 s.
class EngineNearEnd : public EngineFixture, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(EngineNearEnd, IsReportedOnlyForFilesLongerThanFiveSeconds)
{
    const QString file = WriteToneWav(QStringLiteral("near-end.wav"), GetParam().frames);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(file)), 0, false, -1));
    ASSERT_TRUE(StepUntil([&] { return CountCode(states, kPlayStateEnded) > 0; }, 8 * 44100));
    EXPECT_EQ(CountCode(states, kPlayStateNearEnd), GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineNearEnd,
                         ::testing::Values(SyncCase {"fiveSeconds", 5 * 44100, 0},
                                           SyncCase {"aFrameOverFive", 5 * 44100 + 1, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

// The fade-over point (code 8) of an automatic cross-fade of 5000 ms: only for files longer
// than twice the fade.
class EngineFadePoint : public EngineFixture, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(EngineFadePoint, IsPlacedOnlyWhenTwiceTheFadeFitsInTheFile)
{
    engine->SetSingleBuffer(false);
    engine->SetFadeOverDurationAuto(5000);
    const QString file = WriteToneWav(QStringLiteral("fade-point.wav"), GetParam().frames);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(file)), 0, false, -1));
    ASSERT_TRUE(StepUntil([&] { return CountCode(states, kPlayStateEnded) > 0; }, 12 * 44100));
    EXPECT_EQ(CountCode(states, kPlayStateFadePoint), GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineFadePoint,
                         ::testing::Values(SyncCase {"tenSeconds", 10 * 44100, 0},
                                           SyncCase {"tenAndAHalf", 10 * 44100 + 22050, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

struct RoundCase {
    const char* name;
    int fileFrames;  // at 8 kHz
    double seekSeconds;
    int length;
    int position;
};

class EngineDeckRounding : public EngineFixture, public ::testing::WithParamInterface<RoundCase> {};

// Lengths round to the nearest second; positions go up from .67 on. Small 8-kHz mono files
// make three minutes cheap; the paused deck stays where it was put.
TEST_P(EngineDeckRounding, LengthsAndPositionsInWholeSeconds)
{
    const QString file = WriteToneWav(QStringLiteral("rounding.wav"), GetParam().fileFrames, 8000, 1, 8);
    TAudioDevice* deck = engine->GetDeck(1);
    ASSERT_TRUE(deck->Open(file, true, 0, false, 0, 100));
    ASSERT_TRUE(deck->SeekSeconds(GetParam().seekSeconds));
    EXPECT_EQ(deck->GetLengthSeconds(), GetParam().length);
    EXPECT_EQ(deck->GetPositionSeconds(), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineDeckRounding,
                         ::testing::Values(RoundCase {"halfUp", 1444000, 10.7, 181, 11},
                                           RoundCase {"fifthDown", 1441600, 10.6, 180, 10}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Engine, QueueingTheQueuedFileAgainIsRefusedAndKeepsIt)
{
    TAudioDevice* deck = engine->GetDeck(1);
    const QString next = WriteToneWav(QStringLiteral("queue-next.wav"), 22050);
    ASSERT_TRUE(deck->Open(WriteToneWav(QStringLiteral("queue-first.wav"), 22050), false, 0, false, 0, 100));
    ASSERT_TRUE(deck->QueueFile(next));
    EXPECT_FALSE(deck->QueueFile(next));
    EXPECT_EQ(deck->GetQueuedFileName(), next);
    // The kept stream still follows the first file.
    EXPECT_TRUE(StepUntil([&] { return deck->GetCurrentFileName() == next; }, 3 * 44100));
}

struct ModeCase {
    const char* name;
    bool paused;
    int state;
};

class EngineOutputMode : public EngineFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(EngineOutputMode, AChangeRestartsTheSongFromItsBeginningAsItWas)
{
    TAudioDevice* deck = engine->GetDeck(1);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("mode.wav"), 20 * 44100))), 0,
                                 false, -1));
    // The position is what has been heard, and the output plays silence while the engine's
    // thread has not filled it yet: wait for the position instead of counting on the frames.
    ASSERT_TRUE(StepUntil([&] { return deck->GetPositionSeconds() >= 5; }, 15 * 44100));
    if (GetParam().paused)
        engine->PauseDeck(1, false);
    ASSERT_GE(deck->GetPositionSeconds(), 5);
    engine->SetSingleBuffer(false);
    EXPECT_EQ(deck->GetPositionSeconds(), 0);
    EXPECT_EQ(deck->GetState(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineOutputMode,
                         ::testing::Values(ModeCase {"playing", false, TAudioDevice::kPlaying},
                                           ModeCase {"paused", true, TAudioDevice::kPaused}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Engine, TheEndOfTheLastFileIsReportedOnceAndTheOutputWaits)
{
    TAudioDevice* deck = engine->GetDeck(1);
    ASSERT_TRUE(
        engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("last.wav"), 8820))), 0, false, -1));
    ASSERT_TRUE(StepUntil([&] { return CountCode(states, kPlayStateEnded) > 0; }, 3 * 44100));
    Step(2 * 44100);
    EXPECT_EQ(CountCode(states, kPlayStateEnded), 1u);
    EXPECT_EQ(deck->GetState(), TAudioDevice::kStalled);
}


// The studio sets no notify window: the deck-state items have nowhere to go, so the end of a
// song, the near end, the fade-over point and the periodic positions never come.
TEST_F(Engine, WithoutANotifyWindowNoDeckStateIsReported)
{
    engine->SetSingleBuffer(false);
    SetNotifyWindow(0);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("studio.wav"), 6 * 44100))), 0,
                                 false, -1));
    states.clear();
    Step(8 * 44100);
    EXPECT_EQ(engine->GetDeck(1)->GetState(), TAudioDevice::kStopped);
    EXPECT_TRUE(states.empty());
}

}  // namespace
}  // namespace zv::test
