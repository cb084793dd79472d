/*
 * Drives the TfrmHello wizard through scripted modal runs and checks its paging, texts and
 * pictures, its last.fm account check, and what closing it stores or passes on. Tests hand their
 * steps to run(), which queues them as the answer to the modal prompt and then calls Execute, so
 * the steps act on a shown form. The steps end on the last page, because the form agrees to close
 * only there. Effects of closing are checked after run() returns, in gSettings and in the call
 * list of the recording services. gSettings keeps a current section, so a read or write goes to
 * whichever section was selected last.
 */
#include "tests/support/build_paths.h"
#include "theater/dialogs/hello_form.h"

#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/languages.h"
#include "foundation/system/settings_store.h"
#include "online/services/scrobbler.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/std_controls.h"
#include "platform/win/window.h"

#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/theater/dialogs/recording_dialog_services.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class HelloFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static makes the environment start once per process; later tests reuse the result. A
        // failed ASSERT here keeps the test body from running.
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        // The marker value lets a test tell a scheme written at close, even an empty one, from one
        // that was left alone.
        for (const char* section : {"Keys", "Shortcuts", "TrayApp"}) {
            gSettings->SetSection(QString::fromLatin1(section));
            gSettings->WriteStringValue(QStringLiteral("Scheme"), QStringLiteral("untouched"));
        }
        // This lands in TrayApp because that is the last section the loop selects; reordering the
        // list would move it.
        gSettings->WriteBoolValue(QStringLiteral("SongNotifications"), false);
        wizard = std::make_unique<TfrmHello>(nullptr, services);
    }

    QString setting(const char* section, const char* ident)
    {
        gSettings->SetSection(QString::fromLatin1(section));
        return gSettings->ReadStringValue(QString::fromLatin1(ident), QStringLiteral("<none>"));
    }

    // Runs the wizard; the steps run while it is shown, then it is closed.
    void run(const std::function<void(TfrmHello&)>& steps)
    {
        // Execute takes this callback as its modal answer, so it must be queued first. An ASSERT
        // that fails inside the steps leaves just the steps; mrOk is still returned.
        prompt.ModalAnswers.push_back([&](vcl::TForm&) {
            steps(*wizard);
            return vcl::mrOk;
        });
        wizard->Execute();
    }

    // Needs every remaining page to let go. With last.fm switched on and no account, the index
    // would stay at 4 and the loop would not end.
    void toLastPage(TfrmHello& hello)
    {
        while (hello.PageIndex() < TfrmHello::kPageCount - 1)
            hello.btnNextClick();
    }

    zv::test::RecordingDialogServices services;
    vcl::ScriptedPrompt prompt;
    // Declared after services and prompt so that it is destroyed before them; the form works on
    // services for as long as it lives.
    std::unique_ptr<TfrmHello> wizard;
};

}  // namespace

TEST_F(HelloFormTest, ClosesOnlyOnTheLastPageAndButtonsFollowThePage)
{
    EXPECT_EQ(wizard->ClientWidth(), 450);
    EXPECT_EQ(wizard->Left(), (vcl::ScreenWidth() - wizard->Width()) / 2) << "centred on the screen";
    EXPECT_EQ(wizard->Top(), (vcl::ScreenHeight() - wizard->Height()) / 2);
    run([&](TfrmHello& hello) {
        struct Expected {
            bool previous;
            bool next;
            bool done;
        };
        // One row per page, indexed by PageIndex(), so a new page needs a row here. Page 0 has no
        // way back, and page 5 swaps Next for Done.
        const Expected states[] = {{false, true, false}, {true, true, false}, {true, true, false},
                                   {true, true, false},  {true, true, false}, {true, false, true}};
        for (int page = 0; page < TfrmHello::kPageCount; ++page) {
            SCOPED_TRACE(page);
            ASSERT_EQ(hello.PageIndex(), page);
            EXPECT_EQ(hello.btnPrevious->Enabled(), states[page].previous);
            // Next counts as available when it is both enabled and visible, so either hiding or
            // disabling it satisfies a false entry.
            EXPECT_EQ(hello.btnNext->Enabled() && hello.btnNext->Visible(), states[page].next);
            EXPECT_EQ(hello.btnDone->Visible(), states[page].done);
            for (int other = 0; other < TfrmHello::kPageCount; ++other)
                EXPECT_EQ(hello.Pages[size_t(other)]->Visible(), other == page);
            EXPECT_EQ(hello.FormCloseQuery(), page == TfrmHello::kPageCount - 1);
            // This also runs on the last page, where it must do nothing: the check after the loop
            // still finds index 5.
            hello.btnNextClick();
        }
        EXPECT_EQ(hello.PageIndex(), 5);
        hello.btnPreviousClick();
        EXPECT_EQ(hello.PageIndex(), 4);
        // The step back to page 4 has to be undone, or the form would refuse to close.
        toLastPage(hello);
    });
}

// Each page as a new user sees it with the shipped language file: its title shown as written,
// something besides the title, and no text cut off by its control.
TEST_F(HelloFormTest, EveryPageShowsItsTitleAndTextsWhole)
{
    ASSERT_TRUE(gControlTextChanger);
    // The texts have to be loaded before run(), since the steps read them from the shown form.
    ASSERT_TRUE(gControlTextChanger->LoadFromFile(zv::test::sourcePath("resources/help/controls.txt")));
    // Compared exactly, so the trailing space in the third title belongs to the expected text.
    const char* const titles[TfrmHello::kPageCount] = {
        "Welcome to Zorvane",
        "Activate Automatic Internet Search",
        "Track Notifications & Desktop-wide Hotkeys ",
        "Here you can choose a color scheme you like",
        "Enable support for 'last.fm'",
        "Congratulations",
    };
    run([&](TfrmHello& hello) {
        for (int page = 0; page < TfrmHello::kPageCount; ++page) {
            SCOPED_TRACE(testing::Message() << "page " << page);
            ASSERT_EQ(hello.PageIndex(), page);
            QWidget* pageWidget = hello.Pages[size_t(page)]->Widget();
            std::vector<QWidget*> shown;
            // The search covers nested children too. isVisibleTo asks whether a widget would show
            // once the form does, which leaves out controls hidden on purpose.
            for (QWidget* child : pageWidget->findChildren<QWidget*>())
                if (child->isVisibleTo(hello.Widget()))
                    shown.push_back(child);
            // The buttons are appended after the page's own children so that the title stays the
            // first text collected.
            for (vcl::TButton* button : {hello.btnPrevious, hello.btnNext, hello.btnDone})
                if (button->Widget()->isVisibleTo(hello.Widget()))
                    shown.push_back(button->Widget());
            QStringList texts;
            for (QWidget* widget : shown) {
                QString text;
                if (auto* label = qobject_cast<QLabel*>(widget))
                    text = label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                    text = button->text();
                else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
                    texts.append(memo->toPlainText());
                if (text.isEmpty())
                    continue;
                texts.append(text);
                // The size hint is the width the control wants for its text; a larger hint than
                // the actual width means the text does not fit.
                EXPECT_LE(widget->sizeHint().width(), widget->width())
                    << "\"" << text.toStdString() << "\" is cut off";
            }
            // Must stop the steps here, because first() on an empty list is undefined.
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_EQ(texts.first(), QString::fromUtf8(titles[page]));
            // An empty memo was added as an empty string and must not count towards the minimum.
            texts.removeAll(QString());
            // The title, the buttons and at least one text or control of the page's own.
            EXPECT_GE(texts.size(), 4) << texts.join(QLatin1Char('|')).toStdString();
            // With the service on and no account this page would hold the wizard back, and the
            // next round's index check would fail.
            if (page == TfrmHello::kLastFmPage)
                hello.cbLastFm->SetChecked(false);
            hello.btnNextClick();
        }
    });
}

TEST_F(HelloFormTest, LastFmPageIsLeftOnlyWithAnAccountOrWithoutTheService)
{
    run([&](TfrmHello& hello) {
        while (hello.PageIndex() < TfrmHello::kLastFmPage)
            hello.btnNextClick();
        struct Case {
            const char* name;
            bool enabled;
            QString user;
            QString password;
            QString message;
        };
        const QString mask = QString::fromUtf16(TScrobbler::kPasswordMask);
        // An empty message means the page may be left. A missing user gives string 0 and a missing
        // password string 1; the mask counts as a missing password, since it is what the field
        // shows in place of a real one.
        const Case cases[] = {
            {"service off", false, QString(), QString(), QString()},
            {"no user", true, QString(), QStringLiteral("secret"), hello.gAHelloStrings[0]},
            {"no password", true, QStringLiteral("me"), QString(), hello.gAHelloStrings[1]},
            {"the placeholder", true, QStringLiteral("me"), mask, hello.gAHelloStrings[1]},
            {"an account", true, QStringLiteral("me"), QStringLiteral("secret"), QString()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            hello.cbLastFm->SetChecked(c.enabled);
            hello.cbLastFmClick();
            EXPECT_EQ(hello.eUser->Visible(), c.enabled);
            hello.eUser->SetText(c.user);
            hello.ePassword->SetText(c.password);
            EXPECT_EQ(hello.ValidateLastFm(), c.message.isEmpty());
            EXPECT_EQ(hello.lblError->Caption(), c.message);
            hello.btnNextClick();
            // Next repeats the validation: "no user" stays on page 4 with its message, while
            // "service off" moves on to page 5.
            EXPECT_EQ(hello.PageIndex(), c.message.isEmpty() ? 5 : 4);
            // Goes back so that the next case starts on the last.fm page again.
            if (hello.PageIndex() == 5)
                hello.btnPreviousClick();
        }
        // Typing clears the message.
        hello.eUser->SetText(QString());
        // The service is still on and the password still "secret" from the last case, so the empty
        // user alone causes the refusal.
        hello.btnNextClick();
        EXPECT_FALSE(hello.lblError->Caption().isEmpty());
        hello.eUser->SetText(QStringLiteral("me again"));
        EXPECT_EQ(hello.lblError->Caption(), QString());
        hello.ePassword->SetText(QStringLiteral("secret"));
        // The field shows the password masked, never its text.
        EXPECT_EQ(hello.ePassword->Edit()->displayText().size(), 6);
        EXPECT_FALSE(hello.ePassword->Edit()->displayText().contains(QStringLiteral("secret")));
        toLastPage(hello);
    });
    // The name "me" had passed the page earlier, but the one in the field at the end is what
    // reaches the scrobbler.
    EXPECT_EQ(services.scrobbler.Username, QStringLiteral("me again"));
}

TEST_F(HelloFormTest, ViewHotkeysShowsTheChosenSchemesKeys)
{
    run([&](TfrmHello& hello) {
        // Clicked before any choice is made, so the first message lists the preselected scheme.
        hello.btnViewHotkeysClick();
        hello.rbWinampScheme->Click();
        hello.btnViewHotkeysClick();
        toLastPage(hello);
    });
    std::vector<vcl::ScriptedPrompt::Question> messages;
    // The prompt logs other kinds of question as well, so the messages are filtered out before
    // counting.
    for (const auto& question : prompt.Asked()) {
        if (question.kind == QLatin1String("message"))
            messages.push_back(question);
    }
    ASSERT_EQ(messages.size(), 2u);
    // Both texts are compared to the last character: this one ends without a line break, the
    // Winamp one ends with one.
    EXPECT_EQ(
        messages[0].text,
        QStringLiteral(
            "play/pause=Ctrl+Alt+Space\r\nnext track=Ctrl+Alt+Right\r\nprevious track=Ctrl+Alt+Left\r\n"
            "volume up=Ctrl+Alt+NUM PLUS\r\nvolume down=Ctrl+Alt+Num -\r\nmute/unmute=Ctrl+Alt+0\r\n"
            "show/hide theater=Ctrl+Alt+F8\r\nlaunch mini-player=Ctrl+Alt+F9\r\ntrack info=Ctrl+Alt+I\r\n"
            "song rating 1=Ctrl+Alt+1\r\nsong rating 2=Ctrl+Alt+2\r\nsong rating 3=Ctrl+Alt+3\r\n"
            "song rating 4=Ctrl+Alt+4\r\nsong rating 5=Ctrl+Alt+5"));
    EXPECT_EQ(messages[1].text,
              QStringLiteral(
                  "play=Ctrl+Alt+Insert\r\npause=Ctrl+Alt+Home\r\nnext track=Ctrl+Alt+Page Down\r\n"
                  "previous track=Ctrl+Alt+Page Up\r\nskip forward=Ctrl+Alt+Right\r\n"
                  "skip backward=Ctrl+Alt+Left\r\nvolume up=Ctrl+Alt+Up\r\nvolume down=Ctrl+Alt+Down\r\n"));
}

TEST_F(HelloFormTest, ClosingWritesTheKeySchemesAndTellsTheTheater)
{
    struct Case {
        const char* name;
        bool hotkeys;
        bool winamp;
        const char* keys;
    };
    // The last column is the value expected under Keys. Switching hotkeys off stores an empty
    // scheme, which differs from the "untouched" that SetUp wrote.
    const Case cases[] = {
        {"Ctrl+Alt scheme", true, false, "Zorvane"},
        {"Winamp scheme", true, true, "Winamp"},
        {"no hotkeys", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wizard = std::make_unique<TfrmHello>(nullptr, services);
        // Cleared after construction, so that neither the previous case nor the new form's
        // constructor adds to the calls compared below.
        services.Calls.clear();
        run([&](TfrmHello& hello) {
            hello.cbHotkeys->SetChecked(c.hotkeys);
            hello.cbHotkeysClick();
            EXPECT_EQ(hello.rbWinampScheme->Enabled(), c.hotkeys);
            if (c.winamp)
                hello.rbWinampScheme->Click();
            hello.sbLyrics->SetDown(false);
            hello.sbArtistInfos->SetDown(false);
            toLastPage(hello);
        });
        EXPECT_EQ(setting("Keys", "Scheme"), QString::fromLatin1(c.keys));
        // The Shortcuts scheme is the same in all three cases, whatever was chosen for the
        // hotkeys.
        EXPECT_EQ(setting("Shortcuts", "Scheme"), QStringLiteral("Zorvane"));
        // The order matters, and the list is complete: releasing sbArtistInfos adds no call.
        EXPECT_EQ(services.Calls,
                  (QStringList {QStringLiteral("SetLyricsAutoSearch off"),
                                QStringLiteral("FillLastFmControls"), QStringLiteral("FillHotkeySchemes")}));
    }
    // Nothing of the artist-information toggle is stored.
    gSettings->SetSection(QStringLiteral("Theater"));
    EXPECT_EQ(gSettings->ReadStringValue(QStringLiteral("Artist-Infos"), QStringLiteral("<none>")),
              QStringLiteral("<none>"));
}

TEST_F(HelloFormTest, SchemePicturesAndRadioButtonsApplyTheSchemeOfTheirTag)
{
    run([&](TfrmHello& hello) {
        hello.rbSchemes[2]->Click();
        // Clicking a picture also checks its radio button, yet the scheme is applied once:
        // "Mirror" is the third call, not the fourth.
        hello.imgSchemes[3]->Click();
        EXPECT_TRUE(hello.rbSchemes[3]->Checked());
        hello.rbSchemes[0]->Click();
        toLastPage(hello);
    });
    // Closing the form appends calls of its own, so just the first three are compared.
    EXPECT_EQ(services.Calls.mid(0, 3),
              (QStringList {QStringLiteral("SelectSchemeByName Candy-Store"),
                            QStringLiteral("SelectSchemeByName Ocean Twilight"),
                            QStringLiteral("SelectSchemeByName Mirror")}));
}

TEST_F(HelloFormTest, ThePicturesComeFromTheGraphicsFolderAndAMissingOneLeavesAGap)
{
    // The folder is a global, so it is put back before the checks. The pictures must therefore be
    // loaded while each form is constructed.
    const QString saved = gGraphicsDir;
    gGraphicsDir = zv::test::sourcePath("resources/graphics");
    TfrmHello shipped(nullptr, services);
    gGraphicsDir = zv::test::TempEnv::root() + QStringLiteral("/no graphics");
    TfrmHello bare(nullptr, services);
    gGraphicsDir = saved;
    for (int tag = 0; tag < 4; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(shipped.imgSchemes[size_t(tag)]->Picture().size(), QSize(96, 108));
        EXPECT_TRUE(bare.imgSchemes[size_t(tag)]->Picture().isNull());
    }
    // Each scheme has a picture of its own.
    EXPECT_NE(shipped.imgSchemes[0]->Picture(), shipped.imgSchemes[1]->Picture());
    EXPECT_NE(shipped.imgSchemes[2]->Picture(), shipped.imgSchemes[3]->Picture());
    EXPECT_EQ(shipped.imgLastFm->Picture().size(), QSize(120, 40));
    EXPECT_TRUE(bare.imgLastFm->Picture().isNull());
}

TEST_F(HelloFormTest, NotificationsArePostedToARunningTrayElseStored)
{
    // Without a tray the setting is written at every click and at close.
    run([&](TfrmHello& hello) {
        hello.cbNotifications->SetChecked(true);
        hello.cbNotificationsClick();
        gSettings->SetSection(QStringLiteral("TrayApp"));
        EXPECT_TRUE(gSettings->ReadBoolValue(QStringLiteral("SongNotifications"), false));
        // The test calls no click handler after this change, so the false found after run() shows
        // what closing stores.
        hello.cbNotifications->SetChecked(false);
        toLastPage(hello);
    });
    gSettings->SetSection(QStringLiteral("TrayApp"));
    // The default is the opposite of the expected value, so a missing entry would fail the check.
    EXPECT_FALSE(gSettings->ReadBoolValue(QStringLiteral("SongNotifications"), true));

    // A stand-in tray window gets the posts; the setting stays.
    QList<std::pair<win::WPARAM, win::LPARAM>> posts;
    // A window of class kTrayClass is enough for the wizard to treat the tray as running. Messages
    // other than gWmMessage are ignored.
    const win::HWND tray
        = win::CreateWindow(kTrayClass, QStringLiteral("ZorvaneTray"),
                            [&](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
                                if (msg == gWmMessage)
                                    posts.append({wParam, lParam});
                                return win::LRESULT(0);
                            });
    wizard = std::make_unique<TfrmHello>(nullptr, services);
    run([&](TfrmHello& hello) {
        hello.cbNotifications->SetChecked(true);
        hello.cbNotificationsClick();
        toLastPage(hello);
    });
    // Posted messages wait in the queue, so they must be delivered before the window is destroyed.
    vcl::Application().ProcessMessages();
    win::DestroyWindow(tray);
    // One post comes from the click and one from closing, both with the same parameters.
    EXPECT_EQ(posts, (QList<std::pair<win::WPARAM, win::LPARAM>> {{50, 9}, {50, 9}}));
    gSettings->SetSection(QStringLiteral("TrayApp"));
    // Still the false stored by the first run, although the box was checked this time.
    EXPECT_FALSE(gSettings->ReadBoolValue(QStringLiteral("SongNotifications"), true));
}
