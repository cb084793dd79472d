// The hint panel on an X server of its own: the test program runs itself again there (Qt on the
// server) with the real window, moves the server's pointer over the play button with xdotool,
// and the panel shows the play button's hint in the window once the pointer has rested.

#include "theater/window/frm_images/frm_images.h"

#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"
#include "tests/support/xdotool_moves.h"
#include "tests/support/xvfb.h"
#include "tests/theater/window/scanned_window.h"
#include "tests/theater/window/wizard_asked.h"

#include <QDir>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

// Named: the unity build joins this file with the other window tests.
namespace hint_on_xvfb {

constexpr char kChildVariable[] = "ZV_HINT_ON_XVFB";
constexpr int kLimitMs = 60000;
// The play bar's play button (shown while nothing plays).
constexpr int kPlayButtonId = 510;

TEST(HintOnXvfb, ThePointerRestingOnThePlayButtonShowsItsHint)
{
    if (!qEnvironmentVariableIsSet(kChildVariable)) {
        zv::test::runCurrentTestOnXvfb(kChildVariable, QSize(1280, 1024), 3 * kLimitMs);
        return;
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(zv::test::InitTheaterEnvironment());
    gSilentOutput = true;
    const QString root = zv::test::TempEnv::root() + QStringLiteral("/hint-on-xvfb-music");
    zv::test::WriteNumberedLibrary(root, 1);
    // The skin and the hints the installed program reads from its own folders.
    gSkinsDir = zv::test::sourcePath("resources/skins");
    gHelpInfos->LoadFromFile(zv::test::sourcePath("resources/help/help.txt"));

    // The run is this account's first start: the script answers the first-run wizard, which
    // would otherwise take the pointer meant for the window.
    vcl::ScriptedPrompt wizard;
    std::unique_ptr<TFrmImages> window;
    ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, 1));
    ASSERT_TRUE(zv::test::pumpUntil(
        [&] { return window->Widget()->windowHandle() && window->Widget()->windowHandle()->isExposed(); },
        kLimitMs));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return AskedForTheWizard(wizard); }, kLimitMs));

    const QString hint = gHelpInfos->GetHelpHint(kPlayButtonId);
    ASSERT_FALSE(hint.isEmpty()) << "the play button has a hint of its own";
    const TElem* play = gElemManager->FindElemById(kPlayButtonId);
    ASSERT_NE(play, nullptr) << "the play bar shows its play button";
    const vcl::TRect button = play->Rect;
    const QPoint at = window->Surface().mapToGlobal(
        QPoint((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2));
    vcl::TPanel& panel = *gElemManager->HintPanel;
    ASSERT_FALSE(panel.Visible());

    ASSERT_TRUE(zv::test::RunXdotoolHere({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                          QString::number(window->Widget()->winId())}));
    ASSERT_TRUE(zv::test::RunXdotoolHere({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                          QString::number(at.x()), QString::number(at.y())}));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return panel.Visible(); }, kLimitMs)) << "no hint showed";
    // The panel is a label: a "&" of the text shows doubled in its caption.
    EXPECT_EQ(panel.Caption().replace(QStringLiteral("&&"), QStringLiteral("&")).toStdString(),
              hint.toStdString());
    // Inside the window, whose bottom the play bar is at.
    const vcl::TRect client = vcl::Rect(0, 0, window->ClientWidth(), window->ClientHeight());
    EXPECT_TRUE(client.Contains(vcl::TPoint(panel.Left(), panel.Top())));
    EXPECT_TRUE(
        client.Contains(vcl::TPoint(panel.Left() + panel.Width() - 1, panel.Top() + panel.Height() - 1)));

    window->FormClose();
    window.reset();
    QDir(root).removeRecursively();
}

}  // namespace hint_on_xvfb
