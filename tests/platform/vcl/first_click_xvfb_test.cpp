// The click that activates a window of ours is a click in an active application: X delivers the
// press before the focus that the press itself asks for, and a window that takes only presses of
// an active application would otherwise ignore every first click into it (after the start, after
// a dialog closed, after another program had the focus). The test runs itself again on an X
// server of its own without a window manager and clicks into a form no one has focused.

#include "platform/vcl/forms.h"
#include "platform/vcl/input_state.h"

#include "tests/support/event_pump.h"
#include "tests/support/xdotool_moves.h"
#include "tests/support/xvfb.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

namespace first_click_on_xvfb {

constexpr char kChildVariable[] = "ZV_FIRST_CLICK_ON_XVFB";
constexpr int kLimitMs = 20000;

// Notes, at each press the form's client receives, whether the application counts as active.
class PressWatch final : public QObject {
public:
    std::vector<bool> ActiveAtPress;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ActiveAtPress.push_back(vcl::Input().ApplicationActive());
        return false;
    }
};

TEST(FirstClickOnXvfb, ThePressThatActivatesTheWindowCountsAsActive)
{
    if (!qEnvironmentVariableIsSet(kChildVariable)) {
        zv::test::runCurrentTestOnXvfb(kChildVariable, QSize(800, 600), 3 * kLimitMs);
        return;
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    vcl::TForm form(nullptr);
    form.SetClientSize(300, 200);
    form.SetBounds(100, 100, 300, 200);
    PressWatch watch;
    form.ClientWidget()->installEventFilter(&watch);
    form.Show();
    ASSERT_TRUE(zv::test::pumpUntil(
        [&] { return form.Widget()->windowHandle() && form.Widget()->windowHandle()->isExposed(); },
        kLimitMs));
    // No window manager gives the new window the focus: the application is not active yet.
    ASSERT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive);

    const QPoint inside = form.ClientWidget()->mapToGlobal(QPoint(150, 100));
    ASSERT_TRUE(zv::test::RunXdotoolHere({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                          QString::number(inside.x()), QString::number(inside.y()),
                                          QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return !watch.ActiveAtPress.empty(); }, kLimitMs));
    EXPECT_TRUE(watch.ActiveAtPress.front())
        << "the first press was taken for one of an inactive application";
    ASSERT_TRUE(zv::test::pumpUntil(
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, kLimitMs));
    EXPECT_TRUE(vcl::Input().ApplicationActive());
}

}  // namespace first_click_on_xvfb
