// Playback through a song-list panel: which song comes first, next or before, in order or at
// random, and starting it on the panel's deck.

#include "audio/song_in_play.h"
#include "foundation/files/file_operations.h"
#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "platform/vcl/prompt.h"
#include "tags/facade/mp3_tag.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/song_history_item.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"

#include <algorithm>

namespace {

// The lowest rating of "best songs".
constexpr int kBestSongsMinimum = 2;

}  // namespace

// While a song is chosen: the speaker-muted songs are left out when the speaker column shows
// and any of them is muted, the second exclusion set when it holds songs; the user's row
// selection never limits what plays. The sets' switches are put back afterwards.
class TCompilationRenderer::TChoiceFilters {
public:
    // The switches are read in the initialiser list, before the body changes them. Guards may
    // nest: an inner one puts back what the outer one had set, as long as they are destroyed in
    // reverse order.
    TChoiceFilters(TCompilationRenderer& panel)
        : excluded_(*panel.SongList->ExcludedSongs), marked_(*panel.SongList->MarkedSongs),
          selected_(*panel.SongList->SelectedSongs), excludedOn_(excluded_.Enabled),
          markedOn_(marked_.Enabled), selectedOn_(selected_.Enabled)
    {
        excluded_.Enabled = panel.Options.Has(kOptionSpeaker) && !excluded_.IsEmpty();
        marked_.Enabled = !marked_.IsEmpty();
        selected_.Enabled = false;
    }
    ~TChoiceFilters()
    {
        excluded_.Enabled = excludedOn_;
        marked_.Enabled = markedOn_;
        selected_.Enabled = selectedOn_;
    }
    // A copy would put the switches back a second time, at a moment when another guard may rely on
    // them.
    TChoiceFilters(const TChoiceFilters&) = delete;
    TChoiceFilters& operator=(const TChoiceFilters&) = delete;

private:
    // The references must stay declared ahead of the saved switches: members are initialised in
    // declaration order, and the switches are read through them.
    TFilterInExclude& excluded_;
    TFilterInExclude& marked_;
    TFilterInExclude& selected_;
    bool excludedOn_;
    bool markedOn_;
    bool selectedOn_;
};

namespace {

// Turns an iterator that has run off either end into null, so that callers test one pointer.
TSong* CurrentOf(const TSongListIterator& songs)
{
    return songs.IsValid() ? songs.CurrentSong() : nullptr;
}

}  // namespace

// Counts under the same filters that choose a song, so the result can bound the retry loops. It is
// 0 without an iterator; those loops raise it to 1.
int TCompilationRenderer::countPanelSongs()
{
    TChoiceFilters filters(*this);
    auto songs = CreateSongIterator();
    return songs ? songs->CountSongs(false, false, false) : 0;
}

// With an album, the search runs over that album under the caller's rating filter; without one it
// runs over the panel's own iterator and RatingFilter is ignored. Null means that nothing was
// found.
TSong* TCompilationRenderer::FirstSong(TAlbum* Album, TFilterRating* RatingFilter)
{
    std::unique_ptr<TSongListIterator> songs;
    if (Album) {
        songs = TSongListIterator::CreateForAlbum(Album);
        songs->Filter = RatingFilter;
    } else {
        songs = CreateSongIterator();
    }
    if (!songs)
        return nullptr;
    TChoiceFilters filters(*this);
    songs->FirstSong();
    TSong* song = CurrentOf(*songs);
    TFilterRating& primary = *PrimaryInfo->RatingFilter;
    // The rating filter may have hidden every song. A second search runs with it switched off, so
    // the result can lie below the minimum rating; the filter is on again before the method
    // returns.
    if (!song && primary.Enabled) {
        primary.Enabled = false;
        songs->FirstSong();
        song = CurrentOf(*songs);
        primary.Enabled = true;
    }
    return song;
}

// In the random modes the album's first song only serves as the starting point. The draw itself
// goes through GetNextSong and therefore over the panel's songs, not just those of C. Whether the
// file exists is left to PlaySong.
TSong* TCompilationRenderer::FirstPlayableSongOf(TAlbum* C, TFilterRating* RatingFilter)
{
    TSong* song = FirstSong(C, RatingFilter);
    if (song && (RandomPlay || Shuffle)) {
        TSong* random = GetNextSong(song, false);
        song = random ? random : FirstSong(nullptr, nullptr);
    }
    return song;
}

// Getting Song itself back means that nothing follows it, so callers must compare the result with
// what they passed. Null comes back when there is no latest song or no iterator.
TSong* TCompilationRenderer::GetNextSong(TSong* Song, bool AddToRound)
{
    if (!services_.GetLatestSong())
        return nullptr;
    TChoiceFilters filters(*this);
    auto songs = CreateSongIterator();
    if (!songs)
        return nullptr;
    // A song the filters leave out, or one from another list, cannot be located; the first song
    // then stands in for it. In order, with A, B, C listed and X passed, the start is A and the
    // result is B.
    songs->LocateSong(Song);
    if (!songs->IsValid())
        songs->FirstSong();
    // Shuffle leads to a random draw here only in the panel of kind 1, RandomPlay in either case.
    if (RandomPlay || (Shuffle && Kind == 1)) {
        if (!songs->SeekRandom(RandomRound.get(), AddToRound)) {
            // The round is over: with repeat a new one starts, else playback stays on the song.
            bool found = false;
            if (RepeatAll) {
                RandomRound->Clear();
                // The iterator has to be put back on Song before the second draw, as the failed
                // one may have left it elsewhere.
                songs->LocateSong(Song);
                found = songs->SeekRandom(RandomRound.get(), AddToRound);
            }
            if (!found)
                songs->LocateSong(Song);
        }
        // Ending on the same song also closes the round, so the next call starts with an empty
        // one.
        if (CurrentOf(*songs) == Song)
            RandomRound->Clear();
    } else {
        // After the last song the iterator is invalid. Without repeat this ends in Song being
        // returned; with repeat A, B, C goes from C to A, and a list of one song gives that song
        // again.
        songs->NextSong(1);
        if (!songs->IsValid() && RepeatAll)
            songs->FirstSong();
    }
    TSong* next = CurrentOf(*songs);
    return next ? next : Song;
}

// Lists up to limit followers in list order, whatever the random modes say. With A, B, C, repeat
// on, Song B and limit 5 the result is C, A: the walk wraps once and stops on reaching B.
std::vector<TSong*> TCompilationRenderer::songsInOrderAfter(TSong* Song, int limit)
{
    std::vector<TSong*> after;
    TChoiceFilters filters(*this);
    auto songs = CreateSongIterator();
    if (!songs)
        return after;
    songs->LocateSong(Song);
    if (!songs->IsValid())
        return after;
    bool wrapped = false;
    while (int(after.size()) < limit) {
        songs->NextSong(1);
        if (!songs->IsValid()) {
            // One wrap is allowed. The flag ends the walk at the second end of the list even if
            // Song has not come round again.
            if (!RepeatAll || wrapped)
                break;
            wrapped = true;
            songs->FirstSong();
        }
        TSong* next = CurrentOf(*songs);
        if (!next || next == Song)
            break;
        after.push_back(next);
    }
    return after;
}

// Translates GetNextSong's "same song" answer: the caller gets the panel's first song when OrFirst
// is set, otherwise null.
TSong* TCompilationRenderer::GetSongAfterPlaying(bool OrFirst)
{
    TSong* latest = services_.GetLatestSong();
    if (!latest)
        return nullptr;
    TSong* next = GetNextSong(latest, true);
    if (next && next != latest)
        return next;
    return OrFirst ? FirstSong(nullptr, nullptr) : nullptr;
}

// The previous song comes either from the stack of played songs, where Song is merely checked for
// null, or from the list order. In list order Song itself is returned when nothing precedes it.
TSong* TCompilationRenderer::AdjacentSong(TSong* Song, bool FromStack)
{
    if (!Song || !services_.GetLatestSong())
        return nullptr;
    if (FromStack) {
        if (PlayedSongs.size() <= 1)
            return nullptr;
        // The top entry is the current song, so the one below it is wanted. From A, B, C this
        // returns B and leaves A, B; when B is then reported to AddPlayedSong it matches the top
        // and is not stacked twice. FindSong may give null, which callers must check.
        TSong* previous = PlayedSongs[PlayedSongs.size() - 2]->FindSong();
        PlayedSongs.pop_back();
        return previous;
    }
    TChoiceFilters filters(*this);
    auto songs = CreateSongIterator();
    if (!songs)
        return Song;
    songs->LocateSong(Song);
    if (songs->IsValid())
        songs->PriorSong(1);
    TSong* previous = CurrentOf(*songs);
    if (!previous)
        previous = Song;
    // Before the first song there is nothing, so with repeat the walk continues at the last one. A
    // song that could not be located takes the same path.
    if (previous == Song && RepeatAll) {
        songs->LastSong();
        previous = CurrentOf(*songs) ? CurrentOf(*songs) : Song;
    }
    return previous;
}

// Starts from the top of the list, or from a random song, and moves on past songs that PlaySong
// refuses. False means that no song was found or none could be started.
bool TCompilationRenderer::StartPlayback(bool AtEnd, bool Paused, bool AllowSwitch, bool Play)
{
    // The list has run out without repeat: the first song is only prepared.
    const bool paused = Paused || (AtEnd && !RepeatAll);
    TSong* first = FirstSong(nullptr, nullptr);
    if (!first)
        return false;
    TSong* candidate = first;
    if (RandomPlay || Shuffle) {
        TSong* random = GetNextSong(first, true);
        // Without a latest song GetNextSong gives null, and the random start falls back to the
        // first song.
        candidate = random ? random : FirstSong(nullptr, nullptr);
    }
    // Every song may be missing: the loop ends when the choice repeats or after one try per
    // song, so that the window never hangs on a list of vanished files.
    const int limit = std::max(1, countPanelSongs());
    for (int tries = 0; candidate && tries < limit; ++tries) {
        if (PlaySong(candidate, -1, AllowSwitch, Play, false, paused))
            return true;
        TSong* next = GetNextSong(candidate, true);
        if (!next || next == candidate || next == first)
            return false;
        candidate = next;
    }
    return false;
}

// Moves on from the latest song past files that cannot be played. Once no new song is left it
// hands over to StartPlayback, where AtEnd decides whether the first song starts or is merely
// prepared.
bool TCompilationRenderer::PlayNextSong(bool AtEnd)
{
    TSong* start = services_.GetLatestSong();
    if (!start)
        return false;
    TSong* previous = start;
    const int limit = std::max(1, countPanelSongs());
    for (int tries = 0;; ++tries) {
        TSong* candidate = GetNextSong(previous, true);
        // Besides a repeated choice, the number of tries ends the search: with three songs tries
        // 0, 1 and 2 may play something, and try 3 goes to StartPlayback. This matters in random
        // order, where the walk need not pass start again.
        if (!candidate || candidate == previous || candidate == start || tries >= limit) {
            // While the external player is active, a finished shuffle must not restart the list on
            // the deck.
            if (Shuffle && Kind == 1 && services_.IsExtPlayerActive())
                return false;
            return StartPlayback(AtEnd, false, false, true);
        }
        if (PlaySong(candidate, -1, false, true, false, false))
            return true;
        // Shuffle gets one try: a song that cannot be played switches it off and ends the search.
        if (Shuffle) {
            Shuffle = false;
            return false;
        }
        previous = candidate;
    }
}

// From the stack there is a single try. In list order the walk goes back over unplayable songs
// until it stands still, returns to the latest song or has used one try per song.
bool TCompilationRenderer::PlayPreviousSong(bool FromStack)
{
    TSong* latest = services_.GetLatestSong();
    if (!latest)
        return false;
    if (FromStack) {
        TSong* previous = AdjacentSong(latest, true);
        if (!previous || previous == latest)
            return false;
        // Brings up the album of the earlier song without playing; the deck is started by PlaySong
        // below.
        if (Kind == 1)
            ShowAlbum(nullptr, true, true, false, previous);
        return PlaySong(previous, -1, true, true, false, false);
    }
    TSong* current = latest;
    const int limit = std::max(1, countPanelSongs());
    for (int tries = 0; tries < limit; ++tries) {
        TSong* candidate = AdjacentSong(current, false);
        if (!candidate || candidate == current || candidate == latest)
            return false;
        if (PlaySong(candidate, -1, true, true, false, false))
            return true;
        current = candidate;
    }
    return false;
}

// A null song stops the deck and counts as success. The file is checked before the view is
// touched, so a false for a missing file leaves the panel as it was, which the retry loops depend
// on.
bool TCompilationRenderer::PlaySong(TSong* Song, int StartPosition, bool AllowSwitch, bool Play,
                                    bool KeepView, bool Paused)
{
    if (!Song) {
        services_.StopPlayback(Kind);
        return true;
    }
    if (!Song->Tag)
        throw EMP3("invalid parameter");
    if (!FileExistsW(Song->FullPath()))
        return false;
    if (Kind == 1 && !KeepView) {
        // Playing from the second list makes it the main one. Its state has to be copied before
        // CloseSecondList runs further down.
        if (AllowSwitch && HasSecondList()) {
            Shuffle = false;
            PrimaryInfo->Assign(*SecondaryInfo);
        } else {
            TCompilation* shown = GetShownCompilation();
            // The shown list does not hold the song's album, so ShowAlbum takes over with the song
            // and its result is the answer; the steps below are not reached.
            if (!shown || shown->IndexOfAlbum(Song->Album) < 0)
                return ShowAlbum(nullptr, true, AllowSwitch, Play, Song);
            // The album the mouse rested on in the second list becomes the selected one, found
            // in the list the panel keeps showing.
            if (TAlbum* focused = SecondFocusedAlbum) {
                CloseSecondList();
                SelectAlbum(focused);
            }
        }
    }
    if (!KeepView)
        CloseSecondList();
    // With Play false the deck is left alone and the call still counts as started.
    bool started = true;
    if (Play)
        started = services_.PlaySongOnDeck(Kind, Song, StartPosition, Paused);
    // A start position of -1 goes to the deck unchanged but is entered in the history as 0.
    if (started && Kind == 1 && !Histories.empty())
        Histories[0]->AddPlayed(Song, std::max(StartPosition, 0));
    services_.RequestRedrawOnPlayState();
    return started;
}

// Looks the path up in the shown compilation itself rather than through an iterator, so a song
// hidden by the filters can be started too.
bool TCompilationRenderer::PlaySongFile(const QString& Path, int Position, bool Paused)
{
    TCompilation* shown = GetShownCompilation();
    if (!shown)
        return false;
    const int index = shown->Songs->IndexOfPath(Path);
    if (index < 0)
        return false;
    return PlaySong(shown->Songs->GetSong(index), Position, true, true, false, Paused);
}

// N counts from 1 among the songs the filters let through: 3 steps two songs on from the first,
// and 1 or less gives the first. A number past the end returns false. The view is kept.
bool TCompilationRenderer::PlayTrackNumber(int N)
{
    TChoiceFilters filters(*this);
    auto songs = CreateSongIterator();
    if (!songs)
        return false;
    songs->FirstSong();
    if (N > 1)
        songs->NextSong(N - 1);
    TSong* song = CurrentOf(*songs);
    return song && PlaySong(song, -1, true, true, true, false);
}

// Changes the primary rating filter for good, not just for one choice; FirstSong lifts it briefly
// when it leaves no song.
void TCompilationRenderer::RestrictToBestSongs()
{
    TFilterRating& rating = *PrimaryInfo->RatingFilter;
    rating.IncludeUnrated = false;
    rating.MinRating = kBestSongsMinimum;
    rating.Enabled = true;
}

bool TCompilationRenderer::SetShuffle(bool On)
{
    Shuffle = On;
    return On;
}

// Unlike the automatic steps, a click on a song whose file is missing shows a message instead of
// moving on. A null song passes the file check and makes PlaySong stop the deck.
void TCompilationRenderer::PlaySongClicked(TSong* Song)
{
    if (Kind == 0) {
        TCompilation* shown = GetShownCompilation();
        // A second list takes the place of the playlist; otherwise a song from elsewhere is added
        // to the playlist, so that next and previous can find it there.
        if (HasSecondList())
            ShowAlbum(SecondaryInfo->Compilation, true, true, false, nullptr);
        else if (Song && shown && shown->Songs->IndexOf(Song) < 0)
            shown->TakeSong(Song);
    }
    if (!Song || FileExistsW(Song->FullPath())) {
        // A song taken by the external player is loaded on the deck paused, so that it does not
        // sound twice.
        const bool external = services_.OfferToExternalPlayer(Song, ExternalItemType);
        PlaySong(Song, -1, true, true, false, external);
        return;
    }
    const QString text
        = QStringLiteral(
              "Song file not found:\r\n\"%1\"\r\n\r\nIt might have been deleted, renamed or gone offline.")
              .arg(Song->FullPath());
    vcl::Prompt().MessageBox(text, QStringLiteral("File not found"), vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

void TCompilationRenderer::AddPlayedSong(const TSongInPlay* SongInPlay)
{
    if (!SongInPlay || !SongInPlay->Song)
        return;
    // Only the top entry is compared: repeated reports of one song add nothing, while A, B, A
    // keeps three entries for stepping back.
    if (!PlayedSongs.empty() && PlayedSongs.back()->Matches(SongInPlay))
        return;
    PlayedSongs.push_back(std::make_unique<TSongHistoryItem>(SongInPlay));
}

void TCompilationRenderer::RecordPlayPosition(const TSongInPlay* SongInPlay, int Position)
{
    TAlbumHistory* tab = tabAt(-1);
    if (!tab || !SongInPlay || !SongInPlay->Song)
        return;
    // The playlist panel files the position under the whole playlist, the other under the song's
    // album.
    TAlbum* entry = Kind == 0 ? GetShownCompilation() : SongInPlay->Song->Album;
    tab->RegisterPosition(entry, SongInPlay->Song, Position);
}

// The modes are set first, then the album is shown and focused, and playback starts last, because
// the choice of song reads all of these.
void TCompilationRenderer::PlayAlbum(TAlbum* Album, bool Random, bool BestOnly)
{
    if (!Album)
        return;
    prepareMorePlay(Random, BestOnly);
    if (Album != GetCurrentAlbum())
        ShowAlbum(Album, true, true, false, nullptr);
    TCompilation* shown = GetShownCompilation();
    if (shown && shown->IndexOfAlbum(Album) >= 0 && !PrimaryInfo->FocusedAlbum)
        SelectAlbum(Album);
    startMorePlay(Random);
}

void TCompilationRenderer::PlayArtist(TAlbum* Album, bool Random, bool BestOnly)
{
    if (!Album)
        return;
    prepareMorePlay(Random, BestOnly);
    TCompilation* shown = GetShownCompilation();
    // If the album is in the shown list and no single album is focused, the list already serves
    // and stays.
    if (!shown || shown->IndexOfAlbum(Album) < 0 || PrimaryInfo->FocusedAlbum) {
        ShowAlbum(Album, false, true, false, nullptr);
        shown = GetShownCompilation();
        if (shown && shown->Members->Count() > 0) {
            ShowAlbum(shown->Members->GetAlbum(0), false, true, false, nullptr);
            // Index -1 selects all albums of the list and focuses none, so playback covers them
            // all.
            SelectAlbumIndex(-1);
        }
    }
    startMorePlay(Random);
}

// Must run before startMorePlay, since GetNextSong and StartPlayback read both mode flags.
void TCompilationRenderer::prepareMorePlay(bool random, bool bestOnly)
{
    CloseSecondList();
    Shuffle = false;
    RandomPlay = random;
    if (bestOnly)
        RestrictToBestSongs();
}

// Random play draws onward from the latest song; otherwise both modes are off by now and
// StartPlayback begins with the first song.
void TCompilationRenderer::startMorePlay(bool random)
{
    if (random)
        PlayNextSong(false);
    else
        StartPlayback(false, false, true, true);
    services_.MakeDeckCurrent(Kind);
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// From 0 the index means one album, -1 all of them, and -2 restarts the song in play without
// touching the selection; lower values change nothing. False is returned when the focus stays the
// same or no current album results.
bool TCompilationRenderer::SelectAlbumIndex(int Index)
{
    CloseSecondList();
    // Fetched after the second list is closed, so that the changes go to the set that remains
    // active.
    TCompRenderInfoSet& state = *GetActiveInfoSet();
    TCompilation* c = state.Compilation;
    const int count = c ? c->Members->Count() : 0;
    if (Index >= -1) {
        state.SelectedAlbums->Clear();
        if (Index == -1 && c)
            state.SelectedAlbums->AddAlbums(*c->Members);
        else if (Index >= 0 && Index < count)
            state.SelectedAlbums->Add(c->Members->GetAlbum(Index));
        // An index past the end, such as 7 with five albums, leaves the selection empty; it is
        // then switched off and the focus becomes null.
        state.SelectedAlbums->Enabled = !state.SelectedAlbums->IsEmpty();
    }
    // The selection above is renewed even if the focus stays; the scroll position is kept in that
    // case.
    if (Index == state.GetFocusIndex())
        return false;
    if (Index == -2) {
        if (const TSongInPlay* inPlay = services_.GetSongInPlay(Kind))
            services_.PlaySongOnDeck(Kind, inPlay->Song, 0, false);
        return true;
    }
    if (Index < -2)
        return true;
    SongList->TopIndex = 0;
    state.FocusedAlbum = Index >= 0 && Index < count ? c->Members->GetAlbum(Index) : nullptr;
    if (state.FocusedAlbum) {
        state.FocusedAlbum->EnsureLoaded();
        // The artist panel shows library albums, which may have changed on disk.
        if (Kind == 1)
            services_.QueueAlbumVerification(state.FocusedAlbum, false);
    }
    return GetCurrentAlbum() != nullptr;
}

// A null album gives -1 and thus selects all albums.
bool TCompilationRenderer::SelectAlbum(TAlbum* A)
{
    const TCompilation* c = GetDisplayedCompilation();
    return SelectAlbumIndex(c && A ? c->IndexOfAlbum(A) : -1);
}
