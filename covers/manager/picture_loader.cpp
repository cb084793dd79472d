/*
 * Loads a record's pictures in up to two stages. LoadPictures tries the stored thumbnail first,
 * then decodes either the one named file or the item's whole file list, where loadMosaic composes
 * a single picture and loadFiles adds one per file. Single files are decoded through the shared
 * image pool, while gPictureServices supplies the file names and the mosaic. Standard exceptions
 * end in LoadPictures, which logs them and answers 0.
 */
#include "covers/manager/picture_loader.h"

#include "covers/manager/pic_info.h"
#include "covers/manager/pic_info_services.h"
#include "covers/pictures/image_pool.h"
#include "covers/store/thumbnails.h"
#include "drawing/bitmap32.h"
#include "foundation/text/log.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song.h"

#include <QFileInfo>

#include <exception>

namespace {

constexpr int kMinPictureSide = 50;
// A browser cover decoded for its thumbnail loses a thin frame that scans often carry.
constexpr int kThumbnailMargin = 4;

void loadMosaic(TPicInfo& record, const QStringList& files, int size)
{
    auto* compilation = dynamic_cast<TCompilation*>(record.Item);
    // An item that isn't a compilation, or one without a thumbnail name to save under, adds no
    // picture.
    if (!compilation || files.isEmpty() || compilation->GetThumbnailName().isEmpty() || !gPictureServices)
        return;
    std::unique_ptr<TBitmap32> mosaic = gPictureServices->CreateCoverMosaic(LoadBitmaps(files), size);
    if (!mosaic || mosaic->Width() == 0)
        return;
    // Saved before the next statement, which moves the bitmap into the record and leaves this
    // pointer null.
    SaveCompilationPicture(*mosaic, compilation->GetThumbnailName());
    record.AddPicture(std::make_unique<TRecordPicture>(std::shared_ptr<TBitmap32>(std::move(mosaic))));
}

void loadFiles(TPicInfo& record, TAlbum& album, const QStringList& files, int size)
{
    const int kind = record.Kind;
    // Due when a reload is forced or no thumbnail file exists, but never for artists. The first
    // file that decodes settles it: for a cover with files a, b and c where a fails, a and b are
    // requested with margin 4 and c with 0.
    bool thumbnailDue
        = kind != pkArtist && (record.ForceReload || !QFileInfo::exists(album.GetThumbnailPath()));
    for (const QString& file : files) {
        const int margin = thumbnailDue && kind == pkCover ? kThumbnailMargin : 0;
        TPooledPicture* pooled = gImagePool->GetImage(file, kind, margin, kMinPictureSide, 2.0, size, size);
        if (!pooled)
            continue;
        record.AddPicture(std::make_unique<TRecordPicture>(pooled, kind));
        if (!thumbnailDue)
            continue;
        thumbnailDue = false;
        if (kind == pkCover) {
            const std::shared_ptr<const TBitmap32> picture = pooled->Picture();
            if (picture) {
                // SaveThumbnail may sharpen a scaled copy, never the shared picture itself.
                TBitmap32 copy;
                copy.SetImage(picture->Image());
                copy.CopyPictureInfo(*picture);
                SaveThumbnail(record, copy);
            }
        } else if (kind == pkAlbum) {
            // An album picture writes no thumbnail here; it only leaves this mark on the record.
            record.RefreshCovers = true;
        }
    }
}

}  // namespace

int LoadPictures(TPicInfo& record, const QString& fileName, bool thumbnailOnly)
{
    auto* album = dynamic_cast<TAlbum*>(OwnerAlbumOf(record.Item));
    if (!album)
        return 0;
    const int kind = record.Kind;
    const int size = TPicInfo::KindWidth(kind);
    try {
        if (IsThumbnailKind(kind) && !record.ForceReload && fileName.isEmpty()) {
            int count = 0;
            if (kind == pkCompilation) {
                if (auto* compilation = dynamic_cast<TCompilation*>(record.Item))
                    count = LoadCompilationThumb(*compilation, record);
            } else {
                count = LoadThumb(*album, record);
            }
            if (count > 0)
                return count;
        }
        if (thumbnailOnly)
            return 0;

        if (!fileName.isEmpty()) {
            // A named file is added to what the record already holds, with nothing released first.
            // It is requested without the margin and minimum side that the full load uses.
            if (TPooledPicture* pooled = gImagePool->GetImage(fileName, kind, 0, 0, 2.0, size, size))
                record.AddPicture(std::make_unique<TRecordPicture>(pooled, kind));
        } else {
            // Cleared before the file search and set again below only if the record has pictures.
            record.Loaded = false;
            const QStringList files = gPictureServices
                ? gPictureServices->PictureFileNameList(record.Item, kind, -1)
                : QStringList();
            record.ReleasePictures();
            if (kind == pkMosaic || kind == pkCompilation)
                loadMosaic(record, files, size);
            else
                loadFiles(record, *album, files, size);
        }

        record.Loaded = record.HasPictures();
        // The test covers the whole record, so a named file that fails brings a placeholder only
        // when no earlier picture remains. A full load that finds nothing gets none here.
        if (!record.HasPictures() && !fileName.isEmpty())
            MakePlaceholder(record, kind == pkArtist, kind == pkAlbum, size, size);
        return record.Loaded ? record.Count() : 0;
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in LoadPictures"));
        return 0;
    }
}
