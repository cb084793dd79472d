// The hint panel of the real theater window, offscreen on the fake clock: a hovered element's
// hint shows after its delay, follows the resting cursor to the element now under it, and hides
// after its time; and the registry's activation change repaints the window.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "drawing/elems.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/timer.h"
#include "tests/support/event_pump.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "theater/window/input/hint_panel.h"

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace hint_panel_test {

using zv::test::pumpUntil;

constexpr int kAlbums = 3;

class FrmImagesHintTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/hint-music");
        zv::test::WriteNumberedLibrary(root, kAlbums);
    }
    void TearDown() override
    {
        clock.reset();
        window.reset();
        QDir(root).removeRecursively();
    }

    // The cursor rests at the client point (no move is sent).
    void restAt(const vcl::TPoint& client)
    {
        const QPoint screen = window->ClientWidget()->mapToGlobal(QPoint(client.x(), client.y()));
        input.SetCursorPos(vcl::TPoint(screen.x(), screen.y()));
    }
    // The cursor moves to the client point: the registry looks at the element there.
    QString hoverAt(const vcl::TPoint& client)
    {
        restAt(client);
        gElemManager->MouseMove(client, false);
        return gElemManager->HintTimer->Enabled() ? gElemManager->HintPanel->Caption() : QString();
    }

    QString root;
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    vcl::FakeInputState input;
    std::unique_ptr<TFrmImages> window;
    std::optional<vcl::FakeClock> clock;
};

TEST_F(FrmImagesHintTest, AHoveredElementsHintShowsAfterItsDelayFollowsTheRestingCursorAndHides)
{
    ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, kAlbums));
    window->RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
    window->Widget()->activateWindow();
    ASSERT_TRUE(pumpUntil([this] { return window->Widget()->isActiveWindow(); }));
    clock.emplace(1000);
    auto* hints = dynamic_cast<THintPanel*>(window->FindComponent(QStringLiteral("HintPanel")));
    ASSERT_NE(hints, nullptr);
    ASSERT_TRUE(hints->tmUpdateHint->Enabled()) << "on from the show";
    // Started on the real clock at the show: again on the fake one.
    hints->tmUpdateHint->SetEnabled(false);
    hints->tmUpdateHint->SetEnabled(true);
    ASSERT_EQ(gElemManager->HintPanel, hints->pnlHint) << "the registry has the window's panel";
    vcl::TPanel& panel = *gElemManager->HintPanel;
    EXPECT_FALSE(panel.Visible());

    // Two points of the window whose elements have hints of their own.
    std::optional<vcl::TPoint> first, second;
    QString firstHint, secondHint;
    for (int y = 3; y < window->ClientHeight() && !second; y += 6)
        for (int x = 3; x < window->ClientWidth() && !second; x += 6) {
            const QString hint = hoverAt(vcl::TPoint(x, y));
            if (hint.isEmpty())
                continue;
            if (!first) {
                first = vcl::TPoint(x, y);
                firstHint = hint;
            } else if (hint != firstHint) {
                second = vcl::TPoint(x, y);
                secondHint = hint;
            }
        }
    ASSERT_TRUE(second.has_value()) << "no two elements with hints";

    ASSERT_EQ(hoverAt(*first), firstHint);
    clock->Advance(750 - 1);
    EXPECT_FALSE(panel.Visible()) << "not before its delay";
    clock->Advance(1);
    ASSERT_TRUE(panel.Visible());
    EXPECT_EQ(panel.Caption(), firstHint);

    // The cursor now rests over the other element, with no move sent: the hint follows it.
    restAt(*second);
    clock->Advance(300);
    EXPECT_EQ(panel.Caption(), secondHint);

    // The new hint started its delay again; five seconds after it showed, it goes.
    clock->Advance(750);
    EXPECT_TRUE(panel.Visible());
    EXPECT_EQ(panel.Caption(), secondHint);
    clock->Advance(5000);
    EXPECT_FALSE(panel.Visible());
}

// A hint that shows when a menu opens goes at once: it does not stay over the menu for the rest
// of its five seconds.
TEST_F(FrmImagesHintTest, AShownHintGoesWhenAMenuOpens)
{
    ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, kAlbums));
    window->RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
    window->Widget()->activateWindow();
    ASSERT_TRUE(pumpUntil([this] { return window->Widget()->isActiveWindow(); }));
    clock.emplace(1000);
    vcl::TPanel& panel = *gElemManager->HintPanel;
    // An element with a hint and a menu of its own: the right click on it changes no hover.
    std::optional<vcl::TPoint> at;
    for (int y = 3; y < window->ClientHeight() && !at; y += 4)
        for (int x = 3; x < window->ClientWidth() && !at; x += 4)
            if (gElemManager->FindPopupElemAt(vcl::TPoint(x, y)) && !hoverAt(vcl::TPoint(x, y)).isEmpty())
                at = vcl::TPoint(x, y);
    ASSERT_TRUE(at.has_value()) << "no element with a hint and a menu";
    clock->Advance(750);
    ASSERT_TRUE(panel.Visible());

    vcl::InputPump pump {input};
    const std::size_t asked = prompt.Asked().size();
    pump.Click(&window->Surface(), *at, vcl::mbRight);
    ASSERT_GT(prompt.Asked().size(), asked) << "a menu opened";
    EXPECT_FALSE(panel.Visible());
}

// The application going to the background (and back) is an activation change of the element
// registry: the hovered elements are left and the window repaints.
TEST_F(FrmImagesHintTest, AnActivationChangeRepaintsTheWindow)
{
    ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, kAlbums));
    int presents = 0;
    window->Surface().OnPresent = [&](const QImage&, const vcl::TRect&) { ++presents; };
    for (const bool active : {false, true}) {
        presents = 0;
        input.SetApplicationActive(active);
        gElemManager->OnActivationTimer();
        EXPECT_GT(presents, 0) << "active " << active;
    }
    // No change, no repaint.
    presents = 0;
    gElemManager->OnActivationTimer();
    EXPECT_EQ(presents, 0);
}

}  // namespace hint_panel_test
