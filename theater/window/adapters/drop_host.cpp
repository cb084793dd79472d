// The window's answers to a drop from other programs (its elements resolved to what the drop
// lands on, and what the drop asks done by the library, the picture and lyrics stores and the
// views) and to a drag out from its surface.

#include "theater/window/adapters/drop_host.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/store/full_image_manager.h"
#include "covers/store/picture_order.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "library/model/album_list.h"
#include "library/model/album_texts.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "online/lyrics/lyrics_store.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/surface.h"
#include "tags/facade/mp3_tag.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/redraw_kinds.h"
#include "theater/window/base/window.h"
#include "theater/window/input/hover_highlight.h"
#include "theater/window/playback/commands.h"

namespace {

// The highlight kinds the views give their drop targets.
constexpr std::uint8_t kSongRowKind = 9;  // a song row: text, audio files
// Files dropped here go through AddFilesToPlaylist, while the element's data is read as a
// TCompilation and not as a song.
constexpr std::uint8_t kPlaylistKind = 8;  // a playlist: audio files

// Picks the album that stands for a playlist: the first one among its members, or the playlist
// itself when the list yields none, since a compilation can be passed as an album. A null
// playlist, or one without a member list, gives null.
TAlbum* firstAlbumOf(TCompilation* playlist)
{
    if (!playlist || !playlist->Members)
        return nullptr;
    TAlbum* first = playlist->Members->GetAlbum(0);
    return first ? first : playlist;
}

}  // namespace

QPoint TWindowDropHost::ScreenToClient(const QPoint& Point) const
{
    // Global screen coordinates become those of the views' surface, the same widget that
    // DragWidget hands out.
    return views_.Surface().mapFromGlobal(Point);
}

TElem* TWindowDropHost::HighlightDropElemAt(const QPoint& Point, unsigned Mask)
{
    // Without the hover part nothing is highlighted and the answer is null, as if no element were
    // there.
    return hover_ ? hover_->UpdateDropHighlight(Point, Mask) : nullptr;
}

bool TWindowDropHost::HasElemAt(const QPoint& Point) const
{
    return gElemManager && gElemManager->HasElemAt(Point);
}

void TWindowDropHost::EndDropHighlight()
{
    if (hover_)
        hover_->EraseHoverHighlight(true, true);
}

void TWindowDropHost::RedrawScreen(int Flags)
{
    views_.RedrawScreen(Flags, nullptr);
}

bool TWindowDropHost::OverSongLists(const QPoint& Point) const
{
    const TTheaterLayout& layout = window_.Layout();
    const vcl::TPoint p(Point.x(), Point.y());
    return layout.LeftListRect.Contains(p) || layout.RightListRect.Contains(p);
}

void TWindowDropHost::RepaintSongLists()
{
    window_.RepaintOneShot(gRedrawListsAreaOnly, false, false);
}

// HighlightData carries no type of its own, so HighlightKind must be tested before the cast. Song
// rows and playlists return early; whatever is left is read as an album, so a new kind with other
// data needs its own branch above that cast.
TDropObject TWindowDropHost::ResolveDropElem(const TElem& Elem)
{
    TDropObject target;
    if (Elem.HighlightKind == kSongRowKind) {
        target.Song = static_cast<TSong*>(Elem.HighlightData);
        target.Album = target.Song ? target.Song->Album : nullptr;
        return target;
    }
    if (Elem.HighlightKind == kPlaylistKind) {
        target.Playlist = static_cast<TCompilation*>(Elem.HighlightData);
        target.Album = firstAlbumOf(target.Playlist);
        return target;
    }
    // A nonzero PopupValue wins over Value: Param 0 gives code 1, any other Param gives 2.
    // Otherwise a Value of 0 or more is packed with the picture mode: mode 2 and Value 3 give
    // 2003, and without the bitmaps part mode 1 is assumed, giving 1003. A negative Value leaves
    // Code as TDropObject set it.
    target.Album = static_cast<TAlbum*>(Elem.HighlightData);
    if (Elem.PopupValue != 0)
        target.Code = Elem.Param == 0 ? 1 : 2;
    else if (Elem.Value >= 0)
        target.Code = (bitmaps_ ? bitmaps_->Mode : 1) * 1000 + int(Elem.Value);
    return target;
}

void TWindowDropHost::EditStartDirs(const QString& Folder)
{
    window_.EditStartDirs(Folder);
}

bool TWindowDropHost::WriteGenre(const QString& File, const QString& Genre)
{
    return TMP3Tag::WriteGenre(File, Genre);
}

bool TWindowDropHost::StorePictureFile(const QString& File, TAlbum* Album, int Kind)
{
    return TFullImageManager::StorePictureFile(File, Album, Kind, nullptr);
}

bool TWindowDropHost::MovePictureToPosition(const QString& File, int Position)
{
    // The leading :: reaches the free function of the same name; without it the method would call
    // itself without end.
    return ::MovePictureToPosition(File, Position);
}

QString TWindowDropHost::ArtistPictureFolder()
{
    // Goes by the latest song, where PlayingSong asks the views for the playing one.
    return TArtist::GetImageFolder(views_.GetLatestSong());
}

QString TWindowDropHost::AlbumPictureFolder(TAlbum* Album)
{
    return TFullImageManager::AlbumStoreFolder(Album);
}

TSong* TWindowDropHost::PlayingSong()
{
    return views_.GetPlayingSong();
}

void TWindowDropHost::SetSongLyrics(TSong* Song, const QString& Text)
{
    // Lyrics are stored against the song's tag, so a song without one is skipped silently. Song
    // itself must not be null.
    if (gLyricsStore && Song->Tag)
        gLyricsStore->SetLyrics(*Song->Tag, Text);
}

void TWindowDropHost::AppendArtistText(TSong* Song, const QString& Text)
{
    // Filed under the artist's name, so unlike the lyrics this needs no tag.
    if (gLyricsStore)
        gLyricsStore->AddArtistText(Song->Artist(), Text, false);
}

void TWindowDropHost::AddFilesToPlaylist(TCompilation* Playlist, const QStringList& Files,
                                         const QPoint& Point)
{
    // The playlist panel is asked before the preview. The return after the first match keeps the
    // files from being inserted twice when both panels show the same playlist.
    for (const TRendererId id : {TRendererId::Playlist, TRendererId::Preview}) {
        TCompilationRenderer* renderer = window_.Renderer(id);
        if (renderer && renderer->GetDisplayedCompilation() == Playlist) {
            renderer->InsertDroppedFiles(Playlist, Files, nullptr, Point, false);
            return;
        }
    }
    // Neither panel shows the playlist, so Point has no row to refer to and goes unused.
    Playlist->AddSongFiles(Files, nullptr, Playlist, false);
}

QString TWindowDropHost::TempFolder()
{
    return gTempDir;
}

QWidget* TWindowDropHost::DragWidget()
{
    return &views_.Surface();
}

QColor TWindowDropHost::FramesColor() const
{
    // Read from the colour scheme at each call, so a changed scheme shows in the next drag.
    return vcl::ToQColor(views_.ColorScheme().clrFrames.Color);
}
