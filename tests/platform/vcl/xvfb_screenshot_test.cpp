// A real window on a real X server: the pixels a user sees are the pixels painted into the
// owner-drawn surface's front picture. The test starts its own Xvfb on a free display and runs
// the probe program there; without Xvfb it is skipped with a message.
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

namespace {

TEST(XvfbScreenshot, ThePixelsShownAreThePixelsPainted)
{
    zv::test::Xvfb server;
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    probe.setProcessEnvironment(env);
    const QString prefix = QDir::temp().filePath(QStringLiteral("zv-screenshot"));
    probe.start(zv::test::programPath("zv-screenshot-probe"), {prefix});
    ASSERT_TRUE(probe.waitForFinished(60000)) << probe.readAll().constData();
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString()
                                   << "(pictures: " << prefix.toStdString() << "-*.png)";
}

}  // namespace
