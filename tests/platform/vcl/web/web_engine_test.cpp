// The real web view (the QtWebEngine module behind TWebBrowser) on a local page: it loads it,
// reads its anchors and sets a form field by script. The engine runs in the probe program, on
// Qt's offscreen platform and on an X server of the test's own.
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/files.h"
#include "tests/support/web_probe.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// The page has one absolute and one relative link, so that reading them also shows the relative
// one resolved against the page's folder. An empty path returned from here is treated by the
// callers as a failure to write.
QString writeTestPage()
{
    return zv::test::writeFile(
        QStringLiteral("web/page.htm"),
        "<html><body><a href=\"http://covers.example/big.jpg\">See larger picture</a>"
        "<a href=\"local.htm\">here</a><form><input name=\"track4\"></form></body></html>");
}

// The first script joins the resolved addresses with a space. The second sets the field and reads
// it back; its value holds double quotes and a closing script tag, so it shows that such text
// survives the way into the page and back out.
const QStringList kAnchorAndFieldScripts {
    QStringLiteral("Array.from(document.links).map(function(a){return a.href;}).join(' ')"),
    QStringLiteral("document.getElementsByName('track4')[0].value = 'Song \"5\" </script>';"
                   "document.getElementsByName('track4')[0].value"),
};

void expectAnchorsReadAndFieldSet(const zv::test::WebProbeRun& run, const QString& page)
{
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The count is asserted before the values are indexed. A failed assertion returns only from
    // this helper, so callers should do nothing after it that relies on success.
    ASSERT_EQ(run.values.size(), 2) << run.errors.toStdString();
    const QString local
        = QUrl::fromLocalFile(QFileInfo(page).dir().filePath(QStringLiteral("local.htm"))).toString();
    EXPECT_EQ(run.values[0], QStringLiteral("http://covers.example/big.jpg %1").arg(local));
    EXPECT_EQ(run.values[1], QStringLiteral("Song \"5\" </script>"));
}

TEST(WebEngineOffscreen, LoadsALocalPageReadsAnchorsAndSetsAField)
{
    const QString page = writeTestPage();
    ASSERT_FALSE(page.isEmpty());
    // A copy of the test's own environment, so the change of platform affects the probe and not
    // the test process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    expectAnchorsReadAndFieldSet(
        zv::test::runWebProbe(zv::test::programPath("zv-web-probe"), env, page, kAnchorAndFieldScripts),
        page);
}

TEST(WebEngineOnXvfb, LoadsALocalPageReadsAnchorsAndSetsAField)
{
    zv::test::Xvfb server;
    // Checked before anything else is done, as an empty display means that no server could be
    // started; why() supplies the reason.
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    const QString page = writeTestPage();
    ASSERT_FALSE(page.isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    // Set explicitly, since the inherited environment may name another platform, and the probe
    // would then not use the server at all.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    expectAnchorsReadAndFieldSet(
        zv::test::runWebProbe(zv::test::programPath("zv-web-probe"), env, page, kAnchorAndFieldScripts),
        page);
}

}  // namespace
