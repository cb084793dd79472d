// The window's side of the queue, playlist and play-more commands: the album menu's items on
// the two song-list panels, the command protocol's play-more codes and the rating menu's
// "Delete Rating". What the commands reach of the window is TPlaylistCommandsWindowHost's
// (adapters/playlist_commands_host.h).

#include "foundation/gui/window_helpers.h"
#include "library/filters/filter_cache.h"
#include "library/model/album.h"
#include "platform/vcl/menus.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/adapters/playlist_commands_host.h"
#include "theater/window/filters/filters.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/menus/item_rating.h"
#include "theater/window/menus/playlist_commands.h"

void TFrmImages::createPlaylistCommands()
{
    parts_.playlistCommands_ = std::make_unique<TPlaylistCommands>(*parts_.playlistCommandsHost_);
    parts_.playlistCommands_->AddMenuItems(albumPopup_.get(),
                                           [this]() -> const TPopupContext& { return parts_.Mouse().Popup; });
    // A playlist tab's own commands, as its title menu gives them, and an artist text's albums.
    vcl::TMenuItem* root = albumPopup_->Items();
    const auto playlistCommand = [this](vcl::TComponent* sender) { mnPlayListClick(sender); };
    AddMenuItem(root, QStringLiteral("New Playlist"), TCompilationRenderer::kPlaylistNewCommand,
                playlistCommand)
        ->Name
        = QStringLiteral("mnNewPlaylist");
    AddMenuItem(root, QStringLiteral("Remove all Songs"), TCompilationRenderer::kPlaylistClearCommand,
                playlistCommand)
        ->Name
        = QStringLiteral("mnPlayListClear");
    AddMenuItem(root, QStringLiteral("Show Albums"), 0,
                [this](vcl::TComponent*) { mnArtistLoadAlbumsClick(); })
        ->Name
        = QStringLiteral("mnArtistShowAlbums");
    AddMenuItem(ratingMenu_->Items(), QStringLiteral("Delete Rating"), 0,
                [this](vcl::TComponent*) { mnRatingDeleteClick(); })
        ->Name
        = QStringLiteral("mnRatingDelete");
}

void TFrmImages::mnRatingDeleteClick()
{
    if (TModelItem* item = DeleteRating(parts_.Mouse().Popup))
        ratingChanged(item);
}

void TFrmImages::ratingChanged(TModelItem* item)
{
    if (auto* album = dynamic_cast<TAlbum*>(item); album && parts_.filters_)
        parts_.filters_->Cache.ItemChanged(album);
    RedrawScreen(kRedrawNormal);
}
