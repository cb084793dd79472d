// Thumbnails from 1,500 x 1,500 JPEG covers to 150 pixels: the loader with DCT scaling against a
// full decode followed by the same resize. Target: the scaled road at least 3x faster.
//
// BM_ThumbnailFolderAgainstDjpeg: 220 such covers in a folder, each loaded from its file into a
// 150 x 150 box, against the work of libjpeg-turbo's own "djpeg -scale 2/8" over the same files in
// the same run (paired, the order alternating): that decode done in this process (each file read,
// decoded at 2/8 into RGB rows), counter ratio_to_djpeg, target at or under 1.0; and, for scale,
// the shell loop of djpeg processes itself (counters djpeg_loop_ms, ratio_to_djpeg_loop), whose
// process starts cost more than the decodes on a loaded machine.
#include "drawing/bitmap32.h"
#include "drawing/jpeg_codec.h"
#include "drawing/resampler.h"
#include "foundation/files/stream_base.h"
#include "foundation/files/wide_paths.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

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

constexpr int kFolderCovers = 220;

struct CoverFolder {
    CoverFolder()
    {
        for (int i = 0; i < kFolderCovers; ++i) {
            const QString path
                = JoinPath(folder.path(), QStringLiteral("cover%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(cover());
            paths.push_back(path);
        }
    }
    QTemporaryDir folder;
    QStringList paths;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One shell loop, as it would be typed: a process per picture, its output thrown away.
double djpegLoopSeconds(const CoverFolder& covers)
{
    const auto start = std::chrono::steady_clock::now();
    QProcess::execute(QStringLiteral("sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("for f in \"$1\"/*.jpg; do djpeg -scale 2/8 \"$f\" >/dev/null; done"),
                       QStringLiteral("sh"), covers.folder.path()});
    return secondsSince(start);
}

double loaderSeconds(const CoverFolder& covers)
{
    const auto start = std::chrono::steady_clock::now();
    for (const QString& path : covers.paths) {
        TBitmap32 bitmap;
        bitmap.LoadFromImageFile(path, 150, 0, false, 2.0, 0.0, 150);
        benchmark::DoNotOptimize(bitmap.Pixel(75, 75));
    }
    return secondsSince(start);
}

// What djpeg does for one file, without its process: read the file, decode at 2/8 into RGB rows.
void djpegDecode(const QString& path, std::vector<unsigned char>& bytes, std::vector<unsigned char>& row)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    bytes.resize(size_t(file.size()));
    file.read(reinterpret_cast<char*>(bytes.data()), file.size());
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 2;
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    row.resize(size_t(info.output_width) * size_t(info.output_components));
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(row.data());
}

double djpegSeconds(const CoverFolder& covers)
{
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> row;
    const auto start = std::chrono::steady_clock::now();
    for (const QString& path : covers.paths)
        djpegDecode(path, bytes, row);
    return secondsSince(start);
}

void BM_ThumbnailFolderAgainstDjpeg(benchmark::State& state)
{
    static const CoverFolder covers;
    const bool haveDjpeg = !QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty();
    double ours = 0;
    double peer = 0;
    double loop = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        const double a = oursFirst ? loaderSeconds(covers) : djpegSeconds(covers);
        const double b = oursFirst ? djpegSeconds(covers) : loaderSeconds(covers);
        const double run = oursFirst ? a : b;
        ours += run;
        peer += oursFirst ? b : a;
        if (haveDjpeg)
            loop += djpegLoopSeconds(covers);
        state.SetIterationTime(run);
        oursFirst = !oursFirst;
    }
    const double runs = double(state.iterations());
    state.counters["djpeg_ms"] = 1000 * peer / runs;
    state.counters["ratio_to_djpeg"] = ours / peer;
    if (haveDjpeg) {
        state.counters["djpeg_loop_ms"] = 1000 * loop / runs;
        state.counters["ratio_to_djpeg_loop"] = ours / loop;
    }
    state.SetItemsProcessed(state.iterations() * kFolderCovers);
}
BENCHMARK(BM_ThumbnailFolderAgainstDjpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
