// The engine's cost against the decoder's own: one MP3 of 240 s (pink noise) played gaplessly through a
// deck on the stepped device as fast as it goes (what zv-play --dump does), against libavcodec
// decoding the same file on one thread and dropping the sound (what `ffmpeg -threads 1 -f null`
// does), both in this process and timed in its CPU seconds, so that neither side carries a
// process's start-up. The counter ratio is the engine's CPU over the decoder's; the target is at
// most 1.3.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <ctime>
#include <memory>

#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "foundation/process/environment.h"
#include "platform/bass/bass.h"
#include "platform/bass/output/stepped_output.h"
#include "tests/support/tool_runner.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 240;
constexpr std::uint32_t kStepFrames = 4096;

double ProcessCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// CPU seconds of this process decoding the file with libavcodec on one thread, the sound
// dropped; -1 when it is not decoded to its end.
double DecoderAlone(const QString& mp3)
{
    const double start = ProcessCpuSeconds();
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(mp3).constData(), nullptr, nullptr) < 0)
        return -1;
    AVCodecContext* context = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::int64_t samples = 0;
    const AVCodec* codec = nullptr;
    const int stream = avformat_find_stream_info(format, nullptr) >= 0
        ? av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0)
        : -1;
    if (stream >= 0 && (context = avcodec_alloc_context3(codec)) != nullptr
        && avcodec_parameters_to_context(context, format->streams[stream]->codecpar) >= 0) {
        context->thread_count = 1;
        if (avcodec_open2(context, codec, nullptr) >= 0) {
            const auto receive = [&] {
                while (avcodec_receive_frame(context, frame) >= 0)
                    samples += frame->nb_samples;
            };
            while (av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == stream && avcodec_send_packet(context, packet) >= 0)
                    receive();
                av_packet_unref(packet);
            }
            avcodec_send_packet(context, nullptr);
            receive();
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    const double cpu = ProcessCpuSeconds() - start;
    return samples >= std::int64_t(kSeconds - 1) * kRate ? cpu : -1;
}

// CPU seconds of this process playing the file to its end on deck 0.
double Engine(const QString& mp3)
{
    auto engine = std::make_unique<TAudioManager>(0, 1500, 0);
    TAudioDevice* deck = engine->GetDeck(0);
    const double start = ProcessCpuSeconds();
    if (!deck->Open(mp3, false, 0, false, 0, 100))
        return -1;
    // Steps that find the buffer empty (the engine's update thread filling it at that moment)
    // play silence: step until the file has been heard to its end.
    const std::uint64_t limit = static_cast<std::uint64_t>(kSeconds) * kRate * 10;
    for (std::uint64_t steps = 0; deck->GetPositionSeconds() < kSeconds && steps * kStepFrames < limit;
         ++steps) {
        bass::BASS_Update();
        benchmark::DoNotOptimize(bass::StepOutput(kStepFrames));
    }
    const double cpu = ProcessCpuSeconds() - start;
    const bool whole = deck->GetPositionSeconds() >= kSeconds;
    engine->Shutdown();
    return whole ? cpu : -1;
}

void BM_EngineAgainstDecoder(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString mp3 = folder.path() + QStringLiteral("/song.mp3");
    // Pink noise: a tone would make the decoder's work unusually light.
    if (!zv::test::runTool(QStringLiteral("ffmpeg"),
                           {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                            QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("anoisesrc=d=%1:c=pink:r=%2:a=0.3").arg(kSeconds).arg(kRate),
                            QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-b:a"),
                            QStringLiteral("192k"), mp3})) {
        state.SkipWithError("ffmpeg cannot make the input");
        return;
    }
    bass::UseSteppedOutput(true);
    gSilentOutput.store(true);
    gIsTheater = true;
    double decoder = 0;
    double engine = 0;
    for (auto _ : state) {
        const double alone = DecoderAlone(mp3);
        const double played = Engine(mp3);
        if (alone < 0 || played < 0) {
            state.SkipWithError("the file was not decoded or played to its end");
            break;
        }
        decoder += alone;
        engine += played;
    }
    bass::BASS_Free();
    state.counters["decoder_cpu_s"] = decoder / static_cast<double>(state.iterations());
    state.counters["engine_cpu_s"] = engine / static_cast<double>(state.iterations());
    state.counters["ratio"] = engine / decoder;
}
BENCHMARK(BM_EngineAgainstDecoder)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
