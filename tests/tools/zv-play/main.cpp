// zv-play [--device N] [--crossfade MS] [--tail S] FILE...
//
// Plays the files one after another through the sound library: gaplessly (one output stream
// whose procedure moves from one decode-only stream to the next inside a single call, as the
// theater's gapless output does) or, with --crossfade, each file on its own stream, the next
// one fading in while the last fades out and stops. --device 0 plays in silence at real-time
// pace (no sound card needed); the default is the system's output. --tail S starts the first
// file S seconds before its end, to get to the first join quickly. The layer is updated every
// 20 ms from this program's own loop, as the audio engine does.

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/bass/bass.h"

using namespace bass;

namespace {

struct Options {
    int device = -1;
    int crossfadeMs = 0;
    double tailSeconds = 0;
    QStringList files;
};

bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == "--device" && hasValue)
            options.device = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (arg == "--crossfade" && hasValue)
            options.crossfadeMs = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (arg == "--tail" && hasValue)
            options.tailSeconds = QString::fromLocal8Bit(argv[++i]).toDouble();
        else if (arg.startsWith("--"))
            return false;
        else
            options.files << arg;
    }
    return !options.files.isEmpty() && options.crossfadeMs >= 0;
}

HSTREAM OpenFile(const QString& file, DWORD flags)
{
    const HSTREAM stream = BASS_StreamCreateFile(false, file.utf16(), 0, 0, flags | BASS_UNICODE);
    if (stream == 0)
        std::fprintf(stderr, "cannot open %s (error %d)\n", qPrintable(file), BASS_ErrorGetCode());
    return stream;
}

void StartAtTail(HSTREAM stream, double tailSeconds)
{
    if (tailSeconds <= 0)
        return;
    const double length = BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetLength(stream));
    if (length > tailSeconds)
        BASS_ChannelSetPosition(stream, BASS_ChannelSeconds2Bytes(stream, length - tailSeconds));
}

// The gapless chain: decoders in order; the output procedure reads the current one and moves
// on to the next within the same call.
struct Chain {
    std::mutex lock;
    std::vector<HSTREAM> decoders;
    std::size_t current = 0;
    bool announce = false;
};

DWORD PullChain(HSTREAM, void* buffer, DWORD length, void* user)
{
    auto* chain = static_cast<Chain*>(user);
    std::lock_guard guard(chain->lock);
    DWORD done = 0;
    while (done < length && chain->current < chain->decoders.size()) {
        const DWORD n = BASS_ChannelGetData(chain->decoders[chain->current],
                                            static_cast<char*>(buffer) + done, length - done);
        if (n == 0 || n == ~DWORD {0}) {
            BASS_StreamFree(chain->decoders[chain->current]);
            ++chain->current;
            chain->announce = true;
        } else {
            done += n;
        }
    }
    return chain->current >= chain->decoders.size() ? done | BASS_STREAMPROC_END : done;
}

void Tick()
{
    BASS_Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

int PlayGapless(const Options& options)
{
    Chain chain;
    BASS_CHANNELINFO first {};
    for (const QString& file : options.files) {
        const HSTREAM decoder = OpenFile(file, BASS_STREAM_DECODE);
        if (decoder == 0)
            continue;
        BASS_CHANNELINFO info {};
        BASS_ChannelGetInfo(decoder, &info);
        if (chain.decoders.empty()) {
            first = info;
            StartAtTail(decoder, options.tailSeconds);
        } else if (info.freq != first.freq || info.chans != first.chans || info.flags != first.flags) {
            std::fprintf(stderr, "skipping %s: another sample format than the first file\n",
                         qPrintable(file));
            BASS_StreamFree(decoder);
            continue;
        }
        chain.decoders.push_back(decoder);
    }
    if (chain.decoders.empty())
        return 1;
    const HSTREAM output
        = BASS_StreamCreate(first.freq, first.chans, first.flags & BASS_SAMPLE_8BITS, PullChain, &chain);
    if (output == 0 || !BASS_ChannelPlay(output, false)) {
        std::fprintf(stderr, "cannot play (error %d)\n", BASS_ErrorGetCode());
        return 1;
    }
    std::printf("playing %zu file(s) gaplessly\n", chain.decoders.size());
    while (BASS_ChannelIsActive(output) != BASS_ACTIVE_STOPPED) {
        {
            std::lock_guard guard(chain.lock);
            if (chain.announce && chain.current < chain.decoders.size())
                std::printf("-> file %zu\n", chain.current + 1);
            chain.announce = false;
        }
        Tick();
    }
    return 0;
}

int PlayCrossfaded(const Options& options)
{
    HSTREAM playing = 0;
    bool first = true;
    for (const QString& file : options.files) {
        const HSTREAM next = OpenFile(file, 0);
        if (next == 0)
            continue;
        if (first)
            StartAtTail(next, options.tailSeconds);
        if (playing != 0) {
            // The old file fades to silence and frees itself; the new one fades in.
            BASS_ChannelSetFlags(playing, BASS_STREAM_AUTOFREE);
            BASS_ChannelSlideAttributes(playing, -1, -2, -101, static_cast<DWORD>(options.crossfadeMs));
            BASS_ChannelSetAttributes(next, -1, 0, -101);
            BASS_ChannelSlideAttributes(next, -1, 100, -101, static_cast<DWORD>(options.crossfadeMs));
        }
        if (!BASS_ChannelPlay(next, false)) {
            std::fprintf(stderr, "cannot play %s (error %d)\n", qPrintable(file), BASS_ErrorGetCode());
            BASS_StreamFree(next);
            continue;
        }
        std::printf("-> %s\n", qPrintable(file));
        first = false;
        playing = next;
        const QWORD length = BASS_ChannelGetLength(playing);
        const QWORD fadeBytes = BASS_ChannelSeconds2Bytes(playing, options.crossfadeMs / 1000.0);
        // Wait until the fade of the next file is due, or the file ends.
        while (BASS_ChannelIsActive(playing) != BASS_ACTIVE_STOPPED
               && BASS_ChannelGetPosition(playing) + fadeBytes < length)
            Tick();
    }
    while (playing != 0 && BASS_ChannelIsActive(playing) != BASS_ACTIVE_STOPPED)
        Tick();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: zv-play [--device N] [--crossfade MS] [--tail S] FILE...\n"
                     "  --device 0 plays in silence at real-time pace; -1 (default) is the system output\n");
        return 2;
    }
    if (!BASS_Init(options.device, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "cannot open device %d (error %d); try --device 0\n", options.device,
                     BASS_ErrorGetCode());
        return 1;
    }
    BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 0);
    const int result = options.crossfadeMs > 0 ? PlayCrossfaded(options) : PlayGapless(options);
    BASS_Free();
    return result;
}
