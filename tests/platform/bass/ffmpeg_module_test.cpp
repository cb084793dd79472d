// The FFmpeg decoder module is found and loaded on first use; a module that is missing,
// is no shared library, or lacks the entry makes every open fail with the layer's error
// code, never a crash.

#include <gtest/gtest.h>

#include <QFile>

#include <dlfcn.h>
#include <memory>

#include "platform/bass/bass.h"
#include "platform/bass/decode/ffmpeg_module.h"
#include "tests/platform/bass/audio_fixtures.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_env.h"

using namespace bass;
using namespace bass::detail;

namespace {

const std::string kBuiltModule
    = zv::test::buildPath("platform/bass/ffmpeg/").toStdString() + kFfmpegModuleFile;

std::string WriteNotALibrary()
{
    const QString path = zv::test::TempEnv::root() + QStringLiteral("/libnot_a_module.so");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an ELF file\n");
    return path.toStdString();
}

struct BrokenCase {
    const char* name;
    std::string path;
};

TEST(FfmpegModule, UnusableModuleFailsWithFileFormError)
{
    const QString wav = zv::test::WriteToneWav(QStringLiteral("module.wav"), 4410);
    const BrokenCase cases[] = {
        {"missing", "/nonexistent/libzv_bass_ffmpeg.so"},
        {"not a shared library", WriteNotALibrary()},
        // A real shared library (already loaded by this process) without the entry.
        {"no entry", "libvorbisfile.so.3"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        FfmpegModule module({c.path});
        int error = BASS_OK;
        EXPECT_EQ(module.Open(wav, error), nullptr);
        EXPECT_EQ(error, BASS_ERROR_FILEFORM);
    }
}

TEST(FfmpegModule, LaterPathServesWhenEarlierOnesFail)
{
    const QString wav = zv::test::WriteToneWav(QStringLiteral("module.wav"), 4410);
    FfmpegModule module({"/nonexistent/libzv_bass_ffmpeg.so", kBuiltModule});
    int error = BASS_ERROR_UNKNOWN;
    const auto decoder = module.Open(wav, error);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(error, BASS_OK);
    EXPECT_EQ(decoder->LengthFrames(), 4410);
}

TEST(FfmpegModule, NonAudioFileGivesTheDecodersError)
{
    const QString path = zv::test::TempEnv::root() + QStringLiteral("/text.mp3");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    FfmpegModule module({kBuiltModule});
    int error = BASS_OK;
    EXPECT_EQ(module.Open(path, error), nullptr);
    EXPECT_NE(error, BASS_OK);
}

TEST(FfmpegModule, ReadingTheHeaderStopsAtTheOpensTimeLimit)
{
    const QString wav = zv::test::WriteToneWav(QStringLiteral("limit.wav"), 4410);
    void* module = dlopen(kBuiltModule.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto entry = reinterpret_cast<FfmpegOpenEntry>(dlsym(module, kFfmpegEntryName));
    ASSERT_NE(entry, nullptr);
    const QByteArray name = wav.toUtf8();
    // A limit that has already run out stops the first read of the file.
    int error = BASS_OK;
    EXPECT_EQ(entry(name.constData(), 0, &error), nullptr);
    EXPECT_EQ(error, BASS_ERROR_TIMEOUT);
    // With time to spare the same file opens.
    error = BASS_ERROR_UNKNOWN;
    const std::unique_ptr<Decoder> decoder(entry(name.constData(), kFfmpegOpenLimitMs, &error));
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(error, BASS_OK);
    EXPECT_EQ(decoder->LengthFrames(), 4410);
}

TEST(FfmpegModule, ProgramFromTheBuildTreeLooksBesideItThenInTheModulesBuildFolder)
{
    const std::vector<std::string> paths = FfmpegModulePaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], zv::test::buildPath("tests/platform/bass/").toStdString() + kFfmpegModuleFile);
    EXPECT_EQ(paths[1], kBuiltModule);
}

}  // namespace
