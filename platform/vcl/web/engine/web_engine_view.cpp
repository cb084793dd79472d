// The QtWebEngine view behind TWebBrowser, built as a module of its own (see
// platform/vcl/web/web_engine_module.h). The engine takes its own keys: no key forwarding into
// the page is needed.

#include "platform/vcl/web/engine/web_engine_entry.h"
#include "platform/vcl/web/web_view.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The engine waits for each answer, so cancel is read as soon as the event returns. It starts
// false, so without a handler the page goes ahead.
class TEnginePage : public QWebEnginePage {
public:
    TEnginePage(vcl::web::TWebViewEvents& events, QObject* parent) : QWebEnginePage(parent), events_(events)
    {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        // Frames inside the page load without raising BeforeNavigate.
        if (!isMainFrame)
            return true;
        bool cancel = false;
        events_.BeforeNavigate(url.toString(), cancel);
        return !cancel;
    }

    // An allowed popup opens in this view: the studio has no other window for it.
    QWebEnginePage* createWindow(WebWindowType) override
    {
        bool cancel = false;
        events_.NewWindow(cancel);
        // Returning this page makes the engine load the popup here, in place of the current
        // document; nullptr refuses it.
        return cancel ? nullptr : this;
    }

private:
    vcl::web::TWebViewEvents& events_;
};

class TWebEngineView final : public vcl::web::TWebView {
public:
    explicit TWebEngineView(vcl::web::TWebViewEvents& events) : events_(events), view_(new QWebEngineView)
    {
        // The view is the page's parent, so the page goes with the widget: a non-null view_ also
        // means page_ is usable.
        page_ = new TEnginePage(events_, view_);
        view_->setPage(page_);
        // view_ is the context object of these connections: deleting the widget cuts them, so no
        // lambda runs with a dangling this.
        QObject::connect(page_, &QWebEnginePage::loadStarted, view_, [this] {
            readyState_ = vcl::web::READYSTATE_LOADING;
            events_.DownloadBegin();
        });
        QObject::connect(page_, &QWebEnginePage::loadProgress, view_, [this](int progress) {
            // Only LOADING moves on, so late progress cannot pull a finished document back: the
            // start gives 1, progress 0 keeps 1, progress 40 gives 3, the finish gives 4, and a
            // later 100 leaves 4.
            if (progress > 0 && readyState_ == vcl::web::READYSTATE_LOADING)
                readyState_ = vcl::web::READYSTATE_INTERACTIVE;
        });
        QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this](bool) {
            // Set before the events, so a handler that asks for the ready state reads COMPLETE. A
            // failed load ends here too, as the success flag is ignored.
            readyState_ = vcl::web::READYSTATE_COMPLETE;
            reportCommandStates();
            events_.DocumentComplete(LocationURL());
        });
        QObject::connect(page_, &QWebEnginePage::urlChanged, view_,
                         [this](const QUrl&) { reportCommandStates(); });
        QObject::connect(page_, &QWebEnginePage::linkHovered, view_, [this](const QString& url) {
            statusText_ = url;
            events_.StatusTextChange(url);
        });
    }

    ~TWebEngineView() override
    {
        // The widget may have gone with its parent already.
        delete view_.data();
    }

    QWidget* Widget() override { return view_; }

    void Navigate(const QString& url, bool noHistory) override
    {
        if (!view_)
            return;
        // Replacing needs a finished document to run the script in; otherwise the address is
        // loaded the ordinary way.
        if (noHistory && readyState_ == vcl::web::READYSTATE_COMPLETE && !view_->url().isEmpty()) {
            // The page replaces itself, so the history keeps no entry for the one it leaves.
            const QString literal = QString::fromUtf8(
                QJsonDocument::fromVariant(QVariantList {url}).toJson(QJsonDocument::Compact));
            // The one-element JSON array escapes the address for JavaScript: a"b becomes ["a\"b"],
            // and dropping the first and last character leaves the literal "a\"b".
            page_->runJavaScript(QStringLiteral("location.replace(") + literal.mid(1, literal.size() - 2)
                                 + QStringLiteral(");"));
            return;
        }
        view_->load(QUrl(url));
    }

    void GoBack() override
    {
        if (view_)
            view_->back();
    }

    void GoForward() override
    {
        if (view_)
            view_->forward();
    }

    void Refresh() override
    {
        if (view_)
            view_->reload();
    }

    void Stop() override
    {
        if (view_)
            view_->stop();
    }

    QString LocationURL() const override { return view_ ? view_->url().toString() : QString(); }
    int ReadyState() const override { return readyState_; }
    QString StatusText() const override { return statusText_; }

    void ExecScript(const QString& script, vcl::web::TScriptResult done) override
    {
        if (!view_)
            return;
        // The answer can arrive after the widget is gone; the guarded pointer is null by then and
        // done is not called.
        QPointer<QWebEngineView> alive(view_);
        page_->runJavaScript(script, [alive, done = std::move(done)](const QVariant& value) {
            if (alive)
                done(value.isValid() ? value.toString() : QString());
        });
    }

private:
    // Sends both states on each address change and finished load without comparing them to the
    // last ones, so a handler may get the same value again.
    void reportCommandStates()
    {
        if (!view_)
            return;
        events_.CommandStateChange(vcl::web::CSC_NAVIGATEFORWARD, view_->history()->canGoForward());
        events_.CommandStateChange(vcl::web::CSC_NAVIGATEBACK, view_->history()->canGoBack());
    }

    vcl::web::TWebViewEvents& events_;
    QPointer<QWebEngineView> view_;
    TEnginePage* page_ = nullptr;
    int readyState_ = vcl::web::READYSTATE_UNINITIALIZED;
    QString statusText_;
};

}  // namespace

// C linkage and default visibility keep the plain name findable by dlsym. events is dereferenced
// unchecked, so it must not be null.
extern "C" __attribute__((visibility("default"))) vcl::web::TWebView*
ZvWebEngineCreateView(vcl::web::TWebViewEvents* events)
{
    return new TWebEngineView(*events);
}
