// The command adapter's main-picture commands: the protocol's picture codes (the full-screen
// view, the next and previous picture, the artist or the album picture) and the picture
// following the playing song after the play-state notice.

#include "theater/window/adapters/command_adapter.h"

#include "audio/audio_manager.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/picture/painter.h"
#include "theater/window/picture/timing.h"
#include "theater/window/playback/play_state.h"

void TCommandAdapter::ToggleFullscreenPicture()
{
    if (mainPainter_)
        mainPainter_->ToggleFullscreenPic();
}

void TCommandAdapter::ShowNextImage()
{
    if (mainPainter_)
        mainPainter_->NextMainImage(true, true);
}

void TCommandAdapter::ShowPreviousImage()
{
    if (mainPainter_)
        mainPainter_->NextMainImage(false, true);
}

void TCommandAdapter::ShowArtistPicture()
{
    if (mainPainter_)
        mainPainter_->PicArtist(true);
}

void TCommandAdapter::ShowAlbumPicture()
{
    if (mainPainter_)
        mainPainter_->PicAlbum(true);
}

void TCommandAdapter::FollowPlayingSong()
{
    if (!audio_ || !mainPicture_)
        return;
    TSong* song = audio_->GetPlayingSong();
    const bool sameAlbum = song && followedSong_ && song->Album == followedSong_->Album;
    if (song == followedSong_) {
        playState_.MarkMainPictureRepaint();
    } else {
        followedSong_ = song;
        TMainPicture& main = *mainPicture_;
        if (!song) {
            // Nothing plays: the next song's pictures start again from their first one.
            main.AlbumRecord = nullptr;
            main.ArtistRecord = nullptr;
        } else if (main.Manager().Mode == 1 && song->Album) {
            main.FocusAlbumOf(song->Album);
        }
    }
    if (sameAlbum)
        playState_.RepaintNow(TPlayRepaint::SongLists);
}
