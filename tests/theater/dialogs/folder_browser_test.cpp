/*
 * Checks the library manager dialog against a live file manager: which folders it adds, removes
 * and reorders, what it asks first, and how its tree, legend, buttons and layout follow a scan.
 * Every test goes through run(), which queues its steps as the answer to the modal prompt and then
 * opens the dialog, so the steps execute while it is shown. Message boxes are answered by the same
 * prompt and read back through messages(). Where a running scan is needed, its start and end are
 * handed to the file manager directly. Teardown stops the manager and drains posted results before
 * the dialog goes.
 */
#include "theater/dialogs/folder_browser.h"
#include "theater/dialogs/scanner_rules.h"

#include "drawing/colors.h"
#include "foundation/files/wide_paths.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/multi_album_settings.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"

#include "tests/support/files.h"
#include "tests/support/layout_faults.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/theater/dialogs/recording_dialog_services.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Keeps the manager's order, so a comparison covers the sequence of the folders as well as their
// presence.
QStringList startDirectories(const TFileManager& manager)
{
    QStringList folders;
    for (int i = 0; i < manager.GetStartDirectoryCount(); ++i)
        folders.append(manager.GetStartDirectory(i));
    return folders;
}

// The full path is in the row's first sub-item; the row's caption holds just the folder's short
// name. A row without sub-items yields an empty string and so shows up as a mismatch.
QStringList listedFolders(const vcl::TListView& list)
{
    QStringList folders;
    for (int i = 0; i < list.ItemCount(); ++i)
        folders.append(list.SubItems(i).value(0));
    return folders;
}

// The members are declared so that the dialog, which holds references to the organizer and the
// services, comes after them and would be destroyed before them even without the explicit reset in
// TearDown().
class FolderBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        root = zv::test::TempEnv::root() + QStringLiteral("/browser");
        // Clears what an aborted earlier run may have left, because leftover folders would change
        // what the tree and the scans find.
        QDir(root).removeRecursively();
        // The dialog's scans are merged into the host's library as the theater merges them.
        host.Scan({});
        dialog = std::make_unique<TfrmFolderBrowser>(nullptr, *gFileManager, organizer, services);
    }
    void TearDown() override
    {
        // The scans the dialog queued end, and every result they posted is handed to the
        // host's merge (which frees it) before the host goes.
        gFileManager->Stop();
        // This has to follow Stop(): results posted after the pumps ran would be left without a
        // receiver. Both pumps run, the application's own and then Qt's event loop, before the
        // dialog is released.
        vcl::Application().ProcessMessages();
        QCoreApplication::processEvents();
        dialog.reset();
        QDir(root).removeRecursively();
    }

    QString folder(const QString& name)
    {
        // mkpath() creates missing parents and accepts a folder that exists, so m and m/rock can
        // be asked for in either order. The path has no trailing slash, the form in which the
        // tests compare entries.
        const QString path = root + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }

    // A folder with one song: one album once scanned.
    QString album(const QString& name)
    {
        const QString path = folder(name);
        // The file is named relative to the temporary root, so the browser/ prefix must agree with
        // the directory chosen in SetUp(). The caller gets the folder's path, not the song's.
        zv::test::writeFile(QStringLiteral("browser/") + name + QStringLiteral("/01 Song.wav"),
                            zv::test::toneWav(44100));
        return path;
    }

    // Opens the dialog on the folder, runs the steps while it is shown and closes it.
    void run(const QString& start, const std::function<void(TfrmFolderBrowser&)>& steps)
    {
        // The answer is queued first because ManageFolders() comes back only after the dialog has
        // closed. Capturing the steps by reference is sound for the same reason: they outlive the
        // modal call that runs them.
        prompt.ModalAnswers.push_back([&](vcl::TForm&) {
            steps(*dialog);
            return vcl::mrOk;
        });
        dialog->ManageFolders(start, [&](const QString& path, int code) {
            // An event is kept as its path, a space and its code, for example the start folder
            // followed by 4 when the dialog closes.
            notified.append(QStringLiteral("%1 %2").arg(path).arg(code));
            // The hook runs inside the notification, so a test sees the state at that very moment
            // and not the one after ManageFolders() has returned.
            if (code == 4 && onClosed)
                onClosed();
        });
    }

    std::vector<vcl::ScriptedPrompt::Question> messages() const
    {
        std::vector<vcl::ScriptedPrompt::Question> asked;
        for (const auto& question : prompt.Asked()) {
            // The prompt also records questions of other kinds, which would upset the counts the
            // tests expect.
            if (question.kind == QLatin1String("message"))
                asked.push_back(question);
        }
        return asked;
    }

    zv::test::LibraryHost host;
    TMultiAlbumSettings organizer;
    zv::test::RecordingDialogServices services;
    vcl::ScriptedPrompt prompt;
    std::unique_ptr<TfrmFolderBrowser> dialog;
    QString root;
    QStringList notified;
    std::function<void()> onClosed;
};

}  // namespace

TEST_F(FolderBrowserTest, AddingAParentAsksBeforeDroppingTheEntriesBelowIt)
{
    const QString music = folder(QStringLiteral("m"));
    const QString rock = folder(QStringLiteral("m/rock"));
    const QString other = folder(QStringLiteral("other"));
    gFileManager->AddStartDirectory(rock);
    gFileManager->AddStartDirectory(other);
    // One answer for each of the two Add() calls below: the first is refused, the second accepted.
    prompt.MessageAnswers = {vcl::IDNO, vcl::IDYES};
    run(QString(), [&](TfrmFolderBrowser& browser) {
        // The trailing slash must make no difference to the search for entries below the folder:
        // the question still comes, and after No both the list and the manager are unchanged.
        browser.Add(music + QLatin1Char('/'));
        EXPECT_EQ(listedFolders(*browser.lbResults), (QStringList {rock, other}));
        EXPECT_EQ(startDirectories(*gFileManager), (QStringList {rock, other}));
        EXPECT_TRUE(browser.AddedFolders().isEmpty());

        browser.Add(music);
        // After Yes, rock is dropped and the parent goes to the end, so rock, other becomes other,
        // m. The new entry at index 1 is then the selected one.
        EXPECT_EQ(listedFolders(*browser.lbResults), (QStringList {other, music}));
        EXPECT_EQ(startDirectories(*gFileManager), (QStringList {other, music}));
        EXPECT_EQ(browser.lbResults->ItemIndex(), 1);
        EXPECT_EQ(browser.lbResults->ItemCaption(1), QStringLiteral("m"));
    });
    const auto questions = messages();
    ASSERT_EQ(questions.size(), 2u);
    for (const auto& question : questions) {
        EXPECT_EQ(question.caption, QStringLiteral("Folder Manager"));
        EXPECT_EQ(question.flags, vcl::MB_YESNO | vcl::MB_ICONQUESTION);
        // Both questions name rock alone, because other does not lie below the added folder. The
        // single quotes around the first sentence are part of the text shown.
        EXPECT_EQ(question.text,
                  QStringLiteral("'The following sub-folder entries will become unnecessary and will be "
                                 "removed:'\n\r\n\r")
                      + rock + QStringLiteral("\n\r\n\rDo you want to continue ?"));
    }
}

TEST_F(FolderBrowserTest, WhatIsNoFolderIsNotScanned)
{
    const QString file = zv::test::writeFile(QStringLiteral("browser/a file.txt"), "x");
    run(QString(), [&](TfrmFolderBrowser& browser) {
        // Three ways of being no folder: a path that does not exist, an existing file and an empty
        // path.
        for (const QString& path : {root + QStringLiteral("/missing"), file, QString()}) {
            SCOPED_TRACE(path.toStdString());
            browser.Add(path);
            // Taken as a copy because messages() returns a temporary vector, and a reference into
            // it would dangle after this statement.
            const auto question = messages().back();
            EXPECT_EQ(question.text, QStringLiteral("Sorry, can't scan that object."));
            EXPECT_EQ(question.caption, QStringLiteral("Zorvane-Library Manager"));
            EXPECT_EQ(question.flags, vcl::MB_OK | vcl::MB_ICONINFORMATION);
        }
        EXPECT_EQ(browser.lbResults->ItemCount(), 0);
    });
    // One message for each refused path, and none from opening or closing the dialog.
    EXPECT_EQ(messages().size(), 3u);
    EXPECT_EQ(gFileManager->GetStartDirectoryCount(), 0);
}

TEST_F(FolderBrowserTest, RemovingAnEntryWhoseFolderIsGoneSelectsTheNext)
{
    const QString a = folder(QStringLiteral("a"));
    // The path is named but not created; the manager takes it as an entry all the same, which
    // gives the list a missing folder.
    const QString gone = root + QStringLiteral("/gone");
    const QString c = folder(QStringLiteral("c"));
    for (const QString& path : {a, gone, c})
        gFileManager->AddStartDirectory(path);
    run(QString(), [&](TfrmFolderBrowser& browser) {
        // Entries of missing folders are painted halfway between red and maroon.
        EXPECT_EQ(vcl::FromQColor(browser.lbResults->Tree()->topLevelItem(1)->foreground(0).color()),
                  BlendColors(vcl::clRed, vcl::clMaroon, 0.5));
        browser.lbResults->SetItemIndex(1);
        browser.btnRemoveClick();
        EXPECT_EQ(listedFolders(*browser.lbResults), (QStringList {a, c}));
        // The index stays at 1 while the list shrinks from a, gone, c to a, c, so the selection is
        // now on c.
        EXPECT_EQ(browser.lbResults->ItemIndex(), 1);
        EXPECT_EQ(browser.RemovedFolders(), QStringList {gone});
    });
    // Read after the dialog has closed, to show that closing keeps the removal and the order of
    // the rest.
    EXPECT_EQ(startDirectories(*gFileManager), (QStringList {a, c}));
}

TEST_F(FolderBrowserTest, UpAndDownMoveTheEntryAndTheStartDirectory)
{
    const QString a = folder(QStringLiteral("a"));
    const QString b = folder(QStringLiteral("b"));
    const QString c = folder(QStringLiteral("c"));
    for (const QString& path : {a, b, c})
        gFileManager->AddStartDirectory(path);
    run(a, [&](TfrmFolderBrowser& browser) {
        // Opening the dialog on a selects its entry; the moves below act on the selected row, so
        // they depend on this.
        ASSERT_EQ(browser.lbResults->ItemIndex(), 0);
        // The first entry cannot go higher, so the order must stay a, b, c.
        browser.btnDirUpClick();
        EXPECT_EQ(startDirectories(*gFileManager), (QStringList {a, b, c}));
        // Two steps down carry a through b, a, c to b, c, a; the selection has to travel with the
        // entry for the second step to move a again.
        browser.btnDirDownClick();
        browser.btnDirDownClick();
        EXPECT_EQ(startDirectories(*gFileManager), (QStringList {b, c, a}));
        EXPECT_EQ(listedFolders(*browser.lbResults), (QStringList {b, c, a}));
        EXPECT_EQ(browser.lbResults->ItemCaption(2), QStringLiteral("a"));
        // At the bottom this step does nothing, so the single step up afterwards gives b, a, c.
        // Had it wrapped round or been remembered, the result would differ.
        browser.btnDirDownClick();
        browser.btnDirUpClick();
        EXPECT_EQ(startDirectories(*gFileManager), (QStringList {b, a, c}));
        EXPECT_EQ(browser.lbResults->ItemIndex(), 1);
    });
}

TEST_F(FolderBrowserTest, AfterCloseSettingsAndTheRestartedManagerHoldExactlyTheDialogsFolders)
{
    const QString kept = folder(QStringLiteral("kept"));
    const QString removed = folder(QStringLiteral("removed"));
    const QString added = folder(QStringLiteral("added"));
    gFileManager->AddStartDirectory(removed);
    gFileManager->AddStartDirectory(kept);
    // The theater's manager still holds the list it started with; on event 4 it loads the
    // stored one again.
    TFileManager theater(0);
    theater.AddStartDirectory(removed);
    theater.AddStartDirectory(kept);
    // Loading inside the close event proves the order of steps: the dialog must have stored its
    // folders before it sends code 4. Otherwise this manager would read the old list and the
    // comparison below would fail.
    onClosed = [&] { theater.LoadStartDirectories(*gSettings); };
    // The dialog opens on the removed folder and so has it selected for the button. The list goes
    // from removed, kept to kept and then to kept, added.
    run(removed, [&](TfrmFolderBrowser& browser) {
        browser.btnRemoveClick();
        browser.Add(added);
    });
    const QStringList expected {kept, added};
    EXPECT_EQ(startDirectories(*gFileManager), expected);
    EXPECT_EQ(startDirectories(theater), expected);
    // A manager that starts empty shows what the settings themselves hold, without help from any
    // earlier list.
    TFileManager fresh(0);
    fresh.LoadStartDirectories(*gSettings);
    EXPECT_EQ(startDirectories(fresh), expected);
    ASSERT_FALSE(notified.isEmpty());
    // The close event is the last one and carries the folder the dialog was opened on, although
    // that folder is no longer an entry.
    EXPECT_EQ(notified.last(), removed + QStringLiteral(" 4"));
}

TEST_F(FolderBrowserTest, TreeRowsShowWhatTheLibraryHolds)
{
    const QString lib = folder(QStringLiteral("lib"));
    const QString a1 = album(QStringLiteral("lib/a1"));
    const QString a2 = album(QStringLiteral("lib/sub/a2"));
    album(QStringLiteral("lib/sub/a3"));
    const QString empty = folder(QStringLiteral("lib/empty"));
    const QString outside = folder(QStringLiteral("outside"));
    // Just lib is scanned, so the folder outside stays unknown to the library and serves as the
    // contrast in the table.
    host.Scan({lib});
    ASSERT_EQ(host.Albums().size(), 3u);
    const vcl::TColor library = BlendColors(vcl::clBlue, vcl::clNavy, 0.6);
    run(lib, [&](TfrmFolderBrowser& browser) {
        EXPECT_EQ(browser.lblAlbumCount->Caption(), QStringLiteral("3 Albums"));
        browser.DirTree->Expand(lib);
        browser.DirTree->Expand(root);
        browser.DirTree->Expand(lib + QStringLiteral("/sub"));
        browser.DirTree->Refresh();
        struct Row {
            QString path;
            int flags;
            bool bold;
            vcl::TColor color;
        };
        // The flags are written as sums to show their parts. In this table 8 marks the folders
        // below the scanned one, 16 the scanned one itself, 32 a folder with albums further down
        // and 64 a folder that holds an album. So lib has 1 + 16 + 32 = 49 and a1 has 1 + 8 + 64 =
        // 73. The rows with 32 or 64 are bold; the empty folder has the library colour but is not
        // bold, and the one outside has no colour of its own.
        const Row rows[] = {
            {lib, 1 + 16 + 32, true, library},
            {a1, 1 + 8 + 64, true, library},
            {lib + QStringLiteral("/sub"), 1 + 8 + 32, true, library},
            {a2, 1 + 8 + 64, true, library},
            {empty, 1 + 8, false, library},
            {outside, 1, false, vcl::clNone},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.path.toStdString());
            const TShellRowLook look = browser.DirTree->RowLook(row.path);
            EXPECT_EQ(look.Flags, row.flags);
            EXPECT_EQ(look.Bold, row.bold);
            EXPECT_EQ(look.FontColor, row.color);
        }
        // The selected library folder gets a background 30 % of the way to the font colour.
        EXPECT_EQ(browser.DirTree->RowLook(lib).Background, BlendColors(vcl::clWhite, vcl::clBlack, 0.3));
        // This folder belongs to the library too but is not selected, so it gets no background.
        EXPECT_EQ(browser.DirTree->RowLook(a1).Background, vcl::clNone);
    });
}

TEST_F(FolderBrowserTest, StatusTimerFollowsTheScanStatus)
{
    // With the clock standing still, the status timer does not fire by itself; the test calls its
    // handler where it wants a tick.
    vcl::FakeClock clock;
    const QString scanned = folder(QStringLiteral("scanned"));
    gFileManager->AddStartDirectory(scanned);
    run(scanned, [&](TfrmFolderBrowser& browser) {
        // An idle tick first, so that the later checks see real changes of the buttons and of the
        // interval.
        browser.tmGUITimer();
        EXPECT_EQ(browser.tmGUI->Interval(), 500);
        EXPECT_FALSE(browser.btnCancel->Enabled());
        EXPECT_TRUE(browser.btnRemove->Enabled());
        EXPECT_FALSE(browser.btnAdd->Enabled());
        EXPECT_TRUE(browser.btnRescan->Enabled());

        // No folder is really scanned: the start and end results share this request and differ in
        // their third argument, false for the start and true for the end.
        TScanInfo request(scanned, true);
        TScanResult started(&request, nullptr, false, false);
        ASSERT_TRUE(gFileManager->ScanStartedReceived(started));
        browser.tmGUITimer();
        // The whole call list is compared, which also shows that the idle tick before the scan
        // called no service. The view is switched to all albums before the folder is added to the
        // filter.
        EXPECT_EQ(services.Calls,
                  (QStringList {QStringLiteral("ShowAllLibraryAlbums"),
                                QStringLiteral("SetFolderFilter %1 add").arg(scanned)}));
        EXPECT_EQ(browser.pnlScanInfo->Caption(),
                  QStringLiteral("Scanning '%1'").arg(ShortenPathForDisplay(scanned)));
        EXPECT_EQ(browser.lblScanInfo2->Caption(),
                  QStringLiteral("Albums added: 0 removed: 0 updated: 0 same: 0"));
        // The timer runs twice as fast during a scan, 250 instead of 500 ms, and goes back once
        // the scan has ended.
        EXPECT_EQ(browser.tmGUI->Interval(), 250);
        EXPECT_TRUE(browser.btnCancel->Enabled());
        EXPECT_FALSE(browser.btnShowRules->Enabled());
        EXPECT_FALSE(browser.btnRemove->Enabled());
        EXPECT_FALSE(browser.btnRescan->Enabled());
        EXPECT_TRUE(browser.lblNote->Visible());
        EXPECT_TRUE(browser.DirTree->RowLook(scanned).Italic);

        TScanResult finished(&request, nullptr, true, false);
        ASSERT_TRUE(gFileManager->ScanResultReceived(finished));
        browser.tmGUITimer();
        EXPECT_FALSE(browser.lblNote->Visible());
        EXPECT_EQ(browser.pnlScanInfo->Caption(), QString());
        EXPECT_EQ(browser.lblScanInfo2->Caption(),
                  QStringLiteral("Albums added: 0 removed: 0 updated: 0 same: 0"));
        EXPECT_TRUE(browser.btnRemove->Enabled());
        EXPECT_EQ(browser.tmGUI->Interval(), 500);
        EXPECT_FALSE(browser.DirTree->RowLook(scanned).Italic);

        // The remaining buttons are checked after a second tick, when the manager has been idle
        // for a whole round and not just reached its end state.
        browser.tmGUITimer();
        EXPECT_FALSE(browser.btnCancel->Enabled());
        EXPECT_TRUE(browser.btnShowRules->Enabled());
        EXPECT_TRUE(browser.btnRescan->Enabled());
        // The end state's counts stay readable after the scan.
        EXPECT_EQ(browser.lblScanInfo2->Caption(),
                  QStringLiteral("Albums added: 0 removed: 0 updated: 0 same: 0"));
    });
    // The arguments are added, updated, same and removed, while the text puts removed second.
    EXPECT_EQ(dialog->CountsText({1, 2, 3, 4}),
              QStringLiteral("Albums added: 1 removed: 4 updated: 2 same: 3"));
}

// What lies over the control or outside the dialog's client area (the size the dialog set: its
// client widget takes it only once shown), among the controls the dialog shows.
QStringList placementFaults(const TfrmFolderBrowser& dialog, const QWidget* control)
{
    // A widget's geometry is relative to its parent, so only siblings can be compared; this is
    // also why the search below takes direct children alone.
    const QWidget* client = control->parentWidget();
    QStringList faults;
    if (!QRect(0, 0, dialog.ClientWidth(), dialog.ClientHeight()).contains(control->geometry()))
        faults << QStringLiteral("outside the dialog");
    for (const QWidget* other : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != control && other->isVisibleTo(client)
            && other->geometry().intersects(control->geometry()))
            faults << QStringLiteral("under ") + zv::test::describeWidget(other);
    return faults;
}

TEST_F(FolderBrowserTest, TheScanGroupShowsItsCountsWhole)
{
    vcl::FakeClock clock;
    const QString scanned = folder(QStringLiteral("scanned"));
    gFileManager->AddStartDirectory(scanned);
    run(scanned, [&](TfrmFolderBrowser& browser) {
        const QWidget* group = browser.pnlScanInfo->Widget();
        // The faults are joined into one string so that a failed comparison prints them, one on a
        // line.
        const auto groupFaults = [&] {
            return zv::test::LayoutFaults(browser.Widget(), group).join(QLatin1Char('\n')).toStdString();
        };
        TScanInfo request(scanned, true);
        TScanResult started(&request, nullptr, false, false);
        ASSERT_TRUE(gFileManager->ScanStartedReceived(started));
        browser.tmGUITimer();
        // The note takes up room during a scan alone, so the layout check means little unless it
        // is visible here.
        ASSERT_TRUE(browser.lblNote->Visible());
        EXPECT_EQ(groupFaults(), "") << "while scanning";
        EXPECT_EQ(placementFaults(browser, group).join(QLatin1Char('\n')).toStdString(), "");

        TScanResult finished(&request, nullptr, true, false);
        ASSERT_TRUE(gFileManager->ScanResultReceived(finished));
        browser.tmGUITimer();
        // The scan's end leaves its counts shown.
        ASSERT_EQ(browser.lblScanInfo2->Caption(), browser.CountsText({0, 0, 0, 0}));
        EXPECT_EQ(groupFaults(), "") << "after the scan";
        // A library of tens of thousands of albums: the widest counts the group must hold.
        browser.lblScanInfo2->SetCaption(browser.CountsText({99999, 99999, 99999, 99999}));
        EXPECT_EQ(groupFaults(), "") << "with five-digit counts";

        // The scanner rules open below it, clear of the group and the buttons.
        browser.btnShowRulesClick();
        EXPECT_EQ(
            placementFaults(browser, browser.grpScannerRules->Widget()).join(QLatin1Char('\n')).toStdString(),
            "");
        // Checked again because opening the rules changes the dialog's size and may shift or cover
        // the group.
        EXPECT_EQ(placementFaults(browser, group).join(QLatin1Char('\n')).toStdString(), "");
    });
}

TEST_F(FolderBrowserTest, AScanRunningAtShowIsWaitedForInStepsUntilItEndsOrTheDialogCloses)
{
    struct Case {
        const char* name;
        // At 150 ms, while the wait loop runs: true ends the scan, false presses "Close".
        bool scanEnds;
    };
    // Both rounds use the fixture's one dialog and one file manager, so each starts with an empty
    // event list and ends by taking its start directory out again.
    for (const Case c : {Case {"the scan ends", true}, Case {"Close is pressed", false}}) {
        SCOPED_TRACE(c.name);
        // Created before the timer below, so that the timer runs on the fake time.
        vcl::FakeClock clock;
        notified.clear();
        const QString scanned = folder(QStringLiteral("waited"));
        gFileManager->AddStartDirectory(scanned);
        TScanInfo request(scanned, true);
        TScanResult started(&request, nullptr, false, false);
        ASSERT_TRUE(gFileManager->ScanStartedReceived(started));
        TScanResult finished(&request, nullptr, true, false);
        vcl::TTimer during(nullptr);
        during.SetInterval(150);
        during.SetOnTimer([&](vcl::TComponent*) {
            // The timer repeats by nature; switching it off first makes it fire once per round.
            during.SetEnabled(false);
            // In the Close round the left side is false, so the result is not delivered and the
            // scan goes on running while the button is pressed.
            const bool ended = c.scanEnds && gFileManager->ScanResultReceived(finished);
            EXPECT_EQ(ended, c.scanEnds);
            if (!c.scanEnds)
                dialog->btnCloseClick();
        });
        run(QString(), [&](TfrmFolderBrowser& browser) {
            browser.Show();
            EXPECT_TRUE(browser.lblNote->Visible());
            // The loop starts 100 ms after the show and sleeps 30 ms between message pumps:
            // it sees the change at its pump at 160 ms and returns.
            clock.Advance(100);
            // Advancing by 100 ends at 160 because the loop's two sleeps of 30 ms move the fake
            // clock as well: 100, 130, 160. The timer due at 150 is therefore served at the last
            // of these.
            EXPECT_EQ(clock.Peek(), 160);
            EXPECT_EQ(gFileManager->Status().IsDone(), c.scanEnds);
            // Only an ended scan shows the end state; a close leaves the dialog as it was.
            EXPECT_EQ(browser.lblNote->Visible(), !c.scanEnds);
            EXPECT_EQ(browser.btnRemove->Enabled(), c.scanEnds);
            // Pressing Close sends code 4 from within the wait. When the scan ends instead, the
            // dialog is still open and the event has not been sent yet.
            EXPECT_EQ(notified.contains(scanned + QStringLiteral(" 4")), !c.scanEnds);
        });
        // After a close the manager still counts the scan as running; its end is delivered now so
        // that it is idle again.
        if (!c.scanEnds) {
            ASSERT_TRUE(gFileManager->ScanResultReceived(finished));
        }
        // The waited folder is the sole entry, so index 0 is the right one.
        gFileManager->DeleteStartDirectory(0);
    }
}

TEST_F(FolderBrowserTest, TheLegendShowsEachKeyAsTheTreeDrawsIt)
{
    const QString lib = album(QStringLiteral("legend"));
    gFileManager->AddStartDirectory(lib);
    run(lib, [&](TfrmFolderBrowser& browser) {
        const struct {
            vcl::TLabel* key;
            vcl::TLabel* text;
            const char* keyCaption;
            const char* textCaption;
        } entries[] = {
            {browser.lblLegendBlue, browser.lblLegendLibrary, "Blue:", "Library folder"},
            {browser.lblLegendBold, browser.lblLegendMusic, "Bold:", "Contains music files"},
            {browser.lblLegendGreen, browser.lblLegendQueued, "Green:", "Folder will be scanned"},
            {browser.lblLegendRed, browser.lblLegendOffline, "Red:", "folder has moved or is offline"},
        };
        for (const auto& e : entries) {
            SCOPED_TRACE(e.keyCaption);
            EXPECT_TRUE(e.key->Visible());
            EXPECT_EQ(e.key->Caption(), QString::fromLatin1(e.keyCaption));
            EXPECT_EQ(e.text->Caption(), QString::fromLatin1(e.textCaption));
        }
        // Reads the colour from the label that is actually drawn, converted to the type the tree
        // reports.
        const auto colorOf = [](const vcl::TLabel* label) {
            return vcl::FromQColor(label->Label()->palette().color(QPalette::WindowText));
        };
        // The tree's own colours: a library folder's, a queued folder's; an offline list entry's.
        EXPECT_EQ(colorOf(browser.lblLegendBlue), browser.DirTree->RowLook(lib).FontColor);
        // No folder is queued in this test, so the expected colour is given outright and not read
        // from a tree row.
        EXPECT_EQ(colorOf(browser.lblLegendGreen), vcl::clGreen);
        EXPECT_EQ(colorOf(browser.lblLegendRed), BlendColors(vcl::clRed, vcl::clMaroon, 0.5));
        EXPECT_TRUE(browser.lblLegendBold->Label()->font().bold());
        EXPECT_FALSE(browser.lblLegendMusic->Label()->font().bold());
        // The whole dialog is checked, then the faults are narrowed to those that name a legend
        // label; others are not this test's concern.
        EXPECT_EQ(zv::test::LayoutFaults(browser.Widget())
                      .filter(QStringLiteral("lblLegend"))
                      .join(QLatin1Char('\n'))
                      .toStdString(),
                  "");
    });
}

TEST_F(FolderBrowserTest, TheWM9BoxSetsTheProgramWideSwitchAndShowsIt)
{
    // The switch is a global that outlives the dialog, so the test sets its starting value itself
    // and clears it again at the end.
    gUseWM9ForScanning = false;
    run(QString(), [&](TfrmFolderBrowser& browser) {
        browser.btnShowRules->Click();
        vcl::TCheckBox* box = browser.grpScannerRules->cbUseWM9;
        EXPECT_TRUE(box->Visible());
        EXPECT_EQ(box->Caption(), QStringLiteral("Use WM9 for scanning"));
        EXPECT_FALSE(box->Checked());
        // Remembered and compared later, because the test asks whether the box changes the button,
        // not which state it starts in.
        const bool applyBefore = browser.grpScannerRules->btnApply->Enabled();
        // Clicks the real check box, so the change takes the same way as a user's click.
        box->Box()->click();
        EXPECT_TRUE(gUseWM9ForScanning);
        EXPECT_EQ(browser.grpScannerRules->btnApply->Enabled(), applyBefore)
            << "the switch is no rule to apply";
        box->Box()->click();
        EXPECT_FALSE(gUseWM9ForScanning);
        // Set elsewhere, the switch shows when the rules are read again.
        gUseWM9ForScanning = true;
        // Assigning the global does not touch the box; this reload is what brings its mark up to
        // date.
        browser.grpScannerRules->LoadFromOrganizer();
        EXPECT_TRUE(box->Checked());
    });
    gUseWM9ForScanning = false;
}
