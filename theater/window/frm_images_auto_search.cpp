// The lyrics search that starts by itself when another album comes to play: the repaint notices
// the engine's new latest album, so an album started from anywhere (a list, a command, the next
// song of a playlist) is searched once.

#include "theater/window/frm_images.h"
#include "theater/window/window_menus_host.h"

void TFrmImages::followLatestAlbum()
{
    if (!firstShowDone_ || miniPlayer_)
        return;
    TAlbum* latest = GetLatestAlbum();
    if (latest == lastLatestAlbum_)
        return;
    lastLatestAlbum_ = latest;
    if (latest && settings_.Lyrics.AutoSearch && menuHost_)
        menuHost_->QueueMissingLyrics(latest, false);
}
