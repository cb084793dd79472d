// The main of every test executable: isolates the process in fresh folders, creates the Qt
// application object the units expect, then runs GoogleTest.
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

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    zv::test::TempEnv::setUp();
#ifdef ZV_TEST_WITH_WIDGETS
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    int result = 0;
    {
        TestApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    zv::test::TempEnv::tearDown();
    return result;
}
