// The installation as a Linux desktop meets it: "cmake --install" into a prefix leaves the
// commands <prefix>/bin/zorvane, zorvane-studio and zorvane-miniplayer and one menu entry each,
// and the command line of each entry, read as a desktop reads it, starts its mode.

#include "foundation/files/shell_link.h"
#include "foundation/process/instance_lookup.h"
#include "platform/win/window.h"
#include "tests/support/build_install.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

using zv::test::pumpUntil;

class InstalledCommands : public testing::Test {
protected:
    void SetUp() override
    {
        // A blank in the prefix: the entries must quote the commands' path.
        prefix = zv::test::TempEnv::root() + QStringLiteral("/opt/zor vane");
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString failed = zv::test::installBuild(prefix, env);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }

    QString prefix;
    QProcessEnvironment env;
};

TEST_F(InstalledCommands, EachMenuEntryStartsItsModeThroughItsCommand)
{
    // A song of an album folder, as a file manager's "Open With" hands it to the studio.
    const QString album = zv::test::TempEnv::root() + QStringLiteral("/music/Band - Album");
    const QString song = album + QStringLiteral("/01 Song.wav");
    zv::test::writeAll(song, zv::test::toneWav(44100));

    const struct {
        const char* entry;
        const char* command;
        QStringList files;
        QByteArray started;
        win::HWND (*window)();
    } cases[] = {
        {"zorvane.desktop", "zorvane", {}, "Zorvane: theater started offscreen", FindTheaterWindow},
        {"zorvane-studio.desktop",
         "zorvane-studio",
         {song},
         "Zorvane: studio started offscreen",
         FindStudioWindow},
        {"zorvane-miniplayer.desktop",
         "zorvane-miniplayer",
         {},
         "Zorvane: mini player started offscreen",
         FindMiniPlayerWindow},
    };
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty() && zv::test::inCi())
        ADD_FAILURE() << "desktop-file-validate is not installed; scripts/bootstrap.sh installs it";

    EXPECT_FALSE(QImage(prefix + QStringLiteral("/share/icons/hicolor/256x256/apps/zorvane.png")).isNull());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const QString command = prefix + QStringLiteral("/bin/") + QString::fromLatin1(c.command);
        EXPECT_TRUE(QFileInfo(command).isExecutable());
        const QString entryPath
            = prefix + QStringLiteral("/share/applications/") + QString::fromLatin1(c.entry);
        if (!validator.isEmpty()) {
            QProcess validate;
            validate.setProcessChannelMode(QProcess::MergedChannels);
            validate.start(validator, {entryPath});
            ASSERT_TRUE(validate.waitForFinished(30000));
            const QByteArray said = validate.readAll();
            EXPECT_EQ(validate.exitCode(), 0) << said.constData();
            EXPECT_EQ(said, QByteArray()) << said.constData();
        }
        // Read as a menu reads it: the quoted command of Exec, its field code left for the files.
        TShellLinkData entry;
        ASSERT_EQ(ReadShellLink(entryPath, entry, false, true), kShellLinkOk);
        EXPECT_EQ(entry.Target, command);
        EXPECT_EQ(entry.IconLocation, QStringLiteral("zorvane"));
        if (!c.files.isEmpty())
            EXPECT_TRUE(zv::test::readFile(entryPath).contains(" %F\n"));
        const QStringList arguments = QProcess::splitCommand(entry.Arguments) + c.files;

        QProcess start;
        start.setProcessEnvironment(env);
        start.start(entry.Target, arguments);
        ASSERT_TRUE(start.waitForStarted(10000));
        QByteArray out;
        EXPECT_TRUE(pumpUntil([&] {
            out += start.readAllStandardOutput();
            return out.contains("to stop it");
        })) << start.readAllStandardError().constData();
        EXPECT_TRUE(out.contains(c.started)) << out.constData();
        EXPECT_TRUE(pumpUntil([&] { return win::IsWindowVisible(c.window()); }));
        // The command hands its process over to the program: the signal reaches the program,
        // which closes as its Exit does.
        ::kill(static_cast<pid_t>(start.processId()), SIGTERM);
        EXPECT_TRUE(start.waitForFinished(30000));
        EXPECT_EQ(start.exitCode(), 0);
    }
}

}  // namespace
