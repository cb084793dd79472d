// The studio window's side of saving: the player a save stops before it rewrites a file.
#include "studio/window/studio_save_player.h"
#include "studio/window/studio_window.h"

TSavePlayer* TfZorvane::savePlayer()
{
    if (services_.Player)
        return services_.Player;
    if (!ownSavePlayer_)
        ownSavePlayer_ = std::make_unique<TWindowSavePlayer>([this] { return services_.AlbumPlayer; },
                                                             [this] { return playingPath_; });
    return ownSavePlayer_.get();
}
