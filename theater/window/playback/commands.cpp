/*
 * Carries out the playback commands by choosing engine and renderer calls from the current deck
 * and its state. With miniPlayer_ set, the commands are posted to the theater and return before
 * any deck is touched, except Pause, which does nothing there. Next and previous go to the list
 * CurrentRenderer picks, and Play fills an idle deck through startIdleDeck before it fades in.
 */
#include "theater/window/playback/commands.h"

#include "theater/window/base/commands.h"

using namespace theater_commands;

namespace {

constexpr int kPlaylistDeck = 0;
constexpr int kPreviewDeck = 2;
constexpr int kAudioCDDeck = 3;

}  // namespace

TPlaybackCommands::TPlaybackCommands(TPlaybackHost& host, bool miniPlayer)
    : host_(host), miniPlayer_(miniPlayer)
{}

TRendererId TPlaybackCommands::CurrentRenderer()
{
    switch (host_.CurrentDeck()) {
    case kPreviewDeck:
        if (TSong* song = host_.PreviewSong()) {
            // The song is handed over before SongPreview is returned, so this is more than a
            // query: asking for the renderer also sets the song it works on.
            host_.SetPreviewedSong(song);
            return TRendererId::SongPreview;
        }
        return TRendererId::Preview;
    case kAudioCDDeck:
        return TRendererId::AudioCD;
    case kPlaylistDeck:
        return TRendererId::Playlist;
    // The albums deck, 1, ends here and uses the Preview list.
    default:
        return TRendererId::Preview;
    }
}

void TPlaybackCommands::Play()
{
    if (miniPlayer_) {
        if (!host_.PostToTheater(cmdPlay))
            host_.StartTheaterPlaying();
        return;
    }
    const int deck = host_.CurrentDeck();
    if (deck == kPreviewDeck) {
        host_.RestartPreviewedSong();
        return;
    }
    // An idle deck is given a song or a list first; the fade-in below then runs for it as well.
    if (host_.DeckIdle(deck))
        startIdleDeck(deck);
    host_.ResumeWithFadeIn(kFadeMs);
    host_.SetRedrawNeeded();
}

void TPlaybackCommands::startIdleDeck(int deck)
{
    // The deck's own renderer first, the other one's list when its own has nothing.
    const TRendererId own = deck == kPlaylistDeck ? TRendererId::Playlist : TRendererId::Preview;
    const TRendererId other = deck == kPlaylistDeck ? TRendererId::Preview : TRendererId::Playlist;
    // After a song of the shown list could not be opened the latest song is another album's:
    // the shown list starts instead, so that Play never brings that album back.
    TSong* latest = host_.DeckOpenFailed(deck) ? nullptr : host_.LatestSong();
    if (latest) {
        host_.PlaySongIn(own, latest);
        return;
    }
    // The other list is tried only when the deck's own does not start.
    if (!host_.StartList(own))
        host_.StartList(other);
}

void TPlaybackCommands::PlayPause()
{
    if (miniPlayer_) {
        host_.PostToTheater(cmdPlayPause);
        return;
    }
    if (host_.Paused())
        host_.ResumeWithFadeIn(kFadeMs);
    else
        host_.FadeOutAndPause(kFadeMs);
    host_.SetRedrawNeeded();
}

void TPlaybackCommands::Pause()
{
    // Unlike PlayPause, this does not resume: a second call leaves the deck paused.
    if (miniPlayer_ || host_.Paused())
        return;
    host_.FadeOutAndPause(kFadeMs);
    host_.SetRedrawNeeded();
}

void TPlaybackCommands::StopPlayback(int deck)
{
    if (miniPlayer_) {
        host_.PostToTheater(cmdStop);
        return;
    }
    if (deck == -1)
        deck = host_.CurrentDeck();
    // The preview is checked before the given deck: while it is current, a stop ends it whatever
    // the argument. Otherwise an idle deck gets its first song made ready, and only a deck in use
    // is faded out.
    if (host_.CurrentDeck() == kPreviewDeck)
        host_.EndPreview();
    else if (host_.DeckIdle(deck))
        host_.PrepareFirstSong(deck == kPlaylistDeck ? TRendererId::Playlist : TRendererId::Preview);
    else
        host_.StopDeck(deck, kFadeMs);
    host_.SetRedrawNeeded();
}

void TPlaybackCommands::PlayNext(const QString&)
{
    if (miniPlayer_) {
        host_.PostToTheater(cmdNext);
        return;
    }
    // The window is redrawn only when the renderer reports success.
    if (host_.PlayNextSong(CurrentRenderer()))
        host_.SetRedrawNeeded();
}

void TPlaybackCommands::PlayPrevious()
{
    if (miniPlayer_) {
        host_.PostToTheater(cmdPrevious);
        return;
    }
    if (host_.PlayPreviousSong(CurrentRenderer()))
        host_.SetRedrawNeeded();
}
