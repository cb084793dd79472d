// Loads a page in the real web view (the QtWebEngine module through TWebBrowser) and runs
// scripts in it, one after the other once the page has loaded; prints each script's value as a
// JSON string on a line of its own. Exit code 0 when every script answered, 2 when the page did
// not load, 3 when the view could not be made, 4 when a script gave no answer in time.
// Usage: zv-web-probe <page file> <script>...

#include "platform/vcl/forms.h"
#include "platform/vcl/web/web_browser.h"
#include "platform/vcl/web/web_engine_module.h"

#include <QApplication>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

QString jsonText(const QString& value)
{
    const QByteArray list = QJsonDocument::fromVariant(QVariantList {value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(list.mid(1, list.size() - 2));
}

}  // namespace

int main(int argc, char** argv)
{
    vcl::web::PrepareWebEngine();
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: zv-web-probe <page file> <script>...\n");
        return 1;
    }
    vcl::TForm form(nullptr, QStringLiteral("TWebProbe"));
    form.SetClientSize(640, 480);
    auto* browser = new vcl::TWebBrowser(&form);
    browser->SetParent(&form);
    browser->SetBounds(0, 0, 640, 480);
    int exitCode = 2;
    QStringList scripts = arguments.mid(1);
    std::function<void()> runNext = [&] {
        if (scripts.isEmpty()) {
            exitCode = 0;
            QApplication::quit();
            return;
        }
        exitCode = 4;
        browser->ExecScript(scripts.takeFirst(), [&](const QString& value) {
            std::printf("%s\n", qPrintable(jsonText(value)));
            std::fflush(stdout);
            runNext();
        });
    };
    bool started = false;
    browser->OnDocumentComplete = [&](vcl::TComponent*, const QString&) {
        if (!std::exchange(started, true))
            runNext();
    };
    browser->Navigate(QUrl::fromLocalFile(arguments.first()).toString());
    form.Show();
    if (browser->ViewFailed())
        return 3;
    // A bound, so that a page that never loads ends the probe instead of hanging its test.
    QTimer::singleShot(45000, &app, [] { QApplication::quit(); });
    app.exec();
    return exitCode;
}
