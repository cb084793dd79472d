/*
 * Runs TPlaybackCommands against a recording fake. The fake answers state queries from plain
 * public fields and writes each action it is asked for as one text line in Log. A case sets the
 * fields, builds the commands object on the fake, runs one command and compares the whole Log, so
 * an extra, missing or reordered call fails it. The second constructor argument picks the side
 * under test: with false the commands act on the host's engine calls, with true they post codes to
 * the theater.
 */
#include "theater/window/playback/commands.h"

#include "library/model/song.h"

#include <gtest/gtest.h>

#include <functional>

// The window's playback commands on a fake engine and renderers: which renderer acts for each
// deck, how play starts an idle deck, what stop does in each state, and the mini player that
// only asks the theater.

namespace {

// The names end up in the log lines, so the expected lists must spell them exactly, as in
// "StartList Playlist". A value outside the four enumerators gives a null string, which shows as a
// log line ending in a blank.
QString rendererName(TRendererId id)
{
    switch (id) {
    case TRendererId::Playlist:
        return QStringLiteral("Playlist");
    case TRendererId::Preview:
        return QStringLiteral("Preview");
    case TRendererId::SongPreview:
        return QStringLiteral("Song Preview");
    case TRendererId::AudioCD:
        return QStringLiteral("Audio CD");
    }
    return {};
}

// The defaults describe deck 1 playing, not paused, with a theater running and nothing played
// before. A case therefore sets just what differs, and an empty state function means plain
// playback on deck 1.
class TFakePlayback : public TPlaybackHost {
public:
    int Deck = 1;
    // Idle gives one answer for every deck, because DeckIdle ignores its argument. The log cannot
    // show which deck a command asked about.
    bool Idle = false, IsPaused = false, TheaterRuns = true;
    bool OpenFailed = false;
    // Both songs are borrowed pointers to objects on the test's stack, which must outlive the
    // fake. A null Latest is the "nothing played yet" state.
    TSong* Latest = nullptr;
    TSong* Previewed = nullptr;
    bool ListStarts = true;  // every renderer's list can start
    bool OtherListStarts = true;
    bool Moves = true;  // next and previous find a song
    QStringList Log;

    int CurrentDeck() const override { return Deck; }
    bool DeckIdle(int) const override { return Idle; }
    bool DeckOpenFailed(int) const override { return OpenFailed; }
    bool Paused() const override { return IsPaused; }
    TSong* LatestSong() const override { return Latest; }
    TSong* PreviewSong() const override { return Previewed; }
    void ResumeWithFadeIn(int ms) override { note(QStringLiteral("Resume %1").arg(ms)); }
    void FadeOutAndPause(int ms) override { note(QStringLiteral("FadeOutAndPause %1").arg(ms)); }
    void EndPreview() override { note(QStringLiteral("EndPreview")); }
    void StopDeck(int deck, int ms) override { note(QStringLiteral("StopDeck %1 %2").arg(deck).arg(ms)); }
    void SetPreviewedSong(TSong*) override { note(QStringLiteral("SetPreviewedSong")); }
    void RestartPreviewedSong() override { note(QStringLiteral("RestartPreviewedSong")); }
    // Logs the renderer but not the song, and reports success in every case, so the play cases
    // check where a song starts and not which one.
    bool PlaySongIn(TRendererId r, TSong*) override
    {
        note(QStringLiteral("PlaySong %1").arg(rendererName(r)));
        return true;
    }
    bool StartList(TRendererId r) override
    {
        note(QStringLiteral("StartList %1").arg(rendererName(r)));
        // note() has already appended this call, so the entry at count - 2 is the one before it.
        // Testing count == 1 first keeps that index from becoming -1. With ListStarts false,
        // "StartList Preview" is the sole entry and answers false; the fallback "StartList
        // Playlist" then finds a StartList line before it and answers OtherListStarts, which is
        // true.
        const bool first = Log.count() == 1 || !Log[Log.count() - 2].startsWith(QStringLiteral("StartList"));
        return first ? ListStarts : OtherListStarts;
    }
    void PrepareFirstSong(TRendererId r) override
    {
        note(QStringLiteral("PrepareFirstSong %1").arg(rendererName(r)));
    }
    // The line is logged before Moves is returned, so a search that finds nothing still leaves its
    // "Next" entry.
    bool PlayNextSong(TRendererId r) override
    {
        note(QStringLiteral("Next %1").arg(rendererName(r)));
        return Moves;
    }
    bool PlayPreviousSong(TRendererId r) override
    {
        note(QStringLiteral("Previous %1").arg(rendererName(r)));
        return Moves;
    }
    void SetRedrawNeeded() override { note(QStringLiteral("Redraw")); }
    // The attempt is logged even when no theater takes it, which is why a failed post appears
    // ahead of "StartTheater /Play" in the mini player's cases.
    bool PostToTheater(int code) override
    {
        note(QStringLiteral("ToTheater %1").arg(code));
        return TheaterRuns;
    }
    void StartTheaterPlaying() override { note(QStringLiteral("StartTheater /Play")); }

private:
    void note(const QString& text) { Log << text; }
};

}  // namespace

// Deck 2 is the one deck whose renderer depends on more than its number: with a previewed song it
// is SongPreview, without one it falls back to Preview. The log is compared as well, because the
// first of these also calls SetPreviewedSong while the other lookups must leave the host
// untouched.
TEST(PlaybackCommands, TheCurrentRendererFollowsTheEnginesCurrentDeck)
{
    TSong previewed(nullptr);
    struct Case {
        int deck;
        bool previewing;
        TRendererId expected;
        QStringList log;
    };
    const Case cases[] = {
        {0, false, TRendererId::Playlist, {}},
        {1, false, TRendererId::Preview, {}},
        {2, true, TRendererId::SongPreview, {"SetPreviewedSong"}},
        {2, false, TRendererId::Preview, {}},
        {3, false, TRendererId::AudioCD, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        TFakePlayback host;
        host.Deck = c.deck;
        host.Previewed = c.previewing ? &previewed : nullptr;
        TPlaybackCommands commands(host, false);
        EXPECT_EQ(commands.CurrentRenderer(), c.expected);
        EXPECT_EQ(host.Log, c.log);
    }
}

// For play on an idle deck the rows fix an order: a failed open goes to the deck's own list even
// if a latest song exists, otherwise the latest song plays, otherwise the own list and then the
// other one. Each of these starts is followed by the same resume and redraw as on a playing deck.
TEST(PlaybackCommands, EachCommandActsOnTheTheatersEngineByItsState)
{
    TSong latest(nullptr);
    struct Case {
        const char* name;
        // These are std::function and not plain function pointers because some state lambdas
        // capture latest by reference, and a capturing lambda does not convert to a pointer.
        std::function<void(TFakePlayback&)> state;
        std::function<void(TPlaybackCommands&)> command;
        QStringList expected;
    };
    const auto play = [](TPlaybackCommands& c) { c.Play(); };
    // The -1 stands for the current deck: on the default fake it ends as "StopDeck 1 330". The
    // named-deck row passes 0 while the current deck is still 1 and expects "StopDeck 0 330".
    const auto stop = [](TPlaybackCommands& c) { c.StopPlayback(-1); };
    const Case cases[] = {
        {"play on a playing deck resumes it", [](TFakePlayback&) {}, play, {"Resume 330", "Redraw"}},
        {"play on the preview deck restarts the preview",
         [](TFakePlayback& h) { h.Deck = 2; },
         play,
         {"RestartPreviewedSong"}},
        {"an idle albums deck plays the latest song",
         [&](TFakePlayback& h) { h.Idle = true, h.Latest = &latest; },
         play,
         {"PlaySong Preview", "Resume 330", "Redraw"}},
        {"an idle playlist deck plays it in the playlist",
         [&](TFakePlayback& h) { h.Idle = true, h.Latest = &latest, h.Deck = 0; },
         play,
         {"PlaySong Playlist", "Resume 330", "Redraw"}},
        {"a deck whose last song could not be opened starts its own list, not the latest song",
         [&](TFakePlayback& h) { h.Idle = true, h.Latest = &latest, h.OpenFailed = true; },
         play,
         {"StartList Preview", "Resume 330", "Redraw"}},
        {"nothing played yet: the deck's own list",
         [](TFakePlayback& h) { h.Idle = true; },
         play,
         {"StartList Preview", "Resume 330", "Redraw"}},
        {"an empty own list falls back to the other",
         [](TFakePlayback& h) { h.Idle = true, h.ListStarts = false; },
         play,
         {"StartList Preview", "StartList Playlist", "Resume 330", "Redraw"}},
        {"the playlist deck falls back to the preview list",
         [](TFakePlayback& h) { h.Idle = true, h.ListStarts = false, h.Deck = 0; },
         play,
         {"StartList Playlist", "StartList Preview", "Resume 330", "Redraw"}},
        {"play/pause pauses with a fade",
         [](TFakePlayback&) {},
         [](TPlaybackCommands& c) { c.PlayPause(); },
         {"FadeOutAndPause 330", "Redraw"}},
        {"play/pause resumes a paused deck",
         [](TFakePlayback& h) { h.IsPaused = true; },
         [](TPlaybackCommands& c) { c.PlayPause(); },
         {"Resume 330", "Redraw"}},
        {"pause fades out",
         [](TFakePlayback&) {},
         [](TPlaybackCommands& c) { c.Pause(); },
         {"FadeOutAndPause 330", "Redraw"}},
        {"pause when paused does nothing",
         [](TFakePlayback& h) { h.IsPaused = true; },
         [](TPlaybackCommands& c) { c.Pause(); },
         {}},
        {"stop on the preview deck ends the preview",
         [](TFakePlayback& h) { h.Deck = 2; },
         stop,
         {"EndPreview", "Redraw"}},
        {"stop on an idle deck prepares its first song",
         [](TFakePlayback& h) { h.Idle = true, h.Deck = 0; },
         stop,
         {"PrepareFirstSong Playlist", "Redraw"}},
        {"stop on a playing deck fades it out", [](TFakePlayback&) {}, stop, {"StopDeck 1 330", "Redraw"}},
        {"stop of a named deck",
         [](TFakePlayback&) {},
         [](TPlaybackCommands& c) { c.StopPlayback(0); },
         {"StopDeck 0 330", "Redraw"}},
        {"next in the deck's renderer",
         [](TFakePlayback& h) { h.Deck = 0; },
         [](TPlaybackCommands& c) { c.PlayNext(QStringLiteral("PlayerControls")); },
         {"Next Playlist", "Redraw"}},
        {"next that finds nothing repaints nothing",
         [](TFakePlayback& h) { h.Moves = false; },
         [](TPlaybackCommands& c) { c.PlayNext(QStringLiteral("CDC")); },
         {"Next Preview"}},
        {"previous on the audio CD",
         [](TFakePlayback& h) { h.Deck = 3; },
         [](TPlaybackCommands& c) { c.PlayPrevious(); },
         {"Previous Audio CD", "Redraw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFakePlayback host;
        // The state is set before the commands object exists, so a row holds whether the host is
        // read at construction or when the command runs.
        c.state(host);
        TPlaybackCommands commands(host, false);
        c.command(commands);
        EXPECT_EQ(host.Log, c.expected);
    }
}

// Each command except Pause posts its own code, 5 for play up to 9 for previous. Play alone starts
// a theater when the post is not taken; the "previous" row also runs without one and expects
// nothing beyond its post. No row expects a redraw or an engine call.
TEST(PlaybackCommands, TheMiniPlayerOnlyAsksTheTheater)
{
    struct Case {
        const char* name;
        bool theaterRuns;
        std::function<void(TPlaybackCommands&)> command;
        QStringList expected;
    };
    const Case cases[] = {
        {"play", true, [](TPlaybackCommands& c) { c.Play(); }, {"ToTheater 5"}},
        {"play without a theater starts one",
         false,
         [](TPlaybackCommands& c) { c.Play(); },
         {"ToTheater 5", "StartTheater /Play"}},
        {"play/pause", true, [](TPlaybackCommands& c) { c.PlayPause(); }, {"ToTheater 6"}},
        {"stop", true, [](TPlaybackCommands& c) { c.StopPlayback(-1); }, {"ToTheater 7"}},
        {"next",
         true,
         [](TPlaybackCommands& c) { c.PlayNext(QStringLiteral("PlayerControls")); },
         {"ToTheater 8"}},
        {"previous", false, [](TPlaybackCommands& c) { c.PlayPrevious(); }, {"ToTheater 9"}},
        {"pause is the theater's own", true, [](TPlaybackCommands& c) { c.Pause(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFakePlayback host;
        host.TheaterRuns = c.theaterRuns;
        TPlaybackCommands commands(host, true);
        c.command(commands);
        EXPECT_EQ(host.Log, c.expected);
    }
}
