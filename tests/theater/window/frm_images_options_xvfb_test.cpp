// The options opened from the real theater window on an X server of its own: the test program
// runs itself again there (Qt on the server), the window shows the options on the Audio page's
// equalizer, and the server's pixels of the options window are compared with what the window
// drew of its panel, whose chosen pages the panel reports. The server's picture is kept in the
// build folder (options-on-xvfb.png) for a person to look at.

#include "theater/window/frm_images.h"
#include "theater/window/options_panel.h"

#include "foundation/process/program_globals.h"
#include "platform/vcl/prompt.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/library_host.h"
#include "tests/support/xvfb.h"
#include "theater/dialogs/options_host.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

constexpr char kChildVariable[] = "ZV_OPTIONS_ON_XVFB";

// The options window's client area as the X server shows it.
QImage shownByServer(TfrmThOptions& host)
{
    const QWidget& window = *host.Widget();
    const QPoint at = window.mapToGlobal(QPoint(0, 0));
    return window.screen()->grabWindow(0, at.x(), at.y(), window.width(), window.height()).toImage();
}

// In the process on the server: the window, its options and the two pictures.
void showOptionsOnTheServer()
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(zv::test::InitTheaterEnvironment());
    gSilentOutput = true;
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    TFrmImages window(QStringList {QStringLiteral("/Theater")});
    window.Show();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window.FirstShowDone(); }, 60000));
    TOptionsPanel& panel = *window.OptionsPanel();
    TfrmThOptions& host = *window.OptionsHost();

    window.ShowOptions(QStringLiteral("tabSoundFX"), QStringLiteral("tabEqualizer"));
    ASSERT_EQ(panel.ctrlOptionsPage->ActivePage(), panel.tabSoundFX);
    ASSERT_EQ(panel.pageSFX->ActivePage(), panel.tabEqualizer);
    // What the window drew of its options, against what the server shows, once it shows it.
    QImage drawn;
    QImage shown;
    const bool same = zv::test::pumpUntil(
        [&] {
            if (!host.Widget()->isVisible())
                return false;
            drawn = host.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            shown = shownByServer(host).convertToFormat(QImage::Format_RGB32);
            return !drawn.isNull() && drawn.size() == shown.size() && drawn == shown;
        },
        30000);
    shown.save(zv::test::buildPath("options-on-xvfb.png"));
    drawn.save(zv::test::buildPath("options-on-xvfb-drawn.png"));
    EXPECT_TRUE(same) << "the X server shows other pixels than the options window drew";

    // The chosen pages are the ones on the screen: each one's widget shows, the others' do not.
    EXPECT_TRUE(panel.tabEqualizer->Widget()->isVisible());
    EXPECT_FALSE(panel.tabSleepTimer->Widget()->isVisible());
    EXPECT_FALSE(panel.tabGUI->Widget()->isVisible());
    const QRect options(host.Widget()->mapToGlobal(QPoint(0, 0)), host.Widget()->size());
    const QRect theater(window.Widget()->mapToGlobal(QPoint(0, 0)), window.Widget()->size());
    EXPECT_LE(std::abs(options.center().x() - theater.center().x()), 1) << "centred on the theater";
    EXPECT_LE(std::abs(options.center().y() - theater.center().y()), 1) << "centred on the theater";
    window.FormClose();
}

TEST(FrmImagesOptionsOnXvfb, TheOptionsWindowShowsTheChosenPageAsTheWindowDrewIt)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        showOptionsOnTheServer();
        return;
    }
    zv::test::Xvfb server(QSize(1280, 1024));
    if (server.display().isEmpty())
        GTEST_SKIP() << server.why().toStdString();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FrmImagesOptionsOnXvfb.*")});
    ASSERT_TRUE(child.waitForFinished(120000)) << "the window on the server did not end";
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

}  // namespace
