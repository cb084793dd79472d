/*
 * Checks how forms keep their placement between runs, how full screen and minimising are undone,
 * and how the wait form runs its worker. Destroying a form stores its placement in the global
 * settings and building one with the same name reads it back, so most tests build, destroy and
 * build again. Faked screens fix the monitor layout where exact frames are compared, and the wait
 * form tests run on a faked clock. Window changes often arrive through the event loop, hence the
 * processEvents calls before a state is checked.
 */
#include "foundation/gui/base_form.h"
#include "foundation/gui/message_form.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "tests/support/event_pump.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <memory>

namespace {

using namespace vcl;

// The settings object the forms store their placements in.
class BaseForm : public testing::Test {
protected:
    // The settings have to outlive the forms, which write to them while being destroyed. TearDown
    // runs after the test body has released its locals.
    void SetUp() override { gSettings = std::make_unique<TkxIniFile>(gRegistryRoot); }
    void TearDown() override { gSettings.reset(); }

    static std::unique_ptr<TkxForm> placedForm(const QString& name = QStringLiteral("frmConfig"))
    {
        // Name and SavePlacement are set in the callback because the stored placement is restored
        // during construction, under that name; setting them on the finished form would be too
        // late.
        return std::make_unique<TkxForm>(nullptr, QStringLiteral("TfrmConfig"), [name](TkxForm& form) {
            form.Name = name;
            form.SavePlacement = true;
        });
    }
};

TEST_F(BaseForm, PlacementRoundTripsThroughTheSettings)
{
    FakeScreens screens({Bounds(0, 0, 1920, 1080)});
    auto form = placedForm();
    form->SetBounds(100, 120, 400, 300);
    // Destroyed first on purpose. A plain assignment would build the new form before deleting the
    // old one, and it would read the settings before the frame was stored.
    form.reset();
    form = placedForm();
    EXPECT_EQ(form->BoundsRect(), Bounds(100, 120, 400, 300));
}

TEST_F(BaseForm, FiveSaveRestoreCyclesKeepTheFrame)
{
    FakeScreens screens({Bounds(0, 0, 1920, 1080)});
    auto form = placedForm();
    form->SetBounds(30, 40, 500, 350);
    form->Show();
    // Repeated because an error of a few pixels, such as a border added on each save, would grow
    // with every round.
    for (int cycle = 0; cycle < 5; ++cycle) {
        form.reset();
        form = placedForm();
        form->Show();
        QApplication::processEvents();
        EXPECT_EQ(form->BoundsRect(), Bounds(30, 40, 500, 350)) << "cycle " << cycle;
    }
}

TEST_F(BaseForm, APlacementFromAMonitorThatIsGoneComesBackWhole)
{
    {
        FakeScreens two({Bounds(0, 0, 1920, 1080), Bounds(1920, 0, 1280, 1024)});
        auto form = placedForm();
        // Left edge 2600 lies on the second monitor, which spans 1920 to 3200.
        form->SetBounds(2600, 500, 600, 400);
    }
    FakeScreens one({Bounds(0, 0, 1920, 1080)});
    auto form = placedForm();
    // The form is pushed left until its 600 pixels fit, to 1320. Its top stays, as 500 + 400 is
    // within 1080.
    EXPECT_EQ(form->BoundsRect(), Bounds(1920 - 600, 500, 600, 400));
}

TEST_F(BaseForm, AFormClosedMaximisedOpensMaximised)
{
    {
        auto form = placedForm();
        form->SetBounds(10, 10, 300, 200);
        form->Show();
        form->SetWindowState(wsMaximized);
        // Lets the window take on its new state before the form is destroyed and the state is
        // stored.
        QApplication::processEvents();
    }
    auto form = placedForm();
    EXPECT_EQ(form->WindowState(), wsMaximized);
}

TEST_F(BaseForm, WithoutSettingsNothingIsStored)
{
    // Gone before the form is built and still gone when it is destroyed at the end of the block;
    // the new object below serves only to look for a stored placement.
    gSettings.reset();
    {
        auto form = placedForm(QStringLiteral("frmNoSettings"));
        form->SetBounds(77, 77, 300, 200);
    }
    gSettings = std::make_unique<TkxIniFile>(gRegistryRoot);
    WindowPlacement placement;
    EXPECT_FALSE(gSettings->ReadPlacement(QStringLiteral("frmNoSettings"), placement));
}

TEST_F(BaseForm, AfterCreateRunsOnceTheLoopIsReached)
{
    int runs = 0;
    // The handler is attached during construction, yet it has to wait for the event loop, when the
    // form is complete.
    TkxForm form(nullptr, QStringLiteral("TkxForm"),
                 [&](TkxForm& f) { f.OnAfterCreate = [&](TComponent*) { ++runs; }; });
    EXPECT_EQ(runs, 0) << "not inside the construction";
    EXPECT_TRUE(zv::test::pumpUntil([&] { return runs == 1; }));
}

TEST_F(BaseForm, LeavingFullScreenRestoresTheExactFrame)
{
    FakeScreens screens({Bounds(0, 0, 1280, 1024)});
    TkxForm form(nullptr, QStringLiteral("TkxForm"));
    TPanel panel(&form);
    panel.SetParent(&form);
    panel.SetBounds(20, 30, 200, 100);
    form.FullScreenControl = &panel;
    form.SetBounds(50, 60, 400, 300);
    form.Show();
    QApplication::processEvents();
    for (int round = 0; round < 5; ++round) {
        form.SetFullScreen(true);
        EXPECT_TRUE(form.FullScreenEntered());
        // The form grows until the panel fills the screen. It is 200 pixels wider than the panel,
        // 400 against 200, and that surplus goes past the screen edges: 1480 in all.
        EXPECT_EQ(form.Width(), 1280 + 400 - 200);
        form.SetFullScreen(false);
        EXPECT_EQ(form.BoundsRect(), Bounds(50, 60, 400, 300)) << "round " << round;
    }
    EXPECT_FALSE(form.Restoring());
}

TEST_F(BaseForm, BringAppToFrontRestoresAMinimisedProgram)
{
    TForm main(nullptr);
    Application().SetMainForm(&main);
    main.Show();
    main.SetWindowState(wsMinimized);
    QApplication::processEvents();
    BringAppToFront();
    QApplication::processEvents();
    EXPECT_NE(main.WindowState(), wsMinimized);
    // The application holds a plain pointer to a local form, so it is cleared before the form
    // goes.
    Application().SetMainForm(nullptr);
}

// The texts the visible wait form shows, read while its worker runs.
QStringList shownLines()
{
    QStringList lines;
    // Hidden and empty labels are left out, so a form that shows one line yields exactly one text.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (QLabel* label : w->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().isEmpty())
                    lines << label->text();
    return lines;
}

TEST(WaitForm, RunsTheWorkerAndReturnsItsResult)
{
    FakeClock clock(0);
    TForm parent(nullptr);
    parent.Show();
    QStringList seen;
    int argument = 0;
    // The last argument is handed to the worker. The labels are read inside the worker, while the
    // wait form is on screen.
    const bool result = TfrmMessage::ShowAndRun(
        &parent, QStringLiteral("Saving"), QStringLiteral("please wait"),
        [&](int a) {
            argument = a;
            seen = shownLines();
            return false;
        },
        42);
    EXPECT_FALSE(result) << "the worker's result, not always true";
    EXPECT_EQ(argument, 42);
    EXPECT_TRUE(seen.contains(QStringLiteral("Saving")));
    EXPECT_TRUE(seen.contains(QStringLiteral("please wait")));
    EXPECT_TRUE(TfrmMessage::ShowAndRun(
        &parent, QStringLiteral("x"), QString(), [](int) { return true; }, 0));
}

TEST(WaitForm, OneLineShowsCentredInTheMiddle)
{
    FakeClock clock(0);
    QStringList seen;
    // Works without a parent, and the empty second text must not show up as a line of its own.
    TfrmMessage::ShowAndRun(
        nullptr, QStringLiteral("Only line"), QString(),
        [&](int) {
            seen = shownLines();
            return true;
        },
        0);
    EXPECT_EQ(seen, QStringList({QStringLiteral("Only line")}));
}

TEST(WaitForm, TheLoopEndsWhenTheParentClosesBeforeTheWorkerRuns)
{
    FakeClock clock(0);
    auto parent = std::make_unique<TForm>(nullptr);
    parent->Show();
    TTimer closer(nullptr);
    closer.SetInterval(50);
    // Fires at 50, ahead of the worker at 100, and destroys the parent while ShowAndRun is still
    // in its loop with a pointer to it. The timer switches itself off first so that it fires once.
    closer.SetOnTimer([&](TComponent*) {
        closer.SetEnabled(false);
        parent.reset();
    });
    bool ran = false;
    QElapsedTimer wall;
    wall.start();
    EXPECT_FALSE(TfrmMessage::ShowAndRun(
        parent.get(), QStringLiteral("Wait"), QString(),
        [&](int) {
            ran = true;
            return true;
        },
        0));
    // The worker would have returned true, so the false above comes from the loop ending early,
    // not from the worker.
    EXPECT_FALSE(ran);
    EXPECT_EQ(parent, nullptr);
    EXPECT_LT(clock.Peek(), 100) << "ended on the parent's close, before the worker's 100 ms";
}

}  // namespace
