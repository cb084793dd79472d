// The theater's menus as a user meets them in the built programs on an X server of their own: the
// mini player beside a running theater, its options square clicked and "Exit Theater" chosen in
// the menu that opens, ends both programs cleanly.

#include "tests/programs/zorvane/theater_on_xvfb.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

// Named: the unity build joins this file with the other program tests.
namespace theater_menus_xvfb {

using zv::test::pumpUntil;

class TheaterMenusOnXvfb : public zv::test::TheaterOnXvfb {
protected:
    void SetUp() override
    {
        TheaterOnXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        root = zv::test::TempEnv::root() + QStringLiteral("/menus-music");
        QDir(root).removeRecursively();
        for (const char* name : {"/Amber Artist - First/01 One.wav", "/Blue Artist - Second/01 Two.wav"}) {
            const QString song = root + QString::fromLatin1(name);
            QDir().mkpath(QFileInfo(song).path());
            zv::test::writeAll(song, zv::test::toneWav(44100));
        }
        makeKnownLibrary(root);
    }
    void TearDown() override
    {
        if (mini.state() != QProcess::NotRunning) {
            mini.kill();
            mini.waitForFinished(5000);
        }
        TheaterOnXvfb::TearDown();
        QDir(root).removeRecursively();
    }

    QString root;
    QProcess mini;
};

TEST_F(TheaterMenusOnXvfb, TheMiniPlayersExitTheaterEndsTheMiniPlayerAndTheTheater)
{
    ASSERT_FALSE(start().isEmpty()) << theater.readAll().toStdString();
    mini.setProcessEnvironment(env);
    mini.setProcessChannelMode(QProcess::MergedChannels);
    mini.start(zv::test::programPath("Zorvane"), {QStringLiteral("/MiniPlayer")});
    ASSERT_TRUE(mini.waitForStarted(10000));
    const QString strip = server.visibleWindowNamed(QStringLiteral("^Zorvane - Mini$"), kWaitMs);
    ASSERT_FALSE(strip.isEmpty()) << mini.readAll().toStdString();

    // No window manager gives the strip the focus on a click: the test gives it first (a press
    // while the program is inactive is swallowed). The options square is the top line's first
    // cell, at the strip's top left corner.
    ASSERT_TRUE(server.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), strip}));
    const auto shown = [&] {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                        QString::number(mini.processId())})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .size();
    };
    const int before = shown();
    const QRect frame = geometry(strip);
    ASSERT_TRUE(server.click(frame.topLeft() + QPoint(8, 8)));
    ASSERT_TRUE(pumpUntil([&] { return shown() > before; }, kWaitMs))
        << "the strip's options menu did not open";
    screenshot(QStringLiteral("mini-options-menu"));
    // The bus does not list an open menu's items: the item's mnemonic, as a keyboard user picks it.
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("t")}));

    EXPECT_TRUE(pumpUntil([&] { return mini.state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_TRUE(pumpUntil([&] { return theater.state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_EQ(mini.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(mini.exitCode(), 0) << mini.readAll().toStdString();
    EXPECT_EQ(theater.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(theater.exitCode(), 0) << theater.readAll().toStdString();
}

}  // namespace theater_menus_xvfb
