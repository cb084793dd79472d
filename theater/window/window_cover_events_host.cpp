// The window's answers to the cover manager's results and to the disk events about pictures:
// the album-art search's results, the delayed refresh of the artist pictures, and the pictures
// that follow their files and folders on disk.

#include "audio/audio_manager.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/picture_file_changes.h"
#include "covers/search/auto_art_search_job.h"
#include "covers/search/cover_search.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/monitor/disk_action.h"
#include "platform/vcl/timer.h"
#include "theater/window/album_art_page.h"
#include "theater/window/album_list_upkeep.h"
#include "theater/window/cd_art_link.h"
#include "theater/window/frm_images.h"
#include "theater/window/window_exports_adapter.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_timer.h"

#include <utility>

// ---- the cover manager's results ---------------------------------------------------------------

void TWindowHosts::AutoArtResult(AutoArtSearchJob* job)
{
    if (!w_.bitmaps_ || !job)
        return;
    TAlbum* album = job->SearchAlbum
        ? gLibraryCompilation->Members->FindByFolder(job->SearchAlbum->Folder, false)
        : nullptr;
    const bool inUse = album && w_.upkeep_ && w_.upkeep_->IsAlbumInUse(album, true, true, true);
    if (!w_.bitmaps_->Search().AutoArtResult(job, inUse))
        return;
    if (w_.albumArtPage_)
        w_.albumArtPage_->UpdateAlbumArtStatus();
    if (inUse)
        w_.RedrawNeeded = true;
}

// A burst of refresh requests while the main picture moves from album to album becomes one
// refresh a second after the last.
void TWindowHosts::QueueArtistRefresh(TModelItem* item)
{
    if (!artistRefreshTimer_)
        artistRefreshTimer_
            = NewStoppedTimer(&w_, kArtistRefreshDelayMs, [this](vcl::TComponent*) { artistRefreshTimer(); });
    artistRefreshItem_ = item;
    RestartTimer(artistRefreshTimer_);
}

void TWindowHosts::artistRefreshTimer()
{
    if (Closing() || !artistRefreshTimer_->Enabled())
        return;
    artistRefreshTimer_->SetEnabled(false);
    // The item is the library's and may have gone meanwhile: it is refreshed only while the
    // main picture still shows it (the latest album or song).
    TModelItem* item = std::exchange(artistRefreshItem_, nullptr);
    TSong* song = w_.audio_->GetLatestSong();
    const bool shown = item && (item == song || (song && item == song->Album));
    if (shown && w_.mainPicture_)
        w_.mainPicture_->ShowArtistPicturesOf(item);
}

// ---- pictures on disk ----------------------------------------------------------------------------

int TWindowHosts::CoverFolderRemoved(const QString& folder)
{
    if (!w_.bitmaps_ || !w_.mainPicture_)
        return 0;
    TPictureFileChanges link(*w_.bitmaps_, *w_.mainPicture_);
    TModelItem* item = nullptr;
    return link.FileDeleted(folder, item, true, true);
}

void TWindowHosts::CoverFolderRenamed(const QString& oldFolder, const QString& newFolder)
{
    if (!w_.bitmaps_ || !w_.mainPicture_)
        return;
    TPictureFileChanges link(*w_.bitmaps_, *w_.mainPicture_);
    link.MoveAllFolders(oldFolder, newFolder);
}

int TWindowHosts::PictureFileEvent(const TDiskActionData& event)
{
    if (!w_.bitmaps_ || !w_.mainPicture_)
        return 0;
    TAlbum* playing = PlayingAlbum();
    const bool ofPlaying
        = playing && gLibraryCompilation->Members->FindByFolder(event.GetFolder(), false) == playing;
    const QString coverBefore = ofPlaying ? w_.exportsAdapter_->CoverFile(playing) : QString();

    TPictureFileChanges link(*w_.bitmaps_, *w_.mainPicture_);
    TModelItem* item = nullptr;
    int kind = 0;
    int request = 0;
    switch (event.ActionCode) {
    case TDiskActionData::kAdded:
        request = link.FileAdded(event.Path, item, true, kind);
        break;
    case TDiskActionData::kRemoved:
        request = link.FileDeleted(event.Path, item, false, true);
        break;
    case TDiskActionData::kModified:
        request = link.FileModified(event.Path, item, true, kind);
        break;
    case TDiskActionData::kRenamed:
        request = link.FileRenamed(event.Path, event.NewPath, true);
        break;
    default:
        break;
    }

    // The cover art display program shows the playing album's front cover: another file, or
    // the same file changed, is sent again at once.
    if (ofPlaying && w_.cdArt_) {
        const QString coverAfter = w_.exportsAdapter_->CoverFile(playing);
        const QString changed = event.ActionCode == TDiskActionData::kRenamed ? event.NewPath : event.Path;
        if (coverAfter != coverBefore || coverAfter.compare(changed, Qt::CaseInsensitive) == 0)
            w_.cdArt_->Update(true);
    }
    return request;
}
