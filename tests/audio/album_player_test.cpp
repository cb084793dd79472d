/*
 * Plays albums of short generated tones through TAlbumPlayer and checks which songs start, in
 * which order, and which play states are reported. The player's state callback fills two shared
 * records, `states` and `started`; a test sets ratings and filter, loads or plays an album, steps
 * the device until the records hold what it waits for, and then compares. The tests after those
 * need no sound: they hand songs, albums and compilations to TPlaybackManager and compare the
 * files a recording host received, either a song's own path or a playlist.
 */
#include "audio/album_player.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "audio/history_info.h"
#include "audio/library_song_model.h"
#include "audio/playback_manager.h"
#include "library/filters/rating_filter.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"
#include "tests/audio/engine_fixture.h"
#include "tests/library/model/model_fixtures.h"

// The theater's song-list panel is not part of the engine; the playback manager only passes it
// through, so an empty stand-in is all these tests need.
class TCompilationRenderer {};

namespace zv::test {
namespace {

constexpr int kSongFrames = 22050;  // half a second: each song ends after a few steps

// Describes a tagged song by a fixed artist "Artist" and a duration of 1, whatever the real length
// of the file. The path is only stored here, so the hand-over tests can name files that do not
// exist.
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
    // The base fixture's engine is shut down and destroyed first, because these tests work with
    // the audio manager that the player itself provides. The library model and the song model are
    // in place before the player is built.
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine->Shutdown();
        engine.reset();
        InitLibraryModel();
        SetSongModel(&libraryModel);
        player = std::make_unique<TAlbumPlayer>(window);
        // Every event goes into `states`, but a playing event with flags 0 or without a song is
        // left out of `started`. A test that counts starts must therefore use `started`, not the
        // playing codes in `states`.
        player->OnPlayStateChange
            = [this](TAudioManager*, int deck, int flags, int code, TSongInPlay* inPlay) {
                  states.push_back({deck, flags, code});
                  if (code == kPlayStatePlaying && flags != 0 && inPlay != nullptr)
                      started.push_back(inPlay->Song);
              };
    }
    // Goes in the reverse order of SetUp: the player goes before the albums whose songs it refers
    // to by plain pointer, and the albums go before the library model is shut down.
    void TearDown() override
    {
        player.reset();
        albums.clear();
        ShutdownLibraryModel();
        EngineFixture::TearDown();
    }

    // Builds an album with real tone files and gives each song the same rating. The title also
    // names the files: "a" with 2 songs writes a1.wav and a2.wav, so albums of one test need
    // different titles. The fixture keeps the album; the returned pointer is good until TearDown.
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
    // Waits for at least `count` starts, since one step may bring more than one. The bound is 40
    // song lengths, 40 x 22050 = 882,000 frames, so a player that stops early fails the test
    // instead of hanging it.
    bool StepUntilStarted(std::size_t count)
    {
        return StepUntil([&] { return started.size() >= count; }, 40 * kSongFrames);
    }

    TLibrarySongModel libraryModel;
    std::unique_ptr<TAlbumPlayer> player;
    // Owns the albums that the player, its compilation and `started` point into. Each album is
    // held by its own pointer, so its address stays the same when the vector grows.
    std::vector<std::unique_ptr<TAlbum>> albums;
    std::vector<TSong*> started;
};

// With songs a1, a2 and b1 the expected order is a1, a2, b1, a1: the third start shows the step to
// the next album, the fourth the return to the first.
TEST_F(EngineAlbumPlayer, MovesOnByItselfToTheNextSongAndAlbumAndWrapsRound)
{
    TAlbum* first = Album(QStringLiteral("a"), 2);
    TAlbum* second = Album(QStringLiteral("b"), 1);
    // With false the album is only loaded; playing begins with PlayIndex below, after the second
    // album has been added.
    player->LoadAlbum(first, false);
    player->GetCompilation()->AddAlbum(second);
    ASSERT_TRUE(player->PlayIndex(0, 0));
    ASSERT_TRUE(StepUntilStarted(4));
    const std::vector<TSong*> expected {SongOf(first, 0), SongOf(first, 1), SongOf(second, 0),
                                        SongOf(first, 0)};
    // Only the first four entries are compared, because the wait may end with more than four
    // starts recorded.
    EXPECT_EQ(std::vector<TSong*>(started.begin(), started.begin() + 4), expected);
}

// The ratings are 3, 0 and 3 against a minimum of 2, so the second song is passed over and the
// second start is the song at index 2.
TEST_F(EngineAlbumPlayer, SkipsSongsTheSkipFilterRejects)
{
    TAlbum* album = Album(QStringLiteral("a"), 3, 3);
    SongOf(album, 1)->SetRating(0);
    // Ratings and filter are set before LoadAlbum, because its true argument starts playing at
    // once.
    player->GetSkipFilter()->SetMinRating(2);
    player->LoadAlbum(album, true);
    ASSERT_TRUE(StepUntilStarted(2));
    EXPECT_EQ(started[1], SongOf(album, 2));
}

// The ratings are 3 and 0 against a minimum of 2. After the first song the second is rejected, and
// the search does not come back to the song that just ended, so the deck stops although an
// unfiltered list would wrap round.
TEST_F(EngineAlbumPlayer, StopsAtTheEndWhenNoOtherSongPassesTheFilter)
{
    TAlbum* album = Album(QStringLiteral("a"), 2, 3);
    SongOf(album, 1)->SetRating(0);
    player->GetSkipFilter()->SetMinRating(2);
    player->LoadAlbum(album, true);
    // Twenty song lengths leave room for the first song to be started again, so the single entry
    // in `started` shows that it was not repeated.
    ASSERT_TRUE(StepUntil([&] { return !states.empty() && states.back().code == kPlayStateStopped; },
                          20 * kSongFrames));
    EXPECT_EQ(started, std::vector<TSong*> {SongOf(album, 0)});
}

// The second song has lost its tag, which makes playing it raise, as SongWithoutATagRaises shows.
// Here the player moves on by itself while the device is stepped, where no caller could catch the
// exception, so the failure has to end as a stopped state.
TEST_F(EngineAlbumPlayer, ANextSongThatRaisesStopsTheDeckInsteadOfLeavingTheHandler)
{
    TAlbum* album = Album(QStringLiteral("a"), 2);
    // Only the second song loses its tag; the first must still start so that the failure comes at
    // the change of songs.
    SongOf(album, 1)->DropTag();
    player->LoadAlbum(album, true);
    EXPECT_TRUE(StepUntil([&] { return !states.empty() && states.back().code == kPlayStateStopped; },
                          20 * kSongFrames));
}

// The filter with minimum 0 rejects the rating -1, and the only song left is the one already
// playing, which does not count as a next song.
TEST_F(EngineAlbumPlayer, PlayNextIsFalseWhenNoOtherSongPassesTheFilter)
{
    TAlbum* album = Album(QStringLiteral("a"), 2, 3);
    SongOf(album, 1)->SetRating(-1);
    player->GetSkipFilter()->SetMinRating(0);
    player->LoadAlbum(album, true);
    EXPECT_FALSE(player->PlayNext(1));
}

// Starts at index 2 and expects index 0. The minimum of 0 rejects the middle song's -1 but lets
// through the -2 that Album gives by default, so -2 is not simply treated as a lower rating.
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

// A direct PlaySong passes EMP3 on to its caller, unlike the automatic change of songs, which
// turns it into a stop. The tag is dropped after loading, so the exception comes from playing and
// not from LoadAlbum.
TEST_F(EngineAlbumPlayer, SongWithoutATagRaises)
{
    TAlbum* album = Album(QStringLiteral("a"), 1);
    player->LoadAlbum(album, false);
    SongOf(album, 0)->DropTag();
    EXPECT_THROW(player->PlaySong(SongOf(album, 0), 0, 0), EMP3);
}

// The path is compared without regard to case: the playing song's own path in upper case still
// counts as the same file.
TEST_F(EngineAlbumPlayer, KnowsWhenAnotherFileThanTheGivenOnePlays)
{
    TAlbum* album = Album(QStringLiteral("a"), 1);
    player->LoadAlbum(album, true);
    const QString file = SongOf(album, 0)->FullPath();
    EXPECT_FALSE(player->IsPlayingOtherFile(file.toUpper()));
    EXPECT_TRUE(player->IsPlayingOtherFile(QStringLiteral("/other.wav")));
}

// LoadAlbum accepts null, and asking for the current album afterwards gives null rather than
// raising.
TEST_F(EngineAlbumPlayer, CurrentAlbumIsNullWithoutAlbums)
{
    player->LoadAlbum(nullptr, false);
    EXPECT_EQ(player->GetCurrentAlbum(), nullptr);
}

// The index counts from 0, so the second of the two songs is recorded as 1.
TEST_F(EngineAlbumPlayer, HistoryKeepsTheIndexOfThePlayingSong)
{
    TAlbum* album = Album(QStringLiteral("a"), 2);
    player->LoadAlbum(album, false);
    ASSERT_TRUE(player->PlayIndex(1, 0));
    EXPECT_EQ(THistoryInfo::CreateFromPlayer(*player)->Index, 1);
}

// PlaySong accepts a song that is in no album of the compilation, but the history needs the song's
// index there; when it cannot be found, creating the history raises instead of storing a made-up
// index.
TEST_F(EngineAlbumPlayer, HistoryOfASongOutsideTheCompilationRaises)
{
    TAlbum* album = Album(QStringLiteral("a"), 1);
    TAlbum* other = Album(QStringLiteral("b"), 1);
    player->LoadAlbum(album, false);
    ASSERT_TRUE(player->PlaySong(SongOf(other, 0), 0, 0));
    EXPECT_THROW(THistoryInfo::CreateFromPlayer(*player), std::runtime_error);
}

// No album is loaded here. The caller still gets a history object, and its null Album is the sign
// that nothing was playing.
TEST_F(EngineAlbumPlayer, HistoryIsEmptyWhileNothingPlays)
{
    EXPECT_EQ(THistoryInfo::CreateFromPlayer(*player)->Album, nullptr);
}

// A folder of count tones of frames each, "1.wav", "2.wav", ...; its path.
QString ToneFolder(const QString& name, int count, int frames = kSongFrames)
{
    // The path is taken from the written file, since WriteToneWav decides where the folder lies.
    // With a count of 0 nothing is written and the path stays empty.
    QString path;
    for (int i = 1; i <= count; ++i)
        path = QFileInfo(WriteToneWav(name + QStringLiteral("/%1.wav").arg(i), frames)).absolutePath();
    return path;
}

// Reads the volume of the deck's output channel itself, which muting changes, as opposed to the
// volume the engine reports through GetVolume.
int OutputVolume(TAudioDevice* deck)
{
    bass::DWORD volume = 0;
    bass::BASS_ChannelGetAttributes(deck->GetOutputChannel(), nullptr, &volume, nullptr);
    return static_cast<int>(volume);
}

struct OpenFolderCase {
    const char* name;
    bool openedBefore;  // the same folder was opened (without play) just before, named in upper case now
    bool play;
    // Equal to `play` in each of the cases below: opening a folder that is already open plays its
    // first song just as a newly read one does.
    bool firstSongPlays;
};

class EngineAlbumPlayerOpenFolder : public EngineAlbumPlayer,
                                    public ::testing::WithParamInterface<OpenFolderCase> {};

// Upper case names a folder that does not exist: only a folder that is not read again keeps its songs.
TEST_P(EngineAlbumPlayerOpenFolder, ReadsAnotherFolderOnlyAndPlaysItsFirstSongWhenAsked)
{
    const OpenFolderCase& c = GetParam();
    const QString folder = ToneFolder(QStringLiteral("open-folder"), 2);
    TAlbum* before = nullptr;
    if (c.openedBefore) {
        player->OpenFolder(folder, false);
        before = player->GetCurrentAlbum();
    }
    player->OpenFolder(c.openedBefore ? folder.toUpper() : folder, c.play);
    TAlbum* album = player->GetCurrentAlbum();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->Songs->Count(), 2);
    if (c.openedBefore) {
        // The same pointer, not merely an equal album, shows that the folder was not read again.
        EXPECT_EQ(album, before);
    }
    // Without play there is no latest song; null is turned into an empty path so that one
    // comparison serves both outcomes.
    TSong* latest = player->GetAudioManager()->GetLatestSong();
    EXPECT_EQ(latest != nullptr ? latest->FullPath() : QString(),
              c.firstSongPlays ? album->Songs->GetSong(0)->FullPath() : QString());
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EngineAlbumPlayerOpenFolder,
                         ::testing::Values(OpenFolderCase {"newFolder", false, false, false},
                                           OpenFolderCase {"newFolderPlayed", false, true, true},
                                           OpenFolderCase {"sameFolderKept", true, false, false},
                                           OpenFolderCase {"sameFolderKeptAndPlayed", true, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The two folders hold 1 and 3 songs, so the count as well as the path tells which one is open.
// Neither call plays, hence no latest song.
TEST_F(EngineAlbumPlayer, ShowFolderOfAnotherFolderOpensItWithoutPlaying)
{
    player->OpenFolder(ToneFolder(QStringLiteral("show-a"), 1), false);
    const QString other = ToneFolder(QStringLiteral("show-b"), 3);
    player->ShowFolder(other);
    ASSERT_NE(player->GetCurrentAlbum(), nullptr);
    EXPECT_EQ(player->GetCurrentAlbum()->Folder, other);
    EXPECT_EQ(player->GetCurrentAlbum()->Songs->Count(), 3);
    EXPECT_EQ(player->GetAudioManager()->GetLatestSong(), nullptr);
}

// For the folder already open, ShowFolder shrinks the compilation back to its first album and
// keeps that very object, so pointers to it stay good.
TEST_F(EngineAlbumPlayer, ShowFolderOfTheSameFolderKeepsOnlyTheFirstAlbum)
{
    const QString folder = ToneFolder(QStringLiteral("show-same"), 1);
    player->OpenFolder(folder, false);
    TAlbum* first = player->GetCurrentAlbum();
    player->GetCompilation()->AddAlbum(Album(QStringLiteral("extra"), 1));
    ASSERT_EQ(player->GetCompilation()->Members->Count(), 2);
    player->ShowFolder(folder);
    ASSERT_EQ(player->GetCompilation()->Members->Count(), 1);
    EXPECT_EQ(player->GetCompilation()->Members->GetAlbum(0), first);
}

// PlayFolder is given a file rather than a folder here. Its two neighbours in the folder are left
// out: the album holds 1 song, not 3, and playing starts without a further call.
TEST_F(EngineAlbumPlayer, PlayFolderPlaysTheOneFileAsAnAlbumOfItsOwn)
{
    const QString file = ToneFolder(QStringLiteral("play-folder"), 3) + QStringLiteral("/2.wav");
    player->PlayFolder(file);
    ASSERT_NE(player->GetCurrentAlbum(), nullptr);
    EXPECT_EQ(player->GetCurrentAlbum()->Songs->Count(), 1);
    ASSERT_NE(player->GetAudioManager()->GetLatestSong(), nullptr);
    EXPECT_EQ(player->GetAudioManager()->GetLatestSong()->FullPath(), file);
    EXPECT_FALSE(player->IsPlayingOtherFile(file));
}

// Muting works on the output channel alone. The channel goes to 0 and back to 100, while the
// engine still reports 37.
TEST_F(EngineAlbumPlayer, MutingTheOutputLeavesTheEnginesVolumeAlone)
{
    TAudioManager* playerEngine = player->GetAudioManager();
    playerEngine->SetUseWaveVolume(false);
    // A value other than 0 and 100, so that it cannot be mistaken for the channel's muted or full
    // volume.
    playerEngine->SetVolume(37);
    player->LoadAlbum(Album(QStringLiteral("mute"), 1), true);
    TAudioDevice* deck = playerEngine->GetCurrentDeck();
    player->MuteOutput();
    EXPECT_EQ(OutputVolume(deck), 0);
    player->UnmuteOutput();
    EXPECT_EQ(OutputVolume(deck), 100);
    EXPECT_EQ(playerEngine->GetVolume(), 37);
}

// No stepping takes place between a toggle and its checks, so both the state and its event must be
// there when TogglePause returns.
TEST_F(EngineAlbumPlayer, TogglePausePausesAPlayingDeckAndStartsAPausedOne)
{
    player->LoadAlbum(Album(QStringLiteral("toggle"), 1), true);
    player->TogglePause();
    EXPECT_TRUE(player->GetAudioManager()->IsPaused());
    EXPECT_EQ(states.back().code, kPlayStatePaused);
    player->TogglePause();
    EXPECT_TRUE(player->GetAudioManager()->IsPlaying());
    EXPECT_EQ(states.back().code, kPlayStatePlaying);
}

// The fraction is that of the whole song, from 0.0 for its start to 1.0 for its end.
struct SeekCase {
    const char* name;
    double fraction;
    int seconds;  // trunc(10 s x fraction + 0.5)
};

class EngineAlbumPlayerSeek : public EngineAlbumPlayer, public ::testing::WithParamInterface<SeekCase> {};

// On a paused song of 10 s, so that nothing plays on from the place sought.
TEST_P(EngineAlbumPlayerSeek, SeeksToTheRoundedSecondAndReportsIt)
{
    // 10 x 44100 = 441,000 frames make the 10 seconds that the expected positions are worked out
    // from; the check of Length confirms it.
    player->OpenFolder(ToneFolder(QStringLiteral("seek"), 1, 10 * 44100), true);
    player->TogglePause();
    player->SeekToFraction(GetParam().fraction);
    const TSongInPlay* inPlay = player->GetAudioManager()->GetSongInPlay(0);
    EXPECT_EQ(inPlay->Length, 10);
    EXPECT_EQ(inPlay->Position, GetParam().seconds);
    // The seek reports a position event, and it is the last one recorded, after those of starting
    // and pausing.
    EXPECT_EQ(states.back().code, kPlayStatePosition);
}

// A start beyond the end is limited to the end: 30 gives min(3, 1) = 1 and so position 10, while 4
// gives trunc(4 + 0.5) = 4.
struct AlbumStartCase {
    const char* name;
    int startSeconds;
    int position;  // of the 10-s song: trunc(10 x min(start / 10, 1) + 0.5)
};

class EngineAlbumPlayerStart : public EngineAlbumPlayer,
                               public ::testing::WithParamInterface<AlbumStartCase> {};

// Per-file output, the studio's: the position is what is heard, not what is buffered ahead.
TEST_P(EngineAlbumPlayerStart, ASongStartedAtASecondIsSoughtThere)
{
    player->GetAudioManager()->SetSingleBuffer(false);
    // Opened without playing, so that PlayIndex makes the first start and its second argument
    // alone sets the place.
    player->OpenFolder(ToneFolder(QStringLiteral("start"), 1, 10 * 44100), false);
    ASSERT_TRUE(player->PlayIndex(0, GetParam().startSeconds));
    EXPECT_EQ(player->GetAudioManager()->GetSongInPlay(0)->Position, GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineAlbumPlayerStart,
                         ::testing::Values(AlbumStartCase {"fromTheStart", 0, 0},
                                           AlbumStartCase {"inside", 4, 4},
                                           AlbumStartCase {"pastTheEndIsTheEnd", 30, 10}),
                         [](const auto& param) { return std::string(param.param.name); });

// The two middle cases lie on either side of the rounding limit: 0.24 gives trunc(2.4 + 0.5) = 2,
// and 0.25 gives trunc(2.5 + 0.5) = 3.
INSTANTIATE_TEST_SUITE_P(Cases, EngineAlbumPlayerSeek,
                         ::testing::Values(SeekCase {"start", 0.0, 0}, SeekCase {"roundsDown", 0.24, 2},
                                           SeekCase {"halfRoundsUp", 0.25, 3}, SeekCase {"end", 1.0, 10}),
                         [](const auto& param) { return std::string(param.param.name); });

// The external hand-over, through the recording theater host.
class ExternalPlayTest : public ModelTest {
protected:
    TAlbum album {QStringLiteral("/music/a")};
    TPlaybackManager manager;
    // Belongs to the fixture but takes no part until a test passes it to SetTheaterHost, so a test
    // can also run without a host.
    RecordingHost host;
};

// The iterator does hold a song; the answer is false only because no host is set.
TEST_F(ExternalPlayTest, WithoutAHostNothingIsHandedOver)
{
    AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("one"), 1, QStringLiteral("/m/one.mp3")));
    auto songs = TSongListIterator::CreateForAlbum(&album);
    EXPECT_FALSE(manager.PlayExternal(songs.get(), false));
}

// A single song is handed over by its own path, with no playlist around it.
TEST_F(ExternalPlayTest, OneSongGoesAsItsFile)
{
    SetTheaterHost(&host);
    AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("one"), 1, QStringLiteral("/m/one.mp3")));
    auto songs = TSongListIterator::CreateForAlbum(&album);
    EXPECT_TRUE(manager.PlayExternal(songs.get(), false));
    // The host is registered by plain pointer, so it is taken out before the fixture that holds it
    // goes away.
    SetTheaterHost(nullptr);
    EXPECT_EQ(host.files, std::vector<QString> {QStringLiteral("/m/one.mp3")});
}

// The same two songs are sent twice. Each call makes one hand-over, a playlist file, and not one
// for each song.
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
    // Both playlists bear the same file name, so it is the directory that has to differ from call
    // to call.
    EXPECT_NE(first.path(), second.path());
    EXPECT_FALSE(first.exists());  // replaced by the second
    // Both read bits, for the group and for others, must be clear; the empty set means that
    // neither is left.
    EXPECT_EQ(QFile::permissions(second.path()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions {});
    QFile file(second.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("/m/one.mp3"));
    EXPECT_TRUE(text.contains("/m/two.mp3"));
}

// Enabled alone is not enough: SendSongs is off in a new manager, and PlayItem answers false until
// it is set. The one entry in `files` shows that the refused call handed nothing over.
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
    // An iterator without songs would give 0, so -1 keeps "no iterator" apart from an empty one.
    int songs;  // -1: no iterator
};

class ExternalPlayKinds : public ModelTest, public ::testing::WithParamInterface<KindCase> {};

// The kind decides which type of item is accepted, and an item of another type gives no iterator
// rather than a wrong one.
TEST_P(ExternalPlayKinds, IteratorForTheKindOfItem)
{
    TAlbum album(QStringLiteral("/music/a"));
    TSong* song
        = AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("one"), 1, QStringLiteral("/m/1.mp3")));
    AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("two"), 2, QStringLiteral("/m/2.mp3")));
    TCompilation compilation(QStringLiteral("c"), QString());
    // The compilation holds the same album, so its iterator finds the same two songs.
    compilation.AddAlbum(&album);
    TModelItem* items[] = {song, &album, &compilation};
    const auto songs = TPlaybackManager::IteratorFor(items[GetParam().item], GetParam().kind);
    EXPECT_EQ(songs ? songs->PathList(false)->Count() : -1, GetParam().songs);
}

// Kinds 3 and 4 take an album, 5 a song and 6 a compilation. A song as kind 3, an album as kind 6
// and an album as kind 8 give none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExternalPlayKinds,
    ::testing::Values(KindCase {"albumAsKind3", 1, 3, 2}, KindCase {"songAsKind3", 0, 3, -1},
                      KindCase {"songAsKind5", 0, 5, 1}, KindCase {"albumAsKind4", 1, 4, 2},
                      KindCase {"compilationAsKind6", 2, 6, 2}, KindCase {"albumAsKind6", 1, 6, -1},
                      KindCase {"albumAsKind8", 1, 8, -1}),
    [](const auto& param) { return std::string(param.param.name); });


struct ObjectCase {
    const char* name;
    bool enabled;
    bool sendSongs;
    int item;  // 0 a song, 1 an album of two songs, 2 a compilation of that album
    int kind;  // the offering panel's item type
    bool fromPanel;  // offered by a panel (else no renderer)
    // Kept apart from `handedOver`, because PlayObject can answer true without handing anything
    // over, as the last case shows.
    bool result;
    int handedOver;  // 0 nothing, 1 the song's file, 2 a playlist
};

class ExternalPlayObjects : public ModelTest, public ::testing::WithParamInterface<ObjectCase> {
protected:
    // Takes the host out however the test body ended, also when a failed ASSERT left it early.
    void TearDown() override
    {
        SetTheaterHost(nullptr);
        ModelTest::TearDown();
    }
};

// The panel is only passed through; the item reaches the player as PlayItem would hand it.
TEST_P(ExternalPlayObjects, AnItemOfferedByAPanelGoesOverAsItsKindSays)
{
    const ObjectCase& c = GetParam();
    RecordingHost host;
    SetTheaterHost(&host);
    TAlbum album(QStringLiteral("/music/a"));
    TSong* song
        = AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("one"), 1, QStringLiteral("/m/1.mp3")));
    AddSong(album, Spec(QStringLiteral("a"), QStringLiteral("two"), 2, QStringLiteral("/m/2.mp3")));
    TCompilation compilation(QStringLiteral("c"), QString());
    compilation.AddAlbum(&album);
    TModelItem* items[] = {song, &album, &compilation};
    TPlaybackManager manager;
    manager.Enabled = c.enabled;
    manager.SendSongs = c.sendSongs;
    TCompilationRenderer panel;
    EXPECT_EQ(manager.PlayObject(items[c.item], c.fromPanel ? &panel : nullptr, c.kind), c.result);
    // At most one hand-over is expected, even for two songs. This has to be an ASSERT, since the
    // checks below read the first entry.
    ASSERT_EQ(host.files.size(), c.handedOver == 0 ? 0u : 1u);
    if (c.handedOver == 1) {
        EXPECT_EQ(host.files[0], QStringLiteral("/m/1.mp3"));
    } else if (c.handedOver == 2) {
        // The playlist's directory changes with each hand-over, so only the end of the path can be
        // compared.
        EXPECT_TRUE(host.files[0].endsWith(QStringLiteral("/OpenWithPlaylist.m3u")));
    }
}

// The first two cases switch off one flag each, and either is enough to refuse. One song goes as a
// file, the two of an album or compilation as a playlist, and a null panel does not prevent the
// hand-over.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExternalPlayObjects,
    ::testing::Values(ObjectCase {"playerOff", false, true, 0, 5, true, false, 0},
                      ObjectCase {"songsFlagOff", true, false, 0, 5, true, false, 0},
                      ObjectCase {"songOfThePlaylistPanel", true, true, 0, 5, true, true, 1},
                      ObjectCase {"albumOfTheArtistPanel", true, true, 1, 4, true, true, 2},
                      ObjectCase {"compilationWithoutPanel", true, true, 2, 6, false, true, 2},
                      // The song-preview panel's item type names no songs: nothing goes, yet true.
                      ObjectCase {"songOfTheSongPreviewPanel", true, true, 0, 0, true, true, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zv::test
