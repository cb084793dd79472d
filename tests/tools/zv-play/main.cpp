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
//
// A file that cannot be played is named with the reason on standard error and skipped; a run
// with such a file, or a dump that cannot be written, ends with 1; wrong arguments with 2.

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
#include "tags/facade/audio_types.h"
#include "tests/support/event_pump.h"
#include "tests/support/wav_writer.h"
#include "tests/tools/cli/tool_cli.h"

namespace {

struct Options {
    int device = -1;
    int crossfadeMs = 0;
    int tailSeconds = 0;
    QString dump;
    QStringList files;
};

const char kUsage[]
    = "usage: zv-play [--device N] [--crossfade MS] [--tail S] [--dump FILE.wav] FILE...\n"
      "  plays the files as an album through the audio engine, gaplessly or cross-faded\n"
      "  --device N      0 plays in silence at real-time pace; -1 (default) is the system output\n"
      "  --crossfade MS  cross-fades each file into the next over MS milliseconds\n"
      "  --tail S        starts the first file S seconds before its end\n"
      "  --dump FILE     plays in silence as fast as it can and writes what the engine outputs\n";

// The options from the arguments; the problem with them, empty when they are right.
QString ParseArguments(const QStringList& args, Options& options)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool isOption = arg == QLatin1String("--device") || arg == QLatin1String("--crossfade")
            || arg == QLatin1String("--tail") || arg == QLatin1String("--dump");
        if (!isOption) {
            if (arg.startsWith(QLatin1String("--")))
                return QStringLiteral("unknown option ") + arg;
            options.files << arg;
            continue;
        }
        if (i + 1 >= args.size())
            return arg + QStringLiteral(" needs a value");
        const QString& value = args[++i];
        if (arg == QLatin1String("--dump")) {
            options.dump = value;
            continue;
        }
        int* target = arg == QLatin1String("--device") ? &options.device
            : arg == QLatin1String("--crossfade")      ? &options.crossfadeMs
                                                       : &options.tailSeconds;
        const int lowest = target == &options.device ? -1 : 0;
        bool number = false;
        *target = value.toInt(&number);
        if (!number || *target < lowest)
            return arg + QStringLiteral(" needs a number of %1 or more").arg(lowest);
    }
    return options.files.isEmpty() ? QStringLiteral("no file given") : QString();
}

// Why the engine could not play the file: what the system or the decoder says.
QString PlayProblem(const QString& file)
{
    const QString problem = ReadProblem(file);
    if (!problem.isEmpty())
        return problem;
    if (AudioFileType(file) < 0)
        return QStringLiteral("not a music file (mp3, ogg, wma, flac, aac, m4a or wav)");
    const bass::HSTREAM probe = bass::BASS_StreamCreateFile(false, file.utf16(), 0, 0,
                                                            bass::BASS_STREAM_DECODE | bass::BASS_UNICODE);
    if (probe != 0) {
        bass::BASS_StreamFree(probe);
        return QStringLiteral("the audio engine could not start it");
    }
    switch (bass::BASS_ErrorGetCode()) {
    case bass::BASS_ERROR_FILEOPEN:
        return QStringLiteral("the file could not be opened");
    case bass::BASS_ERROR_FILEFORM:
        return QStringLiteral("not an audio file, or a damaged one");
    default:
        return QStringLiteral("the audio engine could not decode it (error %1)")
            .arg(bass::BASS_ErrorGetCode());
    }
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

// Writes what the engine outputs as it comes, one WAV file per run of one sample format, so that
// a long dump holds no more than a block in memory. Each file's sizes are set when it ends.
class Dump {
public:
    explicit Dump(const QString& path) : path_(path) {}

    void Add(const bass::BASS_CHANNELINFO& info, const void* data, bass::DWORD bytes)
    {
        std::lock_guard guard(lock_);
        const zv::test::WavFormat format {static_cast<int>(info.freq), static_cast<int>(info.chans),
                                          (info.flags & bass::BASS_SAMPLE_8BITS) != 0 ? 8 : 16};
        if (parts_ == 0 || format_.rate != format.rate || format_.channels != format.channels
            || format_.bits != format.bits)
            startPart(format);
        if (file_.isOpen() && file_.write(static_cast<const char*>(data), static_cast<qint64>(bytes)) < 0)
            fail();
        written_ += static_cast<qint64>(bytes);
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

    // Ends the last file. False, with the reason in *problem, when a file could not be written.
    bool Finish(QString* problem)
    {
        std::lock_guard guard(lock_);
        endPart();
        *problem = problem_;
        return problem_.isEmpty();
    }

private:
    void startPart(const zv::test::WavFormat& format)
    {
        endPart();
        ++parts_;
        format_ = format;
        written_ = 0;
        QString name = path_;
        if (parts_ > 1)
            name.insert(name.endsWith(QStringLiteral(".wav")) ? name.size() - 4 : name.size(),
                        QStringLiteral("-%1").arg(parts_));
        file_.setFileName(name);
        if (!problem_.isEmpty())
            return;
        if (!file_.open(QIODevice::WriteOnly) || file_.write(zv::test::wavBytes(format, {})) < 0)
            fail();
    }

    // Sets the sizes in the header of the open file and closes it.
    void endPart()
    {
        if (!file_.isOpen())
            return;
        const auto put32At = [this](qint64 offset, qint64 value) {
            const auto v = static_cast<std::uint32_t>(value);
            const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
            return file_.seek(offset) && file_.write(bytes, 4) == 4;
        };
        if (!put32At(4, 36 + written_) || !put32At(40, written_) || !file_.flush()) {
            fail();
            return;
        }
        file_.close();
        std::printf("wrote %s (%d Hz, %lld bytes of sound)\n", qPrintable(file_.fileName()), format_.rate,
                    static_cast<long long>(written_));
    }

    void fail()
    {
        if (problem_.isEmpty())
            problem_ = file_.errorString();
        file_.close();
    }

    std::mutex lock_;
    QString path_;
    QFile file_;
    zv::test::WavFormat format_ {};
    int parts_ = 0;
    qint64 written_ = 0;
    QString problem_;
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
    TToolCli cli("zv-play", kUsage, argc, argv);
    if (cli.HelpAsked())
        return cli.Help();
    Options options;
    if (const QString problem = ParseArguments(cli.Arguments(), options); !problem.isEmpty())
        return cli.UsageError(problem);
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

    Dump dump(options.dump);
    if (dumping && gapless)
        manager.GetDeck(0)->SetOutputTap([&dump](const bass::BASS_CHANNELINFO& info, const void* data,
                                                 bass::DWORD bytes) { dump.Add(info, data, bytes); });

    std::size_t next = 1;
    bool done = false;
    auto playNext = [&] {
        while (next < songs.size()) {
            FileSong& song = songs[next++];
            if (manager.PlaySong(0, reinterpret_cast<TSong*>(&song), 0, false, -1))
                return;
            cli.Fail(song.file, PlayProblem(song.file));
        }
        done = true;
    };
    manager.OnPlayStateChange = [&](TAudioManager*, int, int, int code, TSongInPlay* sip) {
        if (code == kPlayStatePlaying && sip != nullptr) {
            std::printf("-> %s\n", qPrintable(model.FileName(sip->Song)));
            // Gaplessly, the next file waits in the queue while this one plays.
            while (gapless && next < songs.size()) {
                FileSong& song = songs[next++];
                if (manager.QueueNextSong(0, reinterpret_cast<TSong*>(&song)))
                    break;
                cli.Fail(song.file, PlayProblem(song.file));
            }
        } else if (code == kPlayStateFadePoint && !gapless && next < songs.size()) {
            playNext();
        } else if (code == kPlayStateEnded) {
            playNext();
        }
    };

    if (!manager.PlaySong(0, reinterpret_cast<TSong*>(&songs[0]),
                          StartSecondsForTail(songs[0].file, options.tailSeconds), false, -1)) {
        cli.Fail(songs[0].file, PlayProblem(songs[0].file));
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
            zv::test::waitForEvents(20);
        }
    }
    manager.Shutdown();
    engine = nullptr;
    // Items still queued for the window are freed by it.
    QCoreApplication::processEvents();
    SetNotifyWindow(0);
    win::DestroyWindow(window);
    SetSongModel(nullptr);
    QString problem;
    if (dumping && !dump.Finish(&problem))
        cli.Fail(options.dump, problem);
    bass::BASS_Free();
    return cli.ExitCode();
}
