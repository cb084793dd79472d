// The engine on a machine without a sound card: the fake device refuses every card, so the
// engine has to fall back to the silent device 0 (here the stepped one) and still play.

#include <QFile>

#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "foundation/text/log.h"
#include "platform/bass/output/stepped_output.h"
#include "tests/platform/bass/audio_fixtures.h"

namespace zv::test {
namespace {

const QString kFallbackLine = QStringLiteral("No sound output could be opened");

class EngineOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        bass::UseSteppedOutput(true);
        bass::RefuseSoundCards(true);
        logFile = TempPath(QStringLiteral("engine-output.log"));
        QFile::remove(logFile);
        ASSERT_TRUE(OpenLog(logFile));
    }
    void TearDown() override
    {
        CloseLog();
        gSilentOutput.store(false);
        bass::RefuseSoundCards(false);
        bass::UseSteppedOutput(false);
    }

    // Starts an engine, plays a tone on deck 1 and steps the device; whether sound came out.
    bool StartAndPlay()
    {
        auto engine = std::make_unique<TAudioManager>(0, 1500, 1);
        TAudioDevice* deck = engine->GetDeck(1);
        const bool opened
            = deck->Open(WriteToneWav(QStringLiteral("fallback.wav"), 44100), false, 0, false, 0, 100);
        bool heard = false;
        for (int step = 0; opened && step < 20 && !heard; ++step) {
            bass::BASS_Update();
            for (float sample : bass::StepOutput(2048))
                heard = heard || sample != 0.0f;
        }
        engine->Shutdown();
        engine.reset();
        bass::BASS_Free();
        return heard;
    }

    int FallbackLines()
    {
        CloseLog();
        QFile file(logFile);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return static_cast<int>(QString::fromUtf8(file.readAll()).count(kFallbackLine));
    }

    QString logFile;
};

// The notice is the process's: said at its first start without a card and never again in it, so
// a repeated run of this test in the same process finds it said already.
TEST_F(EngineOutput, WithoutASoundCardItPlaysOnDeviceZeroAndSaysSoOnce)
{
    static bool saidInThisProcess = false;
    const int lines = saidInThisProcess ? 0 : 1;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(StartAndPlay());
    EXPECT_TRUE(StartAndPlay());
    const QString printed = QString::fromStdString(::testing::internal::GetCapturedStderr());
    saidInThisProcess = true;
    EXPECT_EQ(FallbackLines(), lines);
    // Also where no log is kept: one line on the standard error, and nothing else.
    EXPECT_EQ(printed.count(QLatin1Char('\n')), lines) << printed.toStdString();
    EXPECT_EQ(printed.contains(QStringLiteral("No sound card could be opened")), lines == 1)
        << printed.toStdString();
}

// With a card allowed, only the setting keeps the engine on device 0 (the stepped one).
TEST_F(EngineOutput, TheSilentSettingPlaysOnDeviceZeroWithoutAWarning)
{
    bass::RefuseSoundCards(false);
    gSilentOutput.store(true);
    EXPECT_TRUE(StartAndPlay());
    EXPECT_EQ(FallbackLines(), 0);
}

}  // namespace
}  // namespace zv::test
