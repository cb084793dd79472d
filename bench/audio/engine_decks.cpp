// Cost of the audio engine: four decks playing at once through their single-buffer output,
// each with the ten-band equalizer, the tempo stage of scanning (+30 %) and automatic gain,
// mixed by the stepped device in steps of 20 ms with a buffer update before each (the engine's
// own update thread runs as well). One iteration is one second of sound; the counter
// x_realtime is seconds of sound per second of CPU of the whole process, that is a multiple
// of real time on one core.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "foundation/process/environment.h"
#include "platform/bass/bass.h"
#include "platform/bass/output/stepped_output.h"
#include "tests/support/wav_writer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kStepFrames = kRate / 50;
constexpr int kSeconds = 120;

double CpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void BM_EngineFourDecks(benchmark::State& state)
{
    QTemporaryDir folder;
    std::vector<QString> files;
    for (int i = 0; i < TAudioManager::kDeckCount; ++i) {
        files.push_back(folder.path() + QStringLiteral("/deck%1.wav").arg(i));
        QFile file(files.back());
        if (!file.open(QIODevice::WriteOnly)
            || file.write(zv::test::toneWav(kSeconds * kRate, {}, 220.0 * (i + 1))) < 0) {
            state.SkipWithError("cannot write the input");
            return;
        }
    }
    bass::UseSteppedOutput(true);
    gSilentOutput.store(true);
    gIsTheater = true;
    auto engine = std::make_unique<TAudioManager>(0, 1500, 0);
    engine->SetEqualizerEnabled(true);
    for (int band = 0; band < 10; ++band)
        engine->SetEqualizerBand(band, static_cast<float>(band % 2 == 0 ? 4 : -3));
    for (int i = 0; i < TAudioManager::kDeckCount; ++i) {
        TAudioDevice* deck = engine->GetDeck(i);
        deck->Open(files[static_cast<std::size_t>(i)], false, 0, false, 0, 25);
        deck->SetAutoGain(true);
        deck->SetScan(true, false);
    }
    double cpu = 0;
    double audio = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        for (int step = 0; step < kRate / kStepFrames; ++step) {
            bass::BASS_Update();
            benchmark::DoNotOptimize(bass::StepOutput(kStepFrames));
        }
        cpu += CpuSeconds() - start;
        audio += 1.0;
    }
    state.counters["x_realtime"] = audio / cpu;
    engine->Shutdown();
    engine.reset();
    bass::BASS_Free();
}
BENCHMARK(BM_EngineFourDecks)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
