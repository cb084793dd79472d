// Album thumbnails (90 x 90 JPEG files, as the thumbnail folder holds them) of 10,000 albums
// loaded from disk into the decoded-picture pool as small covers: thumbnails per second, and
// the pixel memory the pool then holds.
#include "covers/pictures/image_pool.h"
#include "drawing/bitmap32.h"

#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times TImagePool::GetImage over a set of files that is written once, on the first call to
// thumbnailFiles, and reused by each iteration. An iteration starts with a new pool, so no picture
// is left over from an earlier pass, and the pool's destruction falls inside the timed loop.
constexpr int kAlbums = 10000;
constexpr int kThumbSize = 90;
constexpr int kSmallCoverKind = 5;

const QStringList& thumbnailFiles()
{
    static QTemporaryDir folder;
    static const QStringList files = [] {
        QStringList paths;
        QImage image(kThumbSize, kThumbSize, QImage::Format_RGB32);
        for (int i = 0; i < kAlbums; ++i) {
            for (int y = 0; y < kThumbSize; ++y) {
                auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
                // The file number shifts the colours, so neighbouring files differ: for i = 8,
                // pixel (2, 1) gets red 14, green 4 and blue 11. The pattern repeats after 1,792
                // files; the paths stay unique.
                for (int x = 0; x < kThumbSize; ++x)
                    line[x] = 0xFF000000u | quint32((x * 3 + i) & 0xFF) << 16
                        | quint32((y * 3 + i / 7) & 0xFF) << 8 | quint32((x ^ y ^ i) & 0xFF);
            }
            const QString path = folder.path() + QStringLiteral("/%1.jpg").arg(i);
            image.save(path, "JPEG", 85);
            paths.append(path);
        }
        return paths;
    }();
    return files;
}

void BM_ThumbnailsIntoPool(benchmark::State& state)
{
    const QStringList& files = thumbnailFiles();
    qint64 pixelBytes = 0;
    for (auto _ : state) {
        TImagePool pool;
        std::vector<TPooledPicture*> held;
        held.reserve(files.size());
        // Reset so that the counter reports one pass, not the sum of three.
        pixelBytes = 0;
        for (const QString& file : files) {
            TPooledPicture* picture
                = pool.GetImage(file, kSmallCoverKind, 0, 60, 1.0, kThumbSize, kThumbSize);
            held.push_back(picture);
            if (picture) {
                const auto bitmap = picture->Picture();
                // A 90 x 90 picture counts 32,400 bytes, so 10,000 of them come to about 309 MiB.
                pixelBytes += qint64(bitmap->Width()) * bitmap->Height() * 4;
            }
        }
        benchmark::DoNotOptimize(held.data());
    }
    state.SetItemsProcessed(state.iterations() * files.size());
    state.counters["pixel_MiB"] = double(pixelBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ThumbnailsIntoPool)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
