/*
 * Feeds event codes to the play-state handler and compares the host calls they cause. The fake
 * engine implements the host interface, logs calls as text and keeps the state the handler asks
 * back for, such as the playing index, the modes and the redraw flag. A test builds a fresh engine
 * and handler with make, sets the engine's fields, sends an event and takes the log. Where whole
 * lists are compared, the order of the calls is tested too. The engine reads the handler while
 * logging, so its Handler pointer must be set before the first event.
 */
#include "theater/window/playback/play_state.h"

#include "audio/audio_manager.h"
#include "audio/song_in_play.h"
#include "library/model/song.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The play-state handler on a fake engine with one song-list renderer: what each event code
// does on each deck, the gapless queueing before the end and the advance at the end.

namespace {

class TFakeEngine : public TPlayStateHost {
public:
    explicit TFakeEngine(int songCount)
    {
        for (int i = 0; i < songCount; ++i)
            Songs.push_back(std::make_unique<TSong>(nullptr));
    }

    TPlayStateHandler* Handler = nullptr;
    // Owns the songs in play order. Bare pointers to them are handed out by the queries below and
    // stay valid only as long as this engine lives.
    std::vector<std::unique_ptr<TSong>> Songs;
    int Playing = 0;  // index in Songs
    bool Renderer = true;
    // The cases fill this by position: repeat, shuffle, albums in random order.
    TRendererModes Modes;
    bool Redraw = false, FadeOverAuto = true, Gapless = true, Closing_ = false;
    int LastCode = 0;
    QStringList Log;
    std::vector<TChartReport> Charts;

    TSong* Song(int index) { return Songs[std::size_t(index)].get(); }
    // Leaves an empty log behind, so the next comparison sees only the calls made since this one.
    QStringList Take() { return std::exchange(Log, {}); }

    bool Closing() const override { return Closing_; }
    void SetLastPlayStateCode(int code) override { LastCode = code; }
    void UpdateNowPlaying() override { Log << QStringLiteral("UpdateNowPlaying"); }
    bool RedrawNeeded() const override { return Redraw; }
    // Sets the flag without a log entry; a test has to look at Redraw itself to see this call.
    void SetRedrawNeeded() override { Redraw = true; }
    void RepaintNow(TPlayRepaint area) override
    {
        // Only a whole repaint settles a pending redraw. After a partial one the flag stays set,
        // and a later position event still repaints the whole window.
        if (area == TPlayRepaint::Whole)
            Redraw = false;
        // Indexed by the enumerator's value, so the names must keep the order of TPlayRepaint.
        const char* names[] = {"whole", "songs", "upToPlayBar"};
        // The redraw mark and start flags are captured in the middle of the event, because the
        // handler has reset both by the time the event returns.
        Log << QStringLiteral("RepaintNow %1 start=%2 flags=%3")
                   .arg(QLatin1String(names[int(area)]))
                   .arg(Handler->PlayStateRedraw())
                   .arg(Handler->StartFlags());
    }
    void RepaintPosition() override { Log << QStringLiteral("RepaintPosition"); }
    void RequestRepaint(int level) override { Log << QStringLiteral("RequestRepaint %1").arg(level); }
    void MarkNewSongPicture() override { Log << QStringLiteral("NewSongPicture"); }
    void MarkMainPictureRepaint() override { Log << QStringLiteral("MainPictureRepaint"); }
    void NotifyPlayState(int kind) override { Log << QStringLiteral("Notify %1").arg(kind); }
    void ReportToCharts(const TChartReport& report) override
    {
        Charts.push_back(report);
        Log << QStringLiteral("Charts %1").arg(report.Code);
    }
    void RestartChartTimer() override { Log << QStringLiteral("ChartTimer"); }
    void NotifyScrobSub(int code, TSongInPlay*) override { Log << QStringLiteral("Scrobbler %1").arg(code); }
    void SetUserChangeMark(bool set) override { Log << QStringLiteral("UserChange %1").arg(set); }
    bool FadeOverOnAutoChange() const override { return FadeOverAuto; }
    bool SingleBuffer() const override { return Gapless; }
    bool QueueNextSong(int deck, TSong* song) override
    {
        Log << QStringLiteral("Queue %1 song %2").arg(deck).arg(indexOf(song));
        return true;
    }
    void StopPlayback(int deck) override { Log << QStringLiteral("Stop %1").arg(deck); }
    bool HasCurrentRenderer() const override { return Renderer; }
    TRendererModes RendererModes() const override { return Modes; }
    int RendererDeck() const override { return 1; }
    TSong* RendererPlayingSong() const override { return Songs[std::size_t(Playing)].get(); }
    // Gives the following song, or at the last one either the first or null. With three songs and
    // Playing at 2, orFirst yields song 0 and its absence yields null. The repeat mode is not
    // consulted here, so the handler has to express it through orFirst. A single song with orFirst
    // comes back as its own successor.
    TSong* SongAfterPlaying(bool orFirst) override
    {
        if (Playing + 1 < int(Songs.size()))
            return Song(Playing + 1);
        return orFirst ? Song(0) : nullptr;
    }
    // Moves Playing on and returns false only when the last song is playing and atEnd is set, in
    // which case the index stays put. Without atEnd the last song wraps to index 0. The entry is
    // logged before the move, while the handler still says it is advancing by itself.
    bool PlayNextSong(bool atEnd) override
    {
        Log << QStringLiteral("PlayNext atEnd=%1 auto=%2").arg(atEnd).arg(Handler->AutoAdvancing());
        if (Playing + 1 < int(Songs.size())) {
            ++Playing;
            return true;
        }
        if (atEnd)
            return false;
        Playing = 0;
        return true;
    }
    void AddPlayedSong(TSongInPlay*) override { Log << QStringLiteral("SongHistory"); }
    void ShowPosition(TSongInPlay*) override { Log << QStringLiteral("ShowPosition"); }

private:
    int indexOf(const TSong* song) const
    {
        for (std::size_t i = 0; i < Songs.size(); ++i)
            if (Songs[i].get() == song)
                return int(i);
        // A null or foreign pointer shows up in the log as song -1 instead of passing for a real
        // one.
        return -1;
    }
};

struct PlayState : ::testing::Test {
    // Called once per case, so that no remembered position song, flag or playing index carries
    // over from the case before. The engine is built first because the handler works on a
    // reference to it.
    void make(int songs)
    {
        engine = std::make_unique<TFakeEngine>(songs);
        handler = std::make_unique<TPlayStateHandler>(*engine);
        engine->Handler = handler.get();
        // The in-play record outlives each engine, so it has to be pointed at a song of the new
        // one.
        inPlay.Song = engine->Song(0);
    }
    // Sends one event for the shared in-play song and returns just the calls it caused. It also
    // expects the code to reach the host, even for events that are otherwise ignored, so it does
    // not suit a closing program.
    QStringList event(int deck, int code, int flags = 0)
    {
        handler->PlayStateChanged(deck, flags, code, &inPlay);
        EXPECT_EQ(engine->LastCode, code);
        return engine->Take();
    }

    std::unique_ptr<TFakeEngine> engine;
    // Declared after the engine and therefore destroyed before it.
    std::unique_ptr<TPlayStateHandler> handler;
    TSongInPlay inPlay;
};

}  // namespace

// Decks 0 and 1 report a start to the charts and the scrobbler and add it to the song history;
// decks 2 and 3 only repaint, notify and refresh the snapshot. Flag 2 is used throughout to hold
// the repaint to the song lists.
TEST_F(PlayState, AStartIsChartedScrobbledAndRememberedOnlyOnThePlaylistAndAlbumDecks)
{
    struct Case {
        int deck;
        QStringList expected;
    };
    const Case cases[] = {
        {0,
         {"NewSongPicture", "RepaintNow songs start=1 flags=2", "Notify 1", "Charts 1", "ChartTimer",
          "Scrobbler 1", "SongHistory", "UpdateNowPlaying"}},
        {1,
         {"NewSongPicture", "RepaintNow songs start=1 flags=2", "Notify 1", "Charts 1", "ChartTimer",
          "Scrobbler 1", "SongHistory", "UpdateNowPlaying"}},
        {2, {"NewSongPicture", "RepaintNow songs start=1 flags=2", "Notify 1", "UpdateNowPlaying"}},
        {3, {"NewSongPicture", "RepaintNow songs start=1 flags=2", "Notify 1", "UpdateNowPlaying"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        make(3);
        EXPECT_EQ(event(c.deck, kPlayStatePlaying, 2), c.expected);
        // Both values were set during the repaint, as the log entry shows, and must not leak into
        // later repaints.
        EXPECT_EQ(handler->StartFlags(), 0);
        EXPECT_FALSE(handler->PlayStateRedraw());
    }
}

// Another song of the album shown repaints the song lists, the same song going on (a resume)
// the window down to the play bar, anything else the whole window.
TEST_F(PlayState, OnlyASongOfTheSameAlbumArtistAndDeckKeepsTheMainPictureGoingAndNarrowsTheRepaint)
{
    struct Case {
        int flags;  // 1 other deck, 2 other song, 4 other album, 8 other artist
        bool newSongPicture;
        const char* repaint;
    };
    // The flags are bits that add up: 6 is another song on another album, 14 adds another artist.
    // Only 0 and 2 leave deck, album and artist unchanged, so only they mark the picture and avoid
    // the whole repaint.
    const Case cases[] = {
        {0, true, "RepaintNow upToPlayBar start=1 flags=0"}, {2, true, "RepaintNow songs start=1 flags=2"},
        {1, false, "RepaintNow whole start=1 flags=1"},      {3, false, "RepaintNow whole start=1 flags=3"},
        {4, false, "RepaintNow whole start=1 flags=4"},      {8, false, "RepaintNow whole start=1 flags=8"},
        {6, false, "RepaintNow whole start=1 flags=6"},      {14, false, "RepaintNow whole start=1 flags=14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        make(2);
        // Deck 2 keeps chart and scrobbler entries out of the log.
        const QStringList log = event(2, kPlayStatePlaying, c.flags);
        EXPECT_EQ(log.contains(QStringLiteral("NewSongPicture")), c.newSongPicture);
        // The list compares complete entries, so an expected flags=1 cannot be satisfied by
        // flags=14.
        EXPECT_TRUE(log.contains(QLatin1String(c.repaint))) << log.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(PlayState, PauseStopAndGaplessSwitchAreReportedAndOnlyPauseAndStopNotified)
{
    struct Case {
        int deck, code;
        QStringList expected;
    };
    // Charts and scrobbler receive the event code itself, while the notification has its own
    // numbering: pause and stop both send 2. On deck 2 the two reports drop out and the rest
    // stays.
    const Case cases[] = {
        {1, kPlayStatePaused, {"Charts 2", "Scrobbler 2", "Notify 2", "UpdateNowPlaying"}},
        {0, kPlayStateStopped, {"Charts 3", "Scrobbler 3", "Notify 2", "UpdateNowPlaying"}},
        {1, kPlayStateSwitching, {"Charts 10", "Scrobbler 10", "UpdateNowPlaying"}},
        {2, kPlayStatePaused, {"Notify 2", "UpdateNowPlaying"}},
        {2, kPlayStateSwitching, {"UpdateNowPlaying"}},
        {1, kPlayStateLength, {"UserChange 1", "UpdateNowPlaying"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("deck %1 code %2").arg(c.deck).arg(c.code).toStdString());
        make(2);
        EXPECT_EQ(event(c.deck, c.code), c.expected);
    }
}

TEST_F(PlayState, TwoSecondsBeforeTheEndTheNextSongIsQueuedOnlyInListOrder)
{
    struct Case {
        const char* name;
        int songs, playing;
        TRendererModes modes;
        bool renderer;
        QStringList expected;  // no snapshot refresh in any case
    };
    // With repeat, song 2 of 0 to 2 is followed by song 0. A single repeated song is its own
    // successor, and the handler must notice that and queue nothing. Shuffle and random albums
    // queue nothing even though the fake could name a next song.
    const Case cases[] = {
        {"in order", 3, 0, {}, true, {"Queue 1 song 1"}},
        {"the last song without repeat", 3, 2, {}, true, {}},
        {"the last song with repeat: the first", 3, 2, {true, false, false}, true, {"Queue 1 song 0"}},
        {"one song repeated is not queued on itself", 1, 0, {true, false, false}, true, {}},
        {"shuffled songs", 3, 0, {false, true, false}, true, {}},
        {"albums in random order", 3, 0, {false, false, true}, true, {}},
        {"no renderer", 3, 0, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.songs);
        engine->Playing = c.playing;
        engine->Modes = c.modes;
        engine->Renderer = c.renderer;
        EXPECT_EQ(event(1, kPlayStateNearEnd), c.expected);
    }
}

TEST_F(PlayState, TheEndOrAFadeOverPointAdvancesAndALastSongStopsTheDeck)
{
    struct Case {
        const char* name;
        int code, songs, playing;
        bool fadeOverAuto, gapless, repeat;
        QStringList expected;
        int playingAfter;
    };
    // The ended song is reported before the user mark is cleared, and the mark is cleared before
    // the advance, so a start raised by the advance counts as automatic.
    const QStringList advanced
        = {"Charts 4",         "Scrobbler 4",     "UserChange 0", "PlayNext atEnd=1 auto=1",
           "RequestRepaint 1", "UpdateNowPlaying"};
    // Repeat decides the atEnd argument. At index 2 of three songs, atEnd=1 makes the fake refuse,
    // and the handler stops with deck -1 rather than the event's deck 1; atEnd=0 wraps to index 0
    // and nothing is stopped. A fade-over point advances only with automatic fade-over on and the
    // single buffer off, so each of the last two cases breaks one of these conditions.
    const Case cases[] = {
        {"the end advances", kPlayStateEnded, 3, 0, true, true, false, advanced, 1},
        {"the last song of a list that cannot go on stops the deck",
         kPlayStateEnded,
         3,
         2,
         true,
         true,
         false,
         {"Charts 4", "Scrobbler 4", "UserChange 0", "PlayNext atEnd=1 auto=1", "Stop -1", "RequestRepaint 1",
          "UpdateNowPlaying"},
         2},
        {"with repeat the list starts over",
         kPlayStateEnded,
         3,
         2,
         true,
         true,
         true,
         {"Charts 4", "Scrobbler 4", "UserChange 0", "PlayNext atEnd=0 auto=1", "RequestRepaint 1",
          "UpdateNowPlaying"},
         0},
        {"cross-fading: the fade-over point advances",
         kPlayStateFadePoint,
         3,
         0,
         true,
         false,
         false,
         {"Charts 8", "Scrobbler 8", "UserChange 0", "PlayNext atEnd=1 auto=1", "RequestRepaint 1",
          "UpdateNowPlaying"},
         1},
        {"gapless: the fade-over point is ignored", kPlayStateFadePoint, 3, 0, true, true, false, {}, 0},
        {"no fade-over on automatic changes: ignored", kPlayStateFadePoint, 3, 0, false, false, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.songs);
        engine->Playing = c.playing;
        engine->FadeOverAuto = c.fadeOverAuto;
        engine->Gapless = c.gapless;
        engine->Modes.Repeat = c.repeat;
        // An ignored fade-over point leaves the log empty, without even a snapshot refresh.
        EXPECT_EQ(event(1, c.code), c.expected);
        EXPECT_EQ(engine->Playing, c.playingAfter);
        // The mark is set while PlayNextSong runs, as auto=1 in the log shows, and must be gone
        // afterwards, or the user's next start would count as automatic.
        EXPECT_FALSE(handler->AutoAdvancing());
    }
}

TEST_F(PlayState, AnAutomaticAdvanceIsChartedAsNoUserChange)
{
    make(3);
    // Two modes on and one off, so that a mix-up of the report's mode fields shows.
    engine->Modes = {true, true, false};
    event(0, kPlayStateEnded);
    event(0, kPlayStatePaused);
    ASSERT_EQ(engine->Charts.size(), 2u);
    // The end's report comes before the advance: still the user's song.
    EXPECT_TRUE(engine->Charts[0].UserChange);
    EXPECT_TRUE(engine->Charts[0].PlaylistDeck);
    EXPECT_TRUE(engine->Charts[0].Repeat);
    EXPECT_TRUE(engine->Charts[0].Shuffle);
    EXPECT_FALSE(engine->Charts[0].RandomAlbumPlay);
    EXPECT_EQ(engine->Charts[0].Song, &inPlay);

    // A start the advance itself raises is no user change.
    struct TStartingEngine : TFakeEngine {
        using TFakeEngine::TFakeEngine;
        TSongInPlay* InPlay = nullptr;
        // Raises the start event from inside the advance, so the handler is entered again before
        // its handling of the end event has finished.
        bool PlayNextSong(bool atEnd) override
        {
            TFakeEngine::PlayNextSong(atEnd);
            Handler->PlayStateChanged(1, 2, kPlayStatePlaying, InPlay);
            return true;
        }
    };
    auto starting = std::make_unique<TStartingEngine>(3);
    TPlayStateHandler own(*starting);
    // The base class asks this pointer for the advancing state when it logs, so it must be set
    // before the event.
    starting->Handler = &own;
    starting->InPlay = &inPlay;
    own.PlayStateChanged(1, 0, kPlayStateEnded, &inPlay);
    ASSERT_EQ(starting->Charts.size(), 2u);
    EXPECT_TRUE(starting->Charts[0].UserChange);
    // The fake only logs the user mark and never hands it back, so this value comes from the
    // handler's own state during the advance.
    EXPECT_FALSE(starting->Charts[1].UserChange);
    // Deck 1 is not the playlist deck; the reports from deck 0 above had this field set.
    EXPECT_FALSE(starting->Charts[1].PlaylistDeck);
}

TEST_F(PlayState, PositionEventsRepaintOnlyWhatChanged)
{
    make(3);
    TSongInPlay second;
    second.Song = engine->Song(1);
    struct Step {
        TSongInPlay* song;
        bool redrawNeeded;
        QStringList expected;
    };
    const QStringList tail = {"ShowPosition", "UpdateNowPlaying"};
    // The steps share one handler and build on each other. The first position event of a song
    // marks the main picture and requests a repaint at level 2; the next one for the same song
    // repaints just the position. A pending redraw takes precedence and repaints the whole window,
    // with start=0 because no song is starting.
    const Step steps[] = {
        {&inPlay, false, QStringList {"MainPictureRepaint", "RequestRepaint 2"} + tail},
        {&inPlay, false, QStringList {"RepaintPosition"} + tail},
        {&inPlay, true, QStringList {"RepaintNow whole start=0 flags=0"} + tail},
        {&second, false, QStringList {"MainPictureRepaint", "RequestRepaint 2"} + tail},
        {&second, false, QStringList {"RepaintPosition"} + tail},
    };
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        engine->Redraw = step.redrawNeeded;
        handler->PlayStateChanged(1, 0, kPlayStatePosition, step.song);
        EXPECT_EQ(engine->Take(), step.expected);
        EXPECT_EQ(handler->PositionSong(), step.song);
    }
    engine->Take();
    EXPECT_EQ(event(1, kPlayStateLength), (QStringList {"UserChange 1", "UpdateNowPlaying"}));
    // The last step left the flag false, so the length event alone has set it.
    EXPECT_TRUE(engine->Redraw);
}

TEST_F(PlayState, NothingHappensWhileTheProgramCloses)
{
    make(3);
    engine->Closing_ = true;
    for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
        // Bypasses event(), which would expect the code to be recorded; here LastCode has to stay
        // 0.
        handler->PlayStateChanged(1, 0, code, &inPlay);
        EXPECT_EQ(engine->Take(), QStringList()) << code;
        EXPECT_EQ(engine->LastCode, 0);
    }
}
