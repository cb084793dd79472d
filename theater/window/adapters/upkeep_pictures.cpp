// The window's answers to the disk events about pictures: the cover manager's pictures follow
// their files and folders on disk, and the cover-art display program the playing album's cover.

#include "theater/window/adapters/upkeep_adapter.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/picture_file_changes.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/monitor/disk_action.h"
#include "theater/window/exports/cd_art_link.h"

int TUpkeepAdapter::CoverFolderRemoved(const QString& folder)
{
    if (!bitmaps_ || !mainPicture_)
        return 0;
    TPictureFileChanges link(*bitmaps_, *mainPicture_);
    TModelItem* item = nullptr;
    return link.FileDeleted(folder, item, true, true);
}

void TUpkeepAdapter::CoverFolderRenamed(const QString& oldFolder, const QString& newFolder)
{
    if (!bitmaps_ || !mainPicture_)
        return;
    TPictureFileChanges link(*bitmaps_, *mainPicture_);
    link.MoveAllFolders(oldFolder, newFolder);
}

int TUpkeepAdapter::PictureFileEvent(const TDiskActionData& event)
{
    if (!bitmaps_ || !mainPicture_)
        return 0;
    TAlbum* playing = PlayingAlbum();
    const bool ofPlaying
        = playing && gLibraryCompilation->Members->FindByFolder(event.GetFolder(), false) == playing;
    const QString coverBefore = ofPlaying ? cdArtHost_.CoverFile(playing) : QString();

    TPictureFileChanges link(*bitmaps_, *mainPicture_);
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
    if (ofPlaying && cdArt_) {
        const QString coverAfter = cdArtHost_.CoverFile(playing);
        const QString changed = event.ActionCode == TDiskActionData::kRenamed ? event.NewPath : event.Path;
        if (coverAfter != coverBefore || coverAfter.compare(changed, Qt::CaseInsensitive) == 0)
            cdArt_->Update(true);
    }
    return request;
}
