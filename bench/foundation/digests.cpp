// CRC-32 and MD5 throughput, and CRC32OfFile over many small files as the picture store and
// the album key code use it.
#include "foundation/files/digests.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Fills buffers with a repeatable byte pattern before timing starts, then hashes them again and
// again. The buffer benchmarks take their size from the benchmark argument, while the file
// benchmark writes its inputs to a temporary folder first and hashes them by path.
QByteArray bytesOf(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The shifted term varies the pattern every 512 bytes, as i * 31 alone would repeat every 256:
    // byte 0 is 0, but byte 512 is 15,873 cut to its low byte, 1.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 31 + (i >> 9));
    return bytes;
}

void BM_CRC32OfBuffer(benchmark::State& state)
{
    const QByteArray bytes = bytesOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(CRC32OfBuffer(bytes.constData(), bytes.size()));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_CRC32OfBuffer)->Arg(64)->Arg(4096)->Arg(4 << 20);

void BM_CRC32TextOfName(benchmark::State& state)
{
    const QByteArray name("ABBA - The Visitors (Remastered 2001) [Disc 1]");
    for (auto _ : state)
        benchmark::DoNotOptimize(CRC32Text(name, true));
}
BENCHMARK(BM_CRC32TextOfName);

void BM_MD5HexOfBuffer(benchmark::State& state)
{
    const QByteArray bytes = bytesOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(MD5HexOfBuffer(bytes.constData(), bytes.size()));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_MD5HexOfBuffer)->Arg(64)->Arg(4 << 20);

// 1,000 files of 40 KB (cover thumbnails), hashed whole.
void BM_CRC32OfFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray bytes = bytesOf(40 * 1024);
    QStringList paths;
    for (int i = 0; i < 1000; ++i) {
        const QString path = dir.path() + QStringLiteral("/%1.jpg").arg(i);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the files");
        f.write(bytes);
        paths << path;
    }
    // One iteration is a pass over the whole set, so the time shown is for 1,000 files and
    // 40,960,000 bytes; the two totals below scale by that.
    for (auto _ : state) {
        for (const QString& path : paths)
            benchmark::DoNotOptimize(CRC32OfFile(path));
    }
    state.SetItemsProcessed(state.iterations() * paths.size());
    state.SetBytesProcessed(state.iterations() * paths.size() * bytes.size());
}
BENCHMARK(BM_CRC32OfFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
