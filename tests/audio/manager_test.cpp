// The engine's song and deck moves on the stepped device: playing the song a deck holds, the
// preview deck and back, suspending and restoring playback, and scanning's channel limit.

#include "platform/bass/bass_fx.h"
#include "tests/audio/engine_fixture.h"

namespace zv::test {
namespace {

using Engine = EngineFixture;

// The same call acts as a toggle when the deck already holds the song: the second call pauses it
// and the third plays it again, each reporting one code.
TEST_F(Engine, PlayingTheSongTheDeckHoldsPausesItAndThenStartsItAgain)
{
    FakeSong* song = Song(WriteToneWav(QStringLiteral("toggle-song.wav"), 10 * 44100));
    ASSERT_TRUE(engine->PlaySong(1, AsSong(song), 0, false, -1));
    // Drops the codes of the first start, so that the list compared at the end holds only those of
    // the two toggles.
    states.clear();
    ASSERT_TRUE(engine->PlaySong(1, AsSong(song), 0, false, -1));
    EXPECT_EQ(engine->GetDeck(1)->GetState(), TAudioDevice::kPaused);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(song), 0, false, -1));
    EXPECT_EQ(engine->GetDeck(1)->GetState(), TAudioDevice::kPlaying);
    const std::vector<int> expected = {kPlayStatePaused, kPlayStatePlaying};
    EXPECT_EQ(Codes(), expected);
}

struct PreviewCase {
    const char* name;
    bool playedBefore;  // deck 1 played when the preview began
    int deckOneAfter;  // its state once the preview is toggled off
};

// Each case leaves deck 1 either playing or paused before the preview takes over deck 2, and
// expects it in that same state afterwards.
class EnginePreview : public EngineFixture, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(EnginePreview, TogglingItOffGoesBackToTheDeckItLeft)
{
    ASSERT_TRUE(engine->PlaySong(
        1, AsSong(Song(WriteToneWav(QStringLiteral("preview-main.wav"), 10 * 44100))), 0, false, -1));
    if (!GetParam().playedBefore)
        engine->PauseDeck(1, false);
    ASSERT_TRUE(engine->TogglePreview(AsSong(Song(WriteToneWav(QStringLiteral("preview.wav"), 10 * 44100)))));
    ASSERT_EQ(engine->GetCurrentDeckIndex(), 2);
    ASSERT_EQ(engine->GetDeck(2)->GetState(), TAudioDevice::kPlaying);
    // With the preview playing, a call without a song ends it: deck 2 stops and deck 1 is current
    // again.
    EXPECT_TRUE(engine->TogglePreview(nullptr));
    EXPECT_EQ(engine->GetCurrentDeckIndex(), 1);
    EXPECT_EQ(engine->GetDeck(2)->GetState(), TAudioDevice::kStopped);
    EXPECT_EQ(engine->GetDeck(1)->GetState(), GetParam().deckOneAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnginePreview,
                         ::testing::Values(PreviewCase {"playing", true, TAudioDevice::kPlaying},
                                           PreviewCase {"paused", false, TAudioDevice::kPaused}),
                         [](const auto& param) { return std::string(param.param.name); });

// The restore has to bring back whether the deck was paused as well as its place in the file.
struct SuspendCase {
    const char* name;
    bool paused;
    int state;  // after the restore
};

class EngineSuspend : public EngineFixture, public ::testing::WithParamInterface<SuspendCase> {};

// Per-file output, whose position is what was heard: the restore comes back to the second
// the suspension left, silently, and then reports again.
TEST_P(EngineSuspend, RestoreReopensTheFileWhereItWasAsItWas)
{
    engine->SetSingleBuffer(false);
    TAudioDevice* deck = engine->GetDeck(1);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(WriteToneWav(QStringLiteral("suspend.wav"), 20 * 44100))), 0,
                                 false, -1));
    // 154,350 frames are 3.5 s at 44,100 a second, so the whole-second position checked after the
    // restore is 3, half a second away from either neighbour.
    Step(3 * 44100 + 22050);
    if (GetParam().paused)
        engine->PauseDeck(1, false);
    // Clears the codes of the start and the pause. The suspension's own codes would still be seen
    // below, so an empty list means that neither it nor the restore reported anything.
    states.clear();
    engine->SuspendPlayback(-1);
    // The deck is stopped in both cases, so the playing or paused state found later can only come
    // from the restore.
    EXPECT_EQ(deck->GetState(), TAudioDevice::kStopped);
    engine->RestorePlayback();
    EXPECT_TRUE(states.empty());
    // The device is not stepped after the restore, so a playing deck has not moved on from the
    // place it was reopened at.
    EXPECT_EQ(deck->GetPositionSeconds(), 3);
    EXPECT_EQ(deck->GetState(), GetParam().state);
    // Asks for a report directly, to show that the silence ended with the restore; exactly one
    // position code must arrive.
    engine->NotifyPosition(1);
    EXPECT_EQ(Codes(), std::vector<int> {kPlayStatePosition});
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineSuspend,
                         ::testing::Values(SuspendCase {"playing", false, TAudioDevice::kPlaying},
                                           SuspendCase {"paused", true, TAudioDevice::kPaused}),
                         [](const auto& param) { return std::string(param.param.name); });

struct ScanCase {
    const char* name;
    int channels;
    bool scans;
};

class EngineScan : public EngineFixture, public ::testing::WithParamInterface<ScanCase> {};

// Scanning is seen from the deck's stream: while it is on, that stream is a BASS_FX tempo stream.
// With six channels the request leaves a stream of another type.
TEST_P(EngineScan, StartsOnlyForSoundOfAtMostTwoChannels)
{
    TAudioDevice* deck = engine->GetDeck(1);
    const QString file
        = WriteToneWav(QStringLiteral("scan-channels.wav"), 10 * 44100, 44100, GetParam().channels);
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(file)), 0, false, -1));
    deck->SetScan(true, false);
    bass::BASS_CHANNELINFO info {};
    // The handle is fetched after the scan request, because a tempo stream is a channel of its own
    // with its own handle; one kept from before would describe the earlier stream.
    ASSERT_TRUE(bass::BASS_ChannelGetInfo(deck->GetFileStream(), &info));
    EXPECT_EQ(info.ctype == bass::BASS_CTYPE_STREAM_TEMPO, GetParam().scans);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineScan,
                         ::testing::Values(ScanCase {"mono", 1, true}, ScanCase {"stereo", 2, true},
                                           ScanCase {"sixChannels", 6, false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zv::test
