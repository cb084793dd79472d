#pragma once

#include <QStringList>

#include <memory>
#include <vector>

class TAlbum;
class TBitmap32;
class TCompilation;
class TModelItem;
class TPicInfo;

// The album thumbnail files of the thumbnail folder: JPEG covers at the cover size named by the
// album key (TAlbum::GetThumbnailPath), which let covers appear without decoding the album's
// full pictures; and a compilation's picture, a BMP file named like its playlist file
// (TCompilation::GetThumbnailName). Files are written under a temporary name and renamed over
// the old file, so a reader never meets half a thumbnail. Window thread.

// The album's thumbnail (a preloaded one first, else its file) into a kind-1 or kind-5 record,
// scaled to the kind's size unless it has it; the new picture count, 0 when none. A file that
// does not decode, or for the browser cover is more than 7 pixels off in both sides, is
// deleted.
int LoadThumb(TAlbum& album, TPicInfo& record);
// The compilation's picture file into a kind-7 record when its width is the kind's size; a
// file of another width is deleted. The new picture count, or 0.
int LoadCompilationThumb(TCompilation& compilation, TPicInfo& record);
// Writes the album's thumbnail from a decoded picture (scaled to the cover size, sharpened when
// much reduced); true when the file was written.
bool SaveThumbnail(TPicInfo& record, TBitmap32& picture);
// Writes a compilation picture (BMP) through a temporary file; true when written.
bool SaveCompilationPicture(TBitmap32& picture, const QString& path);
// Decodes picture files for a mosaic, keeping those wider and higher than 10 pixels.
std::vector<std::unique_ptr<TBitmap32>> LoadBitmaps(const QStringList& files);
// Deletes the thumbnail file of the item's album; true when a file was deleted.
bool DeleteThumbnailFile(TModelItem* item);
// Deletes the thumbnail file and queues new loads of the item's existing cover records (kinds
// 1 and 5) behind the loads already queued; the deletion's result.
bool RefreshThumbnails(TModelItem* item);
// RefreshThumbnails of the library album whose picture-store folder is `folder`.
bool RefreshThumbnailsOfFolder(const QString& folder);
