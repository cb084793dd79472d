#pragma once

// A page view for tests: it records what the control asks of it, and the test plays the page's
// side (where it is, how far it has loaded, what a script returns) and raises its events. It
// loads nothing. Main thread only.

#include "platform/vcl/web/web_view.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace vcl::web {

class TRecordingWebView : public TWebView {
public:
    struct TNavigation {
        QString Url;
        bool NoHistory = false;
    };
    struct TScript {
        QString Script;
        TScriptResult Done;
    };

    // What the view reports to (the control that made it).
    explicit TRecordingWebView(TWebViewEvents& events);
    ~TRecordingWebView() override;

    // ---- what was asked
    std::vector<TNavigation> Navigations;
    // "back", "forward", "refresh" and "stop", in order.
    QStringList Commands;
    std::vector<TScript> Scripts;

    // ---- the page's side
    QString Location;
    int State = READYSTATE_UNINITIALIZED;
    QString Status;
    // Answers the script run at index with the value (each script once).
    void AnswerScript(size_t index, const QString& value);
    // The page finished loading the address: it becomes the location, the state complete, and
    // the document-complete event is raised.
    void FinishLoading(const QString& url);
    TWebViewEvents& Events() { return events_; }

    // ---- TWebView
    QWidget* Widget() override { return widget_; }
    void Navigate(const QString& url, bool noHistory) override;
    void GoBack() override { Commands << QStringLiteral("back"); }
    void GoForward() override { Commands << QStringLiteral("forward"); }
    void Refresh() override { Commands << QStringLiteral("refresh"); }
    void Stop() override { Commands << QStringLiteral("stop"); }
    QString LocationURL() const override { return Location; }
    int ReadyState() const override { return State; }
    QString StatusText() const override { return Status; }
    void ExecScript(const QString& script, TScriptResult done) override;

private:
    TWebViewEvents& events_;
    QPointer<QWidget> widget_;
};

}  // namespace vcl::web
