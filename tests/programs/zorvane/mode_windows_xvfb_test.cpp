// The built main program in the theater and in the studio on an X server of its own: each mode
// shows the real splash window while it loads (the theater's log says so, step by step), and
// once it runs, its windows are the mode's own: the theater's window with its options host,
// about box and lyrics editor, the studio's window alone. No placeholder but the theater's own
// window is left.

#include "foundation/process/instance_lookup.h"
#include "foundation/system/settings_store.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "tests/programs/zorvane/accessible_tables.h"
#include "tests/programs/zorvane/installation.h"
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/xvfb.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

using namespace win;

namespace {

using zv::test::pumpUntil;

// Every window of the running programs as "class: title", in creation order.
QStringList windowListing()
{
    QStringList windows;
    EnumWindows(
        [&](HWND h, LPARAM) {
            windows.append(GetClassName(h) + QStringLiteral(": ") + GetWindowText(h));
            return true;
        },
        0);
    return windows;
}

class ModeWindowsOnXvfb : public testing::Test {
protected:
    void SetUp() override
    {
        ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
        ASSERT_TRUE(installForTest());
        // A user who has run the program before: the theater opens no first-run wizard.
        TkxIniFile(gRegistryRoot)
            .WriteSectionInteger(QStringLiteral("FirstRun"), QStringLiteral("HasRun"), 1);
        gWmQuit = RegisterWindowMessage(QStringLiteral("QuitZorvane"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // A session bus of its own, as a desktop session has.
        ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty(),
                        "dbus-daemon is not installed");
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

    // Starts the mode and waits until its windows are listed as expected; the listing seen last,
    // one window a line.
    QString startAndList(const QStringList& arguments, const std::function<HWND()>& mainWindow,
                         const QStringList& expected)
    {
        program.start(zv::test::programPath("Zorvane"), arguments);
        if (!program.waitForStarted(10000))
            return QStringLiteral("not started");
        HWND window = 0;
        if (!pumpUntil([&] { return (window = mainWindow()) != 0 && IsWindowVisible(window); }, 60000))
            return QStringLiteral("no main window");
        QStringList listing;
        pumpUntil([&] { return (listing = windowListing()) == expected; }, 30000);
        return listing.join(QLatin1Char('\n'));
    }

    // Quits the program through its main window and waits for its end.
    void quit(HWND window)
    {
        PostMessage(window, gWmQuit, 0, 0);
        pumpUntil([this] { return program.state() == QProcess::NotRunning; }, 30000);
        EXPECT_EQ(program.state(), QProcess::NotRunning);
        EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
    }

    zv::test::Xvfb server {QSize(1024, 768)};
    TTestSessionBus bus;
    QProcess program;
};

TEST_F(ModeWindowsOnXvfb, TheTheaterShowsTheSplashAndCreatesItsDialogs)
{
    const QStringList expected {QStringLiteral("TfrmImages: Zorvane - Theater"),
                                QStringLiteral("TfrmThOptions: "), QStringLiteral("TfrmAbout: About Zorvane"),
                                QStringLiteral("TfrmEditText: Edit Lyrics"),
                                // The hook module's client of the now-playing snapshot, made
                                // once the module holds its name on the session bus.
                                QStringLiteral("TZorvaneHookClient: ")};
    EXPECT_EQ(startAndList(
                  {QStringLiteral("/Theater")}, [] { return FindTheaterWindow(); }, expected)
                  .toStdString(),
              expected.join(QLatin1Char('\n')).toStdString())
        << program.readAll().toStdString();
    quit(FindTheaterWindow());

    // The splash came before the windows and went once the theater's window showed.
    QStringList steps;
    const QString log
        = QFile::decodeName(qgetenv("HOME")) + QStringLiteral("/Documents/Zorvane/Service/Logfile.txt");
    for (const QString& line : zv::test::readLines(log)) {
        for (const char* step :
             {" Verifying Installation", " Splash Create", " Splash Show", " Creating Ratings",
              " Splash close query", " Splash Close", " Splash Hide", " Splash already shown"})
            if (line.endsWith(QLatin1String(step)))
                steps << QString::fromLatin1(step).trimmed();
    }
    EXPECT_EQ(steps,
              (QStringList {QStringLiteral("Verifying Installation"), QStringLiteral("Splash Create"),
                            QStringLiteral("Splash Show"), QStringLiteral("Creating Ratings"),
                            QStringLiteral("Splash close query"), QStringLiteral("Splash Close"),
                            QStringLiteral("Splash Hide")}));
}

TEST_F(ModeWindowsOnXvfb, TheStudioRunsItsWindowAlone)
{
    // The studio window makes its own options dialog as it starts.
    const QStringList expected {QStringLiteral("TfZorvane: Zorvane - Studio, go www.kestrune.com"),
                                QStringLiteral("TfrmConfig: Configuration")};
    EXPECT_EQ(startAndList(
                  {QStringLiteral("/Studio")}, [] { return FindStudioWindow(); }, expected)
                  .toStdString(),
              expected.join(QLatin1Char('\n')).toStdString())
        << program.readAll().toStdString();
    quit(FindStudioWindow());
}

}  // namespace
