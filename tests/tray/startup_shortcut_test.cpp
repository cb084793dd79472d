// "Load at Startup": the autostart entry in the user's XDG_CONFIG_HOME, and its Exec line read
// by the desktop's own launcher (gio), which starts the tray from a program folder whose name
// holds a blank and a quote.

#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/menus.h"
#include "platform/win/messages.h"
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"
#include "tests/tray/tray_fixture.h"
#include "tray/startup_shortcut.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

using StartupShortcut = zv::test::TrayFixture;

QByteArray entryText()
{
    QFile f(StartupShortcutPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(StartupShortcut, LoadAtStartupWritesAndRemovesTheAutostartEntry)
{
    EXPECT_EQ(StartupShortcutPath(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/ZorvaneTray.desktop"));
    const QString neighbour = QFileInfo(StartupShortcutPath()).path() + QStringLiteral("/other.desktop");
    QDir().mkpath(QFileInfo(neighbour).path());
    QFile(neighbour).open(QIODevice::WriteOnly);

    ASSERT_TRUE(tray().mnLoadAtStartup->Checked()) << "on by default";
    tray().mnLoadAtStartup->Click();
    EXPECT_FALSE(tray().mnLoadAtStartup->Checked());
    EXPECT_FALSE(QFileInfo::exists(StartupShortcutPath()));
    gSettings->SetSection(QStringLiteral("TrayApp"));
    EXPECT_FALSE(gSettings->ReadBoolValue(QStringLiteral("LoadAtStartup"), true));

    tray().mnLoadAtStartup->Click();
    EXPECT_TRUE(tray().mnLoadAtStartup->Checked());
    const QByteArray entry = entryText();
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"" + gExeFileName.toUtf8() + "\"\n")) << entry.constData();
    gSettings->SetSection(QStringLiteral("TrayApp"));
    EXPECT_TRUE(gSettings->ReadBoolValue(QStringLiteral("LoadAtStartup"), false));

    tray().mnLoadAtStartup->Click();
    EXPECT_FALSE(QFileInfo::exists(StartupShortcutPath()));
    EXPECT_TRUE(QFileInfo::exists(neighbour)) << "only our entry goes";
}

TEST_F(StartupShortcut, TheDesktopStartsTheTrayFromAFolderWithABlankAndAQuote)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    ZV_REQUIRE_TOOL(!gio.isEmpty(), "gio (the desktop's launcher) is not installed");
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/Program \"Files\" $HOME");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/ZorvaneTray");
    ASSERT_TRUE(QFile::copy(zv::test::programPath("ZorvaneTray"), program));
    ASSERT_TRUE(SetStartupShortcut(true, program));

    QProcess launch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    launch.setProcessEnvironment(env);
    launch.start(gio, {QStringLiteral("launch"), StartupShortcutPath()});
    ASSERT_TRUE(launch.waitForFinished(15000));
    EXPECT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().constData();
    // A sanitized program starting on two busy cores can take well over the default wait.
    ASSERT_TRUE(zv::test::pumpUntil([] { return FindTrayWindow() != 0; }, 60000));
    // Its window is listed a moment before its messages are taken: asked again until it ends.
    EXPECT_TRUE(zv::test::pumpUntil([] {
        win::PostMessage(FindTrayWindow(), gWmTerminate, 0, 0);
        return zv::test::pumpUntil([] { return FindTrayWindow() == 0; }, 1000);
    }));
}

}  // namespace
