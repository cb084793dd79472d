// The update manager and its dialog against the loopback server: the description's channels,
// the version texts, the release notes, failures, the check interval, and "Download", which
// opens a page or brings the installer into its folder and shows that folder, never running it.

#include "foundation/files/digests.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "online/http/web_access.h"
#include "online/services/web_browser.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/fake_http_server.h"
#include "tray/update_manager.h"
#include "tray/updates_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zv::test::FakeHttpServer;
using zv::test::FakeReply;

// Address of the description below the server's root. Each test that replaces the description, by
// a redirect, a 404 or other checksums, serves it under this same path.
const QByteArray kInfoPath = "/software/updates/UpdateInfo.txt";
// Long enough to be accepted as release notes. The 9 bytes "too short", served in another test,
// make the whole check fail.
const QByteArray kNotes = "Fixed the tray icon.\nFaster scans of large folders.\n";

// The installer the loopback server hands out, and its checksum as a description gives it.
QByteArray servedInstaller()
{
    return QByteArray(150000, 'I');
}

// The description carries the bitwise complement of what CRC32OfBuffer returns, hence the "~".
// Working it out from the served bytes keeps the two in step if the installer is changed.
qint64 servedInstallerCrc()
{
    const QByteArray bytes = servedInstaller();
    return ~CRC32OfBuffer(bytes.constData(), bytes.size());
}

// One channel's section, ending in a line break so that two sections can simply be joined into one
// description. The defaults fit servedInstaller(); a test that passes another size or checksum
// announces an installer the server does not hand out.
QByteArray section(const char* name, int version, const QByteArray& installer, const QByteArray& notes,
                   const QByteArray& download = {}, qint64 size = 150000, qint64 crc = servedInstallerCrc())
{
    return "[" + QByteArray(name) + "]\nVersion=" + QByteArray::number(version)
        + "\nURLInstaller=" + installer + "\nURLReleaseNotes=" + notes + "\nURLDownload=" + download
        + "\nComment=c\nCRCInstaller=" + QByteArray::number(crc) + "\nSize=" + QByteArray::number(size)
        + "\n";
}

// Gives an empty array for a file that is missing or can't be opened, so compare the result with
// non-empty bytes only.
QByteArray bytesOfFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Both openers are replaced by recorders, so a test sees which folder or page would have been
// opened while nothing appears on the desktop. Each test gets a fresh fixture and with it a server
// and lists of its own.
class Updates : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEnvironment(true, {QCoreApplication::applicationFilePath()});
        // Reports a connection at all times, so the outcome doesn't depend on the network of the
        // machine that runs the tests.
        SetConnectivityProbe([] { return true; });
        SetUpdateFolderOpener([this](const QString& folder) {
            shownFolders.append(folder);
            return true;
        });
        SetBrowserOpener([this](const QString& address) {
            browsed.append(address);
            return true;
        });
    }
    // The two openers hold a pointer to this fixture, which is destroyed after each test. They
    // have to be taken back here, or a later call would write into lists that no longer exist.
    void TearDown() override
    {
        SetUpdateFolderOpener({});
        SetBrowserOpener({});
        SetConnectivityProbe({});
        FreeGlobals();
    }
    QByteArray url(const QByteArray& path) const { return server.localUrl(path).toUtf8(); }
    // The server describes both channels with notes and a 150,000-byte installer each.
    void describe(int regular, int beta, const QByteArray& download = {})
    {
        // A version of 0 makes a channel count as absent, which is how tests pass beta = 0 to work
        // with the regular one alone. Only the regular section takes the download page, and only
        // the regular installer is served below.
        server.serve(
            kInfoPath,
            section("Regular", regular, url("/files/setup-regular.bin"), url("/notes/regular.txt"), download)
                + section("Beta", beta, url("/files/setup-beta.bin"), url("/notes/beta.txt")));
        server.serve("/notes/regular.txt", kNotes);
        server.serve("/notes/beta.txt", kNotes);
        server.serve("/files/setup-regular.bin", installer);
    }
    // Without this call the manager has no server and CheckNow() fails without sending a request.
    void useServer(TUpdateManager& m) const { m.Server = server.localUrl(""); }

    FakeHttpServer server;
    QByteArray installer = servedInstaller();
    QStringList shownFolders;
    QStringList browsed;
};

TEST_F(Updates, EachChannelIsReadFromItsSection)
{
    const QString file = gUpdatesDir + QStringLiteral("/UpdateInfo.txt");
    // An ASSERT inside the lambda leaves only the lambda, not the test. The file is closed when
    // the lambda returns, so the text is on disk before LoadSection reads it.
    auto write = [&](const QByteArray& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    // A channel counts when it has a version above 0 and somewhere to get it: an empty
    // URLInstaller is accepted in the third row because URLDownload is filled. Where loading
    // fails, Version is expected to be 0.
    const struct {
        const char* what;
        QByteArray text;
        bool regular, beta;
        int regularVersion;
    } cases[] = {
        {"both channels",
         section("Regular", 2992, "http://h/a.bin", "http://h/n.txt")
             + section("Beta", 3001, "http://h/b.bin", "http://h/m.txt"),
         true, true, 2992},
        {"beta only", section("Beta", 3001, "http://h/b.bin", "http://h/m.txt"), false, true, 0},
        {"a download page only", section("Regular", 2992, "", "http://h/n.txt", "http://h/get"), true, false,
         2992},
        {"version 0", section("Regular", 0, "http://h/a.bin", "http://h/n.txt"), false, false, 0},
        {"keys missing", "[Regular]\nComment=soon\n[Beta]\n", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.text);
        // New objects for each row, so that a version read in one row can't pass for the result of
        // the next.
        TUpdateInfo regular, beta;
        EXPECT_EQ(regular.LoadSection(file, TUpdateInfo::kRegular), c.regular);
        EXPECT_EQ(beta.LoadSection(file, TUpdateInfo::kBeta), c.beta);
        EXPECT_EQ(regular.Version, c.regularVersion);
    }
    TUpdateInfo other;
    EXPECT_FALSE(other.LoadSection(file, 3));
}

TEST_F(Updates, NamesFromTheServerStayInTheChannelFolder)
{
    TUpdateInfo info;
    info.Kind = TUpdateInfo::kRegular;
    // The last part of this address is "..", which as a file name would lead out of the channel's
    // folder. The answer is an empty name instead of a path.
    info.URLInstaller = QStringLiteral("http://h/files/..");
    // The query has to be cut off before the last part of the path is taken. With the query left
    // in, the text after the last slash would be "up"; without it the name is "what's new.txt",
    // apostrophe and space kept.
    info.URLReleaseNotes = QStringLiteral("http://h/notes/what's new.txt?x=../../up");
    EXPECT_TRUE(info.InstallerFile().isEmpty());
    EXPECT_EQ(info.NotesFile(), gUpdatesDir + QStringLiteral("/Regular/what's new.txt"));
}

TEST_F(Updates, TheDialogComparesTheOwnBuildWithTheRegularVersion)
{
    const struct {
        int version;
        const char* text;
        bool download, flagged;
    } cases[] = {
        {2990, "Your current version 2.9.9.1 is newer than the last regular version 2.9.9.0", true, false},
        {2991, "Your version 2.9.9.1 is up to date!", false, false},
        {2992, "There is a newer version 2.9.9.2 available than your current version 2.9.9.1", true, true},
    };
    TfrmUpdates dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // The fields are set by hand and Refresh() builds the texts from them, so this test needs
        // neither the server nor a check.
        dialog.Manager().Regular.Version = c.version;
        dialog.Manager().Regular.URLInstaller = QStringLiteral("http://h/a.bin");
        dialog.Refresh();
        EXPECT_EQ(dialog.lblRegularInfo->Caption(), QString::fromLatin1(c.text));
        EXPECT_EQ(dialog.btnInstall->Enabled(), c.download);
        EXPECT_EQ(dialog.lblNewUpdate->Visible(), c.flagged);
    }
}

TEST_F(Updates, TheDialogIsNeverSmallerThanMadeNorLargerThanTheScreenLessAHundred)
{
    // Declared before the dialog, so the made-up screen of 1280 x 1024 is there for the dialog's
    // whole life and the upper limit is a known number.
    const vcl::FakeScreens screens({vcl::Rect(0, 0, 1280, 1024)});
    TfrmUpdates dialog;
    dialog.Show();
    // The frame takes 8 pixels of width (442 - 434) and 27 of height (428 - 401). For the last row
    // the limit with frame is 1180 x 924, which leaves a client area of 1172 x 897.
    const struct {
        int width, height;
        int clientWidth, clientHeight;
    } cases[] = {
        {434, 401, 434, 401},  // as made: 442 x 428 with the frame
        {300, 200, 434, 401},
        {800, 600, 800, 600},
        {1300, 1100, 1280 - 100 - 8, 1024 - 100 - 27},  // the screen less 100, frame included
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        dialog.Widget()->resize(c.width, c.height);
        // Lets the pending resize events run before the sizes and button positions are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.ClientWidth(), c.clientWidth);
        EXPECT_EQ(dialog.ClientHeight(), c.clientHeight);
        // Equal margins on both sides mean that twice the left edge plus the button's width gives
        // the full width. The comparison is exact, without a pixel of tolerance.
        EXPECT_EQ(dialog.btnClose->Left() * 2 + dialog.btnClose->Width(), dialog.ClientWidth())
            << "Close centred";
        EXPECT_EQ(dialog.btnInstall->Left() * 2 + dialog.btnInstall->Width(), dialog.gbUpdates->Width())
            << "Download centred in the group";
    }
    dialog.Close();
}

TEST_F(Updates, AnOlderVersionIsInstalledOnlyAfterTheQuestion)
{
    describe(2990, 0);
    TfrmUpdates dialog;
    useServer(dialog.Manager());
    ASSERT_TRUE(dialog.Manager().CheckNow());
    dialog.Refresh();
    vcl::ScriptedPrompt prompt;
    // Answers the one question with No. The prompt has to exist before the click, as the question
    // is asked during it.
    prompt.MessageAnswers.push_back(vcl::IDNO);
    dialog.btnInstall->Click();
    // An ASSERT, because the lines below read the first entry.
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].text,
              QStringLiteral("Your current version 2.9.9.1 is newer than the version 2.9.9.0 "
                             "you want to install!\n\nDo you really want to install the "
                             "older version?"));
    EXPECT_EQ(prompt.Asked()[0].caption, QStringLiteral("Update"));
    // After a No nothing may have happened: no folder shown, no file fetched, and the buttons back
    // as they were before the click.
    EXPECT_TRUE(shownFolders.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(gUpdatesDir + QStringLiteral("/Regular/setup-regular.bin")));
    EXPECT_EQ(dialog.btnInstall->Caption(), QStringLiteral("Download"));
    EXPECT_TRUE(dialog.btnClose->Enabled());
}

TEST_F(Updates, TheInstallerIsFetchedWithProgressIntoItsFolderAndShownNotRun)
{
    describe(2992, 0);
    TfrmUpdates dialog;
    useServer(dialog.Manager());
    ASSERT_TRUE(dialog.Manager().CheckNow());
    dialog.Refresh();
    ASSERT_TRUE(dialog.btnInstall->Enabled());
    vcl::ScriptedPrompt prompt;
    // The click returns only when the transfer is over, so the checks below need no waiting.
    dialog.btnInstall->Click();
    // The text after "<<" is evaluated only if the check fails, and then the list has a first
    // entry, so the index is valid.
    EXPECT_TRUE(prompt.Asked().empty()) << prompt.Asked()[0].text.toStdString();
    const QString file = gUpdatesDir + QStringLiteral("/Regular/setup-regular.bin");
    EXPECT_EQ(bytesOfFile(file), installer);
    EXPECT_FALSE(QFileInfo(file).isExecutable());
    EXPECT_EQ(shownFolders, QStringList({gUpdatesDir + QStringLiteral("/Regular")}));
    // The size comes from the description's Size key, which section() fills with 150000.
    EXPECT_EQ(dialog.Manager().ExpectedSize, 150000);
    EXPECT_EQ(dialog.lblTransfer->Caption(), QString()) << "cleared once done";
    EXPECT_TRUE(dialog.btnClose->Enabled());
}

TEST_F(Updates, DownloadProgressIsReportedAndACancelLeavesNoFile)
{
    describe(2992, 0);
    FakeReply slow;
    slow.body = installer;
    slow.delayMs = 300;
    // Serving a path again replaces the reply that describe() set up for it. The delay of 300 ms
    // keeps the transfer from being over at once.
    server.serve("/files/setup-regular.bin", slow);
    std::vector<std::int64_t> seen;
    bool cancel = false;
    // The callback's result is the cancel switch: true ends the transfer. It reads the local
    // variables by reference, so they are declared before the manager and outlive it.
    TUpdateManager m([&](std::int64_t received) {
        seen.push_back(received);
        return cancel;
    });
    useServer(m);
    ASSERT_TRUE(m.CheckNow());
    const QString file = m.Regular.InstallerFile();
    // CheckNow() reports progress through the same callback, so its numbers are dropped before the
    // installer's are judged.
    seen.clear();
    ASSERT_TRUE(m.InstallUpdate(TUpdateInfo::kRegular));
    EXPECT_FALSE(seen.empty());
    // Repeated values are allowed; the count of received bytes just may not go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The finished file has to go, or the next call would find it with the right size and checksum
    // and take it without a transfer to cancel.
    ASSERT_TRUE(QFile::remove(file));

    cancel = true;
    shownFolders.clear();
    EXPECT_FALSE(m.InstallUpdate(TUpdateInfo::kRegular));
    EXPECT_FALSE(QFileInfo::exists(file));
    // Looks for any .bin file, not just the expected name, because a download may be stored under
    // another name, as the test on a name already taken shows.
    EXPECT_TRUE(QDir(gUpdatesDir + QStringLiteral("/Regular"))
                    .entryList({QStringLiteral("*.bin")}, QDir::Files)
                    .isEmpty());
    EXPECT_TRUE(shownFolders.isEmpty());
}

TEST_F(Updates, AnotherFileOfTheInstallersNameStaysByteForByte)
{
    describe(2992, 0);
    TUpdateManager m({});
    useServer(m);
    ASSERT_TRUE(m.CheckNow());
    const QString file = m.Regular.InstallerFile();
    {
        // The inner block closes the file and so writes it out before InstallUpdate() looks at it.
        QFile other(file);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("the user's own file");
    }
    ASSERT_TRUE(m.InstallUpdate(TUpdateInfo::kRegular));
    EXPECT_EQ(bytesOfFile(file), QByteArray("the user's own file"));
    // With the expected name taken, the download goes under another one. DownloadedInstaller holds
    // the path really used, so callers should read that and not InstallerFile().
    EXPECT_NE(m.DownloadedInstaller, file);
    EXPECT_EQ(bytesOfFile(m.DownloadedInstaller), installer);

    // One with exactly the announced size is taken as the installer, without a download.
    const int requests = server.requestCount();
    // Moves the true installer to the expected name. Its size and checksum now match the
    // description, so the second call succeeds with the request count unchanged.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(m.DownloadedInstaller, file));
    ASSERT_TRUE(m.InstallUpdate(TUpdateInfo::kRegular));
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_EQ(m.DownloadedInstaller, file);
}

// Only the installer the description announces is offered: a download of another size or
// checksum is deleted and its folder not shown; a file already there that differs is left as it
// is and not taken.
TEST_F(Updates, AnInstallerOfAnotherSizeOrChecksumIsRefusedAndDeleted)
{
    // The wrong checksum differs by one bit and the wrong size by one byte. The last row gives the
    // same 32 bits as a signed number, as -1 and 4294967295 are the same pattern, and must be
    // accepted too.
    const struct {
        const char* what;
        qint64 size;
        qint64 crc;
        bool offered;
    } cases[] = {
        {"the announced installer", 150000, servedInstallerCrc(), true},
        {"a wrong checksum", 150000, servedInstallerCrc() ^ 1, false},
        {"a wrong size", 150001, servedInstallerCrc(), false},
        {"the checksum written signed", 150000, qint32(servedInstallerCrc()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QDir folder(gUpdatesDir + QStringLiteral("/Regular"));
        // Removes what an earlier row left behind. The installer accepted in the first row would
        // otherwise lie in the folder when the next row counts the files.
        for (const QString& left : folder.entryList({QStringLiteral("*.bin")}, QDir::Files))
            QFile::remove(folder.filePath(left));
        describe(2992, 0);
        // describe() has set up the notes and the installer; this replaces only the description,
        // now with the row's size and checksum.
        server.serve(kInfoPath,
                     section("Regular", 2992, url("/files/setup-regular.bin"), url("/notes/regular.txt"), {},
                             c.size, c.crc));
        TUpdateManager m({});
        useServer(m);
        ASSERT_TRUE(m.CheckNow());
        shownFolders.clear();
        EXPECT_EQ(m.InstallUpdate(TUpdateInfo::kRegular), c.offered);
        EXPECT_EQ(shownFolders.size(), c.offered ? 1 : 0);
        const QStringList kept = folder.entryList({QStringLiteral("*.bin")}, QDir::Files);
        // An accepted installer carries its plain name, and after a refusal no .bin file at all
        // may remain.
        EXPECT_EQ(kept, c.offered ? QStringList {QStringLiteral("setup-regular.bin")} : QStringList {});
    }

    // A file of the installer's name and size but other bytes is not taken for it.
    describe(2992, 0);
    TUpdateManager m({});
    useServer(m);
    ASSERT_TRUE(m.CheckNow());
    const QString file = m.Regular.InstallerFile();
    QByteArray altered = installer;
    // One changed byte leaves the size at 150,000, so only the checksum can tell this file from
    // the installer.
    altered[1000] = 'X';
    {
        QFile other(file);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
        other.write(altered);
    }
    const int requests = server.requestCount();
    ASSERT_TRUE(m.InstallUpdate(TUpdateInfo::kRegular));
    // Only an increase is asked for, as the number of requests one download takes is no part of
    // the rule.
    EXPECT_GT(server.requestCount(), requests) << "downloaded anew";
    EXPECT_EQ(bytesOfFile(file), altered);
    EXPECT_NE(m.DownloadedInstaller, file);
    EXPECT_EQ(bytesOfFile(m.DownloadedInstaller), installer);
}

TEST_F(Updates, ADownloadPageOpensInTheBrowserAndNothingIsFetched)
{
    describe(2992, 0, "https://example.org/get-zorvane");
    TfrmUpdates dialog;
    useServer(dialog.Manager());
    ASSERT_TRUE(dialog.Manager().CheckNow());
    dialog.Refresh();
    // Counted after the check, which makes requests itself, so that only those caused by the click
    // would show. The description names an installer as well, yet the download page goes first.
    const int requests = server.requestCount();
    dialog.btnInstall->Click();
    EXPECT_EQ(browsed, QStringList({QStringLiteral("https://example.org/get-zorvane")}));
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_TRUE(shownFolders.isEmpty());
    EXPECT_TRUE(
        QDir(gUpdatesDir + QStringLiteral("/Regular")).entryList({QStringLiteral("*.bin")}).isEmpty());
}

TEST_F(Updates, ShortNotesAnEmptyServerAndFailuresFailTheCheck)
{
    // A manager without a server: the check fails with the general text and sends nothing.
    TUpdateManager none({});
    EXPECT_FALSE(none.CheckNow());
    EXPECT_EQ(none.ErrorText, QStringLiteral("Downloading update infos failed"));
    EXPECT_EQ(server.requestCount(), 0) << "no server set: no request";

    describe(2992, 0);
    server.serve("/notes/regular.txt", QByteArray("too short"));
    TUpdateManager m({});
    useServer(m);
    EXPECT_FALSE(m.CheckNow());
    // Notes that are refused may not stay in the channel's folder, and the date stays 0, so the
    // failed check doesn't count as one that ran.
    EXPECT_FALSE(QFileInfo::exists(m.Regular.NotesFile()));
    EXPECT_EQ(m.LastCheckDate, 0);
}

TEST_F(Updates, AFailureAfterFiveSecondsSaysTheServerCouldNotBeReached)
{
    // The clock stands still unless the test moves it, so the elapsed time that chooses the error
    // text is exact.
    vcl::FakeClock clock(100000);
    FakeReply stalled;
    stalled.status = 404;
    stalled.delayMs = 200;
    server.serve(kInfoPath, stalled);
    bool advanced = false;
    // Moves the clock while the request is under way, and only on the first call, however often
    // progress is reported. The check thus takes 5001 ms, just over five seconds, and the 404 is
    // put down to an unreachable server.
    TUpdateManager m([&](std::int64_t) {
        if (!advanced)
            clock.Advance(5001);
        advanced = true;
        return false;
    });
    useServer(m);
    EXPECT_FALSE(m.CheckNow());
    EXPECT_EQ(m.ErrorText,
              QStringLiteral("Unable to contact update server.\nPlease check your internet connection "
                             "and try again later."));
}

TEST_F(Updates, TheCheckIsDueByTheIntervalAndTheLabelSaysWhenItRan)
{
    TfrmUpdates dialog;
    TUpdateManager& m = dialog.Manager();
    // The part after the decimal point is the time of day. Dropping it gives whole days, so "today
    // - 1" is yesterday at any hour.
    const double today = std::trunc(LocalNow());
    // With an interval of 3, a check 2 days ago isn't due and one 5 days ago is. A date of 0 means
    // that no check has run, which is due at once, and with AutoCheck off even 5 days don't make
    // it due.
    const struct {
        double last;
        bool autoCheck, due;
        const char* label;
    } cases[] = {
        {0, true, true, "Not checked for updates yet!"},
        {today, true, false, "Last update check: Today"},
        {today - 1, true, false, "Last update check: Yesterday"},
        {today - 2, true, false, "Last update check: 2 day(s) ago"},
        {today - 5, true, true, "Last update check: 5 day(s) ago"},
        {today - 5, false, false, "Last update check: 5 day(s) ago"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        m.LastCheckDate = c.last;
        m.AutoCheck = c.autoCheck;
        m.AutoCheckInterval = 3;
        EXPECT_EQ(m.IsCheckDue(), c.due);
        dialog.Refresh();
        EXPECT_EQ(dialog.lblLastCheck->Caption(), QString::fromLatin1(c.label));
    }
}

TEST_F(Updates, SettingsLiveUnderTheLocalMachineAndTheCheckDateIsWholeDays)
{
    describe(2992, 0);
    TUpdateManager m({});
    useServer(m);
    m.AutoCheckInterval = 7;
    // No call here saves the settings: a successful check writes the interval and the date itself,
    // which the second manager then reads back.
    ASSERT_TRUE(m.CheckNow());
    TUpdateManager again({});
    again.LoadSettings();
    EXPECT_EQ(again.AutoCheckInterval, 7);
    EXPECT_EQ(again.LastCheckDate, std::trunc(LocalNow()));
    // LoadSettings() leaves the channels alone; their versions come from the description.
    EXPECT_EQ(again.Regular.Version, 0) << "settings only";
}

TEST_F(Updates, CredentialsGoToTheUpdateServerOnlyNeverWhereItRedirects)
{
    // A second server with an address of its own, which plays the foreign host the redirect leads
    // to.
    FakeHttpServer elsewhere;
    elsewhere.serve(kInfoPath,
                    section("Regular", 2992, url("/files/setup-regular.bin"), url("/notes/regular.txt")));
    describe(2992, 0);
    FakeReply moved;
    moved.status = 302;
    moved.addHeader("Location", elsewhere.localUrl(kInfoPath).toUtf8());
    // Has to come after describe(), which serves the plain description under the same path and
    // would undo the redirect.
    server.serve(kInfoPath, moved);
    server.requireAuth("zvupdate", "s3cret-pw");
    TUpdateManager m({});
    useServer(m);
    m.UserName = QStringLiteral("zvupdate");
    m.Password = QStringLiteral("s3cret-pw");
    // The result isn't looked at, since this test is about the headers each server received.
    m.CheckNow();
    bool sent = false;
    // Not every request must carry the credentials; one that does is enough to show that they were
    // sent at all.
    for (const auto& r : server.requests())
        sent = sent || r.authorization == "Basic " + QByteArray("zvupdate:s3cret-pw").toBase64();
    EXPECT_TRUE(sent) << "the server asked for them";
    // Without a request over there the loop below would have nothing to look at and would pass
    // without proving anything.
    ASSERT_GE(elsewhere.requestCount(), 1);
    for (const auto& r : elsewhere.requests())
        EXPECT_TRUE(r.authorization.isEmpty()) << r.path.constData();
}

}  // namespace
