// zv-play [--device N] [--crossfade MS] [--tail S] [--dump FILE.wav] FILE...
//
// Plays the files as an album through the audio engine: gaplessly (the engine's single-buffer
// output, each next file queued while the one before plays) or, with --crossfade, each file on
// its own stream, the next one starting at the fade-over point and cross-fading over MS. The
// engine plays on the system's output, or in silence at real-time pace with --device 0 (and
// when no sound card can be opened). --tail S starts the first file S seconds before its end,
// to get to the first join quickly.
//
// --dump FILE.wav plays on the silent device as fast as it can and writes what the engine
// sends to its output: gaplessly, the bytes its output procedure delivers (a change of sample
// format starts a new file, FILE-2.wav and so on); cross-faded, the device's mix as 16-bit
// stereo at 44.1 kHz. A person or a script can then check a join sample by sample.

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "foundation/process/environment.h"
#include "foundation/threads/list_thread.h"
#include "platform/bass/bass.h"
#include "platform/bass/output/stepped_output.h"
#include "platform/win/window.h"
#include "tests/support/wav_writer.h"

namespace {

struct Options {
    int device = -1;
    int crossfadeMs = 0;
    int tailSeconds = 0;
    QString dump;
    QStringList files;
};

bool ParseArguments(const QStringList& args, Options& options)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QStringLiteral("--device") && hasValue)
            options.device = args[++i].toInt();
        else if (arg == QStringLiteral("--crossfade") && hasValue)
            options.crossfadeMs = args[++i].toInt();
        else if (arg == QStringLiteral("--tail") && hasValue)
            options.tailSeconds = args[++i].toInt();
        else if (arg == QStringLiteral("--dump") && hasValue)
            options.dump = args[++i];
        else if (arg.startsWith(QStringLiteral("--")))
            return false;
        else
            options.files << arg;
    }
    return !options.files.isEmpty() && options.crossfadeMs >= 0 && options.tailSeconds >= 0;
}

// The album's songs are its files; the engine asks nothing else of them here.
struct FileSong {
    QString file;
};

class FileSongModel : public TSongModel {
public:
    QString FileName(const TSong* song) const override
    {
        return reinterpret_cast<const FileSong*>(song)->file;
    }
    bool HasTag(const TSong*) const override { return true; }
    int TagLengthSeconds(const TSong*) const override { return 0; }
    TAlbum* Album(const TSong*) const override { return nullptr; }
    QString Artist(const TSong*) const override { return {}; }
};

// What the dump collects: runs of bytes of one sample format.
struct DumpPart {
    zv::test::WavFormat format;
    QByteArray samples;
};

class Dump {
public:
    void Add(const bass::BASS_CHANNELINFO& info, const void* data, bass::DWORD bytes)
    {
        std::lock_guard guard(lock_);
        const zv::test::WavFormat format {static_cast<int>(info.freq), static_cast<int>(info.chans),
                                          (info.flags & bass::BASS_SAMPLE_8BITS) != 0 ? 8 : 16};
        if (parts_.empty() || parts_.back().format.rate != format.rate
            || parts_.back().format.channels != format.channels || parts_.back().format.bits != format.bits)
            parts_.push_back({format, {}});
        parts_.back().samples.append(static_cast<const char*>(data), static_cast<qsizetype>(bytes));
    }

    void AddMix(const std::vector<float>& mix)
    {
        QByteArray bytes(static_cast<qsizetype>(mix.size() * 2), Qt::Uninitialized);
        for (std::size_t i = 0; i < mix.size(); ++i) {
            const auto s
                = static_cast<std::int16_t>(std::clamp(std::lround(mix[i] * 32768.0f), -32768L, 32767L));
            std::memcpy(bytes.data() + 2 * i, &s, 2);
        }
        Add({44100, 2, 0, 0, 0, 0}, bytes.constData(), static_cast<bass::DWORD>(bytes.size()));
    }

    bool Write(const QString& path) const
    {
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            QString name = path;
            if (i > 0)
                name.insert(name.endsWith(QStringLiteral(".wav")) ? name.size() - 4 : name.size(),
                            QStringLiteral("-%1").arg(i + 1));
            QFile file(name);
            if (!file.open(QIODevice::WriteOnly)
                || file.write(zv::test::wavBytes(parts_[i].format, parts_[i].samples)) < 0)
                return false;
            std::printf("wrote %s (%d Hz, %lld bytes of sound)\n", qPrintable(name), parts_[i].format.rate,
                        static_cast<long long>(parts_[i].samples.size()));
        }
        return true;
    }

private:
    std::mutex lock_;
    std::vector<DumpPart> parts_;
};

int StartSecondsForTail(const QString& file, int tailSeconds)
{
    if (tailSeconds <= 0)
        return 0;
    const bass::HSTREAM probe = bass::BASS_StreamCreateFile(false, file.utf16(), 0, 0,
                                                            bass::BASS_STREAM_DECODE | bass::BASS_UNICODE);
    const double length = bass::BASS_ChannelBytes2Seconds(probe, bass::BASS_ChannelGetLength(probe));
    bass::BASS_StreamFree(probe);
    return std::max(0, static_cast<int>(length) - tailSeconds);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!ParseArguments(QCoreApplication::arguments(), options)) {
        std::fprintf(stderr,
                     "usage: zv-play [--device N] [--crossfade MS] [--tail S] [--dump FILE.wav] FILE...\n"
                     "  --device 0 plays in silence at real-time pace; -1 (default) is the system output\n");
        return 2;
    }
    const bool dumping = !options.dump.isEmpty();
    const bool gapless = options.crossfadeMs == 0;
    if (dumping)
        bass::UseSteppedOutput(true);
    gSilentOutput.store(dumping || options.device == 0);
    gIsTheater = gapless;

    std::vector<FileSong> songs;
    for (const QString& file : options.files)
        songs.push_back({file});
    FileSongModel model;
    SetSongModel(&model);

    TAudioManager* engine = nullptr;
    const win::HWND window
        = win::CreateWindow(QStringLiteral("ZvPlay"), {},
                            [&engine](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
                                if (msg == kResultMessage && wParam == kDeckState) {
                                    auto* item = reinterpret_cast<TCheckStateInfo*>(lParam);
                                    if (engine != nullptr)
                                        engine->HandleCheckState(item);
                                    else
                                        delete item;
                                }
                                return win::LRESULT {0};
                            });
    SetNotifyWindow(window);
    TAudioManager manager(window, 1500, 0);
    engine = &manager;
    manager.SetUseTrackFadeOverAuto(true);
    if (!gapless)
        manager.SetFadeOverDurationAuto(options.crossfadeMs);

    Dump dump;
    if (dumping && gapless)
        manager.GetDeck(0)->SetOutputTap([&dump](const bass::BASS_CHANNELINFO& info, const void* data,
                                                 bass::DWORD bytes) { dump.Add(info, data, bytes); });

    std::size_t next = 1;
    bool done = false;
    auto playNext = [&] {
        while (next < songs.size()) {
            if (manager.PlaySong(0, reinterpret_cast<TSong*>(&songs[next++]), 0, false, -1))
                return;
        }
        done = true;
    };
    manager.OnPlayStateChange = [&](TAudioManager*, int, int, int code, TSongInPlay* sip) {
        if (code == kPlayStatePlaying && sip != nullptr) {
            std::printf("-> %s\n", qPrintable(model.FileName(sip->Song)));
            // Gaplessly, the next file waits in the queue while this one plays.
            if (gapless && next < songs.size())
                manager.QueueNextSong(0, reinterpret_cast<TSong*>(&songs[next++]));
        } else if (code == kPlayStateFadePoint && !gapless && next < songs.size()) {
            playNext();
        } else if (code == kPlayStateEnded) {
            playNext();
        }
    };

    if (!manager.PlaySong(0, reinterpret_cast<TSong*>(&songs[0]),
                          StartSecondsForTail(songs[0].file, options.tailSeconds), false, -1)) {
        std::fprintf(stderr, "cannot play %s\n", qPrintable(songs[0].file));
        playNext();
    }
    while (!done) {
        if (dumping) {
            bass::BASS_Update();
            const std::vector<float> mix = bass::StepOutput(4096);
            if (!gapless)
                dump.AddMix(mix);
            QCoreApplication::processEvents();
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    manager.Shutdown();
    engine = nullptr;
    // Items still queued for the window are freed by it.
    QCoreApplication::processEvents();
    SetNotifyWindow(0);
    win::DestroyWindow(window);
    SetSongModel(nullptr);
    const bool written = !dumping || dump.Write(options.dump);
    bass::BASS_Free();
    return written ? 0 : 1;
}
