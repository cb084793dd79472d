/*
 * Puts a lazily made page view inside a plain host widget and passes calls down to it and its
 * events up to the On... handlers. The first show, or a navigation while visible, runs CreateView,
 * which asks the factory once and then opens the address kept in pendingUrl_. Until a view exists,
 * commands do nothing and queries give stand-by values. The view holds a reference to this
 * control, so it must be destroyed first.
 */
#include "platform/vcl/web/web_browser.h"

#include "platform/vcl/web/web_engine_module.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace vcl {

// Makes the view when the control's widget is first shown.
class TWebBrowser::ShowWatch : public QObject {
public:
    explicit ShowWatch(TWebBrowser& browser) : browser_(browser) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After a failed attempt HasView is still false, so later shows call CreateView again, and
        // its viewFailed_ check ends them. The event itself is passed on.
        if (event->type() == QEvent::Show && !browser_.HasView())
            browser_.CreateView();
        return QObject::eventFilter(watched, event);
    }

private:
    TWebBrowser& browser_;
};

TWebBrowser::TWebBrowser(TComponent* owner, web::TWebViewFactory factory)
    : TWinControl(owner, new QWidget), factory_(std::move(factory)),
      showWatch_(std::make_unique<ShowWatch>(*this))
{
    if (!factory_)
        factory_ = &web::CreateWebEngineView;
    auto* layout = new QVBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    Widget()->installEventFilter(showWatch_.get());
}

TWebBrowser::~TWebBrowser()
{
    // The host widget may already be gone. Removing the filter first keeps a late show from making
    // a new view during teardown.
    if (Widget())
        Widget()->removeEventFilter(showWatch_.get());
    // The view's widget goes with the view, before the control's own widget.
    view_.reset();
}

void TWebBrowser::CreateView()
{
    // One attempt only: a view is not replaced, and a failure is final for this control, so the
    // note is added once.
    if (view_ || viewFailed_ || !Widget())
        return;
    view_ = factory_(*this);
    if (!view_) {
        viewFailed_ = true;
        auto* note = new QLabel(QStringLiteral("Web pages cannot be shown: the web view is not available."));
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        Widget()->layout()->addWidget(note);
        return;
    }
    Widget()->layout()->addWidget(view_->Widget());
    // The view is in the layout before it navigates. The exchange empties pendingUrl_, so the kept
    // address is opened once.
    if (!pendingUrl_.isEmpty())
        view_->Navigate(std::exchange(pendingUrl_, QString()), pendingNoHistory_);
}

void TWebBrowser::Navigate(const QString& url, bool noHistory)
{
    // Covers a host already on screen without a view; a hidden one waits for its show event.
    if (!view_ && !viewFailed_ && Widget() && Widget()->isVisible())
        CreateView();
    if (view_) {
        view_->Navigate(url, noHistory);
        return;
    }
    // Only the latest request is kept: asking for A, then B with noHistory, before the first show
    // opens just B, with noHistory. After a failed creation the address is still stored, and
    // LocationURL returns it.
    pendingUrl_ = url;
    pendingNoHistory_ = noHistory;
}

void TWebBrowser::GoBack()
{
    if (view_)
        view_->GoBack();
}

void TWebBrowser::GoForward()
{
    if (view_)
        view_->GoForward();
}

void TWebBrowser::Refresh()
{
    if (view_)
        view_->Refresh();
}

void TWebBrowser::Stop()
{
    if (view_)
        view_->Stop();
}

QString TWebBrowser::LocationURL() const
{
    return view_ ? view_->LocationURL() : pendingUrl_;
}

int TWebBrowser::ReadyState() const
{
    return view_ ? view_->ReadyState() : web::READYSTATE_UNINITIALIZED;
}

QString TWebBrowser::StatusText() const
{
    return view_ ? view_->StatusText() : QString();
}

void TWebBrowser::ExecScript(const QString& script, web::TScriptResult done)
{
    if (view_) {
        view_->ExecScript(script, std::move(done));
        return;
    }
    // No document: the value is empty, and it still comes later, as callers expect.
    QTimer::singleShot(0, Widget(), [done = std::move(done)] { done(QString()); });
}

void TWebBrowser::BeforeNavigate(const QString& url, bool& cancel)
{
    // Without a handler cancel keeps the value the view passed in, so navigation is not blocked.
    if (OnBeforeNavigate2)
        OnBeforeNavigate2(this, url, cancel);
}

void TWebBrowser::DocumentComplete(const QString& url)
{
    if (OnDocumentComplete)
        OnDocumentComplete(this, url);
}

void TWebBrowser::StatusTextChange(const QString& text)
{
    if (OnStatusTextChange)
        OnStatusTextChange(this, text);
}

void TWebBrowser::CommandStateChange(int command, bool enable)
{
    if (OnCommandStateChange)
        OnCommandStateChange(this, command, enable);
}

void TWebBrowser::NewWindow(bool& cancel)
{
    if (OnNewWindow2)
        OnNewWindow2(this, cancel);
}

void TWebBrowser::DownloadBegin()
{
    if (OnDownloadBegin)
        OnDownloadBegin(this);
}

}  // namespace vcl
