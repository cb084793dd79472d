// Thumbnails from 1,500 x 1,500 JPEG covers to 150 pixels: the loader with DCT scaling against a
// full decode followed by the same resize. Target: the scaled road at least 3x faster.
#include "drawing/bitmap32.h"
#include "drawing/jpeg_codec.h"
#include "drawing/resampler.h"
#include "foundation/files/stream_base.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// A cover-like picture: smooth gradients with fine detail, so the encoder does real work.
QByteArray coverJpeg()
{
    QImage image(1500, 1500, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int detail = ((x * 7) ^ (y * 13)) & 31;
            line[x] = 0xFF000000u | quint32((x / 6 + detail) & 0xFF) << 16 | quint32((y / 6) & 0xFF) << 8
                | quint32(((x + y) / 12 + detail) & 0xFF);
        }
    }
    return EncodeJpeg(image, 90);
}

const QByteArray& cover()
{
    static const QByteArray bytes = coverJpeg();
    return bytes;
}

void BM_ThumbnailWithDctScaling(benchmark::State& state)
{
    TMemoryStream stream;
    stream.WriteBuffer(cover().constData(), cover().size());
    for (auto _ : state) {
        TBitmap32 bitmap;
        bitmap.LoadFromStream(stream, false, 0, 0.0, 2.0, 150, 150);
        benchmark::DoNotOptimize(bitmap.Pixel(75, 75));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThumbnailWithDctScaling)->Unit(benchmark::kMillisecond);

void BM_ThumbnailWithFullDecode(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage full = DecodeJpeg(cover(), 0, 0);
        const QImage thumbnail = ResampleBicubic(full, QRectF(full.rect()), 150, 150);
        benchmark::DoNotOptimize(thumbnail.pixel(75, 75));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThumbnailWithFullDecode)->Unit(benchmark::kMillisecond);

}  // namespace
