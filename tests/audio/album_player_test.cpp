#include "audio/album_player.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "audio/history_info.h"
#include "audio/library_song_model.h"
#include "audio/playback_manager.h"
#include "library/filters/rating_filter.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"
#include "tests/audio/engine_fixture.h"
#include "tests/library/model/model_fixtures.h"

namespace zv::test {
namespace {

constexpr int kSongFrames = 22050;  // half a second: each song ends after a few steps

TrackSpec Spec(const QString& album, const QString& title, int track, const QString& path)
{
    TrackSpec spec;
    spec.artist = QStringLiteral("Artist");
    spec.album = album;
    spec.title = title;
    spec.track = track;
    spec.path = path;
    spec.duration = 1;
    return spec;
}

// The studio's player on the stepped device, over albums of real songs whose files are
// short tones. It records the songs each "playing" event reports, in order.
class EngineAlbumPlayer : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine->Shutdown();
        engine.reset();
        InitLibraryModel();
        SetSongModel(&libraryModel);
        player = std::make_unique<TAlbumPlayer>(window);
        player->OnPlayStateChange
            = [this](TAudioManager*, int deck, int flags, int code, TSongInPlay* inPlay) {
                  states.push_back({deck, flags, code});
                  if (code == kPlayStatePlaying && flags != 0 && inPlay != nullptr)
                      started.push_back(inPlay->Song);
              };
    }
    void TearDown() override
    {
        player.reset();
        albums.clear();
        ShutdownLibraryModel();
        EngineFixture::TearDown();
    }

    TAlbum* Album(const QString& title, int songCount, int rating = -2)
    {
        albums.push_back(std::make_unique<TAlbum>(QStringLiteral("/music/") + title));
        TAlbum* album = albums.back().get();
        album->Title = title;
        for (int i = 1; i <= songCount; ++i) {
            const QString name = title + QString::number(i);
            AddSong(*album, Spec(title, name, i, WriteToneWav(name + QStringLiteral(".wav"), kSongFrames)))
                ->SetRating(rating);
        }
        return album;
    }
    TSong* SongOf(TAlbum* album, int index) { return album->Songs->GetSong(index); }
    bool StepUntilStarted(std::size_t count)
    {
        return StepUntil([&] { return started.size() >= count; }, 40 * kSongFrames);
    }

    TLibrarySongModel libraryModel;
    std::unique_ptr<TAlbumPlayer> player;
    std::vector<std::unique_ptr<TAlbum>> albums;
    std::vector<TSong*> started;
};

TEST_F(EngineAlbumPlayer, MovesOnByItselfToTheNextSongAndAlbumAndWrapsRound)
{
    TAlbum* first = Album(QStringLiteral("a"), 2);
    TAlbum* second = Album(QStringLiteral("b"), 1);
    player->LoadAlbum(first, false);
    player->GetCompilation()->AddAlbum(second);
    ASSERT_TRUE(player->PlayIndex(0, 0));
    ASSERT_TRUE(StepUntilStarted(4));
    const std::vector<TSong*> expected {SongOf(first, 0), SongOf(first, 1), SongOf(second, 0),
                                        SongOf(first, 0)};
    EXPECT_EQ(std::vector<TSong*>(started.begin(), started.begin() + 4), expected);
}

TEST_F(EngineAlbumPlayer, SkipsSongsTheSkipFilterRejects)
{
    TAlbum* album = Album(QStringLiteral("a"), 3, 3);
    SongOf(album, 1)->SetRating(0);
    player->GetSkipFilter()->SetMinRating(2);
    player->LoadAlbum(album, true);
    ASSERT_TRUE(StepUntilStarted(2));
    EXPECT_EQ(started[1], SongOf(album, 2));
}

TEST_F(EngineAlbumPlayer, StopsAtTheEndWhenNoOtherSongPassesTheFilter)
{
    TAlbum* album = Album(QStringLiteral("a"), 2, 3);
    SongOf(album, 1)->SetRating(0);
    player->GetSkipFilter()->SetMinRating(2);
    player->LoadAlbum(album, true);
    ASSERT_TRUE(StepUntil([&] { return !states.empty() && states.back().code == kPlayStateStopped; },
                          20 * kSongFrames));
    EXPECT_EQ(started, std::vector<TSong*> {SongOf(album, 0)});
}

TEST_F(EngineAlbumPlayer, ANextSongThatRaisesStopsTheDeckInsteadOfLeavingTheHandler)
{
    TAlbum* album = Album(QStringLiteral("a"), 2);
    SongOf(album, 1)->DropTag();
    player->LoadAlbum(album, true);
    EXPECT_TRUE(StepUntil([&] { return !states.empty() && states.back().code == kPlayStateStopped; },
                          20 * kSongFrames));
}

TEST_F(EngineAlbumPlayer, PlayNextIsFalseWhenNoOtherSongPassesTheFilter)
{
    TAlbum* album = Album(QStringLiteral("a"), 2, 3);
    SongOf(album, 1)->SetRating(-1);
    player->GetSkipFilter()->SetMinRating(0);
    player->LoadAlbum(album, true);
    EXPECT_FALSE(player->PlayNext(1));
}

TEST_F(EngineAlbumPlayer, PlayPreviousStepsBackOverRejectedSongs)
{
    TAlbum* album = Album(QStringLiteral("a"), 3);
    SongOf(album, 1)->SetRating(-1);
    player->GetSkipFilter()->SetMinRating(0);
    player->LoadAlbum(album, false);
    ASSERT_TRUE(player->PlayIndex(2, 0));
    ASSERT_TRUE(player->PlayPrevious(1));
    EXPECT_EQ(player->GetAudioManager()->GetLatestSong(), SongOf(album, 0));
}

TEST_F(EngineAlbumPlayer, SongWithoutATagRaises)
{
    TAlbum* album = Album(QStringLiteral("a"), 1);
    player->LoadAlbum(album, false);
    SongOf(album, 0)->DropTag();
    EXPECT_THROW(player->PlaySong(SongOf(album, 0), 0, 0), EMP3);
}

TEST_F(EngineAlbumPlayer, KnowsWhenAnotherFileThanTheGivenOnePlays)
{
    TAlbum* album = Album(QStringLiteral("a"), 1);
    player->LoadAlbum(album, true);
    const QString file = SongOf(album, 0)->FullPath();
    EXPECT_FALSE(player->IsPlayingOtherFile(file.toUpper()));
    EXPECT_TRUE(player->IsPlayingOtherFile(QStringLiteral("/other.wav")));
}

TEST_F(EngineAlbumPlayer, CurrentAlbumIsNullWithoutAlbums)
{
    player->LoadAlbum(nullptr, false);
    EXPECT_EQ(player->GetCurrentAlbum(), nullptr);
}

TEST_F(EngineAlbumPlayer, HistoryKeepsTheIndexOfThePlayingSong)
{
    TAlbum* album = Album(QStringLiteral("a"), 2);
    player->LoadAlbum(album, false);
    ASSERT_TRUE(player->PlayIndex(1, 0));
    EXPECT_EQ(THistoryInfo::CreateFromPlayer(*player)->Index, 1);
}

TEST_F(EngineAlbumPlayer, HistoryOfASongOutsideTheCompilationRaises)
{
    TAlbum* album = Album(QStringLiteral("a"), 1);
    TAlbum* other = Album(QStringLiteral("b"), 1);
    player->LoadAlbum(album, false);
    ASSERT_TRUE(player->PlaySong(SongOf(other, 0), 0, 0));
    EXPECT_THROW(THistoryInfo::CreateFromPlayer(*player), std::runtime_error);
}

TEST_F(EngineAlbumPlayer, HistoryIsEmptyWhileNothingPlays)
{
    EXPECT_EQ(THistoryInfo::CreateFromPlayer(*player)->Album, nullptr);
}

// The external hand-over, through the recording theater host.
class ExternalPlayTest : public ModelTest {
protected:
    TAlbum album {QStringLiteral("/music/a")};
    TPlaybackManager manager;
    RecordingHost host;
};

TEST_F(ExternalPlayTest, WithoutAHostNothingIsHandedOver)
{
    AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("one"), 1, QStringLiteral("/m/one.mp3")));
    auto songs = TSongListIterator::CreateForAlbum(&album);
    EXPECT_FALSE(manager.PlayExternal(songs.get(), false));
}

TEST_F(ExternalPlayTest, OneSongGoesAsItsFile)
{
    SetTheaterHost(&host);
    AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("one"), 1, QStringLiteral("/m/one.mp3")));
    auto songs = TSongListIterator::CreateForAlbum(&album);
    EXPECT_TRUE(manager.PlayExternal(songs.get(), false));
    SetTheaterHost(nullptr);
    EXPECT_EQ(host.files, std::vector<QString> {QStringLiteral("/m/one.mp3")});
}

TEST_F(ExternalPlayTest, TwoSongsGoAsAPrivatePlaylistOfItsOwnEachTime)
{
    SetTheaterHost(&host);
    AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("one"), 1, QStringLiteral("/m/one.mp3")));
    AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("two"), 2, QStringLiteral("/m/two.mp3")));
    auto songs = TSongListIterator::CreateForAlbum(&album);
    ASSERT_TRUE(manager.PlayExternal(songs.get(), true));
    ASSERT_TRUE(manager.PlayExternal(songs.get(), true));
    SetTheaterHost(nullptr);
    ASSERT_EQ(host.files.size(), 2u);
    const QFileInfo first(host.files[0]);
    const QFileInfo second(host.files[1]);
    EXPECT_EQ(second.fileName(), QStringLiteral("OpenWithPlaylist.m3u"));
    EXPECT_NE(first.path(), second.path());
    EXPECT_FALSE(first.exists());  // replaced by the second
    EXPECT_EQ(QFile::permissions(second.path()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions {});
    QFile file(second.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("/m/one.mp3"));
    EXPECT_TRUE(text.contains("/m/two.mp3"));
}

TEST_F(ExternalPlayTest, AnItemGoesOverOnlyWithTheSongsFlag)
{
    SetTheaterHost(&host);
    TSong* song
        = AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("one"), 1, QStringLiteral("/m/one.mp3")));
    manager.Enabled = true;
    EXPECT_FALSE(manager.PlayItem(song, 5));
    manager.SendSongs = true;
    EXPECT_TRUE(manager.PlayItem(song, 5));
    SetTheaterHost(nullptr);
    EXPECT_EQ(host.files, std::vector<QString> {QStringLiteral("/m/one.mp3")});
}

struct KindCase {
    const char* name;
    int item;  // 0 the song, 1 the album, 2 the compilation of the album
    int kind;
    int songs;  // -1: no iterator
};

class ExternalPlayKinds : public ModelTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ExternalPlayKinds, IteratorForTheKindOfItem)
{
    TAlbum album(QStringLiteral("/music/a"));
    TSong* song
        = AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("one"), 1, QStringLiteral("/m/1.mp3")));
    AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("two"), 2, QStringLiteral("/m/2.mp3")));
    TCompilation compilation(QStringLiteral("c"), QString());
    compilation.AddAlbum(&album);
    TModelItem* items[] = {song, &album, &compilation};
    const auto songs = TPlaybackManager::IteratorFor(items[GetParam().item], GetParam().kind);
    EXPECT_EQ(songs ? songs->PathList(false)->Count() : -1, GetParam().songs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExternalPlayKinds,
    ::testing::Values(KindCase {"albumAsKind3", 1, 3, 2}, KindCase {"songAsKind3", 0, 3, -1},
                      KindCase {"songAsKind5", 0, 5, 1}, KindCase {"albumAsKind4", 1, 4, 2},
                      KindCase {"compilationAsKind6", 2, 6, 2}, KindCase {"albumAsKind6", 1, 6, -1},
                      KindCase {"albumAsKind8", 1, 8, -1}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zv::test
