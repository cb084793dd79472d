/*
 * Turns songs, albums, text or a picture file into drags out of the window. DragSongs, DragAlbum
 * and DragAlbums ask detect() first, so albums are loaded and covers read only once a drag has
 * really begun, and then meet in dragFiles with a song iterator. dragFiles collects the paths,
 * builds the picture and holds source_ and song_ for just as long as vcl::DragFiles runs. DragText
 * and DragFile start their drag directly and touch neither field.
 */
#include "theater/window/dragdrop/drag.h"

#include "covers/pictures/cover_mosaic.h"
#include "covers/store/thumbnails.h"
#include "drawing/bitmap32.h"
#include "foundation/text/string_list.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song_iterators.h"
#include "platform/vcl/drag.h"
#include "platform/vcl/input_state.h"
#include "theater/window/dragdrop/drag_picture.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace {

// The covers of the songs' albums (their thumbnail files that decode), as one square picture.
QImage coversPicture(TSongListIterator& songs, int size)
{
    QStringList thumbnails;
    const std::unique_ptr<TAlbumList> albums = songs.AlbumsOf();
    for (int i = 0; albums && i < albums->Count(); ++i)
        thumbnails << albums->GetAlbum(i)->GetThumbnailPath();
    const std::vector<std::unique_ptr<TBitmap32>> covers = LoadBitmaps(thumbnails);
    // Without a single decoded cover the null image passes through MakeDragPicture, so the drag
    // still runs, only without a picture.
    if (covers.empty())
        return {};
    // Borrowed pointers: covers has to outlive the mosaic call.
    std::vector<TBitmap32*> pointers;
    for (const auto& cover : covers)
        pointers.push_back(cover.get());
    const std::unique_ptr<TBitmap32> mosaic = CreateCoverMosaic(pointers, size);
    return mosaic ? mosaic->Image() : QImage();
}

}  // namespace

bool TTheaterDrag::detect()
{
    QWidget* widget = host_.DragWidget();
    return widget && vcl::Drag().DetectDrag(widget, widget->mapFromGlobal(vcl::GetCursorPos()));
}

bool TTheaterDrag::DragSongs(TSongListOwner* Source, TSongListIterator& Songs, const QString& ExtraFile)
{
    return detect() && dragFiles(Source, Songs, ExtraFile);
}

bool TTheaterDrag::dragFiles(TSongListOwner* source, TSongListIterator& songs, const QString& extraFile)
{
    const std::unique_ptr<TXStringList> paths = songs.PathList(false);
    QStringList files;
    for (int i = 0; paths && i < paths->Count(); ++i)
        files << paths->Get(i);
    if (files.isEmpty())
        return false;
    if (!extraFile.isEmpty())
        files << extraFile;
    // Counted after the extra file joined: one song plus an extra file makes two, so the picture
    // gets 64 pixels and song_ stays null.
    const bool one = files.size() == 1;
    const int size = one ? dragpicture::kOneSong : dragpicture::kSongs;
    const QImage picture = MakeDragPicture(coversPicture(songs, size), size, host_.FramesColor());
    source_ = source;
    if (one) {
        // A clone is moved to the first song, so this step leaves the caller's iterator where it
        // stands.
        auto first = songs.CloneSongIterator();
        first->FirstSong();
        song_ = first->CurrentSong();
    }
    vcl::DragFiles(host_.DragWidget(), files, Qt::CopyAction, picture);
    source_ = nullptr;
    song_ = nullptr;
    return true;
}

bool TTheaterDrag::DragAlbum(TSongListOwner* Source, TAlbum* Album)
{
    if (!Album || !detect())
        return false;
    // A compilation goes on without the loading step; any other album needs it before its songs
    // are iterated.
    if (!dynamic_cast<TCompilation*>(Album))
        Album->EnsureLoaded();
    const std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(Album);
    return songs && dragFiles(Source, *songs, QString());
}

bool TTheaterDrag::DragAlbums(TSongListOwner* Source, const TAlbumList& Albums)
{
    if (Albums.Count() == 0 || !detect())
        return false;
    // A temporary compilation joins the albums into one song list. It lives until dragFiles
    // returns, as the iterator is made from its address.
    TCompilation dragged {QString(), QString()};
    for (int i = 0; i < Albums.Count(); ++i) {
        TAlbum* album = Albums.GetAlbum(i);
        album->EnsureLoaded();
        dragged.AddAlbum(album);
    }
    // Comes after the loop because the songs are gathered from the members added there.
    dragged.SongsFromMembers();
    const std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForCompilation(&dragged);
    return songs && dragFiles(Source, *songs, QString());
}

bool TTheaterDrag::DragText(const QString& Text)
{
    if (Text.isEmpty() || !detect())
        return false;
    vcl::DragText(host_.DragWidget(), Text);
    return true;
}

bool TTheaterDrag::DragFile(const QString& File, const QImage& Picture)
{
    if (File.isEmpty() || !detect())
        return false;
    vcl::DragFiles(host_.DragWidget(), {File}, Qt::CopyAction,
                   MakeDragPicture(Picture, dragpicture::kFile, host_.FramesColor()));
    return true;
}
