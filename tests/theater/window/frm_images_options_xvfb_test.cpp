// The options opened from the real theater window on an X server of its own: the test program
// runs itself again there (Qt on the server), the window shows the options on the Audio page's
// equalizer, and the server's pixels of the options window are compared with what the window
// drew of its panel, whose chosen pages the panel reports. Then a click of the pointer (xdotool)
// on an equalizer bar moves it: the window's settings take the bar's new position, and the
// server shows the window's new drawing. The server's pictures are kept in the build folder
// (options-on-xvfb*.png) for a person to look at.

#include "theater/window/equalizer_page.h"
#include "theater/window/frm_images.h"
#include "theater/window/options_pages.h"
#include "theater/window/options_panel.h"

#include "audio/audio_manager.h"
#include "foundation/process/program_globals.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/range_controls.h"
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

#include <string>

namespace {

constexpr char kChildVariable[] = "ZV_OPTIONS_ON_XVFB";

// The options window's client area as the X server shows it.
QImage shownByServer(TfrmThOptions& host)
{
    const QWidget& window = *host.Widget();
    const QPoint at = window.mapToGlobal(QPoint(0, 0));
    return window.screen()->grabWindow(0, at.x(), at.y(), window.width(), window.height()).toImage();
}

// What the window drew of the options host equals what the server shows, once it does; both
// pictures kept under the name.
bool serverShowsWhatWasDrawn(TfrmThOptions& host, const char* name)
{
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
    shown.save(zv::test::buildPath((std::string(name) + ".png").c_str()));
    drawn.save(zv::test::buildPath((std::string(name) + "-drawn.png").c_str()));
    return same;
}

// xdotool on this process's server (DISPLAY), as a user's pointer.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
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
    EXPECT_TRUE(serverShowsWhatWasDrawn(host, "options-on-xvfb"))
        << "the X server shows other pixels than the options window drew";

    // The chosen pages are the ones on the screen: each one's widget shows, the others' do not.
    EXPECT_TRUE(panel.tabEqualizer->Widget()->isVisible());
    EXPECT_FALSE(panel.tabSleepTimer->Widget()->isVisible());
    EXPECT_FALSE(panel.tabGUI->Widget()->isVisible());
    const QRect options(host.Widget()->mapToGlobal(QPoint(0, 0)), host.Widget()->size());
    const QRect theater(window.Widget()->mapToGlobal(QPoint(0, 0)), window.Widget()->size());
    EXPECT_LE(std::abs(options.center().x() - theater.center().x()), 1) << "centred on the theater";
    EXPECT_LE(std::abs(options.center().y() - theater.center().y()), 1) << "centred on the theater";

    // The bars move only with the equalizer on: a click on its box switches it on in the engine.
    TEqualizerPage& equalizer = window.OptionsPages()->Equalizer;
    const auto clickAt = [](const QWidget& widget, QPoint inside) {
        const QPoint at = widget.mapToGlobal(inside);
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                        QString::number(at.y())})
            && xdotool({QStringLiteral("click"), QStringLiteral("1")});
    };
    if (!equalizer.cbEqualizer->Checked()) {
        const QWidget& box = *equalizer.cbEqualizer->Widget();
        ASSERT_TRUE(clickAt(box, QPoint(8, box.height() / 2))) << "xdotool is needed";
        ASSERT_TRUE(zv::test::pumpUntil([&] { return equalizer.cbEqualizer->Checked(); }, 30000));
    }
    EXPECT_TRUE(gAudioManager.load()->GetEqualizerEnabled());
    EXPECT_TRUE(window.Settings().FX.UseEqualizer);

    // A click on the fifth band's bar, away from its handle, moves it a page: the settings take
    // the new position and the server shows the window's new drawing.
    vcl::TTrackBar& bar = *equalizer.tbEQ[4];
    const int before = bar.Position();
    const QWidget& slider = *bar.Widget();
    ASSERT_TRUE(clickAt(slider, QPoint(slider.width() / 2, slider.height() - 6)));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return bar.Position() != before; }, 30000))
        << "the click did not move the bar";
    EXPECT_EQ(window.Settings().FX.EQ[4], bar.Position());
    EXPECT_TRUE(serverShowsWhatWasDrawn(host, "options-on-xvfb-moved"))
        << "after the click the X server shows other pixels than the options window drew";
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
