// What the play bar and the song lists ask of the theater window, offscreen through the real
// window and its real views over one album of WAV files: each row is a click or a wheel turn of
// the user on a real element, and what the window then did with the view's request.

#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "audio/song_in_play.h"
#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "online/http/web_access.h"
#include "online/lyrics/lyrics_store.h"
#include "online/services/service_hosts.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "tests/support/event_pump.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/theater/window/painted_elems.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/player_controls.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/view_elems.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/options/equalizer_page.h"
#include "theater/window/options/lyrics_page.h"
#include "theater/window/options/pages.h"
#include "theater/window/picture/lyrics_search.h"
#include "theater/window/playback/commands.h"
#include "theater/window/playback/pause_fade_out.h"
#include "theater/window/playback/sleep_timer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Named: the test files of this folder build as one unit.
namespace view_requests_test {

using zv::test::pumpUntil;

// Short songs ahead of the long last one: the list is longer than the artist panel shows, so
// its rows scroll with the wheel. The other album's one song fits: the wheel over it seeks.
constexpr int kShortSongs = 24;
constexpr int kLastSongSeconds = 120;
constexpr int kSingleSongSeconds = 60;
// The help ids of the bar's title, equalizer, pause and play buttons and of a song row's lyrics
// icon.
constexpr int kTitleId = 502;
constexpr int kEqualizerId = 518;
constexpr int kPauseId = 511;
constexpr int kPlayId = 510;
constexpr int kLyricsIconId = 390;
// The bar's option buttons by their element values.
constexpr std::intptr_t kAutoGainButton = 1;
constexpr std::intptr_t kSleepTimerButton = 3;

vcl::TPoint centreOf(const vcl::TRect& r)
{
    return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

class FrmImagesViewRequestsTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        ResetAppEvent();
        root = zv::test::TempEnv::root() + QStringLiteral("/view-requests-music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        const QString folder = root + QStringLiteral("/Amber - Long");
        QDir().mkpath(folder);
        for (int i = 1; i <= kShortSongs; ++i)
            zv::test::writeAll(folder + QStringLiteral("/%1 Short.wav").arg(i, 2, 10, QLatin1Char('0')),
                               zv::test::toneWav(22050));
        zv::test::writeAll(folder + QStringLiteral("/%1 Last.wav").arg(kShortSongs + 1),
                           zv::test::toneWav(kLastSongSeconds * 44100));
        const QString singleFolder = root + QStringLiteral("/Blue - Single");
        QDir().mkpath(singleFolder);
        zv::test::writeAll(singleFolder + QStringLiteral("/01 Only.wav"),
                           zv::test::toneWav(kSingleSongSeconds * 44100));
        // Switches an earlier window of the process kept: every row starts from them off.
        for (const char* key : {"UseEqualizer", "AmplifyAlbums", "AmplifyPlaylists"})
            gSettings->WriteSectionBool(QStringLiteral("FX"), QLatin1String(key), false);
        // The automatic searches would ask the web for every song played.
        gSettings->WriteSectionBool(QStringLiteral("Lyrics"), QStringLiteral("AutoSearch"), false);
        gSettings->WriteSectionBool(QStringLiteral("Artist Info"), QStringLiteral("AutoSearch"), false);
        gSettings->WriteSectionBool(QStringLiteral("PlaybackControls"), QStringLiteral("ShowBitrate"), false);
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
    }
    void TearDown() override
    {
        window.reset();
        QDir(root).removeRecursively();
    }

    // A new window, shown and its library scanned.
    void open()
    {
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
        const int before = window->ScanMerge()->FinishedCount();
        ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000));
        ASSERT_EQ(window->ShownAlbums().Members->Count(), 2);
        for (int i = 0; i < 2; ++i) {
            TAlbum* a = window->ShownAlbums().Members->GetAlbum(i);
            (a->Songs->Count() == 1 ? single : album) = a;
        }
        ASSERT_EQ(album->Songs->Count(), kShortSongs + 1);
        last = album->Songs->GetSong(kShortSongs);
    }
    // The album in the artist panel as a click on its cover shows it, and the song playing on
    // the album deck, the panel's rows left where they were.
    void play(TAlbum* shown, TSong* song)
    {
        window->PreviewAlbum(nullptr, shown, -1);
        ASSERT_TRUE(window->PlaySongOnDeck(1, song, -1, false));
        ASSERT_TRUE(
            pumpUntil([&] { return engine().IsPlaying() && engine().GetPlayingSong() == song; }, 30000));
        ASSERT_EQ(engine().GetCurrentDeckIndex(), 1) << "the album deck";
    }

    TAudioManager& engine() const { return *gAudioManager.load(); }
    TCompilationRenderer& artistPanel() const { return *window->Renderer(TRendererId::Preview); }
    int position() const
    {
        const TSongInPlay* song = engine().GetSongInPlay(engine().GetCurrentDeckIndex());
        return song ? song->Position : -1;
    }

    // Every element of the last paint that passes the test, the lists' first.
    TElem* findElem(const std::function<bool(const TElem&)>& test)
    {
        return zv::test::FindPaintedElem(*window, test);
    }
    bool onPlayBar(const TElem& e) const { return window->Layout().PlayBarRect.Contains(centreOf(e.Rect)); }
    TElem* barButton(std::intptr_t value)
    {
        return findElem([&](const TElem& e) {
            return onPlayBar(e) && e.Id == 0 && e.Value == value && e.Param == 0 && e.OnMouseDown;
        });
    }
    TElem* barElem(int id)
    {
        return findElem([&](const TElem& e) { return onPlayBar(e) && e.Id == id && e.OnMouseDown; });
    }
    // The bar's menu marker: its topmost plain click element.
    TElem* barMenuMarker()
    {
        TElem* marker = nullptr;
        findElem([&](const TElem& e) {
            if (onPlayBar(e) && e.Id == 0 && e.Value == 0 && e.Param == 0 && e.OnMouseDown
                && (!marker || e.Rect.Top < marker->Rect.Top))
                marker = const_cast<TElem*>(&e);
            return false;
        });
        return marker;
    }
    // The song's lyrics icon in the artist panel (the browser's covers list songs of their own).
    TElem* lyricsIconOf(TSong* song)
    {
        return findElem([&](const TElem& e) {
            return e.Id == kLyricsIconId && e.Value == ElemValueOf(song)
                && artistPanel().SongList->ListRect.Contains(centreOf(e.Rect));
        });
    }
    // The wheel element of the playing song's row in a song list.
    TElem* playingRowWheel()
    {
        return findElem([&](const TElem& e) {
            return !onPlayBar(e) && e.OnMouseWheel && e.Value == ElemValueOf(engine().GetPlayingSong());
        });
    }
    // The sleep timer's button as the window shows it, the mouse away from it.
    QImage timerButtonPixels()
    {
        const TElem* button = barButton(kSleepTimerButton);
        if (!button)
            return {};
        const QRect box = button->Rect.ToQRect();
        clock->Advance(1000);
        pump.MouseMove(&window->Surface(), vcl::TPoint(1, 1));
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        return window->Surface().Front().copy(box);
    }
    // A user's click on a point of the element that no other element covers where there is one
    // (the test skin's transport icons are empty, so their boxes overlap); the clock moves on first, so that no
    // click is taken for the end of a menu or for the second half of a double click.
    void click(const TElem* e)
    {
        ASSERT_NE(e, nullptr);
        vcl::TPoint at(-1, -1);
        for (int y = e->Rect.Top; y < e->Rect.Bottom && at.x() < 0; ++y)
            for (int x = e->Rect.Left; x < e->Rect.Right && at.x() < 0; ++x)
                if (const TElem* top = gElemManager->FindTopElemAt(vcl::TPoint(x, y));
                    top && top->Rect == e->Rect && top->Id == e->Id && top->Value == e->Value)
                    at = vcl::TPoint(x, y);
        // A layered element (a row's lyrics icon) takes the click over the row's own element.
        if (at.x() < 0)
            at = centreOf(e->Rect);
        clock->Advance(1000);
        pump.Click(&window->Surface(), at);
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    vcl::ScriptedPrompt prompt;
    QString root;
    std::unique_ptr<TFrmImages> window;
    std::unique_ptr<vcl::FakeClock> clock;
    TAlbum* album = nullptr;
    TAlbum* single = nullptr;
    TSong* last = nullptr;
};

TEST_F(FrmImagesViewRequestsTest, ThePlayBarsAndSongListsRequestsActThroughTheWindow)
{
    open();
    ASSERT_NE(gLyricsStore, nullptr);
    TLyricsOptions filesOnly;
    filesOnly.SearchWeb = false;
    window->Parts().LyricsSearch()->SetOptions(filesOnly);
    TEqualizerPage& equalizer = window->Parts().OptionsPages()->Equalizer;
    TSleepTimer& sleepTimer = window->Parts().SleepTimer();
    TTheaterSettings& settings = window->Settings();
    ASSERT_FALSE(engine().GetEqualizerEnabled());
    ASSERT_FALSE(engine().GetAutoGainEnabled());
    ASSERT_FALSE(window->PlayerControls()->ShowBitrate);
    clock = std::make_unique<vcl::FakeClock>(1000000);
    int titleLeft = 0;
    QImage stoppedTimer;

    const struct Row {
        const char* what;
        std::function<void()> arrange;  // the state the user's action starts from
        std::function<void()> act;  // the user's click or wheel turn
        std::function<void()> check;  // what the window did
    } rows[] = {
        {"the wheel over the playing song's row seeks it a sixth on",
         [&] { play(single, single->Songs->GetSong(0)); },
         [&] {
             const TElem* wheel = playingRowWheel();
             ASSERT_NE(wheel, nullptr) << "the playing song's row shows";
             ASSERT_LT(position(), 3);
             pump.Wheel(&window->Surface(), centreOf(wheel->Rect), false);
         },
         [&] {
             EXPECT_TRUE(window->RedrawNeeded) << "the next play-state event repaints the window";
             EXPECT_TRUE(pumpUntil([&] { return position() >= kSingleSongSeconds / 6; }));
             EXPECT_LT(position(), kSingleSongSeconds / 6 + 3);
         }},
        {"a click on the bar's title shows its song in the artist panel",
         [&] {
             // The user plays the last song and turns the wheel over the list back to its top.
             play(album, last);
             // The list slides on the clock: each read moves it on, so each slide ends.
             clock->SetReadStep(5);
             for (int turn = 0; turn < 10 && lyricsIconOf(last); ++turn) {
                 const TElem* list = findElem([&](const TElem& e) {
                     return e.OnMouseWheel && e.Rect.Contains(centreOf(artistPanel().SongList->ListRect));
                 });
                 ASSERT_NE(list, nullptr) << "the artist panel's list scrolls";
                 pump.Wheel(&window->Surface(), centreOf(list->Rect), true);
                 clock->Advance(1000);
             }
             clock->SetReadStep(0);
             ASSERT_EQ(lyricsIconOf(last), nullptr) << "the last song is out of view";
         },
         [&] { click(barElem(kTitleId)); },
         [&] {
             EXPECT_NE(lyricsIconOf(last), nullptr);
             EXPECT_GT(artistPanel().SongList->TopIndex, 0);
         }},
        {"the lyrics icon of a song with lyrics marks it instrumental",
         [&] {
             gLyricsStore->SetLyrics(*last->Tag, QStringLiteral("Salt on the tide"));
             last->LyricsState = 3;
         },
         [&] { click(lyricsIconOf(last)); },
         [&] {
             EXPECT_EQ(gLyricsStore->GetLyrics(*last->Tag, true), QStringLiteral("[Instrumental]"));
             EXPECT_EQ(last->LyricsState, 4);
         }},
        {"the lyrics icon of an instrumental song clears it and searches its lyrics", [] {},
         [&] { click(lyricsIconOf(last)); },
         [&] {
             EXPECT_EQ(gLyricsStore->GetLyrics(*last->Tag, true), QString());
             EXPECT_EQ(last->LyricsState, 1) << "queued";
             EXPECT_TRUE(pumpUntil([&] { return last->LyricsState == 2; })) << "searched, nothing found";
         }},
        {"the equalizer button switches the equalizer and its option box", [] {},
         [&] { click(barElem(kEqualizerId)); },
         [&] {
             EXPECT_TRUE(engine().GetEqualizerEnabled());
             EXPECT_TRUE(equalizer.cbEqualizer->Checked());
             EXPECT_TRUE(settings.FX.UseEqualizer);
         }},
        {"the automatic gain button switches the album deck's gain and its box", [] {},
         [&] { click(barButton(kAutoGainButton)); },
         [&] {
             EXPECT_TRUE(engine().GetAutoGainEnabled());
             EXPECT_TRUE(equalizer.cbAmplifyAlbums->Checked());
             EXPECT_TRUE(settings.FX.AmplifyAlbums);
             EXPECT_FALSE(equalizer.cbAmplifyPlaylists->Checked()) << "the playlist deck's stays";
             EXPECT_FALSE(settings.FX.AmplifyPlaylists);
         }},
        {"the sleep timer's button stops the running timer",
         [&] {
             stoppedTimer = timerButtonPixels();
             ASSERT_FALSE(stoppedTimer.isNull());
             sleepTimer.ToggleSleepTimer();
             ASSERT_TRUE(sleepTimer.Running());
             ASSERT_NE(timerButtonPixels(), stoppedTimer) << "the bar marks it running";
         },
         [&] { click(barButton(kSleepTimerButton)); },
         [&] {
             EXPECT_FALSE(sleepTimer.Running());
             EXPECT_EQ(timerButtonPixels(), stoppedTimer);
         }},
        {"\"Show Bitrate\" of the bar's menu shows the bitrate before the title",
         [&] { titleLeft = barElem(kTitleId)->Rect.Left; },
         [&] {
             prompt.PopupAnswers.push_back(QStringLiteral("mnPlayBarShowBitrate"));
             click(barMenuMarker());
         },
         [&] {
             EXPECT_TRUE(window->PlayerControls()->ShowBitrate);
             EXPECT_GT(barElem(kTitleId)->Rect.Left, titleLeft + 10) << "the title moved past the bitrate";
         }},
        {"the pause button fades out, showing play, and pauses at the fade's end", [] {},
         [&] { click(barElem(kPauseId)); },
         [&] {
             ASSERT_NE(window->Parts().PauseFade(), nullptr);
             EXPECT_TRUE(window->Parts().PauseFade()->Running());
             EXPECT_NE(barElem(kPlayId), nullptr) << "the bar shows play while the fade runs";
             EXPECT_FALSE(engine().IsPaused());
             clock->Advance(TPlaybackCommands::kFadeMs + TPauseFadeOut::kGraceMs + TPauseFadeOut::kTickMs);
             EXPECT_FALSE(window->Parts().PauseFade()->Running());
             EXPECT_TRUE(pumpUntil([&] { return engine().IsPaused(); }));
             EXPECT_NE(barElem(kPlayId), nullptr);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.arrange();
        row.act();
        row.check();
    }
}

// The lyrics page's "Automatically (when album is played)" switched on by the user: the playing
// album's songs without lyrics are queued for the search, a song with stored lyrics is not.
TEST_F(FrmImagesViewRequestsTest, SwitchingTheLyricsAutoSearchOnQueuesThePlayingAlbumsMissingSongs)
{
    open();
    ASSERT_NE(gLyricsStore, nullptr);
    TLyricsOptions filesOnly;
    filesOnly.SearchWeb = false;
    window->Parts().LyricsSearch()->SetOptions(filesOnly);
    gLyricsStore->SetLyrics(*last->Tag, QStringLiteral("Salt on the tide"));
    last->LyricsState = 3;
    TSong* first = album->Songs->GetSong(0);
    play(album, first);
    vcl::TCheckBox& box = *window->Parts().LyricsPage()->cbLyricsAutoSearch;
    if (box.Checked())
        box.Box()->click();
    ASSERT_FALSE(window->Settings().Lyrics.AutoSearch);
    EXPECT_EQ(first->LyricsState, 0) << "nothing searched while the switch is off";

    box.Box()->click();
    EXPECT_TRUE(window->Settings().Lyrics.AutoSearch);
    EXPECT_EQ(first->LyricsState, 1) << "queued";
    EXPECT_EQ(last->LyricsState, 3) << "a song with lyrics is not searched";
    EXPECT_EQ(single->Songs->GetSong(0)->LyricsState, 0) << "only the playing album";
    EXPECT_TRUE(pumpUntil([&] { return first->LyricsState == 2; })) << "searched, nothing found";
}

// Songs of another album and another artist start playing: with the lyrics auto-search on the
// album's songs without lyrics are searched by themselves (here in the music files only); with
// the "Artist Info" auto-search on the artist's information is asked of the scrobbling service
// (the loopback fake); each switch off, its search stays idle.
TEST_F(FrmImagesViewRequestsTest, ANewAlbumAndANewArtistAreSearchedByThemselvesWhenTheirAutoSearchIsOn)
{
    zv::test::FakeHttpServer server;
    // The service's address and the connection probe given back however the test ends.
    struct Online {
        QString host = gServiceApiHost;
        explicit Online(const QString& fake)
        {
            gServiceApiHost = fake;
            SetConnectivityProbe([] { return true; });
        }
        ~Online()
        {
            SetConnectivityProbe({});
            gServiceApiHost = host;
        }
    } online(server.localUrl(""));
    open();
    TLyricsOptions filesOnly;
    filesOnly.SearchWeb = false;
    window->Parts().LyricsSearch()->SetOptions(filesOnly);

    struct Row {
        const char* what;
        bool lyricsAuto;
        bool artistAuto;
        bool amber;  // the long album, else the single one (each row another album than the last)
    };
    const std::vector<Row> rows {
        {"both switches on", true, true, true},
        {"both switches off", false, false, false},
        {"only the artist information", false, true, true},
        {"only the lyrics", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TAlbum* played = row.amber ? album : single;
        TSong* song = played->Songs->GetSong(0);
        song->LyricsState = 0;  // an earlier row searched it
        window->Settings().Lyrics.AutoSearch = row.lyricsAuto;
        window->Settings().ArtistInfoAutoSearch = row.artistAuto;
        const int before = server.requestCount();
        play(played, song);
        // The refresh and the repaint that follow a new song, done now rather than waited for.
        window->UpdateNowPlaying();
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);

        if (row.lyricsAuto)
            EXPECT_TRUE(pumpUntil([&] { return song->LyricsState == 2; })) << "searched, nothing found";
        else
            EXPECT_EQ(song->LyricsState, 0) << "not searched";

        ASSERT_FALSE(song->Artist().isEmpty());
        // A request of the test's own behind whatever the window queued: the worker takes them
        // in turn, so once it has arrived every earlier one has.
        auto barrier = std::make_unique<TLyricsRequest>();
        barrier->Info = TLyricsSearchInfo::CreateForArtist(QStringLiteral("Barrier"), QString());
        window->Parts().LyricsSearch()->QueueArtist(std::move(barrier));
        const QByteArray barrierPath = "/ass/artistmetadata.php?artist=Barrier";
        std::vector<std::string> asked;
        ASSERT_TRUE(pumpUntil([&] {
            asked.clear();
            const QList<zv::test::LoggedRequest> requests = server.requests();
            for (qsizetype i = before; i < requests.size(); ++i) {
                if (requests[i].path == barrierPath)
                    return true;
                asked.push_back(requests[i].path.toStdString());
            }
            return false;
        }));
        std::vector<std::string> expected;
        if (row.artistAuto)
            expected.push_back(
                ("/ass/artistmetadata.php?artist=" + QUrl::toPercentEncoding(song->Artist())).toStdString());
        EXPECT_EQ(asked, expected) << "one request for a new artist, none when the switch is off";
    }
    // The workers end with the window, before the service's address is given back.
    window.reset();
}

}  // namespace view_requests_test
