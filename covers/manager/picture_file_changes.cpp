/*
 * Carries changes of picture files on disk over to the picture records in memory. The
 * notifications walk the records kind by kind under the manager's lock and let each record tell
 * whether the file concerns it; the item output ends up as the album of the last match. Thumbnail
 * refreshes of a whole folder run after the lock's scope has closed. A modified file that no
 * record holds goes on to the added path, and the short overloads drop the item and kind outputs.
 */
#include "covers/manager/picture_file_changes.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/album_bitmaps_locker.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "covers/store/full_image_manager.h"
#include "covers/store/thumbnails.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/text/log.h"
#include "foundation/text/string_list.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/monitor/disk_action.h"

#include <array>

namespace {

constexpr int kVaultQuality = 70;
// Album pictures first: the main picture is what the user is looking at.
constexpr std::array<int, 8> kModifiedOrder {pkAlbum,      0,        pkCover,      pkArtist, pkPlaylist,
                                             pkSmallCover, pkMosaic, pkCompilation};

TModelItem* albumOf(const TPicInfo& record)
{
    return OwnerAlbumOf(record.Item);
}

// Album and artist records share the main picture's flag and the other kinds share the second one.
// The two are separate bits, so results for several records can be combined with OR.
int changeFlag(int kind)
{
    return kind == pkAlbum || kind == pkArtist ? TPictureFileChanges::kMainPictureChanged
                                               : TPictureFileChanges::kOtherPictureChanged;
}

bool isAlbumPictureKind(int kind)
{
    return kind == pkCover || kind == pkAlbum || kind == pkSmallCover;
}

// A vault file the store would not show.
bool isPoorVaultFile(const QString& name)
{
    // A file outside gImagesDir is never rejected, whatever its quality, because the first test
    // already fails.
    return IsPathBelowFolder(gImagesDir, name) && TFullImageManager::IsVaultPath(name, true)
        && !TFullImageManager::IsGoodEnough(name, kVaultQuality, false);
}

}  // namespace

TPictureFileChanges::TPictureFileChanges(TAlbumBitmaps& manager, TMainPicture& main)
    : manager_(manager), main_(main)
{}

int TPictureFileChanges::FileAdded(const QString& name, TModelItem*& item, bool refreshThumbs, int& kindOut)
{
    // Leaves before anything is touched: item and kindOut keep the caller's values and no
    // thumbnails are refreshed.
    if (isPoorVaultFile(name))
        return 0;
    const QString folder = ExtractFileDirW(name);
    bool matched = false;
    {
        TThreadLockHolder hold(manager_);
        for (int kind = 0; kind < kPictureKindCount; ++kind) {
            if (kind == pkCover || kind == pkSmallCover)
                continue;
            for (const auto& [key, record] : manager_.RecordsOf(kind)) {
                if (!record->UsesFolder(folder, -1))
                    continue;
                manager_.RequestLoad(record.get(), true, name);
                // Overwritten on each match. The kinds are walked upwards, so the highest matching
                // kind decides the answer.
                kindOut = kind;
                item = albumOf(*record);
                matched = true;
            }
        }
    }
    // Done with or without a match, so a folder that no record uses still gets its thumbnails
    // refreshed.
    if (refreshThumbs)
        RefreshThumbnailsOfFolder(folder);
    if (!matched)
        return 0;
    if (kindOut == pkAlbum && manager_.StoreImageCopyInAlbumDir)
        TFullImageManager::CopyFrontToAlbumFolder(dynamic_cast<TAlbum*>(item), name, this);
    return kindOut == pkArtist ? kArtistPictureAdded : kAlbumPictureAdded;
}

int TPictureFileChanges::FileModified(const QString& name, TModelItem*& item, bool refreshThumbs,
                                      int& kindOut)
{
    LogLine(QStringLiteral("TAlbumBitmaps: FileModified") + name);
    bool held = false;
    // Turns true once DeleteThumbnailFile answers true, so further matches leave the thumbnail
    // alone; after a false answer the next matching cover tries again.
    bool thumbnailDeleted = false;
    {
        TThreadLockHolder hold(manager_);
        for (int kind : kModifiedOrder) {
            for (const auto& [key, record] : manager_.RecordsOf(kind)) {
                // Taken before ReloadFile, so it describes the record as it stood when the change
                // arrived. Case is ignored, so names differing only in case count as the same
                // file.
                const bool wasFirst = record->FileNameAt(0).compare(name, Qt::CaseInsensitive) == 0;
                if (!record->ReloadFile(name))
                    continue;
                held = true;
                item = albumOf(*record);
                // The thumbnail is made from a cover's first picture; only that one outdates it.
                if (isAlbumPictureKind(kind) && wasFirst && !thumbnailDeleted)
                    thumbnailDeleted = DeleteThumbnailFile(item);
                manager_.QueueLoad(record->AddPendingLoad(-1, name), true);
                if (kind == pkAlbum && manager_.StoreImageCopyInAlbumDir)
                    TFullImageManager::CopyFrontToAlbumFolder(dynamic_cast<TAlbum*>(item), name, this);
            }
        }
    }
    // FileAdded takes the lock itself, so it is called after the walk's hold has ended. Its flags
    // are dropped, and kindOut is written on this path only.
    if (!held)
        FileAdded(name, item, refreshThumbs, kindOut);
    return 0;
}

int TPictureFileChanges::FileDeleted(const QString& name, TModelItem*& item, bool byFolder,
                                     bool refreshThumbs)
{
    int flags = 0;
    {
        TThreadLockHolder hold(manager_);
        for (int kind = 0; kind < kPictureKindCount; ++kind) {
            for (const auto& [key, record] : manager_.RecordsOf(kind)) {
                // A record that answers false adds no flag. If an album record and a cover record
                // both lose the file, flags becomes 1 | 0x400 = 0x401.
                if (!record->RemoveFile(name, byFolder))
                    continue;
                item = albumOf(*record);
                flags |= changeFlag(kind);
            }
        }
    }
    if (refreshThumbs)
        RefreshThumbnailsOfFolder(ExtractFileDirW(name));
    return flags;
}

int TPictureFileChanges::FileRenamed(const QString& oldName, const QString& newName, bool refreshThumbs)
{
    int flags = 0;
    {
        TThreadLockHolder hold(manager_);
        for (int kind = 0; kind < kPictureKindCount; ++kind) {
            for (const auto& [key, record] : manager_.RecordsOf(kind)) {
                // Must be asked before the rename: afterwards the old name could no longer be
                // found and no flag would be set. An unloaded record is still renamed but counts
                // as showing nothing.
                const bool shows = !record->Unloaded && record->IndexOfFile(oldName) >= 0;
                record->RenameFile(oldName, newName);
                if (shows)
                    flags |= changeFlag(kind);
            }
        }
    }
    if (refreshThumbs)
        RefreshThumbnailsOfFolder(ExtractFileDirW(newName));
    return flags;
}

// Passes the move to every record of every kind, loaded or not. Unlike a rename it returns no
// flags, so the caller isn't told which pictures were affected.
void TPictureFileChanges::MoveAllFolders(const QString& oldFolder, const QString& newFolder)
{
    TThreadLockHolder hold(manager_);
    for (int kind = 0; kind < kPictureKindCount; ++kind) {
        for (const auto& [key, record] : manager_.RecordsOf(kind))
            record->MoveFolder(oldFolder, newFolder);
    }
}

// The path stays on the list until UnignoreDiskPath takes it out, so the two calls belong in
// pairs.
void TPictureFileChanges::IgnoreDiskPath(const QString& path)
{
    gIgnoredDiskPaths->Add(path);
}

void TPictureFileChanges::UnignoreDiskPath(const QString& path)
{
    // A path that isn't listed gives a negative index and is left alone. One call removes one
    // entry.
    const int index = gIgnoredDiskPaths->IndexOf(path);
    if (index >= 0)
        gIgnoredDiskPaths->Delete(index);
}

void TPictureFileChanges::ReportAddedFile(const QString& path)
{
    // Hands the file to the manager's window as a disk action instead of walking the records here.
    PostDiskAction(manager_.Window, 1, path);
}

void TPictureFileChanges::FileModified(const QString& name, bool refreshThumbs)
{
    // Both variables exist only because the full version writes through references; their values
    // are dropped.
    TModelItem* item = nullptr;
    int kind = 0;
    FileModified(name, item, refreshThumbs, kind);
}

void TPictureFileChanges::FileAdded(const QString& name, bool refreshThumbs)
{
    TModelItem* item = nullptr;
    int kind = 0;
    FileAdded(name, item, refreshThumbs, kind);
}

void TPictureFileChanges::FileDeleted(const QString& name, bool refreshThumbs)
{
    TModelItem* item = nullptr;
    // The false is byFolder: the name is taken as a single file, not as a removed folder.
    FileDeleted(name, item, false, refreshThumbs);
}

void TPictureFileChanges::SelectFile(const QString& name)
{
    // Reaches the main picture's album record alone; while there is none the call does nothing.
    if (main_.AlbumRecord)
        main_.AlbumRecord->SelectFile(name);
}

bool TPictureFileChanges::CreateCopyInAlbumFolder() const
{
    return manager_.CreateCopyInAlbumFolder;
}

bool TPictureFileChanges::OverwriteImageInAlbumFolder() const
{
    return manager_.OverwriteImageInAlbumFolder;
}

int TPictureFileChanges::MainPictureMode() const
{
    return manager_.Mode;
}
