// Showing an album or playlist on a song-list panel, and starting the song it shows on the
// panel's deck.

#include "audio/song_in_play.h"
#include "drawing/elems.h"
#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "theater/views/album_history.h"
#include "theater/views/album_verification.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/play_info.h"
#include "theater/views/remembered_selections.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"

#include <algorithm>

namespace {

// The song remembered for the entry: its own song when the entry still holds it, else the
// song at its remembered index, clamped to the entry's songs.
TSong* RememberedSong(TAlbum* entry)
{
    if (!entry || entry->Songs->Count() == 0)
        return nullptr;
    const TPlayInfo* info = TPlayInfo::Find(0, entry->GetKey());
    if (!info)
        return nullptr;
    if (info->Song && entry->IndexOfSong(info->Song) >= 0)
        return info->Song;
    if (info->SongIndex < 0)
        return nullptr;
    return entry->Songs->GetSong(std::min(info->SongIndex, entry->Songs->Count() - 1));
}

}  // namespace

void TCompilationRenderer::rememberSelections(TCompilation* c)
{
    if (!c)
        return;
    Selections->RememberAlbumSelection(c, *PrimaryInfo->SelectedAlbums);
    Selections->RememberSongExclusions(c, *SongList->ExcludedSongs);
    Selections->SaveSelections(c, *PrimaryInfo->SelectedAlbums, *SongList->ExcludedSongs);
}

bool TCompilationRenderer::ShowAlbum(TAlbum* Album, bool KeepIfContained, bool ResetShuffle, bool Play,
                                     TSong* Song)
{
    if (!Album && Song)
        Album = Song->Album;
    // Every way out lowers the guard and has the window repaint.
    auto finish = [this](bool result) {
        services_.SetViewSwitchGuard(false);
        services_.RequestRedrawOnPlayState();
        return result;
    };
    auto fail = [&finish] { return finish(false); };
    if (!Album || !VerifyAlbumFolder(Album, services_))
        return fail();
    services_.SetViewSwitchGuard(true);
    if (ResetShuffle)
        Shuffle = false;
    CloseSecondList();
    TCompilation* old = GetShownCompilation();
    rememberSelections(old);

    const bool contained = old && old->IndexOfAlbum(Album) >= 0;
    TCompilation* target = nullptr;
    bool fromLibrary = false;
    if (auto* list = dynamic_cast<TCompilation*>(Album)) {
        list->EnsureLoaded();
        target = list;
    } else if (contained && KeepIfContained) {
        target = old;
        fromLibrary = PrimaryInfo->IsLibraryGroup;
    } else {
        target = Album->ArtistGroup;
        if (!target)
            return fail();
        target->Resort(true, false, false);
        target->SongsFromMembers();
        fromLibrary = true;
    }

    const bool groupChanged = PrimaryInfo->IsLibraryGroup && target != old;
    if (!contained || groupChanged || !KeepIfContained) {
        SongList->SelectedSongs->Clear();
        SongList->ExcludedSongs->Clear();
        if (target != old)
            clearAlbumSelection();
        PrimaryInfo->SetCompilation(target, fromLibrary);
    }
    // A playlist shown as itself has no focused album.
    TAlbum* focus = Album == target ? nullptr : Album;
    if (focus && focus->Songs->Count() == 0) {
        TSong* first = FirstSong(nullptr, nullptr);
        if (!first)
            return fail();
        focus = first->Album;
    }
    if (focus != PrimaryInfo->FocusedAlbum)
        SongList->TopIndex = 0;
    PrimaryInfo->FocusedAlbum = focus;

    TAlbum* onDeck = services_.GetDeckAlbum(Kind);
    const bool deckPlaysShown = onDeck && (onDeck == target || target->IndexOfAlbum(onDeck) >= 0);
    if (Play || !deckPlaysShown) {
        TAlbum* entry = focus ? focus : target;
        TSong* song = Song;
        if (!song)
            song = RememberedSong(entry);
        if (!song)
            song = FirstSong(entry, PrimaryInfo->RatingFilter.get());
        if (!song)
            song = FirstSong(nullptr, nullptr);
        if (song) {
            Selections->RestoreAlbumSelection(target, true, song->Album, Album == target,
                                              *PrimaryInfo->SelectedAlbums);
            Selections->RestoreSongExclusions(target, true, *SongList->ExcludedSongs);
            // What is shown may have changed on disk since the library last read it.
            services_.QueueAlbumVerification(song->Album, false);
            target->SyncAlbumSongs(song->Album, true);
            // The song's play-state event may switch the views: the panel has settled by now.
            services_.SetViewSwitchGuard(false);
            startShownSong(song, Play);
        }
    }

    if (gElemManager)
        gElemManager->ResetMouseFocus();
    // An album of the group already shown, kept, stays where it is in the history.
    if ((!contained || groupChanged || !KeepIfContained) && !Histories.empty())
        frontTabOf(Album)->MoveToFront(Album);
    return finish(true);
}

TAlbumHistory* TCompilationRenderer::frontTabOf(const TAlbum* Album) const
{
    // A tab owns its playlists and frees them with itself: a playlist listed in a tab (a queue
    // on the second) comes to the front of that tab, never into the first one as well.
    if (dynamic_cast<const TCompilation*>(Album))
        for (const auto& tab : Histories)
            if (tab->IndexOf(Album) >= 0)
                return tab.get();
    return Histories[0].get();
}

void TCompilationRenderer::clearAlbumSelection()
{
    PrimaryInfo->SelectedAlbums->Clear();
    PrimaryInfo->SelectedAlbums->Enabled = false;
}

void TCompilationRenderer::startShownSong(TSong* song, bool play)
{
    if (IsCurrentDeck() && services_.GetPlayingSong() == song) {
        if (services_.GetEngineState().Paused)
            services_.Play();
        return;
    }
    const TPlayInfo* info = song->Album ? TPlayInfo::Find(0, song->Album->GetKey()) : nullptr;
    const int position = info && info->Song == song ? info->Position : -1;
    if (PlaySong(song, position, false, true, true, !play))
        return;
    // The songs after it are listed in one walk: finding each again from the list's start
    // would cost the square of a long list whose files are all gone (an unmounted drive).
    for (TSong* next : songsInOrderAfter(song, countPanelSongs() - 1)) {
        if (PlaySong(next, -1, false, true, true, !play))
            return;
    }
}

void TCompilationRenderer::ShowHistoryEntry(int TabIndex)
{
    const TAlbumHistory* tab = tabAt(TabIndex);
    if (tab && tab->GetCount() > 0)
        ShowAlbum(tab->GetEntry(0), false, true, false, nullptr);
}
