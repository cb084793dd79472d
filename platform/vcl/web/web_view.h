#pragma once

// The engine under a web browser control: what a page view does and what it reports. The real
// view (QtWebEngine) lives in a module that is loaded on first use (web_engine_module.h); tests
// put a recording view in its place (recording_web_view.h). Header only, so that the module
// needs nothing of the class library. Main thread only; every event comes on the main thread.

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vcl::web {

// How far the shown document has loaded.
enum TReadyState : int {
    READYSTATE_UNINITIALIZED = 0,
    READYSTATE_LOADING = 1,
    READYSTATE_LOADED = 2,
    READYSTATE_INTERACTIVE = 3,
    READYSTATE_COMPLETE = 4,
};

// The commands whose state the command-state event reports.
enum TBrowserCommand : int {
    CSC_NAVIGATEFORWARD = 1,
    CSC_NAVIGATEBACK = 2,
};

// What a view reports to its control.
class TWebViewEvents {
public:
    virtual ~TWebViewEvents() = default;
    // Before the view leaves for the address; a handler that sets cancel keeps the page.
    virtual void BeforeNavigate(const QString& url, bool& cancel) = 0;
    // A document finished loading (a page with frames may report more than once).
    virtual void DocumentComplete(const QString& url) = 0;
    // The text a browser shows in its status bar (the address under the mouse, for one).
    virtual void StatusTextChange(const QString& text) = 0;
    // A command became possible or impossible (TBrowserCommand).
    virtual void CommandStateChange(int command, bool enable) = 0;
    // The page asks for a new window; a handler that sets cancel refuses it.
    virtual void NewWindow(bool& cancel) = 0;
    // The view began to fetch a document.
    virtual void DownloadBegin() = 0;
};

// The text of a script's value: a string as it is, a number or truth value as its text, nothing
// (undefined, null, an error) as an empty text. A script that wants to hand back more returns
// JSON.stringify of it.
using TScriptResult = std::function<void(const QString& value)>;

class TWebView {
public:
    virtual ~TWebView() = default;
    // The widget that shows the page; the control places it and the view owns it.
    virtual QWidget* Widget() = 0;
    // Leaves for the address; with noHistory the current page is replaced in the history.
    virtual void Navigate(const QString& url, bool noHistory) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Refresh() = 0;
    virtual void Stop() = 0;
    virtual QString LocationURL() const = 0;
    virtual int ReadyState() const = 0;
    virtual QString StatusText() const = 0;
    // Runs the script in the shown document; done is called later on the main thread with the
    // value (never when the view is gone first).
    virtual void ExecScript(const QString& script, TScriptResult done) = 0;
};

// Makes the view a control shows; the view reports to events, which outlives it.
using TWebViewFactory = std::function<std::unique_ptr<TWebView>(TWebViewEvents& events)>;

}  // namespace vcl::web
