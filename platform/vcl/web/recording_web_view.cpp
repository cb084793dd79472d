/*
 * Stores each navigation and script request in order instead of acting on it, until the test
 * answers a script or declares a load finished.
 */
#include "platform/vcl/web/recording_web_view.h"

namespace vcl::web {

TRecordingWebView::TRecordingWebView(TWebViewEvents& events) : events_(events), widget_(new QWidget)
{}

TRecordingWebView::~TRecordingWebView()
{
    delete widget_.data();
}

void TRecordingWebView::Navigate(const QString& url, bool noHistory)
{
    Navigations.push_back({url, noHistory});
}

void TRecordingWebView::ExecScript(const QString& script, TScriptResult done)
{
    Scripts.push_back({script, std::move(done)});
}

void TRecordingWebView::AnswerScript(size_t index, const QString& value)
{
    // The callback is taken out before it runs, so a second answer does nothing. The entry stays,
    // keeping later indexes valid; an index past the end throws.
    TScriptResult done = std::exchange(Scripts.at(index).Done, nullptr);
    if (done)
        done(value);
}

void TRecordingWebView::FinishLoading(const QString& url)
{
    Location = url;
    State = READYSTATE_COMPLETE;
    events_.DocumentComplete(url);
}

}  // namespace vcl::web
