// The studio's album player on the audio engine, driven as the studio window drives it, on the
// stepped device of the sound library's tests with short tones for songs.

#include "studio/player/studio_audio_player.h"

#include "audio/album_player.h"
#include "audio/library_song_model.h"
#include "library/model/model_globals.h"
#include "tests/audio/engine_fixture.h"
#include "tests/library/model/model_fixtures.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace zv::test {
namespace {

constexpr int kStudioToneFrames = 22050;

class StudioAudioPlayerTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine->Shutdown();
        engine.reset();
        InitLibraryModel();
        SetSongModel(&libraryModel);
        albumPlayer = std::make_unique<TAlbumPlayer>(window);
        player = std::make_unique<TStudioAudioPlayer>(*albumPlayer);
        player->OnPlayStateChange = [this](int code, const TStudioPlayEvent* song) {
            events.push_back(
                {code, song ? song->Index : -2, song ? QFileInfo(song->Path).fileName() : QString()});
        };
    }
    void TearDown() override
    {
        player.reset();
        albumPlayer.reset();
        ShutdownLibraryModel();
        EngineFixture::TearDown();
    }
    bool sawEvent(int code, int index)
    {
        return StepUntil(
            [&] {
                return std::any_of(events.begin(), events.end(),
                                   [&](const Event& e) { return e.code == code && e.index == index; });
            },
            40 * kStudioToneFrames);
    }

    struct Event {
        int code;
        int index;
        QString name;
    };
    TLibrarySongModel libraryModel;
    std::unique_ptr<TAlbumPlayer> albumPlayer;
    std::unique_ptr<TStudioAudioPlayer> player;
    std::vector<Event> events;
};

TEST_F(StudioAudioPlayerTest, TheListsFilesPlayAsOneAlbumWithTheSongsPlaceInIt)
{
    QStringList files;
    for (int i = 1; i <= 3; ++i)
        files << WriteToneWav(QStringLiteral("studio-album/%1.wav").arg(i), kStudioToneFrames);
    player->LoadAlbum(files);
    std::vector<QString> paths;
    for (const TStudioSong& song : player->Songs())
        paths.push_back(song.Path);
    EXPECT_EQ(paths, (std::vector<QString> {files[0], files[1], files[2]}));
    EXPECT_EQ(player->State(), 3) << "loaded, not playing";

    ASSERT_TRUE(player->PlaySong(1, 0, 0));
    ASSERT_TRUE(sawEvent(1, 1)) << "the playing event names song 1 of the album";
    EXPECT_EQ(player->State(), 1);
    EXPECT_TRUE(player->IsPlaying());
    const TStudioHistoryInfo history = player->CreateFromPlayer();
    EXPECT_EQ(history.Index, 1);
    EXPECT_EQ(history.Folder, QFileInfo(files[0]).absolutePath());

    player->TogglePause();
    EXPECT_EQ(player->State(), 2);
    player->TogglePause();
    EXPECT_EQ(player->State(), 1);
    player->Stop(0);
    ASSERT_TRUE(
        StepUntil([&] { return !events.empty() && events.back().code == 3; }, 40 * kStudioToneFrames));
    EXPECT_EQ(player->State(), 3);

    // A song index outside the album plays nothing.
    EXPECT_FALSE(player->PlaySong(3, 0, 0));
    EXPECT_FALSE(player->PlaySong(-1, 0, 0));
}

TEST_F(StudioAudioPlayerTest, ANewAlbumAfterAStopKeepsTheOldSongWhileTheDeckHoldsIt)
{
    QStringList first;
    QStringList second;
    for (int i = 1; i <= 2; ++i) {
        first << WriteToneWav(QStringLiteral("studio-first/%1.wav").arg(i), kStudioToneFrames);
        second << WriteToneWav(QStringLiteral("studio-second/%1.wav").arg(i), kStudioToneFrames);
    }
    player->LoadAlbum(first);
    ASSERT_TRUE(player->PlaySong(0, 0, 0));
    ASSERT_TRUE(sawEvent(1, 0));
    player->Stop(0);
    ASSERT_TRUE(
        StepUntil([&] { return !events.empty() && events.back().code == 3; }, 40 * kStudioToneFrames));

    // The stopped deck still holds the first album's song when the second album replaces it;
    // the engine reads that song once more as it changes to the new one.
    events.clear();
    player->LoadAlbum(second);
    ASSERT_TRUE(player->PlaySong(1, 0, 0));
    ASSERT_TRUE(sawEvent(1, 1));
    const auto playing
        = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.code == 1; });
    EXPECT_EQ(QFileInfo(player->Songs()[1].Path).absolutePath(), QFileInfo(second[1]).absolutePath());
    EXPECT_EQ(playing->name, QStringLiteral("2.wav"));
}

// A double click on a row of another folder while a song plays: the album made for the old file
// goes, and the engine's stop of its song must not reach the window after the song is freed.
TEST_F(StudioAudioPlayerTest, SwitchingTheFolderPlayedFromWhileASongPlaysStopsItFirst)
{
    const QString files[] = {WriteToneWav(QStringLiteral("studio-switch-a/1.wav"), 8 * kStudioToneFrames),
                             WriteToneWav(QStringLiteral("studio-switch-b/1.wav"), 8 * kStudioToneFrames)};
    for (int round = 0; round < 50; ++round) {
        const QString& file = files[round % 2];
        events.clear();
        player->PlayFolder(file);
        ASSERT_TRUE(sawEvent(1, 0)) << "round " << round;
        ASSERT_TRUE(player->IsPlaying()) << "round " << round;
        const auto playing
            = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.code == 1; });
        EXPECT_EQ(QFileInfo(player->Songs()[0].Path).absoluteFilePath(), QFileInfo(file).absoluteFilePath());
        EXPECT_EQ(playing->name, QStringLiteral("1.wav"));
        if (round > 0) {
            const auto stopped
                = std::find_if(events.begin(), playing, [](const Event& e) { return e.code == 3; });
            EXPECT_NE(stopped, playing)
                << "round " << round << ": the old song stops before the new one plays";
        }
    }
}

TEST_F(StudioAudioPlayerTest, VolumeGoesToTheEngine)
{
    player->SetVolume(48);
    EXPECT_EQ(player->GetVolume(), 48);
    EXPECT_EQ(albumPlayer->GetAudioManager()->GetVolume(), 48);
}

}  // namespace
}  // namespace zv::test
