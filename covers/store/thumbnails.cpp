/*
 * Moves thumbnails between disk and the picture records. Loading takes a bitmap from the preloader
 * or the file, checks its size and adds it to a record; saving scales and sharpens a decoded
 * picture, writes it beside the final path and renames it into place. Files that fail the checks
 * on loading are deleted, so they are not decoded again on the next load. RefreshThumbnails joins
 * the two sides by deleting the file and queueing new loads through gAlbumBitmaps, which may be
 * null, as may gPictureServices.
 */
#include "covers/store/thumbnails.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "covers/manager/pic_info_services.h"
#include "drawing/bitmap32.h"
#include "drawing/crop_resize.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/log.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "platform/files/file_name_bytes.h"
#include "platform/files/named_file.h"

#include <QBuffer>

#include <cstdio>
#include <exception>

namespace {

// One side within this many pixels of the cover size keeps a browser-cover thumbnail.
constexpr int kThumbnailSlack = 7;
// Sharpen strength 1.4 on the scale where 1 is none and 6 the most: amount (1.4 - 1) / 5.
constexpr double kThumbnailSharpen = (1.4 - 1.0) / 5.0;

// Renames the written temporary file over the old one in one step (POSIX rename replaces its
// target atomically), so a reader finds the old file or the new one, never neither.
bool replaceWith(const QString& temporary, const QString& path)
{
    // The temporary name is the final path plus a suffix, so both lie in one folder; rename does
    // not work across file systems.
    return std::rename(EncodeFileNameBytes(temporary).constData(), EncodeFileNameBytes(path).constData())
        == 0;
}

// A temporary file left by a save that stopped half-way goes first; false when it stays.
bool clearTemporary(const QString& temporary)
{
    return !EntryExistsW(temporary) || DeleteFileSafe(temporary, true);
}

// The caller owns the result. A preloaded bitmap is taken out of gAlbumBitmaps and wins over the
// file, which is then not even looked for; null means neither source had a picture.
std::unique_ptr<TBitmap32> decodeThumbnail(TAlbum& album)
{
    if (gAlbumBitmaps) {
        if (std::unique_ptr<TBitmap32> preloaded = gAlbumBitmaps->TakePreloadedThumb(&album))
            return preloaded;
    }
    const QString path = album.GetThumbnailPath();
    if (!FileExistsW(path))
        return nullptr;
    auto picture = std::make_unique<TBitmap32>();
    if (!picture->LoadFromImageFile(path) || picture->Width() == 0) {
        DeleteFileSafe(path, true);
        return nullptr;
    }
    return picture;
}

}  // namespace

// A missing or rejected thumbnail leaves the record's present pictures alone, because they are
// released only once a new one has passed the checks. Exceptions are logged and end as 0, so
// callers need to handle only the count.
int LoadThumb(TAlbum& album, TPicInfo& record)
{
    try {
        const int size = TPicInfo::KindWidth(record.Kind);
        std::unique_ptr<TBitmap32> picture = decodeThumbnail(album);
        if (!picture)
            return 0;
        // Both sides must be off. For a size of 200, a 200 x 150 picture stays because its width
        // fits, while 190 x 190 is off by 10 twice and goes. Other kinds skip this test and are
        // simply scaled.
        if (record.Kind == pkCover && std::abs(picture->Width() - size) > kThumbnailSlack
            && std::abs(picture->Height() - size) > kThumbnailSlack) {
            DeleteFileSafe(album.GetThumbnailPath(), true);
            return 0;
        }
        record.ReleasePictures();
        // Without the picture services the bitmap is used at its own size.
        if ((picture->Width() != size || picture->Height() != size) && gPictureServices)
            picture = gPictureServices->CreateScaledPicture(*picture, size, size, 0, sfDefault, false, true,
                                                            gKindBackColors[size_t(record.Kind)]);
        if (!picture)
            return 0;
        record.AddPicture(std::make_unique<TRecordPicture>(std::shared_ptr<TBitmap32>(std::move(picture))));
        record.Loaded = true;
        return record.Count();
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in LoadThumb"));
        return 0;
    }
}

// Unlike LoadThumb it neither scales nor releases the record's earlier pictures: the new one is
// added to them. Only the width is checked, so any height passes.
int LoadCompilationThumb(TCompilation& compilation, TPicInfo& record)
{
    try {
        const QString path = compilation.GetThumbnailName();
        if (path.isEmpty() || !FileExistsW(path))
            return 0;
        auto picture = std::make_shared<TBitmap32>();
        if (picture->LoadFromImageFile(path) && picture->Width() == TPicInfo::KindWidth(record.Kind)) {
            record.AddPicture(std::make_unique<TRecordPicture>(picture));
            record.Loaded = true;
            return record.Count();
        }
        // Reached both by a file that does not decode and by one of the wrong width.
        DeleteFileSafe(path, true);
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The record serves only to find the album through its Item; the pictures it holds are neither
// read nor changed.
bool SaveThumbnail(TPicInfo& record, TBitmap32& picture)
{
    TAlbum* album = AlbumOf(record.Item);
    if (!album)
        return false;
    try {
        const int size = gDefaultCoverSize;
        std::unique_ptr<TBitmap32> scaled;
        if ((picture.Width() != size || picture.Height() != size) && gPictureServices)
            scaled = gPictureServices->CreateScaledPicture(picture, size, size, 0, sfLanczos, true, true,
                                                           gKindBackColors[pkCover]);
        // When no scaling took place this is the caller's own bitmap, and the sharpening below
        // then works on it directly.
        TBitmap32& thumbnail = scaled ? *scaled : picture;
        // Sharpening is for pictures reduced to less than half in both directions. At a cover size
        // of 200, an original of 1000 x 1000 qualifies (200 < 500) and one of 400 x 400 does not
        // (200 < 200 fails). Unknown original sizes, held as 0, skip it.
        if (picture.PictureWidth > 0 && picture.PictureHeight > 0
            && thumbnail.Width() < picture.PictureWidth / 2
            && thumbnail.Height() < picture.PictureHeight / 2) {
            // SharpenBitmap gets a separate copy as its source, so it does not read pixels it has
            // already changed.
            TBitmap32 source;
            source.Assign(thumbnail);
            SharpenBitmap(thumbnail, source, kThumbnailSharpen);
        }

        const QString path = album->GetThumbnailPath();
        const QString temporary = path + QStringLiteral(".xxx");
        if (!clearTemporary(temporary)) {
            LogError(QStringLiteral("unable to delete thumbnail image:") + temporary);
            return false;
        }
        if (!thumbnail.SaveToJPEGFile(temporary)) {
            LogError(QStringLiteral("error saving thumbnail file::") + temporary);
            return false;
        }
        if (!replaceWith(temporary, path))
            LogError(QStringLiteral("unable to rename thumbnail image:") + path);
        return true;
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception while saving thumbnail"));
        return false;
    }
}

// The BMP is encoded in memory first, so a failed encoding leaves no partial file behind. The
// tests run in order and stop at the first failure; the old picture stays until the final rename.
bool SaveCompilationPicture(TBitmap32& picture, const QString& path)
{
    const QString temporary = path + QStringLiteral(".tmp");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!clearTemporary(temporary) || !buffer.open(QIODevice::WriteOnly)
        || !picture.Image().save(&buffer, "BMP") || !WriteNewNamedFile(temporary, bytes))
        return false;
    return replaceWith(temporary, path);
}

// Files that do not decode or are too small are skipped, so positions in the result need not match
// those in `files`. An exception ends the loop, but the pictures decoded before it are still
// returned.
std::vector<std::unique_ptr<TBitmap32>> LoadBitmaps(const QStringList& files)
{
    std::vector<std::unique_ptr<TBitmap32>> pictures;
    try {
        for (const QString& file : files) {
            auto picture = std::make_unique<TBitmap32>();
            if (picture->LoadFromImageFile(file) && picture->Width() > 10 && picture->Height() > 10)
                pictures.push_back(std::move(picture));
        }
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception while loading bitmaps from files"));
    }
    return pictures;
}

// False covers three cases: the item has no album, there is no file, or the deletion failed.
bool DeleteThumbnailFile(TModelItem* item)
{
    TAlbum* album = AlbumOf(item);
    if (!album)
        return false;
    const QString path = album->GetThumbnailPath();
    return EntryExistsW(path) && DeleteFileSafe(path, false);
}

bool RefreshThumbnails(TModelItem* item)
{
    if (!item)
        return false;
    try {
        // The file goes before the loads are queued; in the other order a load could still pick up
        // the old thumbnail.
        const bool deleted = DeleteThumbnailFile(item);
        if (gAlbumBitmaps) {
            for (const int kind : {int(pkCover), int(pkSmallCover)}) {
                // Records that do not exist are not created, so a cover nobody holds is not loaded
                // here.
                if (TPicInfo* record = gAlbumBitmaps->FindRecord(item, kind))
                    gAlbumBitmaps->QueueLoad(record->AddPendingLoad(-1, QString()), false);
            }
        }
        // Tells only about the file: false does not mean that no loads were queued.
        return deleted;
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception in 'RefreshThumbnails'"));
        return false;
    }
}

bool RefreshThumbnailsOfFolder(const QString& folder)
{
    if (!gLibraryCompilation || !gLibraryCompilation->Members)
        return false;
    const TAlbumList& albums = *gLibraryCompilation->Members;
    for (int i = 0; i < albums.Count(); ++i) {
        TAlbum* album = albums.GetAlbum(i);
        // The search stops at the first album with this folder; further albums sharing it are not
        // refreshed.
        if (album && SamePathW(album->GetImageStoreFolder(), folder))
            return RefreshThumbnails(album);
    }
    return false;
}
