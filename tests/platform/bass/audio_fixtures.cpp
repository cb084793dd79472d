/*
 * Makes sound files for the audio tests and gives the samples or frame counts they are compared
 * with. A tone is written as a WAV file, Encode turns it into another format with an outside tool,
 * and the reference functions decode that file again or read the WAV kept beside it. DecodeAll and
 * AsSamples bring a stream's output into the same form of 16-bit samples. Failures come back as
 * empty or negative results, so callers must check them.
 */
#include "tests/platform/bass/audio_fixtures.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/tool_runner.h"
#include "tests/support/wav_writer.h"

namespace zv::test {
namespace {

// The samples of a plain PCM WAV file (any chunk order), 16-bit.
std::vector<std::int16_t> ReadWav16(const QString& path)
{
    const QByteArray all = readFile(path);
    // The first chunk follows the 12 bytes of the RIFF header. The format chunk is passed over
    // unread, so the caller must know that the samples have 16 bits.
    qsizetype at = 12;
    while (at + 8 <= all.size()) {
        std::uint32_t size = 0;
        std::memcpy(&size, all.constData() + at + 4, 4);
        if (all.mid(at, 4) == "data") {
            // A size larger than the rest of the file is cut to what is there, and an odd last
            // byte is dropped by the division below.
            const qsizetype bytes = std::min<qsizetype>(size, all.size() - at - 8);
            std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes / 2));
            std::memcpy(samples.data(), all.constData() + at + 8, samples.size() * 2);
            return samples;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: a chunk of 5
        // bytes at 12 puts the next at 12 + 8 + 5 + 1 = 26.
        at += 8 + size + (size & 1);
    }
    return {};
}

}  // namespace

QString TempPath(const QString& name)
{
    const QString folder = TempEnv::root() + "/audio";
    // The tools write straight into this folder, so it has to exist before they run.
    QDir().mkpath(folder);
    return folder + "/" + name;
}

QString WriteBytes(const QString& name, const QByteArray& bytes)
{
    return writeFile(QStringLiteral("audio/") + name, bytes);
}

QString WriteToneWav(const QString& name, int frames, int rate, int channels, int bits, double frequency)
{
    return WriteBytes(name, toneWav(frames, {rate, channels, bits}, frequency));
}

QString Encode(Codec codec, const QString& wav, const QString& name)
{
    const QString out = TempPath(name);
    bool ok = false;
    switch (codec) {
    case Codec::Wav:
        // QFile::copy does not overwrite, so this fails when the name is already in use.
        ok = QFile::copy(wav, out);
        break;
    case Codec::Mp3:
        ok = runTool("lame", {"--quiet", "-b", "128", wav, out});
        break;
    case Codec::Ogg:
        ok = runTool("oggenc", {"-Q", "-q", "3", wav, "-o", out});
        break;
    case Codec::Flac:
        ok = runTool("flac", {"-s", "-f", wav, "-o", out});
        break;
    case Codec::M4a:
        // Without noise substitution, whose random noise makes no two decodes alike.
        ok = runTool("ffmpeg",
                     {"-nostdin", "-loglevel", "error", "-y", "-i", wav, "-c:a", "aac", "-aac_pns", "0",
                      "-b:a", "128k", out});
        break;
    case Codec::Wma:
        ok = runTool(
            "ffmpeg",
            {"-nostdin", "-loglevel", "error", "-y", "-i", wav, "-c:a", "wmav2", "-b:a", "128k", out});
        break;
    case Codec::Alac:
        // Lossless: the WAV it was made from is its reference.
        ok = runTool("ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-i", wav, "-c:a", "alac", out})
            && (QFile::remove(out + ".ref.wav"), QFile::copy(wav, out + ".ref.wav"));
        break;
    case Codec::Ac3:
        ok = runTool("ffmpeg",
                     {"-nostdin", "-loglevel", "error", "-y", "-i", wav, "-c:a", "ac3", "-b:a", "192k", out});
        break;
    }
    return ok ? out : QString();
}

// An empty result can mean that the format has no reference here or that the tool failed. ALAC
// works only for files made by Encode, which leaves the reference WAV beside them.
std::vector<std::int16_t> ReferenceSamples(Codec codec, const QString& encoded)
{
    const QString wav = encoded + ".ref.wav";
    bool ok = false;
    switch (codec) {
    case Codec::Wav:
        return ReadWav16(encoded);
    case Codec::Mp3:
        ok = runTool("lame", {"--quiet", "--decode", encoded, wav});
        break;
    case Codec::Ogg:
        ok = runTool("oggdec", {"-Q", encoded, "-o", wav});
        break;
    case Codec::Flac:
        ok = runTool("flac", {"-s", "-d", "-f", encoded, "-o", wav});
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
    // Two samples make one stereo frame, so 8820 samples are 4410 frames; a mono file would come
    // out at half its length. A failed decode gives 0 here, not -1.
    if (codec != Codec::M4a)
        return static_cast<int>(ReferenceSamples(codec, encoded).size() / 2);
    QByteArray duration;
    if (!runTool("ffprobe",
                 {"-v", "error", "-select_streams", "a", "-show_entries", "stream=duration_ts", "-of",
                  "default=noprint_wrappers=1:nokey=1", encoded},
                 &duration))
        return -1;
    // The tool prints the bare number and a line end, which is trimmed off; text that is no number
    // gives 0.
    return QString::fromUtf8(duration).trimmed().toInt();
}

std::vector<std::uint8_t> DecodeAll(bass::HSTREAM stream)
{
    std::vector<std::uint8_t> all;
    std::vector<std::uint8_t> block(10000);
    for (;;) {
        const bass::DWORD n
            = bass::BASS_ChannelGetData(stream, block.data(), static_cast<bass::DWORD>(block.size()));
        // Zero bytes and the error value, all bits set, both end the loop, so a stream that fails
        // midway looks like a shorter one.
        if (n == 0 || n == ~bass::DWORD {0})
            break;
        // A call may fill only part of the block, so just the n bytes it gave are added; the rest
        // is left from earlier calls.
        all.insert(all.end(), block.begin(), block.begin() + n);
    }
    return all;
}

std::vector<std::int16_t> AsSamples(const std::vector<std::uint8_t>& bytes)
{
    // An odd last byte is dropped: 5 bytes give 2 samples. The bytes are taken in the machine's
    // own order.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

}  // namespace zv::test
