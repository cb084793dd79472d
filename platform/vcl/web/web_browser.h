#pragma once

// TWebBrowser: a control that shows web pages, with the browser control's operations and
// events. The page view behind it is made when the control is first shown on screen (from the
// factory, by default the QtWebEngine module), so a program that never shows one never loads
// the engine. An address asked for before that is kept and opened then. Where the engine cannot
// be loaded the control shows a line that says so and stays empty: navigation does nothing,
// the ready state stays uninitialised and scripts give empty values. Main thread only.

#include "platform/vcl/controls.h"
#include "platform/vcl/web/web_view.h"

#include <memory>

namespace vcl {

class TWebBrowser : public TWinControl, private web::TWebViewEvents {
public:
    // An empty factory takes the QtWebEngine module's view.
    explicit TWebBrowser(TComponent* owner, web::TWebViewFactory factory = {});
    ~TWebBrowser() override;

    void Navigate(const QString& url, bool noHistory = false);
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    // The shown address (before the view exists, the address it will open).
    QString LocationURL() const;
    int ReadyState() const;
    QString StatusText() const;
    // Runs the script in the shown document; done gets its value later (an empty text without
    // a document).
    void ExecScript(const QString& script, web::TScriptResult done);

    // Whether the view has been made, and whether that worked.
    bool HasView() const { return view_ != nullptr; }
    bool ViewFailed() const { return viewFailed_; }
    // Makes the view now (the control does so itself when it is first shown).
    void CreateView();

    std::function<void(TComponent* Sender, const QString& url, bool& cancel)> OnBeforeNavigate2;
    std::function<void(TComponent* Sender, const QString& url)> OnDocumentComplete;
    std::function<void(TComponent* Sender, const QString& text)> OnStatusTextChange;
    std::function<void(TComponent* Sender, int command, bool enable)> OnCommandStateChange;
    std::function<void(TComponent* Sender, bool& cancel)> OnNewWindow2;
    TNotifyEvent OnDownloadBegin;

private:
    class ShowWatch;

    void BeforeNavigate(const QString& url, bool& cancel) override;
    void DocumentComplete(const QString& url) override;
    void StatusTextChange(const QString& text) override;
    void CommandStateChange(int command, bool enable) override;
    void NewWindow(bool& cancel) override;
    void DownloadBegin() override;

    web::TWebViewFactory factory_;
    std::unique_ptr<web::TWebView> view_;
    std::unique_ptr<ShowWatch> showWatch_;
    bool viewFailed_ = false;
    QString pendingUrl_;
    bool pendingNoHistory_ = false;
};

}  // namespace vcl
