// Starts of a sound installation: the machine values are written and the ratings server is
// registered (as scripts/run.sh does), so the program gets past its installation check and
// runs the windows of its mode.

#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/startup_texts.h"
#include "foundation/system/settings_store.h"
#include "platform/com/com_runtime.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

#include <dlfcn.h>

using namespace win;

namespace {

using zv::test::pumpUntil;

bool install()
{
    if (!WriteMachineSetting(QStringLiteral("Version"), QStringLiteral("2.9.9.1"))
        || !WriteMachineSetting(QStringLiteral("InstType"), QStringLiteral("Full")))
        return false;
    void* module = ::dlopen(ZV_QUILLRATE, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return false;
    const auto reg = reinterpret_cast<com::DllRegisterServerFunc>(::dlsym(module, "DllRegisterServer"));
    const bool ok = reg && reg() == com::S_OK;
    ::dlclose(module);
    return ok;
}

struct Zorvane : zv::test::ProgramRun {
    explicit Zorvane(const QStringList& arguments) : ProgramRun(QStringLiteral(ZV_ZORVANE), arguments) {}
};

int windowsOfClass(const QString& cls)
{
    int count = 0;
    EnumWindows(
        [&](HWND h, LPARAM) {
            count += GetClassName(h) == cls ? 1 : 0;
            return true;
        },
        0);
    return count;
}

class InstalledStart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install());
        gWmQuit = RegisterWindowMessage(QStringLiteral("QuitZorvane"));
    }
};

TEST_F(InstalledStart, InstallationCheckPassesOnceInstalled)
{
    EXPECT_EQ(CheckInstallation(), QString());
}

TEST_F(InstalledStart, TheaterRunsItsWindowAndEndsOnQuit)
{
    Zorvane theater({QStringLiteral("/Theater")});
    ASSERT_TRUE(pumpUntil([] { return IsTheaterRunning(); }));
    const HWND window = FindTheaterWindow();
    EXPECT_EQ(GetWindowText(window), QStringLiteral("Zorvane - Theater"));
    EXPECT_TRUE(pumpUntil([&] { return IsWindowVisible(window); }));

    // A second theater start hands over and ends; still one theater window.
    Zorvane second({QStringLiteral("/theater")});
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_EQ(windowsOfClass(QStringLiteral("TfrmImages")), 1);

    PostMessage(window, gWmQuit, 0, 0);
    ASSERT_TRUE(theater.finished());
    EXPECT_EQ(theater.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(theater.process().exitCode(), 0);
    EXPECT_FALSE(IsTheaterRunning());
}

TEST_F(InstalledStart, StudioHandOverReachesTheRunningStudioAndTheSecondStartEnds)
{
    Zorvane studio({});
    ASSERT_TRUE(pumpUntil([] { return IsStudioRunning(); }));
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/music/a b");
    QDir().mkpath(folder);
    Zorvane second({folder});
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_EQ(windowsOfClass(QStringLiteral("TfZorvane")), 1);
    EXPECT_EQ(studio.process().state(), QProcess::Running);
}

TEST_F(InstalledStart, KillingTheRunningTheaterLeavesTheNextStartWorking)
{
    auto first = std::make_unique<Zorvane>(QStringList {QStringLiteral("/Theater")});
    ASSERT_TRUE(pumpUntil([] { return IsTheaterRunning(); }));
    first->kill();
    first.reset();
    EXPECT_FALSE(IsTheaterRunning());
    Zorvane next({QStringLiteral("/Theater")});
    EXPECT_TRUE(pumpUntil([] { return IsTheaterRunning(); }));
}

}  // namespace
