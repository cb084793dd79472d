// Reading crafted files that once held the tag lock for seconds: an ".m4a" of 80 MB of 8-byte
// atoms (by its reader, and through the tag facade, which must not hand it to the decoder for
// its length), an APE footer claiming 0xFFFFFFFF items over 20 MB, and a 2 GB sparse MP3 whose
// frames lie only at its end. Each read must stay within a few tens of milliseconds.
#include "tags/ape/ape_tag.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"
#include "tags/mp4/tag_m4a.h"
#include "tags/mpeg/mpeg_audio.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

QByteArray LittleEndian32(uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

const QString& Folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

QString Write(const QString& name, const QByteArray& bytes)
{
    const QString path = Folder() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

const QString& AtomsM4a()
{
    static const QString path = Write(QStringLiteral("atoms.m4a"),
                                      QByteArray("\0\0\0\x08"
                                                 "free",
                                                 8)
                                          .repeated(10 * 1024 * 1024));
    return path;
}

void BM_M4aOfSmallAtoms(benchmark::State& state)
{
    const QString& path = AtomsM4a();
    for (auto _ : state) {
        TTagM4A tag;
        benchmark::DoNotOptimize(tag.ReadFromFile(path));
    }
}
BENCHMARK(BM_M4aOfSmallAtoms)->Unit(benchmark::kMillisecond);

void BM_M4aOfSmallAtomsThroughTheFacade(benchmark::State& state)
{
    const QString& path = AtomsM4a();
    for (auto _ : state) {
        const std::unique_ptr<TMP3Tag> tag(ReadTagFromPath(path, false));
        benchmark::DoNotOptimize(tag.get());
    }
}
BENCHMARK(BM_M4aOfSmallAtomsThroughTheFacade)->Unit(benchmark::kMillisecond);

void BM_ApeFooterClaimingEveryItem(benchmark::State& state)
{
    const uint32_t body = 20 * 1024 * 1024;
    static const QString path
        = Write(QStringLiteral("items.ape"),
                QByteArray(body, '\0') + "APETAGEX" + LittleEndian32(2000) + LittleEndian32(body + 32)
                    + LittleEndian32(0xFFFFFFFF) + QByteArray(12, '\0'));
    for (auto _ : state) {
        TAPETag ape;
        benchmark::DoNotOptimize(ape.ReadFromFile(path));
    }
}
BENCHMARK(BM_ApeFooterClaimingEveryItem)->Unit(benchmark::kMillisecond);

void BM_SparseMp3WithoutEarlyFrames(benchmark::State& state)
{
    static const QString path = [] {
        QString p = Write(QStringLiteral("sparse.mp3"),
                          QByteArray("ID3\x03\0\0\0\0\0\x0A", 10) + QByteArray(10, '\0'));
        const int fd = ::open(QFile::encodeName(p).constData(), O_WRONLY);
        if (fd >= 0) {
            if (::ftruncate(fd, int64_t(2) << 30) != 0)
                p.clear();
            ::close(fd);
        }
        return p;
    }();
    for (auto _ : state) {
        TMPEGaudio mpeg;
        benchmark::DoNotOptimize(mpeg.ReadFromFile(path));
    }
}
BENCHMARK(BM_SparseMp3WithoutEarlyFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
