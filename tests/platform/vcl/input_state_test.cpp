/*
 * Checks the input state that the key and cursor queries read, first with a fake in its place,
 * then with the real one. A fake replaces the global state from its construction to its
 * destruction, and the pump changes that fake while it sends events to a widget, so handlers see a
 * matching state. The real state learns of held keys from Qt key events, and forgets them on
 * release or when the application loses the focus. The last test shows the latter with two probe
 * programs on an X server of their own.
 */
#include "platform/vcl/input_pump.h"
#include "platform/vcl/input_state.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace vcl;

TEST(FakeInput, AnswersWhatTheTestSet)
{
    // Construction alone installs the fake; the free functions below then answer from it.
    FakeInputState input;
    input.SetCursorPos(TPoint(300, 200));
    input.SetMouseButtons(mbRight);
    input.SetKeyDown(VK_SHIFT, true);
    input.SetApplicationActive(false);
    input.SetMainFormBounds(Bounds(10, 20, 640, 480));
    EXPECT_EQ(GetCursorPos(), TPoint(300, 200));
    // As in Windows, a negative key state means the key is down, so the tests check the sign and
    // not an exact value.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    // Mouse buttons are asked for through the same call as keys, by their virtual key codes.
    EXPECT_LT(GetKeyState(VK_RBUTTON), 0);
    EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
    EXPECT_FALSE(Input().ApplicationActive());
    // Bounds takes a width and height, Rect the far corner: 10 + 640 = 650 and 20 + 480 = 500.
    EXPECT_EQ(Input().MainFormBounds(), Rect(10, 20, 650, 500));
}

TEST(FakeInput, TheRealStateReturnsWhenTheFakeEnds)
{
    {
        FakeInputState input;
        EXPECT_EQ(&Input(), &input);
    }
    // The cast gives null when the current state is of another type, which shows that the fake has
    // been taken out again.
    EXPECT_EQ(dynamic_cast<const FakeInputState*>(&Input()), nullptr);
}

}  // namespace

namespace {

// Records what the widget received and what the input state said meanwhile.
class Probe : public QWidget {
public:
    QStringList log;

protected:
    void mousePressEvent(QMouseEvent* e) override { note(QStringLiteral("down"), e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override { note(QStringLiteral("up"), e->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* e) override { note(QStringLiteral("move"), e->position().toPoint()); }
    void wheelEvent(QWheelEvent* e) override
    {
        log << QStringLiteral("wheel %1")
                   .arg(e->angleDelta().y() > 0 ? QStringLiteral("up") : QStringLiteral("down"));
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        log << QStringLiteral("key %1%2")
                   .arg(e->key())
                   .arg(e->modifiers() & Qt::ShiftModifier ? " shift" : "");
    }

private:
    // Asks for the left button while the event is being handled, so the log shows the state a
    // handler would see, for example "down 7,8 left=1".
    void note(const QString& what, const QPoint& p)
    {
        log << QStringLiteral("%1 %2,%3 left=%4")
                   .arg(what)
                   .arg(p.x())
                   .arg(p.y())
                   .arg(vcl::GetKeyState(vcl::VK_LBUTTON) < 0 ? 1 : 0);
    }
};

TEST(InputPump, DeliversEventsWithTheStateInStep)
{
    vcl::FakeInputState state;
    vcl::InputPump pump(state);
    Probe probe;
    probe.resize(100, 100);
    // Without tracking, Qt drops moves made with no button held, and the first entry would be
    // missing.
    probe.setMouseTracking(true);
    pump.MouseMove(&probe, vcl::TPoint(5, 6));
    pump.Click(&probe, vcl::TPoint(7, 8));
    pump.Wheel(&probe, vcl::TPoint(7, 8), true);
    // The key press below is given no modifiers; the pump has to take Shift from the state.
    state.SetKeyDown(vcl::VK_SHIFT, true);
    pump.KeyDown(&probe, Qt::Key_A);
    // The state changes before the event is delivered: the press already sees the button down, and
    // the release already sees it up.
    const QStringList expected = {
        QStringLiteral("move 5,6 left=0"),
        QStringLiteral("down 7,8 left=1"),
        QStringLiteral("up 7,8 left=0"),
        QStringLiteral("wheel up"),
        QStringLiteral("key %1 shift").arg(int(Qt::Key_A)),
    };
    EXPECT_EQ(probe.log, expected);
    // The pump takes positions relative to the widget but leaves the cursor in screen coordinates.
    EXPECT_EQ(vcl::GetCursorPos(), probe.mapToGlobal(QPoint(7, 8)));
}

}  // namespace

#include "platform/vcl/forms.h"

#include <QApplication>

namespace {

TEST(RealInput, AKeyIsHeldFromTheFormsPressUntilItsRelease)
{
    // A fake left installed would answer in place of the real state, and the checks below would
    // say nothing about it.
    ASSERT_EQ(dynamic_cast<const vcl::FakeInputState*>(&vcl::Input()), nullptr);
    vcl::TForm form(nullptr, QStringLiteral("TKeyProbe"));
    form.SetKeyPreview(true);
    form.OnKeyDown = [](vcl::TComponent*, int&, vcl::TShiftState) {};
    // The repeat flag marks events that come from a key being held down, which is what separates a
    // repeated release from the final one.
    const auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(form.Widget(), &event);
    };
    EXPECT_EQ(vcl::GetKeyState(vcl::VK_RIGHT), 0);
    send(QEvent::KeyPress, false);
    EXPECT_LT(vcl::GetKeyState(vcl::VK_RIGHT), 0);
    // A held key repeats press and release pairs: it stays held.
    send(QEvent::KeyRelease, true);
    send(QEvent::KeyPress, true);
    EXPECT_LT(vcl::GetKeyState(vcl::VK_RIGHT), 0);
    EXPECT_EQ(vcl::GetKeyState(vcl::VK_LEFT), 0);
    // Only this release, without the repeat flag, ends the hold.
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(vcl::GetKeyState(vcl::VK_RIGHT), 0);
}

TEST(RealInput, AReleaseThatAWidgetOutsideTheFormsTakesEndsTheHold)
{
    // A dialog of Qt's own (or any widget that is no form) may take the release of a key the
    // form saw pressed; the key is not held after it.
    ASSERT_EQ(dynamic_cast<const vcl::FakeInputState*>(&vcl::Input()), nullptr);
    vcl::TForm form(nullptr, QStringLiteral("TKeyProbe"));
    // A bare widget with no tie to the form, so the release cannot reach the form through its
    // parents.
    QWidget dialog;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(form.Widget(), &press);
    // The hold must exist first, or the zero at the end would prove nothing. It is noted here
    // without key preview or a key handler on the form.
    ASSERT_LT(vcl::GetKeyState(vcl::VK_NEXT), 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &release);
    EXPECT_EQ(vcl::GetKeyState(vcl::VK_NEXT), 0);
}

}  // namespace

#include "tests/support/ci_gate.h"
#include "tests/support/tool_conversation.h"
#include "tests/support/xvfb.h"

namespace {

// Two probes on an X server of their own are our program and another one: a key held in ours
// is no longer held once the other takes the keyboard focus, though its release never reaches
// us. Without Xvfb the test is skipped.
TEST(RealInputOnX11, HeldKeysAreForgottenWhenTheApplicationIsNoLongerActive)
{
    zv::test::Xvfb server;
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    constexpr int kProbeAnswerMs = 20000;
    zv::test::ToolConversation ours("zv-input-probe", server.display(), {}, kProbeAnswerMs);
    zv::test::ToolConversation other("zv-input-probe", server.display(), {}, kProbeAnswerMs);
    const std::optional<QString> oursReady = ours.waitFor(QStringLiteral("ready "));
    const std::optional<QString> otherReady = other.waitFor(QStringLiteral("ready "));
    ASSERT_TRUE(oursReady && otherReady);
    // The text "ready " is 6 characters long; what follows is the window id that xdotool needs to
    // move the focus.
    const QString oursId = oursReady->mid(6);
    const QString otherId = otherReady->mid(6);
    const QString right = QString::number(vcl::VK_RIGHT);
    const auto focus = [&](const QString& id) {
        return server.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    };

    // The number of lines is taken before each action, so that the wait afterwards looks only at
    // newer answers and an older "state" line cannot satisfy it.
    std::size_t from = ours.lines().size();
    ASSERT_TRUE(focus(oursId));
    ASSERT_EQ(ours.waitFor(QStringLiteral("state"), from), QStringLiteral("state active"));
    from = ours.lines().size();
    // Only the press is sent, so for the server the key stays down through the change of focus
    // below.
    ASSERT_TRUE(server.xdotool({QStringLiteral("keydown"), QStringLiteral("Right")}));
    ASSERT_EQ(ours.waitFor(QStringLiteral("pressed"), from), QStringLiteral("pressed ") + right);
    EXPECT_EQ(ours.ask(QStringLiteral("held ") + right, QStringLiteral("held")),
              QStringLiteral("held %1 yes").arg(right));

    // The other program takes the focus while the key is still down.
    from = ours.lines().size();
    ASSERT_TRUE(focus(otherId));
    // The probe has to report the change before it is asked about the key; an earlier question
    // could be answered while it still counts as active.
    ASSERT_EQ(ours.waitFor(QStringLiteral("state"), from), QStringLiteral("state inactive"));
    EXPECT_EQ(ours.ask(QStringLiteral("held ") + right, QStringLiteral("held")),
              QStringLiteral("held %1 no").arg(right));
    // The key is let go only after the check, so the "no" above comes from the lost focus and not
    // from a release.
    EXPECT_TRUE(server.xdotool({QStringLiteral("keyup"), QStringLiteral("Right")}));
    EXPECT_EQ(ours.finish(), 0);
}

}  // namespace
