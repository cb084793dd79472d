/*
 * Drives TLibraryManagerLink against a host that turns each action into a line of text, so a test
 * can compare the exact order of the calls. EditStartDirs brackets the dialog: it saves the
 * browser and widens it to the whole library, runs the dialog, then restores the browser and
 * releases cursor and input. Notifications arrive through the callback while the dialog is still
 * running, so their lines fall between the run and the restore. EmptyBrowserAction either enters
 * that same path or acts on the browser directly, by the number of the link.
 */
#include "theater/window/upkeep/library_manager_link.h"

#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

// The library manager's run over the browser, its notifications and the empty browser's links,
// on a host that records each call in order.

namespace {

class TRecordingLibraryHost : public TLibraryManagerHost {
public:
    // Actions are logged and the queries are not, so an expected list holds no trace of
    // HasCurrentAlbum or FirstStartDirectory being asked. Flags appear as 1 or 0.
    QStringList Log;
    bool Showing = false;
    bool CurrentAlbum = true;
    QString FirstFolder = QStringLiteral("/music");
    // What the dialog does while it runs: its notifications.
    std::function<void(const TNotifyFolder&)> WhileRunning;
    bool FailStart = false;

    void SetWaitCursor(bool on) override { Log << QStringLiteral("WaitCursor %1").arg(on); }
    void BlockInput(bool on) override { Log << QStringLiteral("BlockInput %1").arg(on); }
    bool LibraryManagerShowing() const override { return Showing; }
    void RunLibraryManager(const QString& folder, TNotifyFolder notify) override
    {
        Log << QStringLiteral("Run '%1'").arg(folder);
        // Calling an empty std::function would throw, and tests without notifications leave it
        // unset.
        if (WhileRunning)
            WhileRunning(notify);
    }
    void SaveBrowserState() override { Log << QStringLiteral("SaveBrowserState"); }
    void RestoreBrowserState() override { Log << QStringLiteral("RestoreBrowserState"); }
    void RefreshLiveHistoryEntry() override { Log << QStringLiteral("RefreshLiveHistoryEntry"); }
    void ExpandAllFolderLevels() override { Log << QStringLiteral("ExpandAllFolderLevels"); }
    void ClearMainFilters() override { Log << QStringLiteral("ClearMainFilters"); }
    void ApplyDefaultOrder() override { Log << QStringLiteral("ApplyDefaultOrder"); }
    bool HasCurrentAlbum() const override { return CurrentAlbum; }
    void ShowAllLibraryAlbums() override { Log << QStringLiteral("ShowAllLibraryAlbums"); }
    void ShowFromFirstAlbum() override { Log << QStringLiteral("ShowFromFirstAlbum"); }
    void SetFolderFilter(const QString& folder, bool replace) override
    {
        Log << QStringLiteral("SetFolderFilter %1 %2").arg(folder).arg(replace);
    }
    QString FirstStartDirectory() const override { return FirstFolder; }
    void StartFileManager() override
    {
        // Throws before the log line is added, so a failed start leaves no StartFileManager entry.
        if (FailStart)
            throw std::runtime_error("no scan thread");
        Log << QStringLiteral("StartFileManager");
    }
    void Repaint() override { Log << QStringLiteral("Repaint"); }
};

TEST(LibraryManagerLink, TheDialogRunsOverTheWholeLibraryAndTheBrowserIsPutBackAfterwards)
{
    TRecordingLibraryHost host;
    // Selecting a folder replaces the filter and repaints; closing starts the file manager and
    // repaints. These four entries directly follow the Run entry in the expected log.
    host.WhileRunning = [](const TLibraryManagerHost::TNotifyFolder& notify) {
        notify(QStringLiteral("/music/a"), TLibraryManagerLink::kFolderSelected);
        notify(QStringLiteral("/music"), TLibraryManagerLink::kClosed);
    };
    TLibraryManagerLink link(host);
    link.EditStartDirs(QStringLiteral("/music/a"));
    // The wait cursor goes off before the dialog runs, since the user has to work in it, while the
    // input block is lifted only as the last step. The second WaitCursor 0 belongs to the closing
    // steps.
    EXPECT_EQ(host.Log,
              (QStringList {"WaitCursor 1", "BlockInput 1", "SaveBrowserState", "ExpandAllFolderLevels",
                            "ClearMainFilters", "ApplyDefaultOrder", "WaitCursor 0", "Run '/music/a'",
                            "SetFolderFilter /music/a 1", "Repaint", "StartFileManager", "Repaint",
                            "RestoreBrowserState", "RefreshLiveHistoryEntry", "Repaint", "WaitCursor 0",
                            "BlockInput 0"}));
}

TEST(LibraryManagerLink, ABrowserLeftWithoutAnAlbumShowsTheWholeLibrary)
{
    TRecordingLibraryHost host;
    host.CurrentAlbum = false;
    TLibraryManagerLink link(host);
    link.EditStartDirs(QString());
    // Cuts away everything up to the restore, which the test above covers. What differs here
    // follows the first repaint: the filters are cleared, all albums are shown and the browser is
    // painted again.
    const QStringList tail = host.Log.mid(host.Log.indexOf(QStringLiteral("RefreshLiveHistoryEntry")));
    EXPECT_EQ(tail,
              (QStringList {"RefreshLiveHistoryEntry", "Repaint", "ClearMainFilters", "ShowAllLibraryAlbums",
                            "Repaint", "WaitCursor 0", "BlockInput 0"}));
}

TEST(LibraryManagerLink, WhileTheDialogShowsASecondCallOnlyRestoresTheCursor)
{
    TRecordingLibraryHost host;
    host.Showing = true;
    TLibraryManagerLink link(host);
    link.EditStartDirs(QString());
    // Cursor and input block are taken before the check for a showing dialog, so this early way
    // out must release both. Nothing is saved or restored, which leaves the state saved by the
    // running call untouched.
    EXPECT_EQ(host.Log, (QStringList {"WaitCursor 1", "BlockInput 1", "WaitCursor 0", "BlockInput 0"}));
}

TEST(LibraryManagerLink, AFailingNotificationIsLoggedAndTheScreenStillRepainted)
{
    TRecordingLibraryHost host;
    host.FailStart = true;
    zv::test::LogCapture log;
    TLibraryManagerLink link(host);
    // The exception from StartFileManager must not leave the handler: it ends in the log, and the
    // repaint follows all the same.
    link.OnFolderManagerEvent(QStringLiteral("/music"), TLibraryManagerLink::kClosed);
    EXPECT_EQ(host.Log, (QStringList {"Repaint"}));
    EXPECT_TRUE(
        log.takeLines().join(QLatin1Char('\n')).contains(QLatin1String("Exception in OnFolderManagerEvent")));
}

TEST(LibraryManagerLink, EachEmptyBrowserLinkDoesItsActionThenRepaints)
{
    // Links 1 and 3 open the dialog without a folder. Link 2 sets the first start folder as a
    // filter without replacing, or skips that when the folder is empty. Links 5 and 6 start from
    // the first album, and 4 and 0 just repaint.
    const struct {
        int value;
        QString firstFolder;
        QStringList expected;
    } cases[] = {
        {1, "/music", {"Run ''"}},
        {3, "/music", {"Run ''"}},
        {2, "/music", {"SetFolderFilter /music 0", "Repaint"}},
        {2, "", {"Repaint"}},
        {5, "/music", {"ClearMainFilters", "ApplyDefaultOrder", "ShowFromFirstAlbum", "Repaint"}},
        {6, "/music", {"ClearMainFilters", "ApplyDefaultOrder", "ShowFromFirstAlbum", "Repaint"}},
        {4, "/music", {"Repaint"}},
        {0, "/music", {"Repaint"}},
    };
    for (const auto& c : cases) {
        TRecordingLibraryHost host;
        host.FirstFolder = c.firstFolder;
        TLibraryManagerLink link(host);
        link.EmptyBrowserAction(c.value);
        // The dialog's links log the whole EditStartDirs sequence, so only the run is looked for.
        // That sequence ends with BlockInput 0, so a Repaint in last place must come from
        // EmptyBrowserAction itself.
        if (c.value == 1 || c.value == 3) {
            EXPECT_TRUE(host.Log.contains(c.expected[0])) << c.value;
            EXPECT_EQ(host.Log.last(), QStringLiteral("Repaint")) << c.value;
        } else {
            EXPECT_EQ(host.Log, c.expected) << c.value;
        }
    }
}

}  // namespace
