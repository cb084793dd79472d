// Covers of 10,000 albums through the cover art manager, as the theater asks for them:
// - BM_CoverThumbnails: browser covers requested with GetOrLoadImage, each filled at once from
//   its album's thumbnail file (200 x 200 JPEG in the thumbnail folder);
// - BM_SmallCoversThroughLoader: small song-list covers whose full load runs through the "LoadPic"
//   loader (its handler on the main thread) and the window's message, decoding each album's
//   200 x 200 JPEG into the picture pool at 90 x 90.
// Items per second are covers, and pixel_MiB the decoded pixels the records then hold.
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "covers/manager/pic_info_services.h"
#include "drawing/bitmap32.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "platform/win/window.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kAlbums = 10000;
constexpr int kPictureSide = 200;

// The album picture files for the loader; no placeholders are needed (every file decodes).
class BenchServices : public TPictureServices {
public:
    std::shared_ptr<TBitmap32> MakePlaceholder(TPicInfo& record, bool, bool, int height, int width) override
    {
        auto blank = std::make_shared<TBitmap32>();
        blank->SetSize(width, height);
        return record.SetPlaceholder(blank, false);
    }
    QStringList PictureFileNameList(TModelItem* item, int, int) override { return files.value(item); }
    std::unique_ptr<TBitmap32> CreateScaledPicture(TBitmap32&, int, int, int, TStretchFilter, bool, bool,
                                                   vcl::TColor) override
    {
        return nullptr;
    }
    std::unique_ptr<TBitmap32> CreateCoverMosaic(std::vector<std::unique_ptr<TBitmap32>>, int) override
    {
        return nullptr;
    }
    QHash<TModelItem*, QStringList> files;
};

// 10,000 albums, each with a picture in its folder and the same picture as its thumbnail.
struct Library {
    Library()
    {
        gImagesDir = JoinPath(folder.path(), QStringLiteral("images"));
        gThumbsDir = JoinPath(folder.path(), QStringLiteral("thumbs"));
        QDir().mkpath(gImagesDir);
        QDir().mkpath(gThumbsDir);
        QImage image(kPictureSide, kPictureSide, QImage::Format_RGB32);
        for (int i = 0; i < kAlbums; ++i) {
            for (int y = 0; y < kPictureSide; ++y) {
                auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
                for (int x = 0; x < kPictureSide; ++x)
                    line[x] = 0xFF000000u | quint32((x + i) & 0xFF) << 16
                        | quint32((y * 3 + i / 7) & 0xFF) << 8 | quint32((x ^ y ^ i) & 0xFF);
            }
            auto album = std::make_unique<TAlbum>(JoinPath(folder.path(), QStringLiteral("music/%1").arg(i)));
            album->Artist = QStringLiteral("Artist %1").arg(i % 97);
            album->Title = QStringLiteral("Album %1").arg(i);
            QDir().mkpath(album->Folder);
            const QString picture = JoinPath(album->Folder, QStringLiteral("folder.jpg"));
            image.save(picture, "JPEG", 85);
            image.save(album->GetThumbnailPath(), "JPEG", 85);
            services.files.insert(album.get(), QStringList {picture});
            albums.push_back(std::move(album));
        }
        gPictureServices = &services;
    }

    QTemporaryDir folder;
    BenchServices services;
    std::vector<std::unique_ptr<TAlbum>> albums;
};

Library& library()
{
    static Library shared;
    return shared;
}

// A theater window stand-in that hands every finished load back to the manager.
struct Window {
    Window()
    {
        handle = win::CreateWindow(QStringLiteral("TBenchTheater"), QString(),
                                   [this](win::HWND, win::UINT msg, win::WPARAM code, win::LPARAM object) {
                                       if (msg == kResultMessage && code == TAlbumBitmaps::kLoadFinished) {
                                           gAlbumBitmaps->LoadFinished(
                                               reinterpret_cast<TPicInfoChange*>(object));
                                           ++finished;
                                       }
                                       return win::LRESULT(0);
                                   });
    }
    ~Window() { win::DestroyWindow(handle); }
    win::HWND handle = 0;
    int finished = 0;
};

qint64 pixelBytes(const TAlbumBitmaps& manager, int kind)
{
    qint64 bytes = 0;
    for (const auto& [key, record] : manager.RecordsOf(kind)) {
        for (int i = 0; i < record->Count(); ++i) {
            if (const auto bitmap = record->BitmapAt(i))
                bytes += qint64(bitmap->Width()) * bitmap->Height() * 4;
        }
    }
    return bytes;
}

void BM_CoverThumbnails(benchmark::State& state)
{
    Library& lib = library();
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Window window;
        auto manager = std::make_unique<TAlbumBitmaps>(window.handle);
        manager->AutoSearch = false;
        manager->AutoSearchActive = false;
        manager->SetImageCacheMax(kAlbums * 2, pkCover);
        gAlbumBitmaps = manager.get();
        state.ResumeTiming();
        for (const auto& album : lib.albums)
            manager->GetOrLoadImage(album.get(), pkCover, nullptr, false);
        state.PauseTiming();
        bytes = pixelBytes(*manager, pkCover);
        manager->StopThreads();
        gAlbumBitmaps = nullptr;
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAlbums);
    state.counters["pixel_MiB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CoverThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SmallCoversThroughLoader(benchmark::State& state)
{
    Library& lib = library();
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Window window;
        auto manager = std::make_unique<TAlbumBitmaps>(window.handle);
        manager->AutoSearch = false;
        manager->AutoSearchActive = false;
        manager->SetImageCacheMax(kAlbums * 2, pkSmallCover);
        gAlbumBitmaps = manager.get();
        state.ResumeTiming();
        for (const auto& album : lib.albums) {
            // Skips the thumbnail, as a record forced to reload does, so the loader decodes.
            TPicInfo* record = manager->GetRecord(album.get(), pkSmallCover);
            record->ForceReload = true;
            manager->RequestLoad(record, true, QString());
        }
        while (window.finished < kAlbums)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        bytes = pixelBytes(*manager, pkSmallCover);
        manager->StopThreads();
        gAlbumBitmaps = nullptr;
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAlbums);
    state.counters["pixel_MiB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SmallCoversThroughLoader)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
