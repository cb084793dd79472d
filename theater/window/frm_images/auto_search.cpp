// The lyrics search that starts by itself when another album comes to play: the repaint notices
// the engine's new latest album, so an album started from anywhere (a list, a command, the next
// song of a playlist) is searched once.

#include "theater/window/adapters/menus_host.h"
#include "theater/window/frm_images/frm_images.h"

void TFrmImages::followLatestAlbum()
{
    if (!firstShowDone_ || miniPlayer_)
        return;
    TAlbum* latest = GetLatestAlbum();
    if (latest == lastLatestAlbum_)
        return;
    lastLatestAlbum_ = latest;
    if (latest && settings_.Lyrics.AutoSearch && parts_.menuHost_)
        parts_.menuHost_->QueueMissingLyrics(latest, false);
}
