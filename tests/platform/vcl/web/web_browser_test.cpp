// The browser control over a recording view: when the view is made, what reaches it, what comes
// back, and how the control behaves without an engine.
#include "platform/vcl/forms.h"
#include "platform/vcl/web/recording_web_view.h"
#include "platform/vcl/web/web_browser.h"
#include "platform/vcl/web/web_engine_module.h"
#include "tests/support/event_pump.h"

#include <gtest/gtest.h>

namespace {

using vcl::web::TRecordingWebView;

// Puts a browser control on a form with a factory that makes a recording view, or none when
// engineAvailable is false. The factory keeps a pointer to this object, so it must stay where it
// was built for as long as the control may still ask for its view.
struct BrowserOnForm {
    vcl::TForm form {nullptr};
    // Borrowed: the control receives the owning pointer. It stays null until the factory runs, and
    // also afterwards when there is no engine.
    TRecordingWebView* view = nullptr;
    // Counts calls of the factory, including those that return no view, so that a second attempt
    // after a failure would be noticed.
    int made = 0;
    vcl::TWebBrowser* browser;

    explicit BrowserOnForm(bool engineAvailable = true)
    {
        browser = new vcl::TWebBrowser(&form, [this, engineAvailable](vcl::web::TWebViewEvents& events) {
            ++made;
            std::unique_ptr<TRecordingWebView> made_;
            if (engineAvailable)
                made_ = std::make_unique<TRecordingWebView>(events);
            // The raw pointer has to be taken before the move below leaves made_ empty.
            view = made_.get();
            return std::unique_ptr<vcl::web::TWebView>(std::move(made_));
        });
        browser->SetParent(&form);
    }
};

// Until the form is shown the control only remembers what it was asked to open, and the later
// request replaces the earlier one. The view then gets a single navigation, to blank.htm, with its
// no-history flag intact.
TEST(WebBrowser, TheViewIsMadeOnFirstShowAndOpensTheAddressAskedForBefore)
{
    BrowserOnForm host;
    host.browser->Navigate(QStringLiteral("file:///tmp/first.htm"));
    host.browser->Navigate(QStringLiteral("file:///tmp/blank.htm"), true);
    EXPECT_EQ(host.made, 0);
    EXPECT_FALSE(host.browser->HasView());
    EXPECT_EQ(host.browser->LocationURL(), QStringLiteral("file:///tmp/blank.htm"));
    EXPECT_EQ(host.browser->ReadyState(), vcl::web::READYSTATE_UNINITIALIZED);
    // Hidden controls never open the engine's module.
    EXPECT_FALSE(vcl::web::WebEngineModuleLoaded());

    host.form.Show();
    ASSERT_EQ(host.made, 1);
    ASSERT_EQ(host.view->Navigations.size(), 1u);
    EXPECT_EQ(host.view->Navigations[0].Url, QStringLiteral("file:///tmp/blank.htm"));
    EXPECT_TRUE(host.view->Navigations[0].NoHistory);

    host.browser->Navigate(QStringLiteral("https://example.org/"));
    host.browser->GoBack();
    host.browser->Refresh();
    host.browser->Stop();
    host.browser->GoForward();
    // Hiding and showing again must neither make a second view nor reopen the address: the count
    // of navigations stays at two, blank.htm and example.org.
    host.form.Hide();
    host.form.Show();
    EXPECT_EQ(host.made, 1);
    ASSERT_EQ(host.view->Navigations.size(), 2u);
    EXPECT_FALSE(host.view->Navigations[1].NoHistory);
    EXPECT_EQ(host.view->Commands,
              QStringList({QStringLiteral("back"), QStringLiteral("refresh"), QStringLiteral("stop"),
                           QStringLiteral("forward")}));
}

// Plays the engine's part by calling the event interface directly. The cancel flag is passed by
// reference through the control to the handler, so what the handler sets is what the view reads
// back after the call.
TEST(WebBrowser, TheViewsEventsReachTheHandlersAndTheirVetoesReachTheView)
{
    BrowserOnForm host;
    host.form.Show();
    ASSERT_NE(host.view, nullptr);
    QStringList seen;
    host.browser->OnBeforeNavigate2 = [&](vcl::TComponent*, const QString& url, bool& cancel) {
        seen << QStringLiteral("before ") + url;
        cancel = url.contains(QLatin1String("ads"));
    };
    host.browser->OnDocumentComplete
        = [&](vcl::TComponent*, const QString& url) { seen << QStringLiteral("complete ") + url; };
    host.browser->OnStatusTextChange
        = [&](vcl::TComponent*, const QString& text) { seen << QStringLiteral("status ") + text; };
    host.browser->OnCommandStateChange = [&](vcl::TComponent*, int command, bool enable) {
        seen << QStringLiteral("command %1 %2").arg(command).arg(enable);
    };
    host.browser->OnNewWindow2 = [&](vcl::TComponent*, bool& cancel) {
        seen << QStringLiteral("popup");
        // Asks the control for its state from inside the event, as a popup filter would. The
        // answer follows the view: cancelled while State is loading, allowed once FinishLoading
        // has run.
        cancel = host.browser->ReadyState() != vcl::web::READYSTATE_COMPLETE;
    };
    host.browser->OnDownloadBegin = [&](vcl::TComponent*) { seen << QStringLiteral("download"); };

    vcl::web::TWebViewEvents& events = host.view->Events();
    bool cancel = false;
    events.BeforeNavigate(QStringLiteral("http://ads.example/"), cancel);
    EXPECT_TRUE(cancel);
    cancel = false;
    events.BeforeNavigate(QStringLiteral("http://music.example/"), cancel);
    EXPECT_FALSE(cancel);
    events.DownloadBegin();
    host.view->State = vcl::web::READYSTATE_LOADING;
    events.NewWindow(cancel);
    EXPECT_TRUE(cancel);
    host.view->FinishLoading(QStringLiteral("http://music.example/"));
    cancel = false;
    events.NewWindow(cancel);
    EXPECT_FALSE(cancel);
    events.StatusTextChange(QStringLiteral("http://music.example/a"));
    events.CommandStateChange(vcl::web::CSC_NAVIGATEBACK, true);

    // One list collects all handlers' entries, so the order across different events is checked
    // too. The last entry is CSC_NAVIGATEBACK, which is 2, with enable true printed as 1.
    EXPECT_EQ(seen,
              QStringList({QStringLiteral("before http://ads.example/"),
                           QStringLiteral("before http://music.example/"), QStringLiteral("download"),
                           QStringLiteral("popup"), QStringLiteral("complete http://music.example/"),
                           QStringLiteral("popup"), QStringLiteral("status http://music.example/a"),
                           QStringLiteral("command 2 1")}));
    // The address comes from the finished page; this test never called Navigate on the control.
    EXPECT_EQ(host.browser->LocationURL(), QStringLiteral("http://music.example/"));
}

TEST(WebBrowser, AScriptsValueComesBackLaterAndOnlyOnce)
{
    BrowserOnForm host;
    host.form.Show();
    QStringList values;
    host.browser->ExecScript(QStringLiteral("document.title"),
                             [&](const QString& value) { values << value; });
    // The recording view only stores the script, so nothing can come back before AnswerScript is
    // called with the script's index.
    ASSERT_EQ(host.view->Scripts.size(), 1u);
    EXPECT_EQ(host.view->Scripts[0].Script, QStringLiteral("document.title"));
    EXPECT_TRUE(values.isEmpty());
    host.view->AnswerScript(0, QStringLiteral("Album"));
    // A second answer to the same script has to be dropped: a caller's callback may refer to
    // things that are gone after the first one.
    host.view->AnswerScript(0, QStringLiteral("again"));
    EXPECT_EQ(values, QStringList({QStringLiteral("Album")}));
}

// The factory runs once and returns null. The control remembers the failure, so later calls do
// nothing and do not try again, which keeps made at 1.
TEST(WebBrowser, WithoutAnEngineTheControlSaysSoAndStaysEmpty)
{
    BrowserOnForm host(false);
    host.browser->Navigate(QStringLiteral("https://example.org/"));
    host.form.Show();
    EXPECT_EQ(host.made, 1);
    EXPECT_TRUE(host.browser->ViewFailed());
    EXPECT_FALSE(host.browser->HasView());
    host.browser->Navigate(QStringLiteral("https://example.org/other"));
    host.browser->GoBack();
    host.browser->Stop();
    EXPECT_EQ(host.made, 1);
    EXPECT_EQ(host.browser->ReadyState(), vcl::web::READYSTATE_UNINITIALIZED);
    // A script still answers, with nothing, and not before the caller has returned.
    bool answered = false;
    // Starts non-empty, so that the empty value at the end must have come from the callback.
    QString value = QStringLiteral("unset");
    host.browser->ExecScript(QStringLiteral("1"), [&](const QString& v) {
        answered = true;
        value = v;
    });
    EXPECT_FALSE(answered);
    // The answer is delivered through the event loop, so a caller sees the same order of events
    // with and without an engine.
    EXPECT_TRUE(zv::test::pumpUntil([&] { return answered; }));
    EXPECT_TRUE(value.isEmpty());
}

}  // namespace

namespace {

// This test program makes its application object without preparing the engine: the real view
// is refused, and the control degrades as it does without the module.
TEST(WebBrowser, AProgramThatDidNotPrepareTheEngineGetsNoViewAndNoCrash)
{
    vcl::TForm form(nullptr);
    // No factory is passed here, so the control takes its default way to a view, the one a program
    // uses.
    auto* browser = new vcl::TWebBrowser(&form);
    browser->SetParent(&form);
    browser->Navigate(QStringLiteral("https://example.org/"));
    form.Show();
    EXPECT_TRUE(browser->ViewFailed());
    EXPECT_FALSE(vcl::web::WebEngineModuleLoaded());
    EXPECT_EQ(browser->ReadyState(), vcl::web::READYSTATE_UNINITIALIZED);
}

}  // namespace
