/*
 * Draws random albums, loads their thumbnails and joins nine of them into one PNG file. Every step
 * that can fail comes before the save, so an early return leaves the old file alone.
 */
#include "theater/window/exports/library_mosaic.h"

#include "covers/pictures/cover_mosaic.h"
#include "covers/store/thumbnails.h"
#include "drawing/bitmap32.h"
#include "foundation/files/safe_save.h"
#include "foundation/system/system_services.h"
#include "library/model/album.h"
#include "library/model/album_list.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRandomGenerator>

#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int kPicks = 101;

}  // namespace

bool SaveLibraryMosaic(const TAlbumList& albums, const QString& path)
{
    const int count = albums.Count();
    // The draw and the modulo below both need a count above zero.
    if (count == 0)
        return false;
    std::set<int> picked;
    std::vector<std::unique_ptr<TBitmap32>> covers;
    for (int pick = 0; pick < kPicks && int(covers.size()) < kLibraryMosaicCovers; ++pick) {
        // The modulo brings the sum back into 0..count-1: with 10 albums, a draw of 7 plus 1005
        // gives 1012 and index 2.
        const quint64 random = QRandomGenerator::global()->bounded(count) + quint64(GetTimeMs());
        const int index = int(random % quint64(count));
        // A repeated album still uses up one of the picks, so the loop also ends in a library with
        // too few usable thumbnails.
        if (!picked.insert(index).second)
            continue;
        const QString thumbnail = albums.GetAlbum(index)->GetThumbnailPath();
        if (!QFileInfo::exists(thumbnail))
            continue;
        for (auto& cover : LoadBitmaps({thumbnail}))
            covers.push_back(std::move(cover));
    }
    if (int(covers.size()) != kLibraryMosaicCovers)
        return false;
    // These pointers only borrow the bitmaps; covers must live until the mosaic is made.
    std::vector<TBitmap32*> cells;
    for (const auto& cover : covers)
        cells.push_back(cover.get());
    const std::unique_ptr<TBitmap32> mosaic = CreateCoverMosaic(cells, kLibraryMosaicSize);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!mosaic || !mosaic->Image().save(&buffer, "PNG"))
        return false;
    return SaveFileSafely(path, png, 0);
}
