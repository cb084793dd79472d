// Songs added to what a song-list panel shows: one song, files by path, the songs an iterator
// yields, and files dropped on the panel.

#include "theater/views/compilation_renderer.h"

#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"

#include <vector>

namespace comp_additions {

// While the panel fills its compilation itself, the albums it adds neither reload pictures nor
// redraw one by one: the fill does so once at its end.
class BulkUpdateScope {
public:
    explicit BulkUpdateScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~BulkUpdateScope() { flag_ = saved_; }
    BulkUpdateScope(const BulkUpdateScope&) = delete;
    BulkUpdateScope& operator=(const BulkUpdateScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

// The first song of the album in the list; null when none is listed.
TSong* firstListedSongOf(const TAlbum* album, const TCompilation& list)
{
    for (int i = 0; i < list.Songs->Count(); ++i) {
        TSong* song = list.Songs->GetSong(i);
        if (song->Album == album)
            return song;
    }
    return nullptr;
}

}  // namespace comp_additions

void TCompilationRenderer::AddSong(TSong* Song)
{
    TCompilation* shown = GetShownCompilation();
    if (!Song || !shown)
        return;
    TAlbum* album = Song->Album;
    if (!album || shown->IndexOfAlbum(album) >= 0) {
        shown->Songs->AddSong(Song, true, false);
        shown->Modified = true;
    } else {
        {
            comp_additions::BulkUpdateScope bulk(BulkUpdate);
            CompilationChanged(shown, TCompilation::kAlbumsAdded, -1, album);
        }
        if (Kind == 0) {
            // Only the chosen song enters, not its whole album.
            for (int i = shown->Songs->Count() - 1; i >= 0; --i) {
                TSong* other = shown->Songs->GetSong(i);
                if (other->Album == album && other != Song)
                    shown->RemoveSong(other);
            }
            shown->Songs->AddSong(Song, true, false);
        }
    }
    reloadPictures(shown);
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TCompilationRenderer::AddSongFile(const QString& Path)
{
    if (TCompilation* shown = GetShownCompilation())
        shown->AddSongFile(Path, shown, false, false, false);
}

void TCompilationRenderer::AddSongsOf(TCompilation* C, TFilter* RatingFilter)
{
    if (!C)
        return;
    std::vector<QString> paths;
    for (int i = 0; i < C->Songs->Count(); ++i) {
        TSong* song = C->Songs->GetSong(i);
        if (!RatingFilter || RatingFilter->Accept(song))
            paths.push_back(song->FullPath());
    }
    // Collected first: the shown compilation may be C itself.
    for (const QString& path : paths)
        AddSongFile(path);
}

void TCompilationRenderer::AddIteratedSongs(TSongListIterator& Iterator)
{
    TCompilation* displayed = GetDisplayedCompilation();
    if (!displayed)
        return;
    {
        comp_additions::BulkUpdateScope bulk(BulkUpdate);
        Iterator.FirstSong();
        displayed->AddIteratedSongs(Iterator, displayed, false);
    }
    reloadPictures(displayed);
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TCompilationRenderer::AddAlbumSongs(TAlbum* Album, TFilter* Filter)
{
    TCompilation* displayed = GetDisplayedCompilation();
    if (!displayed || !Album)
        return;
    std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(Album);
    songs->Filter = Filter;
    songs->FirstSong();
    displayed->AddIteratedSongs(*songs, displayed, false);
}

void TCompilationRenderer::AddSongList(TSongListIterator& Iterator)
{
    TCompilation* displayed = GetDisplayedCompilation();
    if (!displayed)
        return;
    const std::unique_ptr<TSongList> songs = Iterator.SongListOf();
    if (!songs)
        return;
    for (int i = 0; i < songs->Count(); ++i)
        displayed->Songs->AddSong(songs->GetSong(i), true, false);
    displayed->Modified = true;
    displayed->MembersFromSongs();
}

void TCompilationRenderer::DropSongFiles(TCompilation* Target, const QStringList& Files, bool Flag,
                                         const vcl::TPoint& DropPoint, TModelItem* TargetObject)
{
    dropFiles(Target, Files, Flag, DropPoint, TargetObject, false);
}

bool TCompilationRenderer::InsertDroppedFiles(TCompilation* Playlist, const QStringList& Files,
                                              TModelItem* Album, const vcl::TPoint& DropPoint, bool Flag)
{
    // Songs dragged within this panel change their place; songs from anywhere else are added,
    // a second time when the list holds them already.
    const bool copies = services_.GetDropTarget().SourceOwner != this;
    return dropFiles(Playlist, Files, Flag, DropPoint, Album, copies);
}

void TCompilationRenderer::RemoveSongs(TSongListIterator& Songs)
{
    TCompilation* displayed = GetDisplayedCompilation();
    if (!displayed)
        return;
    // Listed first: the iterator may walk the very list the songs leave.
    const std::unique_ptr<TSongList> songs = Songs.SongListOf();
    if (!songs || songs->Count() == 0)
        return;
    for (int i = 0; i < songs->Count(); ++i)
        displayed->IncludeSong(songs->GetSong(i), false, nullptr);
    reloadPictures(displayed);
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

bool TCompilationRenderer::dropFiles(TCompilation* Target, const QStringList& Files, bool Flag,
                                     const vcl::TPoint& DropPoint, TModelItem* TargetObject, bool copies)
{
    using namespace comp_additions;
    if (!Target)
        Target = GetDisplayedCompilation();
    TCompilation* shown = GetShownCompilation();
    if (!Target || !shown || Files.isEmpty())
        return false;
    BulkUpdateScope bulk(BulkUpdate);
    TAlbumList touched;
    // A song the list holds is moved to the insertion point, or with copies listed once more.
    auto addFiles = [&](TCompilation& c, TModelItem* before) {
        if (!copies) {
            c.AddSongFiles(Files, &touched, before, false);
            return;
        }
        for (const QString& path : Files)
            if (TSong* song = c.AddSongFile(path, before, false, true, false); song && song->Album)
                touched.AddAlbum(song->Album, true);
    };
    if (auto* song = dynamic_cast<TSong*>(TargetObject)) {
        addFiles(*shown, song);
    } else {
        // The compilation itself as the insertion point means its end.
        TModelItem* before = shown;
        if (auto* row = dynamic_cast<TAlbum*>(RowAtPoint(DropPoint, true)); row && row->Songs->Count() > 0)
            if (TSong* first = firstListedSongOf(row, *Target))
                before = first;
        if (!PrimaryInfo->IsLibraryGroup || Flag) {
            addFiles(*shown, before);
        } else {
            // A library group holds its artist's albums only: files of others go with the
            // selected albums into a playlist of the panel's own.
            TCompilation scratch {QString(), QString()};
            scratch.AddSongFiles(Files, &touched, &scratch, false);
            bool foreign = false;
            for (int i = 0; i < scratch.Members->Count() && !foreign; ++i)
                foreign = shown->IndexOfAlbum(scratch.Members->GetAlbum(i)) < 0;
            if (foreign) {
                const std::vector<TModelItem*> selected = PrimaryInfo->SelectedAlbums->GetItems();
                TCompilation* made = newPlaylistOfSelection(shown);
                made->AddSongFiles(Files, nullptr, before == shown ? made : before, false);
                showOwnPlaylist(made, true, true);
                clearAlbumSelection();
                for (TModelItem* item : selected)
                    PrimaryInfo->SelectedAlbums->Add(item);
                PrimaryInfo->SelectedAlbums->Enabled = !PrimaryInfo->SelectedAlbums->IsEmpty();
                shown = made;
            }
            scratch.Members->Clear();
            scratch.Songs->Clear();
        }
    }
    if (SongList->AltButtonMode)
        shown->OrderAlbumsBySongs();
    // An empty selection shows every album: selecting the touched ones would hide the others.
    TFilterSelectedAlbums& selection = *GetActiveInfoSet()->SelectedAlbums;
    if (!HasSecondList() && !selection.IsEmpty())
        for (int i = 0; i < touched.Count(); ++i)
            selection.Add(touched.GetAlbum(i));
    reloadPictures(Target);
    return true;
}
