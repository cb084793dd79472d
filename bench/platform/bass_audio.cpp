// Cost of the sound library: decode throughput per format, and the mixing of four playing
// decks (file decoder -> tempo stage with the ten-band equalizer) on one core, both as
// multiples of real time. The inputs are tones encoded here with the installed tools.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <ctime>
#include <numbers>
#include <vector>

#include "platform/bass/bass.h"
#include "platform/bass/bass_fx.h"
#include "platform/bass/output/stepped_output.h"
#include "tests/support/tool_runner.h"
#include "tests/support/wav_writer.h"

using namespace bass;

namespace {

constexpr int kSeconds = 30;
constexpr int kRate = 44100;

QString Folder()
{
    static QTemporaryDir dir;
    return dir.path();
}

void WriteWav(const QString& path)
{
    QByteArray data;
    const int frames = kSeconds * kRate;
    data.resize(frames * 4);
    auto* out = reinterpret_cast<std::int16_t*>(data.data());
    for (int i = 0; i < frames; ++i) {
        // A chord, so that the lossy codecs have something to code.
        const double t = double(i) / kRate;
        const double v = 0.2 * std::sin(2 * std::numbers::pi * 220 * t)
            + 0.1 * std::sin(2 * std::numbers::pi * 1375 * t)
            + 0.05 * std::sin(2 * std::numbers::pi * 5000 * t);
        out[2 * i] = out[2 * i + 1] = static_cast<std::int16_t>(std::lround(v * 32767));
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(zv::test::wavBytes({kRate, 2, 16}, data));
}

// The tone in the format with the extension, made once.
QString Input(const QString& extension)
{
    const QString wav = Folder() + "/tone.wav";
    if (!QFile::exists(wav))
        WriteWav(wav);
    const QString out = Folder() + "/tone." + extension;
    if (QFile::exists(out))
        return out;
    QStringList args;
    QString program;
    if (extension == "wav")
        return wav;
    if (extension == "mp3") {
        program = "lame";
        args = {"--quiet", wav, out};
    } else if (extension == "ogg") {
        program = "oggenc";
        args = {"-Q", wav, "-o", out};
    } else if (extension == "flac") {
        program = "flac";
        args = {"-s", "-f", wav, "-o", out};
    } else {
        program = "ffmpeg";
        args = {"-nostdin", "-loglevel", "error", "-y",
                "-i",       wav,         "-c:a",  extension == "wma" ? "wmav2" : "aac",
                out};
    }
    zv::test::runTool(program, args);
    return out;
}

double CpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void BM_Decode(benchmark::State& state, const char* extension)
{
    const QByteArray name = Input(extension).toUtf8();
    std::vector<char> buffer(1 << 16);
    double audio = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        const HSTREAM stream = BASS_StreamCreateFile(false, name.constData(), 0, 0, BASS_STREAM_DECODE);
        if (stream == 0) {
            state.SkipWithError("cannot open the input");
            return;
        }
        QWORD total = 0;
        for (DWORD n;
             (n = BASS_ChannelGetData(stream, buffer.data(), DWORD(buffer.size()))) != 0 && n != ~DWORD {0};)
            total += n;
        BASS_StreamFree(stream);
        cpu += CpuSeconds() - start;
        audio += double(total) / (kRate * 4);
        state.SetBytesProcessed(state.bytes_processed() + std::int64_t(total));
    }
    state.counters["x_realtime"] = audio / cpu;
}
BENCHMARK_CAPTURE(BM_Decode, wav, "wav")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, mp3, "mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, ogg, "ogg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, flac, "flac")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, m4a, "m4a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, wma, "wma")->Unit(benchmark::kMillisecond);

// Opening a stream reads the file's packets to count its exact length (a WAV file's header
// gives it): the cost of each open, for 30 s of sound.
void BM_Open(benchmark::State& state, const char* extension)
{
    const QByteArray name = Input(extension).toUtf8();
    for (auto _ : state) {
        const HSTREAM stream = BASS_StreamCreateFile(false, name.constData(), 0, 0, BASS_STREAM_DECODE);
        if (stream == 0) {
            state.SkipWithError("cannot open the input");
            return;
        }
        BASS_StreamFree(stream);
    }
}
BENCHMARK_CAPTURE(BM_Open, wav, "wav")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Open, mp3, "mp3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Open, ogg, "ogg")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Open, flac, "flac")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Open, m4a, "m4a")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Open, wma, "wma")->Unit(benchmark::kMicrosecond);

// A seek near the end of 30 s of sound and the first block decoded there: what reverse play
// pays for every block it reads backwards.
void BM_SeekNearEnd(benchmark::State& state, const char* extension)
{
    const QByteArray name = Input(extension).toUtf8();
    const HSTREAM stream = BASS_StreamCreateFile(false, name.constData(), 0, 0, BASS_STREAM_DECODE);
    if (stream == 0) {
        state.SkipWithError("cannot open the input");
        return;
    }
    std::vector<char> buffer(1 << 14);
    const QWORD target = BASS_ChannelSeconds2Bytes(stream, kSeconds - 2);
    for (auto _ : state) {
        BASS_ChannelSetPosition(stream, target);
        benchmark::DoNotOptimize(BASS_ChannelGetData(stream, buffer.data(), DWORD(buffer.size())));
    }
    BASS_StreamFree(stream);
}
BENCHMARK_CAPTURE(BM_SeekNearEnd, mp3, "mp3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SeekNearEnd, ogg, "ogg")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SeekNearEnd, flac, "flac")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SeekNearEnd, m4a, "m4a")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SeekNearEnd, wma, "wma")->Unit(benchmark::kMicrosecond);

const BASS_DX8_PARAMEQ kBands[] = {{80, 8, 3},    {160, 4, -2}, {300, 4, 1},   {600, 4, -1},   {1000, 5, 2},
                                   {3000, 6, -3}, {6000, 5, 4}, {10000, 4, 2}, {12000, 3, -4}, {14000, 3, 5}};

// Four decks playing at once, each a file decoder under a tempo stage (+10 %) carrying the ten
// equalizer bands, mixed by the device in steps of 20 ms with a buffer update before each, as
// the engine's update thread drives it; one iteration is one second of sound.
void BM_MixFourDecks(benchmark::State& state)
{
    const char* formats[] = {"mp3", "ogg", "flac", "m4a"};
    std::vector<QByteArray> names;
    for (const char* f : formats)
        names.push_back(Input(f).toUtf8());
    UseSteppedOutput(true);
    BASS_Init(0, kRate, 0, nullptr, nullptr);
    BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 0);
    BASS_SetConfig(BASS_CONFIG_BUFFER, 1500);
    std::vector<HSTREAM> decks;
    for (const QByteArray& name : names) {
        const HSTREAM decoder = BASS_StreamCreateFile(false, name.constData(), 0, 0, BASS_STREAM_DECODE);
        const HSTREAM tempo = BASS_FX_TempoCreate(decoder, BASS_FX_FREESOURCE);
        BASS_FX_TempoSetOption(tempo, BASS_FX_TEMPO_OPTION_USE_QUICKALGO, 1);
        BASS_FX_TempoSet(tempo, 10, 0, -100);
        for (const BASS_DX8_PARAMEQ& band : kBands)
            BASS_FXSetParameters(BASS_ChannelSetFX(tempo, BASS_FX_DX8_PARAMEQ, 1), &band);
        BASS_ChannelSetAttributes(tempo, -1, 25, -101);
        BASS_ChannelPlay(tempo, false);
        decks.push_back(tempo);
    }
    double cpu = 0;
    double audio = 0;
    for (auto _ : state) {
        for (const HSTREAM deck : decks) {
            if (BASS_ChannelIsActive(deck) == BASS_ACTIVE_STOPPED)
                BASS_ChannelPlay(deck, true);
        }
        const double start = CpuSeconds();
        for (int step = 0; step < 50; ++step) {
            BASS_Update();
            benchmark::DoNotOptimize(StepOutput(kRate / 50));
        }
        cpu += CpuSeconds() - start;
        audio += 1.0;
    }
    state.counters["x_realtime"] = audio / cpu;
    BASS_Free();
}
BENCHMARK(BM_MixFourDecks)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
