// The two ways another program ends a running theater, each on the built program in this test's
// own fresh folders: "TerminateZorvane" ends the process at once and writes nothing (no setting
// of its closing, no scrobble backlog, no album cache), "QuitZorvane" runs the closing sequence,
// which writes them. The album cache holds a folder the library no longer has, so the theater
// has a changed cache to write.

#include "foundation/process/instance_lookup.h"
#include "foundation/system/settings_store.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "platform/win/runtime_folder.h"
#include "platform/win/window.h"
#include "tests/programs/zorvane/installation.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

using zv::test::pumpUntil;

constexpr int kEndingWaitMs = 60000;

class TheaterEnding : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installForTest());
        const QString root = zv::test::TempEnv::root() + QStringLiteral("/music");
        for (const char* album : {"/kept/Amber - First", "/gone/Blue - Second"}) {
            QDir().mkpath(root + QLatin1String(album));
            zv::test::writeAll(root + QLatin1String(album) + QStringLiteral("/01 One.wav"),
                               zv::test::toneWav(44100));
        }
        QDir().mkpath(QFileInfo(cache).path());
        QProcess scan;
        scan.start(zv::test::programPath("zv-scan"), {root, QStringLiteral("--cache"), cache});
        ASSERT_TRUE(scan.waitForFinished(kEndingWaitMs));
        ASSERT_EQ(scan.exitCode(), 0) << scan.readAllStandardError().toStdString();
        cached = zv::test::readFile(cache);
        ASSERT_TRUE(cached.contains("Blue - Second"));
        TkxIniFile settings(gRegistryRoot);
        settings.WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        settings.WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"),
                                    root + QStringLiteral("/kept"));
    }
    void TearDown() override
    {
        if (theater.state() != QProcess::NotRunning) {
            theater.kill();
            theater.waitForFinished(5000);
        }
    }

    // Starts the theater and waits until its window shows; its window, 0 when it did not show.
    win::HWND startShown()
    {
        theater.setProcessChannelMode(QProcess::MergedChannels);
        theater.start(zv::test::programPath("Zorvane"), {QStringLiteral("/Theater")});
        win::HWND window = 0;
        if (!theater.waitForStarted(10000)
            || !pumpUntil([&] { return (window = FindTheaterWindow()) != 0 && win::IsWindowVisible(window); },
                          kEndingWaitMs))
            return 0;
        return window;
    }
    // Whether it ended by itself with status 0.
    bool endedCleanly()
    {
        return pumpUntil([this] { return theater.state() == QProcess::NotRunning; }, kEndingWaitMs)
            && theater.exitStatus() == QProcess::NormalExit && theater.exitCode() == 0;
    }

    // Starts the theater and waits until its window shows; then how it ends on the message.
    bool startAndSend(const char* message)
    {
        const win::HWND window = startShown();
        if (!window)
            return false;
        win::PostMessage(window, win::RegisterWindowMessage(QString::fromLatin1(message)), 0, 0);
        return endedCleanly();
    }

    // What only the closing sequence writes.
    struct Written {
        bool streams, displayMode, colorScheme, backlog, albumCache;
    };
    Written written() const
    {
        TkxIniFile settings(gRegistryRoot);
        const auto has = [&](const char* section, const char* key) {
            return settings.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString())
                != QString();
        };
        const QString data = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Zorvane");
        return {has("Streams", "Active"), has("DisplayModes", "MaxiRight"), has("Colors", "ColorScheme"),
                QFile::exists(data + QStringLiteral("/LastFM/LastFMCache.txt")),
                zv::test::readFile(cache) != cached};
    }

    const QString cache
        = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Zorvane/Cache/MusicDB.mpc");
    QByteArray cached;
    QProcess theater;
};

TEST_F(TheaterEnding, TerminateZorvaneEndsTheProcessWithoutWritingAndQuitZorvaneWrites)
{
    ASSERT_TRUE(startAndSend("TerminateZorvane")) << theater.readAll().toStdString();
    const Written terminated = written();
    EXPECT_FALSE(terminated.streams);
    EXPECT_FALSE(terminated.displayMode);
    EXPECT_FALSE(terminated.colorScheme);
    EXPECT_FALSE(terminated.backlog);
    EXPECT_FALSE(terminated.albumCache);

    ASSERT_TRUE(startAndSend("QuitZorvane")) << theater.readAll().toStdString();
    const Written quit = written();
    EXPECT_TRUE(quit.streams);
    EXPECT_TRUE(quit.displayMode);
    EXPECT_TRUE(quit.colorScheme);
    EXPECT_TRUE(quit.backlog);
    EXPECT_TRUE(quit.albumCache);
}

// A session's end (SIGTERM at logout, SIGHUP when its terminal goes) and Ctrl+C close the theater
// as "QuitZorvane" does: the closing sequence writes all it writes, and the end is clean.
TEST_F(TheaterEnding, EndSignalsRunTheClosingSequence)
{
    // Each end starts from the cache the scan wrote, which the close changes; the backlog is
    // written only by the close.
    const QString digest = cache + QStringLiteral(".crc");
    const QByteArray digestBytes = zv::test::readFile(digest);
    const QString backlog
        = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Zorvane/LastFM/LastFMCache.txt");
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        zv::test::writeAll(cache, cached);
        if (!digestBytes.isEmpty())
            zv::test::writeAll(digest, digestBytes);
        QFile::remove(backlog);
        ASSERT_NE(startShown(), 0u) << theater.readAll().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(theater.processId()), signal), 0);
        ASSERT_TRUE(endedCleanly()) << theater.readAll().toStdString();
        const Written closed = written();
        EXPECT_TRUE(closed.backlog);
        EXPECT_TRUE(closed.albumCache);
    }
}

// A session's end that comes while the theater is still starting (a desktop's quit right after
// the start) is not lost nor deadly: once its window is there it closes as on a later SIGTERM,
// and the closing sequence writes what it writes.
TEST_F(TheaterEnding, ASigtermWhileTheTheaterStartsClosesItOnceItsWindowIsThere)
{
    const QString backlog
        = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Zorvane/LastFM/LastFMCache.txt");
    // The lock that keeps a single theater is the start's first step: the signal is sent then.
    const QString runtime = win::RuntimeFolder();
    ASSERT_FALSE(runtime.isEmpty());
    const auto startLock = [&] {
        return !QDir(runtime)
                    .entryList({QStringLiteral("mutex-Zorvane-SingleInstance2-*.lock")}, QDir::Files)
                    .isEmpty();
    };
    ASSERT_FALSE(startLock());
    theater.setProcessChannelMode(QProcess::MergedChannels);
    theater.start(zv::test::programPath("Zorvane"), {QStringLiteral("/Theater")});
    ASSERT_TRUE(theater.waitForStarted(10000));
    ASSERT_TRUE(pumpUntil(startLock, kEndingWaitMs));
    ASSERT_EQ(FindTheaterWindow(), 0u) << "the signal comes too late to test the start";
    ASSERT_EQ(::kill(static_cast<pid_t>(theater.processId()), SIGTERM), 0);
    ASSERT_TRUE(endedCleanly()) << "exit status " << int(theater.exitStatus()) << ", code "
                                << theater.exitCode() << "\n"
                                << theater.readAll().toStdString();
    EXPECT_TRUE(QFile::exists(backlog));
}

}  // namespace
