// Real starts of the main program, each test in its own fresh HOME and XDG folders (the test
// main gives every test process its own), with this test process playing the running window
// where a hand-over is tested.

#include "foundation/process/command_record.h"
#include "foundation/system/settings_store.h"
#include "platform/win/messages.h"
#include "platform/win/named_mutex.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace win;

namespace {

using zv::test::pumpUntil;

// Read from the environment on every call, so the path is that of the fresh home this test process
// was given. The started programs are expected to use the same one.
QString home()
{
    return QFile::decodeName(qgetenv("HOME"));
}

// The path is built whether or not the file exists. Some tests read the log, while others take its
// absence as proof that a start ended before writing anything.
QString logFile()
{
    return home() + QStringLiteral("/Documents/Zorvane/Service/Logfile.txt");
}

QStringList logLines()
{
    return zv::test::readLines(logFile());
}

// A start of the program.
struct Zorvane : zv::test::ProgramRun {
    // The program is named by its full built path. The test that starts it through a link uses
    // ProgramRun directly, because it also needs a relative name and a working folder.
    explicit Zorvane(const QStringList& arguments) : ProgramRun(zv::test::programPath("Zorvane"), arguments)
    {}
};

// A window of this process standing in for a running instance of a mode.
struct RunningWindow {
    HWND hwnd = 0;
    std::vector<UINT> messages;  // WM_COPYDATA included, in arrival order
    // Holds only the records that could be read, so it can be shorter than the number of
    // WM_COPYDATA entries in `messages`.
    std::vector<TCommandRecord> records;

    // The window is recognised by class and title, so a test picks the mode it plays through these
    // two strings. The callback captures `this` and the destructor destroys the window, so the
    // object must stay where it was built: a copy would not receive the messages and would destroy
    // the same window again.
    RunningWindow(const QString& cls, const QString& title)
    {
        hwnd = CreateWindow(cls, title, [this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            // Noted before the record is parsed, so that a WM_COPYDATA with an unreadable record
            // still shows up in the count and order of messages.
            messages.push_back(msg);
            if (msg == WM_COPYDATA) {
                TCommandRecord record;
                // An unreadable record is answered with 1 and not stored; a test waiting for
                // `records` to fill then fails instead of comparing half-read fields.
                if (!ReadCommandRecord(reinterpret_cast<const COPYDATASTRUCT*>(l), record))
                    return 1;
                records.push_back(record);
            }
            return 0;
        });
        ShowWindow(hwnd, SW_SHOW);
    }
    ~RunningWindow() { DestroyWindow(hwnd); }
};

// Registering a name yields the number that every process using the same name gets. That is what
// lets a test compare a message sent by the started program with a name it registers itself.
UINT registered(const char* name)
{
    return RegisterWindowMessage(QString::fromLatin1(name));
}

TEST(StartUp, SecondStartWhileTheMutexIsHeldEndsSilently)
{
    // Starts as true so that the check two lines down proves CreateMutex wrote false, meaning this
    // process created the mutex and no other start was holding it.
    bool exists = true;
    const HANDLE held = CreateMutex(QStringLiteral("Zorvane-SingleInstance2"), &exists);
    ASSERT_FALSE(exists);
    // A theater start, a studio start and one with unknown words: all must end the same way, so
    // the outcome may not depend on what the arguments ask for.
    for (const QStringList& args : {QStringList {QStringLiteral("/Theater")}, QStringList {},
                                    QStringList {QStringLiteral("/x"), QStringLiteral("y")}}) {
        Zorvane second(args);
        ASSERT_TRUE(second.finished());
        // Checked along with the exit code, because QProcess gives a meaningful exit code only for
        // a process that did not crash.
        EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.process().exitCode(), 0);
        EXPECT_TRUE(second.errors().isEmpty());
    }
    // A start that gets further creates its folders here even when the installation is broken, so
    // their absence shows these starts stopped before that step.
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Documents/Zorvane")));
    CloseHandle(held);
}

// The folder name holds spaces and double quotes, so the test also proves that paths cross from
// the command line into the record unchanged. The root folder is not passed as an argument: it is
// expected to be the parent of the folder to open, here ".../music" for ".../music/The "Best"
// Album".
TEST(StartUp, StudioStartWithFolderAndFileHandsBothToTheRunningStudio)
{
    const QString music = zv::test::TempEnv::root() + QStringLiteral("/music");
    const QString album = music + QStringLiteral("/The \"Best\" Album");
    ASSERT_TRUE(QDir().mkpath(album));
    const QString song = album + QStringLiteral("/01 song.mp3");
    // Opening for writing creates the empty file, which must exist: a second argument that names
    // no file is left out of the record.
    QFile(song).open(QIODevice::WriteOnly);

    RunningWindow studio(QStringLiteral("TfZorvane"), QStringLiteral("Zorvane - Studio"));
    Zorvane second({album, song});
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process().exitCode(), 0);
    const UINT show = registered("Zorvane-ShowStudio");
    ASSERT_TRUE(pumpUntil([&] { return studio.messages.size() >= 2; }));
    // The predicate is never true, so this just keeps handling messages for 100 ms. A surplus
    // third message would arrive in that time and break the exact count below.
    pumpUntil([] { return false; }, 100);
    ASSERT_EQ(studio.messages.size(), 2u);
    // The order matters: the record with the folder and file comes first, then the request to show
    // the window.
    EXPECT_EQ(studio.messages[0], WM_COPYDATA);
    EXPECT_EQ(studio.messages[1], show);
    ASSERT_EQ(studio.records.size(), 1u);
    const TCommandRecord& r = studio.records[0];
    EXPECT_EQ(r.Text(TCommandRecord::kRootFolder), music);
    EXPECT_EQ(r.Text(TCommandRecord::kFolderToOpen), album);
    EXPECT_EQ(r.Text(TCommandRecord::kFileToSelect), song);
    // The player-state block stays zero in a hand-over record.
    for (int i = 0; i < 3200; ++i)
        ASSERT_EQ(r.Byte(i), 0) << i;
}

// Two ways for the second argument to be no file: a folder that exists, and a path where nothing
// exists. The record must still arrive in both cases, with only the file field empty.
TEST(StartUp, StudioHandOverLeavesTheFileOutWhenTheSecondArgumentIsNoFile)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/a/b");
    ASSERT_TRUE(QDir().mkpath(folder));
    RunningWindow studio(QStringLiteral("TfZorvane"), QStringLiteral("Zorvane - Studio"));
    for (const QString& second : {folder, folder + QStringLiteral("/missing.mp3")}) {
        // The same window serves both rounds. Without this, the wait below would be satisfied at
        // once by the first round's record.
        studio.records.clear();
        Zorvane start({folder, second});
        ASSERT_TRUE(start.finished());
        ASSERT_TRUE(pumpUntil([&] { return !studio.records.empty(); }));
        EXPECT_EQ(studio.records[0].Text(TCommandRecord::kFileToSelect), QString());
    }
}

// With "/Studio", album and song as arguments, the album must be taken as the folder and the song
// as the file, just as if the switch word had not been given.
TEST(StartUp, StudioHandOverSkipsASwitchWordAndTheArgumentsMoveUp)
{
    const QString album = zv::test::TempEnv::root() + QStringLiteral("/switch/Album");
    ASSERT_TRUE(QDir().mkpath(album));
    const QString song = album + QStringLiteral("/01 song.mp3");
    QFile(song).open(QIODevice::WriteOnly);
    RunningWindow studio(QStringLiteral("TfZorvane"), QStringLiteral("Zorvane - Studio"));
    Zorvane start({QStringLiteral("/Studio"), album, song});
    ASSERT_TRUE(start.finished());
    ASSERT_TRUE(pumpUntil([&] { return !studio.records.empty(); }));
    const TCommandRecord& r = studio.records[0];
    EXPECT_EQ(r.Text(TCommandRecord::kFolderToOpen), album);
    EXPECT_EQ(r.Text(TCommandRecord::kRootFolder), zv::test::TempEnv::root() + QStringLiteral("/switch"));
    EXPECT_EQ(r.Text(TCommandRecord::kFileToSelect), song);

    // The word alone leaves nothing to send: only the "show" message goes.
    studio.messages.clear();
    studio.records.clear();
    Zorvane bare({QStringLiteral("/Studio")});
    ASSERT_TRUE(bare.finished());
    ASSERT_TRUE(pumpUntil([&] { return !studio.messages.empty(); }));
    // Gives a record sent by mistake the time to arrive before the checks that there is none and
    // that exactly one message came.
    pumpUntil([] { return false; }, 100);
    EXPECT_TRUE(studio.records.empty());
    ASSERT_EQ(studio.messages.size(), 1u);
    EXPECT_EQ(studio.messages[0], registered("Zorvane-ShowStudio"));
}

// The wait goes straight to QProcess, as this thread must not handle window messages meanwhile.
// The folder argument is needed too: without one there would be no record to send, and nothing for
// the hung window to hold up.
TEST(StartUp, HungStudioDoesNotHangASecondStart)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/hung");
    ASSERT_TRUE(QDir().mkpath(folder));
    RunningWindow studio(QStringLiteral("TfZorvane"), QStringLiteral("Zorvane - Studio"));
    Zorvane second({folder});
    // This thread neither runs its event loop nor serves: the studio hangs. The record's send
    // gives up after its time-out and the start still ends normally.
    ASSERT_TRUE(second.process().waitForFinished(30000));
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);
}

// Exactly one message, the "show" one, also means that no WM_COPYDATA came: with no folder to pass
// on, no empty record is sent.
TEST(StartUp, StudioStartWithoutArgumentsOnlyBroadcasts)
{
    RunningWindow studio(QStringLiteral("TfZorvane"), QStringLiteral("Zorvane - Studio"));
    Zorvane second({});
    ASSERT_TRUE(second.finished());
    ASSERT_TRUE(pumpUntil([&] { return !studio.messages.empty(); }));
    pumpUntil([] { return false; }, 100);
    ASSERT_EQ(studio.messages.size(), 1u);
    EXPECT_EQ(studio.messages[0], registered("Zorvane-ShowStudio"));
}

// The mixed case of "/tHeAtEr" checks that the switch is recognised whatever its capitals. The
// expected "show" message is the theater's, so a start wrongly taken for a studio start would fail
// here.
TEST(StartUp, TheaterStartInAnyCaseWhileATheaterRunsBroadcastsShowTheater)
{
    RunningWindow theater(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater"));
    Zorvane second({QStringLiteral("/tHeAtEr")});
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process().exitCode(), 0);
    ASSERT_TRUE(pumpUntil([&] { return !theater.messages.empty(); }));
    EXPECT_EQ(theater.messages[0], registered("Zorvane-ShowTheater"));
    EXPECT_TRUE(second.output().contains(
        "Zorvane: a theater is already running: this start was handed over to its window."));
    // A hand-over writes no log and creates no folders.
    EXPECT_FALSE(QFileInfo::exists(logFile()));
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Documents/Zorvane")));
}

TEST(StartUp, MiniPlayerStartWhileOneRunsBroadcastsShowMiniPlayer)
{
    RunningWindow mini(QStringLiteral("TfrmMiniPlayer"), QStringLiteral("Zorvane - Mini"));
    Zorvane second({QStringLiteral("/MiniPlayer")});
    ASSERT_TRUE(second.finished());
    ASSERT_TRUE(pumpUntil([&] { return !mini.messages.empty(); }));
    EXPECT_EQ(mini.messages[0], registered("Zorvane-ShowMiniPlayer"));
}

TEST(StartUp, TheaterLogStartsWithItsHeaderAndTheInstallationMessageAppears)
{
    Zorvane theater({QStringLiteral("/Theater")});
    ASSERT_TRUE(theater.errorsContain("Sorry, your Zorvane installation is corrupt!"));
    EXPECT_TRUE(theater.errors().contains("Invalid version information!"));
    EXPECT_TRUE(theater.errors().contains("Unable to load Ratings library!"));
    // The warning comes before any splash or main window.
    int windows = 0;
    // Returning true keeps the enumeration going, so the counter covers every window it reports.
    // This test creates none of its own, so any count above zero would come from the program.
    EnumWindows(
        [&](HWND, LPARAM) {
            ++windows;
            return true;
        },
        0);
    EXPECT_EQ(windows, 0);
    const QStringList lines = logLines();
    // The checks below read up to index 6, so a shorter log must end the test here rather than be
    // read past its end.
    ASSERT_GE(lines.size(), 7);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("ver 2.9.9.1"));
    EXPECT_EQ(lines[2], QFileInfo(zv::test::programPath("Zorvane")).absolutePath());
    // Memory and disk figures differ between machines, so only the start of these two lines is
    // compared.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("RAM: ")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Disk: ")));
    EXPECT_EQ(lines[5], QStringLiteral(" "));  // the first line of a run gets a pause marker
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(" Verifying Installation")));
}

// A settings store damaged on disk is replaced at the start, and the start says so once on
// standard error and once in the theater's log, naming where the damaged one went.
TEST(StartUp, ADamagedSettingsStoreIsReplacedAndTheStartSaysSoOnce)
{
    const QString store
        = QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Kestrune/HKEY_CURRENT_USER.db");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(store).absolutePath()));
    // Written before the start, so that the program meets the damage when it first opens the
    // store. The same 8192 bytes are looked for in the file moved aside, which shows that it was
    // kept unchanged and not rewritten.
    zv::test::writeAll(store, QByteArray(8192, '\x5a'));
    Zorvane theater({QStringLiteral("/Theater")});
    ASSERT_TRUE(theater.errorsContain("installation is corrupt"));
    // The expected name is the store's own path with ".damaged-" and the current day as
    // year-month-day appended.
    const QString aside = store + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(zv::test::readFile(aside), QByteArray(8192, '\x5a'));
    // Both paths go into one arg() call, which fills the places in a single pass; a percent sign
    // and digit inside the first path would not be taken for a place.
    const QString note
        = QStringLiteral("The settings store %1 was damaged: it was moved to %2").arg(store, aside);
    EXPECT_EQ(QString::fromUtf8(theater.errors()).count(note), 1) << theater.errors().toStdString();
    EXPECT_EQ(logLines().filter(QStringLiteral("Warning: ") + note).size(), 1)
        << logLines().join(u'\n').toStdString();
}

TEST(StartUp, ProgramFolderIsWhereTheProgramFileIsHoweverItWasStarted)
{
    // Started through a link in another folder, by a path relative to the working folder: the
    // program folder is still the real one (its libraries and help live there).
    const QString elsewhere = zv::test::TempEnv::root() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(zv::test::programPath("Zorvane"), elsewhere + QStringLiteral("/Zorvane")));
    // The third argument is the working folder, which makes "./Zorvane" resolve to the link and
    // not to the built program.
    zv::test::ProgramRun theater(QStringLiteral("./Zorvane"), {QStringLiteral("/Theater")}, elsewhere);
    ASSERT_TRUE(theater.started());
    EXPECT_TRUE(theater.errorsContain("installation is corrupt"));
    ASSERT_TRUE(theater.finished());
    // canonicalPath() resolves symbolic links, so this is the real folder that the program must
    // report even though it was started through a link.
    const QString programFolder = QFileInfo(zv::test::programPath("Zorvane")).canonicalPath();
    const QStringList lines = logLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[2], programFolder);
    EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/Queries")));
    // Opened only after the program has ended, so it reads what the finished start stored. The
    // default is an empty string, so a value that was never written fails the comparison.
    TkxIniFile settings(gRegistryRoot);
    EXPECT_EQ(settings.ReadString(QStringLiteral("Installation"), QStringLiteral("Directory"), QString()),
              programFolder);
}

// No arguments means a studio start. The folders are expected although the installation is broken,
// so they have to be created before the start gives up.
TEST(StartUp, FoldersAreCreatedUnderTheXdgFolders)
{
    Zorvane studio({});
    ASSERT_TRUE(studio.errorsContain("installation is corrupt"));
    const QString docs = home() + QStringLiteral("/Documents/Zorvane");
    const QString data = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Zorvane");
    const QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Zorvane");
    for (const QString& folder :
         {docs + QStringLiteral("/Updates/Beta"), docs + QStringLiteral("/Updates/Regular"),
          docs + QStringLiteral("/Shortcuts"), docs + QStringLiteral("/Playlists/Linked"),
          docs + QStringLiteral("/Playlists/Queues"), docs + QStringLiteral("/Playlists/Quick"),
          docs + QStringLiteral("/Selections"), docs + QStringLiteral("/Colors"),
          data + QStringLiteral("/Cache/HTTP"), data + QStringLiteral("/Thumbs"),
          data + QStringLiteral("/Brainz"), data + QStringLiteral("/Images"), data + QStringLiteral("/temp"),
          data + QStringLiteral("/LastFM"), config})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(docs + QStringLiteral("/Service")));  // the log is the theater's
    ASSERT_TRUE(studio.finished());
    TkxIniFile settings(gRegistryRoot);
    EXPECT_EQ(settings.ReadString(QStringLiteral("Installation"), QStringLiteral("Directory"), QString()),
              QFileInfo(zv::test::programPath("Zorvane")).absolutePath());
}

TEST(StartUp, OffscreenABrokenInstallationEndsAtOnceWithAFailureAndSaysHowToRepairIt)
{
    // All three modes must fail alike, so none of them may skip the check of the installation.
    for (const QStringList& args : {QStringList {QStringLiteral("/Theater")}, QStringList {},
                                    QStringList {QStringLiteral("/MiniPlayer")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        Zorvane start(args);
        // Nobody can click a box away offscreen: the start must end by itself.
        ASSERT_TRUE(start.finished());
        EXPECT_EQ(start.process().exitStatus(), QProcess::NormalExit);
        // Differs from the 0 of a start that was handed over or found the mutex held, so a caller
        // can tell a broken installation from a program that is already running.
        EXPECT_EQ(start.process().exitCode(), 3);
        // Built as bytes with encodeName, because the program's error output is compared as raw
        // bytes. The path is expected in double quotes, so the command can be copied even if the
        // folder name has spaces.
        const QByteArray repair = "To repair it, run \""
            + QFile::encodeName(QFileInfo(zv::test::programPath("Zorvane")).absolutePath())
            + "/zorvane-install\"";
        EXPECT_TRUE(start.errors().contains(repair)) << start.errors().toStdString();
        // It never started, so it says nothing of a start or how to stop one.
        EXPECT_FALSE(start.output().contains("started")) << start.output().toStdString();
        EXPECT_FALSE(start.output().contains("to stop it")) << start.output().toStdString();
    }
}

// On a display the warning box waits for its click, with the start-up mutex held all along; a
// start killed there frees the mutex with its death.
TEST(StartUp, KilledFirstInstanceBlocksWhileAliveAndNeverAfter)
{
    zv::test::Xvfb server;
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    // A plain QProcess, because this start needs its own environment with the X display and the
    // xcb platform. Being declared after the server, it is destroyed before it.
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    first.setProcessEnvironment(env);
    first.start(zv::test::programPath("Zorvane"), {QStringLiteral("/Theater")});
    ASSERT_TRUE(first.waitForStarted(10000));
    QByteArray errors;
    ASSERT_TRUE(pumpUntil([&] {
        // Each read takes away what has arrived so far and the text may come in pieces, so the
        // pieces are gathered before searching.
        errors += first.readAllStandardError();
        return errors.contains("installation is corrupt");
    }));
    {
        Zorvane second({QStringLiteral("/Theater")});
        ASSERT_TRUE(second.finished());
        EXPECT_EQ(second.process().exitCode(), 0);
        // The installation is still broken, so an empty error output and exit code 0 can only mean
        // that the second start stopped at the mutex, before checking the installation.
        EXPECT_TRUE(second.errors().isEmpty());
    }
    EXPECT_EQ(first.state(), QProcess::Running) << "the box on the display waits for its click";
    // On Linux this is SIGKILL: the program gets no chance to release anything itself, so the
    // mutex has to come free through its death alone.
    first.kill();
    // The third start must not begin while the first may still be alive, or it could find the
    // mutex held and end silently.
    first.waitForFinished(5000);
    Zorvane third({QStringLiteral("/Theater")});
    // Reaching this warning proves that the third start got past the mutex.
    EXPECT_TRUE(third.errorsContain("installation is corrupt"));
    ASSERT_TRUE(third.finished());
    // One line each from the first and third starts. The second ended at the mutex and must have
    // logged nothing.
    EXPECT_EQ(logLines().filter(QStringLiteral("Verifying Installation")).size(), 2);
}

}  // namespace
