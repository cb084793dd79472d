/*
 * Builds the page over a temporary folder of small script files and a host double that keeps the
 * last values it was given. A test fills the player list with FillPlayers, then calls ReadSettings
 * to bring the stored choice into the controls, and from there works the controls as a user would.
 * Results are read from three sides: the host, the settings object shared with the page, and the
 * page's own list.
 */
#include "theater/window/options/ext_player_page.h"

#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/build_paths.h"
#include "tests/support/layout_faults.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

// The "External Player" page on a bare sheet with a recording host: which player the engine is
// given, the one browsed-to player, the kinds only after the first show, and its layout.

namespace {

class TRecordingExtPlayerHost : public TExtPlayerPageHost {
public:
    bool Shown = true;
    bool Active = false;
    QString Command;
    // Counters rather than flags, so a test can show that a step caused no further call.
    int EngineCalls = 0, KindCalls = 0, ListChanges = 0;
    bool Songs = false;
    int Wait = 0;
    bool Button = false;

    bool FirstShowDone() const override { return Shown; }
    void SetExtPlayer(bool active, const QString& command) override
    {
        ++EngineCalls;
        Active = active;
        Command = command;
    }
    // The first three kinds are left unnamed because no test looks at them; songs stands for the
    // kinds, and the wait arrives in the same call.
    void SetExtPlayerKinds(bool, bool, bool, bool songs, int waitMs) override
    {
        ++KindCalls;
        Songs = songs;
        Wait = waitMs;
    }
    void ShowExtPlayerButton(bool show) override { Button = show; }
    void PlayersChanged(const QList<TExtPlayer>&) override { ++ListChanges; }
};

class ExtPlayerPage : public ::testing::Test {
protected:
    ExtPlayerPage() { sheet_.SetBounds(0, 0, 480, 420); }

    // Writes a small script into the temporary folder and returns its full path. With executable
    // false the owner's execute bit is not added, which gives a file that exists but cannot count
    // as a program.
    QString program(const QString& name, bool executable = true)
    {
        const QString path = QDir(dir_.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    // Goes through the Qt box, so the tick toggles and its signal fires as for a user. Qt ignores
    // click() on a disabled box, so the group holding the box must be enabled first.
    static void click(vcl::TCheckBox* box) { box->Box()->click(); }
    QStringList names() const { return page_.ddExtPlayers->Items(); }

    QTemporaryDir dir_;
    vcl::TPanel sheet_ {nullptr};
    TRecordingExtPlayerHost host_;
    TExtPlayerSettings settings_;
    // Declared after the sheet, host and settings it is built on, so it is created after them and
    // destroyed before them.
    TExtPlayerPage page_ {&sheet_, host_, settings_};
    const QList<TExtPlayer> openWith_ {{QStringLiteral("VLC"), QStringLiteral("vlc %1")},
                                       {QStringLiteral("mpv"), QStringLiteral("mpv %1")}};
};

TEST_F(ExtPlayerPage, SwitchedOnWithNoPlayerChosenStaysInactive)
{
    page_.FillPlayers(openWith_, {});
    page_.ReadSettings();
    click(page_.cbExtPlayerEnabled);
    EXPECT_TRUE(settings_.ExtPlayerEnabled);
    EXPECT_TRUE(page_.grpExtPlayerMode->Enabled());
    // The switch is stored and the mode group opens, but without a chosen player the host must not
    // be told to go active.
    EXPECT_FALSE(host_.Active);
    EXPECT_TRUE(host_.Command.isEmpty());

    page_.ddExtPlayers->SetItemIndex(1);
    EXPECT_TRUE(host_.Active);
    // The command is handed over with its %1 still in place; the page does not fill it in.
    EXPECT_EQ(host_.Command, QStringLiteral("mpv %1"));
    EXPECT_EQ(settings_.ExtPlayerName, QStringLiteral("mpv"));

    click(page_.cbExtPlayerEnabled);
    EXPECT_FALSE(host_.Active);
    EXPECT_FALSE(page_.grpExtPlayerMode->Enabled());
}

TEST_F(ExtPlayerPage, BrowsingTwiceKeepsOneCustomPlayer)
{
    page_.FillPlayers(openWith_, {});
    vcl::ScriptedPrompt prompt;
    // One answer is used per browse click, in this order: two programs, a file without the execute
    // bit, and a path that was never created.
    prompt.FileAnswers = {program(QStringLiteral("first")), program(QStringLiteral("second")),
                          program(QStringLiteral("not-a-program"), false),
                          QDir(dir_.path()).filePath(QStringLiteral("gone"))};
    page_.btnBrowseForExtPlayer->Click();
    page_.btnBrowseForExtPlayer->Click();
    // The second program takes the place of the first instead of joining it, and the custom entry
    // stands ahead of the known players, hence index 0.
    EXPECT_EQ(names(),
              (QStringList {QStringLiteral("second"), QStringLiteral("VLC"), QStringLiteral("mpv")}));
    EXPECT_EQ(page_.ddExtPlayers->ItemIndex(), 0);
    EXPECT_EQ(page_.CustomExe(), QDir(dir_.path()).filePath(QStringLiteral("second")));
    EXPECT_EQ(settings_.CustomExe, page_.CustomExe());
    EXPECT_EQ(host_.ListChanges, 2);
    ASSERT_EQ(prompt.Asked().size(), 2u);
    EXPECT_EQ(prompt.Asked()[0].text, QStringLiteral("Browse for external player"));

    // A file that is no program, or is gone, changes nothing.
    page_.btnBrowseForExtPlayer->Click();
    page_.btnBrowseForExtPlayer->Click();
    EXPECT_EQ(names().size(), 3);
    EXPECT_EQ(host_.ListChanges, 2);
}

TEST_F(ExtPlayerPage, TheStoredCustomPlayerComesFirstOnlyWhileItExists)
{
    // The stored name equals the file's name, which is how the custom player is listed and found
    // again by ReadSettings.
    settings_.ExtPlayerName = QStringLiteral("mine");
    settings_.ExtPlayerEnabled = true;
    const QString mine = program(QStringLiteral("mine"));
    page_.FillPlayers(openWith_, mine);
    page_.ReadSettings();
    EXPECT_EQ(names().front(), QStringLiteral("mine"));
    EXPECT_TRUE(host_.Active);
    EXPECT_EQ(host_.Command, mine);

    QFile::remove(mine);
    page_.FillPlayers(openWith_, mine);
    page_.ReadSettings();
    EXPECT_EQ(names(), (QStringList {QStringLiteral("VLC"), QStringLiteral("mpv")}));
    // The stored choice matches no listed player now, so the page falls back to inactive although
    // the switch was stored as on.
    EXPECT_FALSE(host_.Active);
}

TEST_F(ExtPlayerPage, KindsAndTheButtonActOnlyAfterTheFirstShow)
{
    settings_.ExtPlayerEnabled = true;  // the kinds' group is enabled with the box
    page_.FillPlayers(openWith_, {});
    page_.ReadSettings();
    // ReadSettings may already have reported the kinds, so later counts are compared with this one
    // and not with zero.
    const int readCalls = host_.KindCalls;
    host_.Shown = false;
    click(page_.cbExtPlayerDefSongs);
    click(page_.cbExtPlayerShowButton);
    EXPECT_EQ(host_.KindCalls, readCalls);
    EXPECT_FALSE(host_.Button);

    host_.Shown = true;
    page_.spExtPlayerWaitFor->SetValue(99999);  // kept to 10..6000
    click(page_.cbExtPlayerShowButton);
    // The songs box was ticked while Shown was false and was not reported then. The change of the
    // wait sends the kinds together, so the tick arrives with it.
    EXPECT_TRUE(host_.Songs);
    EXPECT_EQ(host_.Wait, 6000);
    EXPECT_EQ(settings_.ExtPlayerWaitFor, 6000);
    // This box has been clicked twice, once before the first show and once after, so it is back
    // where it began; the host is compared with the box, not with a fixed value.
    EXPECT_EQ(host_.Button, page_.cbExtPlayerShowButton->Checked());
}

TEST_F(ExtPlayerPage, EveryControlShowsWholeAndApart)
{
    page_.FillPlayers(openWith_, {});
    page_.ReadSettings();
    sheet_.Widget()->show();
    EXPECT_EQ(zv::test::LayoutFaults(sheet_.Widget()).join(QLatin1Char('\n')).toStdString(), "");
    sheet_.Widget()->grab().save(zv::test::buildPath("options-ext-player.png"));
}

}  // namespace
