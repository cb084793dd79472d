// The main of every test executable: isolates the process in fresh folders, creates the Qt
// application object the units expect, then runs GoogleTest with fresh folders for each test.
#include "tests/support/temp_env.h"

#include <gtest/gtest.h>

#ifdef ZV_TEST_WITH_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <cstdlib>

namespace {

// CTest runs a whole suite in one process; each test still starts with empty settings and data
// folders, as when every test had a process of its own.
class FreshFoldersForEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { zv::test::TempEnv::setUp(); }
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    zv::test::TempEnv::setUp();
#ifdef ZV_TEST_WITH_WIDGETS
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    testing::UnitTest::GetInstance()->listeners().Append(new FreshFoldersForEachTest);
    int result = 0;
    {
        TestApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    zv::test::TempEnv::tearDown();
    return result;
}
