// The window's side of the queue, playlist and play-more commands: the album menu's items on
// the two song-list panels, the similar-artists shuffle through the filters, a filter entry
// alone for its shuffle, random play of the browser's albums, and the rating menu's "Delete
// Rating". The command protocol's play-more codes reach the commands through its adapter.

#include "covers/manager/album_bitmaps.h"
#include "foundation/gui/window_helpers.h"
#include "library/filters/filter_cache.h"
#include "library/model/album.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "platform/vcl/menus.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/nav_history.h"
#include "theater/window/frm_images.h"
#include "theater/window/item_rating.h"
#include "theater/window/mouse_input.h"
#include "theater/window/playback_commands.h"
#include "theater/window/playlist_commands.h"
#include "theater/window/theater_filters.h"

namespace {
// The filter row's "Similar" entry.
constexpr int kSimilarEntry = 2;
}  // namespace

// Lets the playlist commands reach the window's panels, filters and browser. "Custom" stands for
// the Playlist panel and "Artist" for the Preview panel throughout; either may be missing, and the
// methods that use a panel here test for it.
class TPlaylistCommandsWindowHost final : public TPlaylistCommandsHost {
public:
    explicit TPlaylistCommandsWindowHost(TFrmImages& w) : w_(w) {}

    TCompilationRenderer* CustomRenderer() override { return w_.Renderer(TRendererId::Playlist); }
    TCompilationRenderer* ArtistRenderer() override { return w_.Renderer(TRendererId::Preview); }
    QString FilterStateCaption() override
    {
        TNavHistory* history = w_.GetNavHistory();
        return history ? history->GetLiveCaption() : QString();
    }
    // Needs an album: the pointer is followed without a test.
    TCompilation* ArtistGroup(const TAlbum* album) override { return album->ArtistGroup; }
    void ClearSongSelection() override
    {
        for (const TRendererId id : {TRendererId::Playlist, TRendererId::Preview})
            if (TCompilationRenderer* renderer = w_.Renderer(id))
                renderer->ClearSongSelection();
    }
    void RedrawScreen() override { w_.RedrawScreen(TTheaterViewServices::kRedrawNormal); }
    void ShuffleSimilarArtists(const QString& artist, bool sortOnly) override
    {
        if (!w_.filters_ || artist.isEmpty())
            return;
        // The other main filters go first, so the similar artists are not narrowed by what was set
        // before.
        w_.filters_->ClearMainFilters(true, true);
        w_.filters_->FilterEntryClick(kSimilarEntry, artist, true);
        // The click may leave the filter off. The method then ends without playing or redrawing,
        // though the earlier filters are already cleared.
        if (!w_.filters_->Similar.Enabled)
            return;
        if (!sortOnly) {
            TCompilationRenderer* renderer = ArtistRenderer();
            // With random play on, the panel picks the next song itself. Otherwise an album is
            // drawn from the browser; ShuffleBrowserAlbums refuses while random play is on, so
            // only one of the two ways ever starts a song.
            if (renderer && renderer->RandomPlay)
                renderer->PlayNextSong(false);
            else
                ShuffleBrowserAlbums();
        }
        RedrawScreen();
    }
    void ShuffleBrowserAlbums() override
    {
        TCompilationRenderer* renderer = ArtistRenderer();
        if (!renderer || renderer->RandomPlay || !w_.albumIterator_)
            return;
        // The random jump is made on a clone, so the browser itself stays at its album. When no
        // album can be found, nothing is played and only the redraw follows.
        TPooled<TAlbumListIterator> pick = w_.albumIterator_->CloneAlbumIterator();
        if (pick->SeekRandomAlbum(nullptr, -1))
            renderer->PlayAlbum(pick->CurrentAlbum(), true, false);
        RedrawScreen();
    }
    bool ShowFilterEntryAlone(int entry) override
    {
        if (!w_.filters_)
            return false;
        w_.filters_->ClearMainFilters(true, true);
        w_.filters_->FilterEntryClick(entry);
        // Asked after the click, so the caller learns whether the entry really took effect. On
        // false the main filters are cleared all the same, unless there were no filters to begin
        // with.
        return w_.filters_->IsFilterEntryActive(entry);
    }
    void ReloadPlaylistPicture(TCompilation* playlist) override
    {
        if (w_.bitmaps_)
            w_.bitmaps_->ReloadPictures(playlist, pkCompilation);
    }

private:
    TFrmImages& w_;
};

void TFrmImages::createPlaylistCommands()
{
    playlistCommandsHost_ = std::make_unique<TPlaylistCommandsWindowHost>(*this);
    playlistCommands_ = std::make_unique<TPlaylistCommands>(*playlistCommandsHost_);
    // The context is handed over as a function returning a reference, so the commands read the
    // popup's state when they ask for it and not a copy from creation time. albumPopup_ and
    // ratingMenu_ must exist by now.
    playlistCommands_->AddMenuItems(albumPopup_.get(),
                                    [this]() -> const TPopupContext& { return Mouse().Popup; });
    AddMenuItem(ratingMenu_->Items(), QStringLiteral("Delete Rating"), 0,
                [this](vcl::TComponent*) { mnRatingDeleteClick(); })
        ->Name
        = QStringLiteral("mnRatingDelete");
}

void TFrmImages::mnRatingDeleteClick()
{
    // A null result means no rating was deleted, and then neither the cache nor the screen is
    // touched.
    if (TModelItem* item = DeleteRating(Mouse().Popup))
        ratingChanged(item);
}

void TFrmImages::ratingChanged(TModelItem* item)
{
    // Shared by rating clicks and "Delete Rating". Only an album is reported to the filter cache,
    // which could otherwise go on answering from the old rating; for any other item the cast gives
    // null and just the redraw remains.
    if (auto* album = dynamic_cast<TAlbum*>(item); album && filters_)
        filters_->Cache.ItemChanged(album);
    RedrawScreen(kRedrawNormal);
}
