// The window's answers about the main picture to the play state, the command protocol, the
// hover highlight, the mouse and the window's sizing: what the picture follows while songs play,
// the full-screen view, and the shown picture kept on screen while the window is resized.

#include "audio/audio_manager.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "theater/window/frm_images.h"
#include "theater/window/main_picture_box.h"
#include "theater/window/main_picture_painter.h"
#include "theater/window/main_picture_timing.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_picture_adapter.h"

using namespace MainPicFlags;

void TWindowHosts::FollowPlayingSong()
{
    if (!w_.audio_ || !w_.mainPicture_)
        return;
    TSong* song = w_.audio_->GetPlayingSong();
    if (song == followedSong_) {
        MarkMainPictureRepaint();
        return;
    }
    followedSong_ = song;
    TMainPicture& main = *w_.mainPicture_;
    if (!song) {
        // Nothing plays: the next song's pictures start again from their first one.
        main.AlbumRecord = nullptr;
        main.ArtistRecord = nullptr;
    } else if (main.Manager().Mode == 1 && song->Album) {
        main.FocusAlbumOf(song->Album);
    }
}

// A new song of the album already shown: the picture may be the same, but the next repaint
// still fades it in and lays the overlay out for the new song's lyrics.
void TWindowHosts::MarkNewSongPicture()
{
    if (w_.mainPainter_)
        w_.mainPainter_->MarkRepaint(kNewPicture);
}

// The overlay and the caption texts are composed again over the picture shown.
void TWindowHosts::MarkMainPictureRepaint()
{
    if (w_.mainPainter_)
        w_.mainPainter_->MarkRepaint(kCaption);
}

void TWindowHosts::SetUserChangeMark(bool set)
{
    if (w_.audio_)
        w_.audio_->UserChange = set;
}
