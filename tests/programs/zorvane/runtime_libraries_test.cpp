#include "foundation/process/environment.h"
#include "foundation/process/runtime_libraries.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Puts a hook library into a fresh program folder under the name the program loads.
void installHook(const QString& built)
{
    gAppDir = zv::test::TempEnv::root() + QStringLiteral("/app");
    QDir().mkpath(gAppDir);
    QFile::remove(gAppDir + QStringLiteral("/libZorvaneHook.so"));
    ASSERT_TRUE(QFile::copy(built, gAppDir + QStringLiteral("/libZorvaneHook.so")));
}

// The hook binding is the process's: each test starts and ends with none.
class RuntimeLibraries : public testing::Test {
protected:
    void SetUp() override { UnbindHookLibrary(); }
    void TearDown() override { UnbindHookLibrary(); }
};

TEST_F(RuntimeLibraries, SpecialFoldersAreTheXdgFolders)
{
    QString path = QStringLiteral("old");
    ASSERT_TRUE(GetSpecialFolder(CSIDL_COMMON_APPDATA, path));
    EXPECT_EQ(path, QFile::decodeName(qgetenv("XDG_DATA_HOME")));
    ASSERT_TRUE(GetSpecialFolder(CSIDL_APPDATA, path));
    EXPECT_EQ(path, QFile::decodeName(qgetenv("XDG_CONFIG_HOME")));
    ASSERT_TRUE(GetSpecialFolder(CSIDL_PERSONAL, path));
    EXPECT_TRUE(path.startsWith(QFile::decodeName(qgetenv("HOME"))));
    EXPECT_FALSE(GetSpecialFolder(1234, path));
    EXPECT_TRUE(path.isEmpty());
}

TEST_F(RuntimeLibraries, MissingHookLibraryLeavesTheHookOff)
{
    gAppDir = zv::test::TempEnv::root() + QStringLiteral("/empty");
    EXPECT_FALSE(BindHookLibrary());
    EXPECT_FALSE(StartGlobalHook(42));
    EXPECT_TRUE(StopGlobalHook());
    SetHookHandler(8, true);  // nothing bound: nothing happens
}

TEST_F(RuntimeLibraries, CompleteHookLibraryIsBoundOnce)
{
    const QString trace = zv::test::TempEnv::root() + QStringLiteral("/trace.txt");
    qputenv("ZV_HOOK_TRACE", QFile::encodeName(trace));
    installHook(zv::test::programPath("zv_test_hook_full"));
    EXPECT_TRUE(BindHookLibrary());
    EXPECT_FALSE(BindHookLibrary());  // already bound
    EXPECT_TRUE(StartGlobalHook(42));
    SetHookHandler(14, true);
    EXPECT_TRUE(StopGlobalHook());
    EXPECT_EQ(QString::fromUtf8(zv::test::readFile(trace)),
              QStringLiteral("install 42 0\nactivate 14 1\nremove 0 0\n"));
    UnbindHookLibrary();
    EXPECT_TRUE(BindHookLibrary()) << "freed, so loaded again";
}

TEST_F(RuntimeLibraries, ProcessEndCallsNothingInTheBoundLibraryAfterItsOwnEnd)
{
    // A library loaded while the program runs has its statics destroyed before the program's
    // own at exit: a call into it afterwards would reach the freed state of its player. The
    // child's exit also removes the test's folders (their owners are statics too), so the trace
    // is kept in a folder of this frame, which the child's exit leaves alone.
    const QTemporaryDir kept;
    ASSERT_TRUE(kept.isValid());
    const QString trace = kept.filePath(QStringLiteral("trace.txt"));
    qputenv("ZV_HOOK_TRACE", QFile::encodeName(trace));
    installHook(zv::test::programPath("zv_test_hook_full"));
    EXPECT_EXIT(
        {
            StartGlobalHook(42);
            std::exit(0);
        },
        [](int) { return true; }, "");
    EXPECT_EQ(QString::fromUtf8(zv::test::readFile(trace)), QStringLiteral("install 42 0\nend 0 0\n"));
}

TEST_F(RuntimeLibraries, HookLibraryMissingAnEntryPointIsUnloaded)
{
    installHook(zv::test::programPath("zv_test_hook_partial"));
    EXPECT_FALSE(BindHookLibrary());
    EXPECT_FALSE(StartGlobalHook(1));
}

}  // namespace
