#include "audio_fixtures.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_env.h"

namespace zv::test {
namespace {

// Runs a tool to its end with stdin from /dev/null; its standard output goes to *out when
// given. Not QProcess: Qt starts programs with vfork, whose child runs on the parent's own
// thread state unseen by ThreadSanitizer, which then loses the parent's lock history and
// reports races between accesses made under one lock. A plain fork keeps it exact.
bool Run(const QString& program, const QStringList& arguments, QByteArray* out = nullptr)
{
    std::vector<QByteArray> args {program.toLocal8Bit()};
    for (const QString& argument : arguments)
        args.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    if (out && ::pipe(pipeFds) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        if (out) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (out) {
        ::close(pipeFds[1]);
        char buffer[4096];
        ssize_t n;
        while (child > 0 && (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0) {
            if (n > 0)
                out->append(buffer, n);
            else if (errno != EINTR)
                break;
        }
        ::close(pipeFds[0]);
    }
    if (child < 0)
        return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Put16(QByteArray& out, std::uint16_t v)
{
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}

void Put32(QByteArray& out, std::uint32_t v)
{
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// The samples of a plain PCM WAV file (any chunk order), 16-bit.
std::vector<std::int16_t> ReadWav16(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    qsizetype at = 12;
    while (at + 8 <= all.size()) {
        std::uint32_t size = 0;
        std::memcpy(&size, all.constData() + at + 4, 4);
        if (all.mid(at, 4) == "data") {
            const qsizetype bytes = std::min<qsizetype>(size, all.size() - at - 8);
            std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes / 2));
            std::memcpy(samples.data(), all.constData() + at + 8, samples.size() * 2);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

}  // namespace

bool RunTool(const QString& program, const QStringList& arguments)
{
    return Run(program, arguments);
}

QString TempPath(const QString& name)
{
    const QString folder = TempEnv::root() + "/audio";
    QDir().mkpath(folder);
    return folder + "/" + name;
}

QString WriteBytes(const QString& name, const QByteArray& bytes)
{
    const QString path = TempPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

QString WriteToneWav(const QString& name, int frames, int rate, int channels, int bits, double frequency)
{
    QByteArray data;
    data.reserve(frames * channels * bits / 8);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double f = frequency * (c == 0 ? 1.0 : 1.5);
            const double v = 0.5 * std::sin(2.0 * std::numbers::pi * f * i / rate);
            if (bits == 16)
                Put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
            else
                data.append(static_cast<char>(std::lround(v * 127) + 128));
        }
    }
    QByteArray wav = "RIFF";
    Put32(wav, static_cast<std::uint32_t>(36 + data.size()));
    wav += "WAVEfmt ";
    Put32(wav, 16);
    Put16(wav, 1);
    Put16(wav, static_cast<std::uint16_t>(channels));
    Put32(wav, static_cast<std::uint32_t>(rate));
    Put32(wav, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(wav, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(wav, static_cast<std::uint16_t>(bits));
    wav += "data";
    Put32(wav, static_cast<std::uint32_t>(data.size()));
    wav += data;
    return WriteBytes(name, wav);
}

QString Encode(Codec codec, const QString& wav, const QString& name)
{
    const QString out = TempPath(name);
    bool ok = false;
    switch (codec) {
    case Codec::Wav:
        ok = QFile::copy(wav, out);
        break;
    case Codec::Mp3:
        ok = Run("lame", {"--quiet", "-b", "128", wav, out});
        break;
    case Codec::Ogg:
        ok = Run("oggenc", {"-Q", "-q", "3", wav, "-o", out});
        break;
    case Codec::Flac:
        ok = Run("flac", {"-s", "-f", wav, "-o", out});
        break;
    case Codec::M4a:
        // Without noise substitution, whose random noise makes no two decodes alike.
        ok = Run("ffmpeg",
                 {"-nostdin", "-loglevel", "error", "-y", "-i", wav, "-c:a", "aac", "-aac_pns", "0", "-b:a",
                  "128k", out});
        break;
    case Codec::Wma:
        ok = Run("ffmpeg",
                 {"-nostdin", "-loglevel", "error", "-y", "-i", wav, "-c:a", "wmav2", "-b:a", "128k", out});
        break;
    case Codec::Alac:
        // Lossless: the WAV it was made from is its reference.
        ok = Run("ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-i", wav, "-c:a", "alac", out})
            && (QFile::remove(out + ".ref.wav"), QFile::copy(wav, out + ".ref.wav"));
        break;
    case Codec::Ac3:
        ok = Run("ffmpeg",
                 {"-nostdin", "-loglevel", "error", "-y", "-i", wav, "-c:a", "ac3", "-b:a", "192k", out});
        break;
    }
    return ok ? out : QString();
}

std::vector<std::int16_t> ReferenceSamples(Codec codec, const QString& encoded)
{
    const QString wav = encoded + ".ref.wav";
    bool ok = false;
    switch (codec) {
    case Codec::Wav:
        return ReadWav16(encoded);
    case Codec::Mp3:
        ok = Run("lame", {"--quiet", "--decode", encoded, wav});
        break;
    case Codec::Ogg:
        ok = Run("oggdec", {"-Q", encoded, "-o", wav});
        break;
    case Codec::Flac:
        ok = Run("flac", {"-s", "-d", "-f", encoded, "-o", wav});
        break;
    case Codec::Alac:
        return ReadWav16(encoded + ".ref.wav");
    case Codec::M4a:
    case Codec::Wma:
    case Codec::Ac3:
        return {};
    }
    return ok ? ReadWav16(wav) : std::vector<std::int16_t> {};
}

int ReferenceFrames(Codec codec, const QString& encoded)
{
    if (codec == Codec::Wma || codec == Codec::Ac3)
        return -1;
    if (codec != Codec::M4a)
        return static_cast<int>(ReferenceSamples(codec, encoded).size() / 2);
    QByteArray duration;
    if (!Run("ffprobe",
             {"-v", "error", "-select_streams", "a", "-show_entries", "stream=duration_ts", "-of",
              "default=noprint_wrappers=1:nokey=1", encoded},
             &duration))
        return -1;
    return QString::fromUtf8(duration).trimmed().toInt();
}

std::vector<std::uint8_t> DecodeAll(bass::HSTREAM stream)
{
    std::vector<std::uint8_t> all;
    std::vector<std::uint8_t> block(10000);
    for (;;) {
        const bass::DWORD n
            = bass::BASS_ChannelGetData(stream, block.data(), static_cast<bass::DWORD>(block.size()));
        if (n == 0 || n == ~bass::DWORD {0})
            break;
        all.insert(all.end(), block.begin(), block.begin() + n);
    }
    return all;
}

std::vector<std::int16_t> AsSamples(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

}  // namespace zv::test
