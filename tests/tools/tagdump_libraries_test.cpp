// zv-tagdump reads tags as the tag library does and loads only what that needs: it never
// links the sound output (PortAudio) nor FFmpeg, and loads the FFmpeg decoder module only
// for a file whose length has to be decoded.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "tests/support/build_paths.h"
#include "tests/support/temp_env.h"

namespace {

// Runs a program to its end; its standard output, or its standard error with errors.
QString RunProgram(const QString& program, const QStringList& arguments, bool errors = false,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromLocal8Bit(errors ? process.readAllStandardError() : process.readAllStandardOutput());
}

QString WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = zv::test::TempEnv::root() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

void PutLe(QByteArray& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Frames of MPEG-1 layer III at 128 kbit/s and 44.1 kHz whose side information and data are
// zero: silence that a tag reader takes as an MP3 without decoding a sample.
QByteArray SilentMp3Frames(int frames)
{
    constexpr int kFrameBytes = 417;
    QByteArray bytes;
    for (int i = 0; i < frames; ++i) {
        bytes.append("\xFF\xFB\x90\x64", 4);
        bytes.append(QByteArray(kFrameBytes - 4, '\0'));
    }
    return bytes;
}

// A WAV of 24-bit samples, which only the FFmpeg decoder reads: its length has to be decoded.
// A mono WAV of the format `tag` (1 PCM, 6 A-law) with samples of `bits` bits, all zero.
QByteArray MonoWav(std::uint32_t rate, std::uint32_t frames, std::uint32_t tag, std::uint32_t bits)
{
    const std::uint32_t frameBytes = bits / 8;
    const std::uint32_t dataBytes = frames * frameBytes;
    QByteArray bytes("RIFF");
    PutLe(bytes, 36 + dataBytes, 4);
    bytes.append("WAVEfmt ");
    PutLe(bytes, 16, 4);
    PutLe(bytes, tag, 2);
    PutLe(bytes, 1, 2);  // mono
    PutLe(bytes, rate, 4);
    PutLe(bytes, rate * frameBytes, 4);
    PutLe(bytes, frameBytes, 2);
    PutLe(bytes, bits, 2);
    bytes.append("data");
    PutLe(bytes, dataBytes, 4);
    bytes.append(QByteArray(static_cast<qsizetype>(dataBytes), '\0'));
    return bytes;
}

// The libraries the dynamic loader reports opening while zv-tagdump reads the file.
QString LoadedWhileReading(const QString& file)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    return RunProgram(zv::test::programPath("zv-tagdump"), {file}, true, environment);
}

const QRegularExpression kForbidden(QStringLiteral(R"(^\s*(lib(portaudio|av[a-z]*|sw[a-z]*)\.so\S*))"),
                                    QRegularExpression::MultilineOption);

TEST(TagdumpLibraries, LinksNeitherSoundOutputNorFfmpeg)
{
    const QString listed = RunProgram(QStringLiteral("ldd"), {zv::test::programPath("zv-tagdump")});
    // ldd itself worked: the tool's own Qt is listed.
    ASSERT_TRUE(listed.contains(QStringLiteral("libQt6Core")));
    QStringList found;
    for (auto it = kForbidden.globalMatch(listed); it.hasNext();)
        found.append(it.next().captured(1));
    EXPECT_EQ(found.join(QLatin1Char(' ')).toStdString(), "");
}

TEST(TagdumpLibraries, Mp3NeverLoadsTheDecoderModule)
{
    const QString mp3 = WriteFile(QStringLiteral("silence.mp3"), SilentMp3Frames(200));
    const QString loaded = LoadedWhileReading(mp3);
    // The trace worked: the tool's own Qt is in it.
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Core")));
    EXPECT_FALSE(loaded.contains(QStringLiteral("libzv_bass_ffmpeg")));
    EXPECT_FALSE(loaded.contains(QStringLiteral("libavcodec")));
}

// Integer PCM tells its length in its header; a WAV of another codec is measured by decoding.
TEST(TagdumpLibraries, WavThatNeedsDecodingLoadsTheModuleAndGetsItsLength)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool decoded;
    } cases[] = {
        {"alaw.wav", MonoWav(16000, 32000, 6, 8), true},
        {"tone24.wav", MonoWav(8000, 16000, 1, 24), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wav = WriteFile(QString::fromLatin1(c.name), c.bytes);
        const QString loaded = LoadedWhileReading(wav);
        ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Core")));
        EXPECT_EQ(loaded.contains(QStringLiteral("libzv_bass_ffmpeg")), c.decoded);
        const QString json = RunProgram(zv::test::programPath("zv-tagdump"), {wav});
        EXPECT_TRUE(json.contains(QStringLiteral("\"duration\":2"))) << json.toStdString();
    }
}

}  // namespace
