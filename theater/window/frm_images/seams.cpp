// The theater window's answers to the seams declared for it: the views' services, the album
// browser's window, the library's form services, the dialogs' services and the engine's host.

#include "theater/window/filters/filters.h"
#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "audio/playback_manager.h"
#include "foundation/process/program_globals.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/file_manager.h"
#include "online/services/scrobbler.h"
#include "platform/vcl/menus.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/view_elems.h"
#include "theater/window/base/texts.h"
#include "theater/window/options/ext_player_page.h"
#include "theater/window/playback/commands.h"
#include "theater/window/playback/ext_player_launch.h"
#include "theater/window/upkeep/album_list_upkeep.h"
#include "theater/window/upkeep/album_workers.h"
#include "theater/window/upkeep/scan_status.h"

#include <QWidget>

#include <utility>

// ---- the library's form services ----------------------------------------------------------

// The album-list upkeep keeps the library, the artist groups, the shown list and the album
// cache in step; the mini player has no library.
void TFrmImages::RefreshChangedAlbums(TAlbumList& albums, bool redraw)
{
    if (parts_.upkeep_)
        parts_.upkeep_->RefreshChangedAlbums(albums, redraw);
}

void TFrmImages::ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int flags)
{
    if (!parts_.upkeep_)
        return;
    parts_.upkeep_->ApplyLibraryChanges(newAlbums, removedAlbums, flags);
    // Counted only after the upkeep has run, since that is what brings the shown list up to date.
    if (browser_)
        browser_->AlbumCount = shownAlbums_->Members->Count();
    // A scan brings its albums one by one: the deferred repaint shows them within a second.
    RedrawNeeded = true;
}

// ---- the views' services -------------------------------------------------------------------


vcl::TPopupMenu* TFrmImages::mnAlbumPopup()
{
    return albumPopup_.get();
}

vcl::TPopupMenu* TFrmImages::mnRating()
{
    return ratingMenu_.get();
}

// Finds a menu by its exact name, case included. The window keeps ownership of the menu it
// returns.
vcl::TPopupMenu* TFrmImages::FindMenu(const QString& menuName)
{
    // One line a menu; the mini player has none of them (null).
    const std::pair<const char*, vcl::TPopupMenu*> menus[] = {
        {"mnSongList", parts_.songListMenu_.get()},
        {"mnPlaylist", parts_.playlistMenu_.get()},
        {"mnPreviewHeader", parts_.previewHeaderMenu_.get()},
    };
    // A known name whose menu was not created gives null just as an unknown name does, so callers
    // need a single test.
    for (const auto& [name, menu] : menus)
        if (menuName == QLatin1String(name))
            return menu;
    return nullptr;
}

const TTheaterColorScheme& TFrmImages::ColorScheme() const
{
    return colors_;
}

TMainPicture* TFrmImages::MainPicture()
{
    return mainPicture_.get();
}

TAnimStepEvent TFrmImages::GetAnimStep()
{
    // The state is read at each call, not captured, so a change of gAppState during a slide is
    // seen by its next step. The step's own arguments are not used.
    return [](int, int&) { return gAppState == 1; };
}

// The window keeps no scroll offset between repaints: a list's slide plays to its end at once.
void TFrmImages::ResetPendingScroll()
{}

bool TFrmImages::IsSearchActive() const
{
    return parts_.filters_ && parts_.filters_->IsSearchActive();
}

// Without filters the text is empty, which agrees with IsSearchActive answering false then.
QString TFrmImages::GetSearchText() const
{
    return parts_.filters_ ? parts_.filters_->GetSearchText() : QString();
}

// The browser draws the songs over the covers while the search matches song titles, not while
// the albums' titles found them.
bool TFrmImages::GetSearchSongs() const
{
    return parts_.filters_ && parts_.filters_->SearchPlus;
}

TSongListOwner* TFrmImages::GetCurrentPlaylistRenderer()
{
    return renderers_[std::size_t(TRendererId::Playlist)].get();
}

int TFrmImages::GetCurrentDeckIndex()
{
    // This and the other engine calls below use audio_ untested, so the engine must exist before a
    // view asks for them.
    return audio_->GetCurrentDeckIndex();
}

const TSongInPlay* TFrmImages::GetSongInPlay(int Deck)
{
    return audio_->GetSongInPlay(Deck);
}

bool TFrmImages::IsDeckIdle(int Deck)
{
    return audio_->IsDeckIdle(Deck);
}

TAlbum* TFrmImages::GetDeckAlbum(int Deck)
{
    return audio_->GetDeckAlbum(Deck);
}

TAlbum* TFrmImages::GetLatestAlbum()
{
    return audio_->GetLatestAlbum();
}

TSong* TFrmImages::GetPlayingSong()
{
    return audio_->GetPlayingSong();
}

bool TFrmImages::GetShowRemainingTime()
{
    return audio_->ShowRemainingTime;
}

TEngineState TFrmImages::GetEngineState()
{
    return EngineStateOf(*audio_);
}

TSong* TFrmImages::GetLatestSong()
{
    return audio_->GetLatestSong();
}

void TFrmImages::SeekToFraction(int Deck, double Fraction)
{
    audio_->SeekToFraction(Deck, Fraction);
}

void TFrmImages::SetVolume(int Volume)
{
    audio_->SetVolume(Volume);
}

void TFrmImages::ToggleMute()
{
    audio_->ToggleMute();
}

void TFrmImages::ToggleAutoGain()
{
    audio_->ToggleAutoGain();
}

void TFrmImages::SetEqualizerEnabled(bool On)
{
    audio_->SetEqualizerEnabled(On);
}

// The value is held twice: GetShowRemainingTime reads the engine's copy, while the settings keep
// their own. Both are set here so that they agree.
void TFrmImages::SetShowRemainingTime(bool On)
{
    audio_->ShowRemainingTime = On;
    settings_.Audio.ShowRemainingTime = On;
}

void TFrmImages::Play()
{
    parts_.playback_->Play();
}

void TFrmImages::PlayPause()
{
    parts_.playback_->PlayPause();
}

void TFrmImages::StopPlayback(int Deck)
{
    parts_.playback_->StopPlayback(Deck);
}

void TFrmImages::PlayNext(const QString& Source)
{
    parts_.playback_->PlayNext(Source);
}

void TFrmImages::PlayPrevious()
{
    parts_.playback_->PlayPrevious();
}

bool TFrmImages::PlaySongOnDeck(int Deck, TSong* Song, int StartSeconds, bool Paused)
{
    // A negative start is raised to the beginning of the song: -5 becomes 0, while 30 stays 30.
    const bool opened = audio_->PlaySong(Deck, Song, std::max(StartSeconds, 0), Paused, -1);
    // A file the engine cannot open is named in the status line; the lists go on without it.
    if (!opened && Song && parts_.scanStatus_ && gAppState.load() <= 1)
        parts_.scanStatus_->ShowSongCannotPlay(Song->FullPath());
    return opened;
}

void TFrmImages::MakeDeckCurrent(int Deck)
{
    audio_->SetCurrentDeckIndex(Deck);
}

void TFrmImages::PreloadThumbnail(TAlbum* Album)
{
    // This request goes to the browser, whereas QueueThumbnailPreload goes to the album workers.
    // Each is dropped when its receiver does not exist.
    if (browser_)
        browser_->RequestThumbnailPreload(Album);
}

void TFrmImages::QueueAlbumVerification(TAlbum* Album, bool Wait)
{
    if (parts_.workers_)
        parts_.workers_->QueueAlbumVerification(Album, Wait);
}

void TFrmImages::QueueThumbnailPreload(TAlbum* Album)
{
    if (parts_.workers_)
        parts_.workers_->QueueThumbnailPreload(Album);
}

void TFrmImages::FocusWindow()
{
    // In Qt this moves the keyboard focus inside the window but does not bring the window to the
    // front.
    vcl::TForm::Surface()->setFocus();
}

// ---- the album browser's window ------------------------------------------------------------

TAlbumListIterator* TFrmImages::GetCurrentAlbumIterator()
{
    return albumIterator_.get();
}

bool TFrmImages::IsScanning()
{
    // True also implies that fileManager_ is set, which DrawScanStatus relies on when its click
    // handler reads the scanned folder.
    return fileManager_ && fileManager_->IsScanning();
}

int TFrmImages::GetStartDirectoryCount()
{
    // Zero without a file manager, so a loop over the start folders simply does not run.
    return fileManager_ ? fileManager_->GetStartDirectoryCount() : 0;
}

bool TFrmImages::IsWindowShown()
{
    // Qt still counts a minimized window as visible, so both are asked. RedrawScreen uses the same
    // test to put a repaint off.
    return Widget()->isVisible() && !Widget()->isMinimized();
}

// ---- the dialogs' services -----------------------------------------------------------------

void TFrmImages::ShowAllLibraryAlbums()
{
    if (!parts_.upkeep_)
        return;
    parts_.upkeep_->ShowAllLibraryAlbums();
    if (browser_)
        browser_->AlbumCount = shownAlbums_->Members->Count();
    // The browser's count must be set before this, as the repaint happens at once instead of being
    // left to RedrawNeeded as in ApplyLibraryChanges.
    RedrawScreen(kRedrawNormal);
}

void TFrmImages::SetFolderFilter(const QString& folder, bool replace)
{
    if (parts_.filters_)
        parts_.filters_->SetFolderFilter(folder, replace);
}

void TFrmImages::SetLyricsAutoSearch(bool on)
{
    // Only the setting changes; no search starts from here.
    settings_.Lyrics.AutoSearch = on;
}

vcl::TRect TFrmImages::TheaterBoundsRect() const
{
    // The right and bottom edges are sums: a window at Left 100 with Width 800 ends at 900.
    // TheaterClientSize gives the client area alone.
    return vcl::Rect(Left(), Top(), Left() + Width(), Top() + Height());
}

vcl::TPoint TFrmImages::TheaterClientSize() const
{
    return vcl::TPoint(ClientWidth(), ClientHeight());
}

QStringList TFrmImages::ToGoTexts() const
{
    // Returned by value, so a caller that changes its list leaves the global one as it was.
    return gAToGoStrings;
}

TScrobbler& TFrmImages::Scrobbler()
{
    return *scrobbler_;
}

// ---- the engine's host ---------------------------------------------------------------------

int TFrmImages::AppState() const
{
    return gAppState;
}

bool TFrmImages::WaitAppEvent(int milliseconds)
{
    // The leading :: picks the global function; without it the name would mean this method, which
    // would call itself without end.
    return ::WaitAppEvent(milliseconds);
}

void TFrmImages::OpenFileWithPlayer(const QString& fileName)
{
    if (gPlaybackManager)
        RunPlayerWithPlaylist(gPlaybackManager->Program, false, fileName);
}

void TFrmImages::OpenPlaylistWithPlayer(bool enqueue, const QString& playlistFile)
{
    if (gPlaybackManager)
        RunPlayerWithPlaylist(gPlaybackManager->Program, enqueue, playlistFile);
}

bool TFrmImages::IsExtPlayerActive()
{
    // The mini player answers false before the options page is asked.
    return !miniPlayer_ && parts_.extPlayerPage_ && parts_.extPlayerPage_->IsExtPlayerActive();
}

bool TFrmImages::OfferToExternalPlayer(TSong* Song, int ItemType)
{
    // The order matters: PlayItem runs only once the external player is known to be active and the
    // manager exists. False means that the song was not handed over, whichever of the three tests
    // failed.
    return IsExtPlayerActive() && gPlaybackManager && gPlaybackManager->PlayItem(Song, ItemType);
}
