// Saves per second of MP3 tags through the facade on a 2.5 MB file: a tag that fits its old
// space (written in place) and one that grows or shrinks past its padding every time (the whole
// file copied, synced and renamed over the old one).
#include "tags/facade/mp3_tag.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFrames = 6000;  // 417-byte MPEG-1 Layer III frames: 2.5 MB
constexpr int kFrameLength = 417;

// An MP3 of silent CBR frames behind a 2.3 tag with 4 KB of padding.
QString MakeFile(const QString& folder)
{
    QByteArray frame(kFrameLength, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    const QByteArray body = QByteArray("TIT2\0\0\0\x09\0\0\0Title 00", 19) + QByteArray(4096, '\0');
    QByteArray tag("ID3\3\0\0", 6);
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.append(char((body.size() >> shift) & 0x7F));
    const QString path = folder + QStringLiteral("/song.mp3");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(tag + body);
    for (int i = 0; i < kFrames; ++i)
        file.write(frame);
    return path;
}

void Save(benchmark::State& state, bool grow)
{
    QTemporaryDir folder;
    TMP3Tag tag;
    tag.SetFilePath(MakeFile(folder.path()));
    tag.HasID3v2 = true;
    int i = 0;
    for (auto _ : state) {
        ++i;
        // Fitting: titles of one length. Growing: a short and a long title in turn, so each save
        // leaves the old space (grown past it, or smaller by more than the padding).
        tag.SetTitle(grow ? (i % 2 ? QString(6000, u'x') : QStringLiteral("Short"))
                          : QStringLiteral("Title %1").arg(i % 100, 2, 10, QLatin1Char('0')));
        if (!tag.SaveToFile()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["saves_per_second"]
        = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SaveInPlace(benchmark::State& state)
{
    Save(state, false);
}

void BM_SaveGrowing(benchmark::State& state)
{
    Save(state, true);
}

}  // namespace

BENCHMARK(BM_SaveInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveGrowing)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
