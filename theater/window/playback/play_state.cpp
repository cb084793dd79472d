/*
 * Turns each engine event into repaints, reports and the choice of the next song. PlayStateChanged
 * stores the code first, dispatches on it, and finishes with a snapshot refresh so that clients
 * see the new code; near-end events and skipped fade points return before that refresh. The flags
 * set in started and advance hold only while the host calls inside them run, so that painters and
 * reports made during those calls can tell why they happen.
 */
#include "theater/window/playback/play_state.h"

#include "audio/audio_manager.h"
#include "audio/song_in_play.h"

namespace {

// Change flags of a start: another deck, another album, another artist.
constexpr int kOtherDeckAlbumOrArtist = 0x0D;

// Another song of the album shown repaints the song lists; the same song going on (a resume)
// changes only what lies down to the play bar.
TPlayRepaint startRepaint(int flags)
{
    // The mask covers bits 1, 4 and 8: flags 5 repaints the whole window, flags 2 only the song
    // lists, and flags 0 the smallest area.
    if ((flags & kOtherDeckAlbumOrArtist) != 0)
        return TPlayRepaint::Whole;
    return flags == 0 ? TPlayRepaint::UpToPlayBar : TPlayRepaint::SongLists;
}

bool chartedDeck(int deck)
{
    return deck == 0 || deck == 1;
}

}  // namespace

TPlayStateHandler::TPlayStateHandler(TPlayStateHost& host) : host_(host)
{}

void TPlayStateHandler::PlayStateChanged(int deck, int flags, int code, TSongInPlay* songInPlay)
{
    if (host_.Closing())
        return;
    host_.SetLastPlayStateCode(code);
    switch (code) {
    case kPlayStatePlaying:
        started(deck, flags, songInPlay);
        break;
    case kPlayStatePaused:
    case kPlayStateStopped:
    case kPlayStateSwitching:
        reportPlay(deck, songInPlay, code);
        if (code != kPlayStateSwitching)
            host_.NotifyPlayState(2);
        break;
    case kPlayStateLength:
        host_.SetUserChangeMark(true);
        host_.SetRedrawNeeded();
        break;
    case kPlayStatePosition:
        position(songInPlay);
        break;
    case kPlayStateNearEnd:
        queueNext();
        return;
    // Advancing here is for cross-fades only; otherwise the song plays on and kPlayStateEnded does
    // the advance.
    case kPlayStateFadePoint:
        // With gapless output the next song is already queued and follows at the end.
        if (!host_.FadeOverOnAutoChange() || host_.SingleBuffer())
            return;
        advance(deck, songInPlay, code);
        break;
    case kPlayStateEnded:
        advance(deck, songInPlay, code);
        break;
    default:
        break;
    }
    if (code == kPlayStatePosition) {
        positionSong_ = songInPlay;
        if (host_.HasCurrentRenderer())
            host_.ShowPosition(songInPlay);
    }
    host_.UpdateNowPlaying();
}

void TPlayStateHandler::ReportPlayToCharts(int deck, TSongInPlay* songInPlay, int code)
{
    TChartReport report;
    report.Song = songInPlay;
    report.Code = code;
    // A start reported while advance is inside PlayNextSong therefore counts as automatic.
    report.UserChange = !autoAdvancing_;
    report.PlaylistDeck = deck == 0;
    // Without a renderer the modes stay false, since RendererModes may not be asked then.
    if (host_.HasCurrentRenderer()) {
        const TRendererModes modes = host_.RendererModes();
        report.Repeat = modes.Repeat;
        report.Shuffle = modes.Shuffle;
        report.RandomAlbumPlay = modes.RandomAlbumPlay;
    }
    host_.ReportToCharts(report);
}

void TPlayStateHandler::started(int deck, int flags, TSongInPlay* songInPlay)
{
    startFlags_ = flags;
    if ((flags & kOtherDeckAlbumOrArtist) == 0)
        host_.MarkNewSongPicture();
    // RepaintNow paints at once, so the painters read this flag and StartFlags during the call;
    // both must be set before it.
    playStateRedraw_ = true;
    host_.RepaintNow(startRepaint(flags));
    playStateRedraw_ = false;
    host_.NotifyPlayState(1);
    if (chartedDeck(deck)) {
        ReportPlayToCharts(deck, songInPlay, kPlayStatePlaying);
        host_.RestartChartTimer();
        host_.NotifyScrobSub(kPlayStatePlaying, songInPlay);
        if (host_.HasCurrentRenderer())
            host_.AddPlayedSong(songInPlay);
    }
    startFlags_ = 0;
}

void TPlayStateHandler::reportPlay(int deck, TSongInPlay* songInPlay, int code)
{
    if (!chartedDeck(deck))
        return;
    ReportPlayToCharts(deck, songInPlay, code);
    host_.NotifyScrobSub(code, songInPlay);
}

void TPlayStateHandler::position(TSongInPlay* songInPlay)
{
    // Songs are compared by TSong, so a new TSongInPlay for the same song still gets the cheap
    // repaint. No song at all counts as null and equals the initial value.
    const TSong* song = songInPlay ? songInPlay->Song : nullptr;
    if (host_.RedrawNeeded()) {
        host_.RepaintNow(TPlayRepaint::Whole);
    } else if (song == lastPositionSong_) {
        host_.RepaintPosition();
    } else {
        host_.MarkMainPictureRepaint();
        host_.RequestRepaint(2);
    }
    lastPositionSong_ = song;
}

// The queued song must match what advance would pick, which is why random orders queue nothing.
void TPlayStateHandler::queueNext()
{
    if (!host_.HasCurrentRenderer())
        return;
    const TRendererModes modes = host_.RendererModes();
    // In random orders the next song is chosen only when this one ends.
    if (modes.RandomAlbumPlay || modes.Shuffle)
        return;
    // With repeat on, the last song is followed by the first. In a list of one that is the song
    // already playing, and it is not queued again.
    TSong* next = host_.SongAfterPlaying(modes.Repeat);
    if (next && next != host_.RendererPlayingSong())
        host_.QueueNextSong(host_.RendererDeck(), next);
}

void TPlayStateHandler::advance(int deck, TSongInPlay* songInPlay, int code)
{
    reportPlay(deck, songInPlay, code);
    autoAdvancing_ = true;
    host_.SetUserChangeMark(false);
    // The && keeps the renderer from being asked when there is none; that case then stops playback
    // like a failed start.
    const bool played = host_.HasCurrentRenderer() && host_.PlayNextSong(!host_.RendererModes().Repeat);
    if (!played)
        host_.StopPlayback(-1);
    autoAdvancing_ = false;
    host_.RequestRepaint(1);
}
