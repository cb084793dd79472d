// The real web view (the QtWebEngine module behind TWebBrowser) on a local page: it loads it,
// reads its anchors and sets a form field by script. The engine runs in the probe program, on
// Qt's offscreen platform and on an X server of the test's own.
#include "tests/support/files.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

struct ProbeRun {
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

// The engine's own library is not built for the address checker: its new/delete pairs and the
// memory it keeps at exit are not this program's faults.
ProbeRun runWebProbe(QProcessEnvironment env, const QString& page, const QStringList& scripts)
{
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':'))
                   + QStringLiteral("new_delete_type_mismatch=0:detect_leaks=0"));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(ZV_WEB_PROBE), QStringList {page} + scripts);
    ProbeRun run;
    if (!probe.waitForFinished(90000)) {
        probe.kill();
        probe.waitForFinished();
    }
    run.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    run.lines = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(probe.readAllStandardError());
    return run;
}

QString writeTestPage()
{
    return zv::test::writeFile(
        QStringLiteral("web/page.htm"),
        "<html><body><a href=\"http://covers.example/big.jpg\">See larger picture</a>"
        "<a href=\"local.htm\">here</a><form><input name=\"track4\"></form></body></html>");
}

const QStringList kAnchorAndFieldScripts {
    QStringLiteral("Array.from(document.links).map(function(a){return a.href;}).join(' ')"),
    QStringLiteral("document.getElementsByName('track4')[0].value = 'Song \"5\" </script>';"
                   "document.getElementsByName('track4')[0].value"),
};

void expectAnchorsReadAndFieldSet(const ProbeRun& run, const QString& page)
{
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.lines.size(), 2) << run.errors.toStdString();
    const QString local
        = QUrl::fromLocalFile(QFileInfo(page).dir().filePath(QStringLiteral("local.htm"))).toString();
    EXPECT_EQ(run.lines[0], QStringLiteral("\"http://covers.example/big.jpg %1\"").arg(local));
    EXPECT_EQ(run.lines[1], QStringLiteral("\"Song \\\"5\\\" </script>\""));
}

TEST(WebEngineOffscreen, LoadsALocalPageReadsAnchorsAndSetsAField)
{
    const QString page = writeTestPage();
    ASSERT_FALSE(page.isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    expectAnchorsReadAndFieldSet(runWebProbe(env, page, kAnchorAndFieldScripts), page);
}

TEST(WebEngineOnXvfb, LoadsALocalPageReadsAnchorsAndSetsAField)
{
    zv::test::Xvfb server;
    if (server.display().isEmpty())
        GTEST_SKIP() << server.why().toStdString();
    const QString page = writeTestPage();
    ASSERT_FALSE(page.isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    expectAnchorsReadAndFieldSet(runWebProbe(env, page, kAnchorAndFieldScripts), page);
}

}  // namespace
