// The built main program on an X server of its own loads no OpenGL while it starts: neither the
// theater nor the studio draws with it, and on a machine without a GPU the software renderer
// (its compiler included) is a fifth of a start. The web view makes its shared context when it
// shows its first page (the web view's own tests show one on an X server). Nor does it load the
// sound libraries: the sound card is opened when the first song plays.

#include "foundation/process/instance_lookup.h"
#include "foundation/system/settings_store.h"
#include "platform/win/window.h"
#include "tests/programs/zorvane/installation.h"
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/test_bus.h"
#include "tests/support/xvfb.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

// Named: the unity build joins this file with the other program tests.
namespace start_libraries_xvfb {

using zv::test::pumpUntil;

// The OpenGL libraries among those a process has mapped that only a context made loads: Qt's GL
// integration of the X platform, the GLX protocol and GL API libraries, and the software
// renderer with its compiler (the GL dispatch libraries come linked with Qt GUI).
const QRegularExpression kOpenGl(QStringLiteral(
    R"(/(libqxcb-\w+-integration\.so|\w+_dri\.so|libLLVM\S*|libglapi\S*|libxcb-glx\S*|libGL\.so\S*)$)"));
// The sound output's libraries: PortAudio and the ALSA and JACK it brings (JACK with Berkeley DB).
const QRegularExpression kSound(QStringLiteral(R"(/(libportaudio\S*|libasound\S*|libjack\S*|libdb-\S*)$)"));

// The libraries among those the process has mapped whose file name the pattern captures.
QStringList loadedLibraries(qint64 pid, const QRegularExpression& pattern)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no maps)")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch match = pattern.match(QString::fromLocal8Bit(line));
        if (match.hasMatch() && !found.contains(match.captured(1)))
            found << match.captured(1);
    }
    return found;
}

struct StartMode {
    const char* name;
    QStringList arguments;
    std::function<win::HWND()> mainWindow;
};

class StartLibrariesOnXvfb : public testing::TestWithParam<StartMode> {
protected:
    void SetUp() override
    {
        ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
        ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty(),
                        "dbus-daemon is not installed");
        ASSERT_TRUE(installForTest());
        // A user who has run the program before: the theater opens no first-run wizard.
        TkxIniFile(gRegistryRoot)
            .WriteSectionInteger(QStringLiteral("FirstRun"), QStringLiteral("HasRun"), 1);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The user's own choice of GL integration is left to them; the test makes none.
        env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
        ASSERT_TRUE(bus.Start(env)) << bus.Why().toStdString();
        program.setProcessEnvironment(bus.ProgramEnvironment(env));
        program.setProcessChannelMode(QProcess::MergedChannels);
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    zv::test::Xvfb server {QSize(1024, 768)};
    TTestSessionBus bus;
    QProcess program;
};

TEST_P(StartLibrariesOnXvfb, TheShownWindowHasLoadedNoOpenGlAndNoSoundOutput)
{
    program.start(zv::test::programPath("Zorvane"), GetParam().arguments);
    ASSERT_TRUE(program.waitForStarted(10000));
    win::HWND window = 0;
    ASSERT_TRUE(pumpUntil(
        [&] { return (window = GetParam().mainWindow()) != 0 && win::IsWindowVisible(window); }, 60000))
        << program.readAll().toStdString();
    EXPECT_EQ(loadedLibraries(program.processId(), kOpenGl).join(QLatin1Char(' ')).toStdString(), "");
    EXPECT_EQ(loadedLibraries(program.processId(), kSound).join(QLatin1Char(' ')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StartLibrariesOnXvfb,
    testing::Values(StartMode {"Theater", {QStringLiteral("/Theater")}, [] { return FindTheaterWindow(); }},
                    StartMode {"Studio", {}, [] { return FindStudioWindow(); }}),
    [](const testing::TestParamInfo<StartMode>& info) { return std::string(info.param.name); });

}  // namespace start_libraries_xvfb
