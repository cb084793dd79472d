// The window's side of the queue, playlist and play-more commands: the album menu's items on
// the two song-list panels, the command protocol's play-more codes, the similar-artists shuffle
// through the filters and random play of the browser's albums.

#include "library/model/album.h"
#include "library/model/album_list_iterator.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/nav_history.h"
#include "theater/window/frm_images.h"
#include "theater/window/mouse_input.h"
#include "theater/window/playback_commands.h"
#include "theater/window/playlist_commands.h"
#include "theater/window/theater_filters.h"
#include "theater/window/window_hosts.h"

namespace {
// The filter row's "Similar" entry.
constexpr int kSimilarEntry = 2;
}  // namespace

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
        w_.filters_->ClearMainFilters(true, true);
        w_.filters_->FilterEntryClick(kSimilarEntry, artist, true);
        if (!w_.filters_->Similar.Enabled)
            return;
        if (!sortOnly) {
            TCompilationRenderer* renderer = ArtistRenderer();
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
        TPooled<TAlbumListIterator> pick = w_.albumIterator_->CloneAlbumIterator();
        if (pick->SeekRandomAlbum(nullptr, -1))
            renderer->PlayAlbum(pick->CurrentAlbum(), true, false);
        RedrawScreen();
    }

private:
    TFrmImages& w_;
};

void TFrmImages::createPlaylistCommands()
{
    playlistCommandsHost_ = std::make_unique<TPlaylistCommandsWindowHost>(*this);
    playlistCommands_ = std::make_unique<TPlaylistCommands>(*playlistCommandsHost_);
    playlistCommands_->AddMenuItems(albumPopup_.get(),
                                    [this]() -> const TPopupContext& { return Mouse().Popup; });
}

void TWindowHosts::PlayMore(int mode)
{
    if (w_.playlistCommands_)
        w_.playlistCommands_->PlayMore(w_.GetLatestAlbum(), mode);
}
