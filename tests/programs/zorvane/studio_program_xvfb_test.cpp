// The built main program in studio mode on an X server of its own, as a new user starts it:
// "Zorvane /Studio <folder>" on 1,000 generated MP3 files, with the test's private HOME and XDG
// folders. The studio window is found by its class; what its file list shows is read from the
// accessibility bus of a session bus of the test's own, as a screen reader reads it, and must be
// the folder's files with their tags. The window is moved and driven with xdotool (a second
// folder typed into the address box and Enter, F5, a click on the "Artist" caption, Back, F5,
// the Rename/Move tab and back), and ended by "QuitZorvane". What it showed must be in the
// settings ("Last", "Layout", "Columns"), and a start with "*last*" must return to it. The
// screen after each step is kept in the build folder (studio-screens/program-<test>-*.png) for a
// person to look at.

#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/system/settings_store.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "studio/window/studio_settings.h"
#include "tests/programs/zorvane/accessible_tables.h"
#include "tests/programs/zorvane/installation.h"
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>

using namespace win;

namespace {

using zv::test::pumpUntil;

class StudioProgramOnXvfb : public testing::Test {
protected:
    void SetUp() override
    {
        ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
        ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                        "xdotool is not installed");
        ASSERT_TRUE(installForTest());
        gWmQuit = RegisterWindowMessage(QStringLiteral("QuitZorvane"));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty(),
                        "dbus-daemon is not installed");
        ASSERT_TRUE(bus.Start(env)) << bus.Why().toStdString();
        env = bus.ProgramEnvironment(env);
        // Only this test's own pictures go: the folder holds the other studio runs' too (the
        // other test of this program may be taking its pictures at this moment), and an old
        // picture must not pass for a new one.
        for (const QString& old : QDir(screens).entryList({prefix + QStringLiteral("*.png")}, QDir::Files))
            QFile::remove(screens + QLatin1Char('/') + old);
        QDir().mkpath(screens);
    }
    void TearDown() override
    {
        if (studio.state() != QProcess::NotRunning) {
            studio.kill();
            studio.waitForFinished(5000);
        }
    }

    // Starts the program and waits until its studio window shows the folder's `rows` files; its
    // X window's id, empty on failure.
    QString start(const QStringList& arguments, int rows,
                  const QString& program = zv::test::programPath("Zorvane"))
    {
        studio.setProcessEnvironment(env);
        studio.setProcessChannelMode(QProcess::MergedChannels);
        studio.start(program, arguments);
        if (!studio.waitForStarted(10000) || !pumpUntil([] { return IsStudioRunning(); }, 60000))
            return {};
        window = FindStudioWindow();
        // The splash has the same title; the studio's window is the one that stays.
        if (!pumpUntil([this] { return IsWindowVisible(window); }, 30000))
            return {};
        const QString id
            = server.visibleWindowNamed(QStringLiteral("^Zorvane - Studio, go www\\.kestrune\\.com$"), 30000);
        // The window opens its folder in its deferred start, and lists it with the tags read.
        pumpUntil([&] { return shownFiles().Rows == rows; }, 180000);
        return id;
    }
    // The file list as the accessibility bus shows it: the table with the most rows, with the
    // texts of its first `rowsToRead` rows.
    TAccessibleTable shownFiles(int rowsToRead = 1)
    {
        TAccessibleTable files;
        for (const TAccessibleTable& table : ReadAccessibleTables(bus.Address(), rowsToRead))
            if (table.Rows > files.Rows)
                files = table;
        return files;
    }
    // The shown first row is a file of the folder with the tags it was generated with.
    void expectFirstRowOf(const QString& folder)
    {
        const TAccessibleTable files = shownFiles();
        EXPECT_EQ(files.Rows, int(QDir(folder).entryList(QDir::Files).size()));
        ASSERT_FALSE(files.RowTexts.empty());
        const QStringList& row = files.RowTexts.front();
        const QStringList names = row.filter(QRegularExpression(QStringLiteral("Song (\\d+)\\.mp3$")));
        ASSERT_EQ(names.size(), 1) << row.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + names.first()));
        const int i = QRegularExpression(QStringLiteral("Song (\\d+)\\.mp3$"))
                          .match(names.first())
                          .captured(1)
                          .toInt();
        QString artist = QStringLiteral("Artist %1").arg(i % 97);
        if (i % 3)
            artist += QStringLiteral(" Ünïcödé");
        EXPECT_TRUE(row.contains(QStringLiteral("Song title number %1").arg(i)))
            << row.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(row.contains(artist)) << row.join(QLatin1Char('|')).toStdString();
    }
    // The texts of the column with that caption in the shown rows.
    static QStringList columnTexts(const TAccessibleTable& files, const QString& caption)
    {
        QStringList texts;
        const qsizetype column = files.ColumnNames.indexOf(caption);
        for (const QStringList& row : files.RowTexts)
            if (column >= 0 && column < row.size())
                texts << row[column];
        return texts;
    }
    // Whether the texts are in the list's order of artists (by the lowered, trimmed name).
    static bool inArtistOrder(const QStringList& artists)
    {
        for (qsizetype i = 1; i < artists.size(); ++i)
            if (artists[i - 1].trimmed().toLower() > artists[i].trimmed().toLower())
                return false;
        return true;
    }
    // The screen as the server shows it now, kept as studio-screens/program-<test>-<name>.png
    // for a person to look at (each is taken once the bus showed what the step did).
    bool screenshot(const QString& name)
    {
        return server.grab(screens + QLatin1Char('/') + prefix + name + QStringLiteral(".png"));
    }
    QString xdotool(const QStringList& arguments) { return server.xdotoolOutput(arguments); }
    // Quits through the message the quit helper sends, and waits for the end.
    bool quit()
    {
        PostMessage(window, gWmQuit, 0, 0);
        return pumpUntil([this] { return studio.state() == QProcess::NotRunning; }, 60000)
            && studio.exitStatus() == QProcess::NormalExit && studio.exitCode() == 0;
    }
    TStudioWindowSettings saved()
    {
        TkxIniFile settings(gRegistryRoot);
        return ReadStudioWindowSettings(settings);
    }

    const QString screens = zv::test::buildPath("studio-screens");
    const QString prefix = QStringLiteral("program-")
        + QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name())
        + QLatin1Char('-');
    zv::test::Xvfb server {QSize(1024, 768)};
    TTestSessionBus bus;
    QProcessEnvironment env;
    QProcess studio;
    HWND window = 0;
};

}  // namespace

TEST_F(StudioProgramOnXvfb, TheStudioShowsAFolderEndsOnQuitAndReturnsToItWithLast)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/music/thousand");
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("python3"),
                          {zv::test::sourcePath("bench/tags/make_mp3_folder.py"), folder,
                           QStringLiteral("--count"), QStringLiteral("1000"), QStringLiteral("--megabytes"),
                           QStringLiteral("0.02"), QStringLiteral("--flat")}),
        0);
    const QString second = zv::test::TempEnv::root() + QStringLiteral("/music/twelve");
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("python3"),
                          {zv::test::sourcePath("bench/tags/make_mp3_folder.py"), second,
                           QStringLiteral("--count"), QStringLiteral("12"), QStringLiteral("--megabytes"),
                           QStringLiteral("0.02"), QStringLiteral("--flat")}),
        0);

    const QString id = start({QStringLiteral("/Studio"), folder}, 1000);
    ASSERT_FALSE(id.isEmpty()) << studio.readAll().toStdString();
    EXPECT_EQ(GetWindowText(window), QStringLiteral("Zorvane - Studio, go www.kestrune.com"));
    expectFirstRowOf(folder);
    EXPECT_TRUE(screenshot(QStringLiteral("0-start")));
    // Placed and sized as a user would, then driven by keys.
    xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), id, QStringLiteral("40"),
             QStringLiteral("30")});
    xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), id, QStringLiteral("900"),
             QStringLiteral("650")});
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});

    // Clicks the middle of the control the accessibility bus shows with that role and name.
    const auto clickOn = [this](const QString& role, const QString& name) {
        std::optional<QRect> at;
        pumpUntil([&] { return (at = AccessibleExtents(bus.Address(), role, name)).has_value(); }, 30000);
        if (at)
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at->center().x()),
                     QString::number(at->center().y()), QStringLiteral("click"), QStringLiteral("1")});
        return at.has_value();
    };
    // Whether the bus shows a control of the role with that name on the screen (a hidden one
    // has no extents).
    const auto shows = [this](const QString& role, const QString& name) {
        const std::optional<QRect> at = AccessibleExtents(bus.Address(), role, name);
        return at.has_value() && !at->isEmpty();
    };
    // A second folder typed into the address box, and Enter once the box holds it.
    ASSERT_TRUE(clickOn(QStringLiteral("combo box"), folder));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("2"), second});
    ASSERT_TRUE(pumpUntil([&] { return shows(QStringLiteral("combo box"), second); }, 60000))
        << "the address box never held the typed folder";
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(pumpUntil([&] { return shownFiles().Rows == 12; }, 60000));
    expectFirstRowOf(second);
    EXPECT_TRUE(screenshot(QStringLiteral("1-address")));
    // F5 lists it again.
    xdotool({QStringLiteral("key"), QStringLiteral("--window"), id, QStringLiteral("F5")});
    EXPECT_TRUE(pumpUntil([&] { return shownFiles().Rows == 12; }, 60000));
    expectFirstRowOf(second);
    EXPECT_TRUE(screenshot(QStringLiteral("2-refresh")));

    // A click on the file list's "Artist" caption sorts the rows by artist. The files' own order
    // is not the artists' ("Artist 10" comes before "Artist 2"), so only the click orders them.
    const TAccessibleTable listed = shownFiles(12);
    ASSERT_EQ(listed.Rows, 12);
    ASSERT_TRUE(listed.ColumnNames.contains(QStringLiteral("Artist")))
        << listed.ColumnNames.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(inArtistOrder(columnTexts(listed, QStringLiteral("Artist"))));
    const QRect caption = listed.ColumnExtents[size_t(listed.ColumnNames.indexOf(QStringLiteral("Artist")))];
    ASSERT_FALSE(caption.isEmpty());
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(caption.center().x()),
             QString::number(caption.center().y()), QStringLiteral("click"), QStringLiteral("1")});
    QStringList artists;
    EXPECT_TRUE(pumpUntil(
        [&] {
            artists = columnTexts(shownFiles(12), QStringLiteral("Artist"));
            return artists.size() == 12 && inArtistOrder(artists);
        },
        30000))
        << artists.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(screenshot(QStringLiteral("3-artist")));

    // Back returns to the first folder.
    ASSERT_TRUE(clickOn(QStringLiteral("push button"), QStringLiteral("Back")));
    EXPECT_TRUE(pumpUntil([&] { return shownFiles().Rows == 1000; }, 60000));
    expectFirstRowOf(folder);
    EXPECT_TRUE(screenshot(QStringLiteral("4-back")));

    // F5, then the Rename/Move tab (F8), where "Preview Filename" shows, and back (F7), where it
    // goes: the keys reach the window in order, so the button's coming and going says each was
    // handled.
    const auto previewShows = [&] {
        return shows(QStringLiteral("push button"), QStringLiteral("Preview Filename"))
            || shows(QStringLiteral("toggle button"), QStringLiteral("Preview Filename"));
    };
    EXPECT_FALSE(previewShows());
    for (const char* key : {"F5", "F8"})
        xdotool({QStringLiteral("key"), QStringLiteral("--window"), id, QLatin1String(key)});
    EXPECT_TRUE(pumpUntil(previewShows, 60000)) << "F8 did not show the Rename/Move tab";
    xdotool({QStringLiteral("key"), QStringLiteral("--window"), id, QStringLiteral("F7")});
    EXPECT_TRUE(pumpUntil([&] { return !previewShows(); }, 60000)) << "F7 did not leave the Rename/Move tab";
    ASSERT_TRUE(quit()) << studio.readAll().toStdString();
    TStudioWindowSettings shown = saved();
    EXPECT_EQ(shown.LastSelected, folder);
    EXPECT_EQ(shown.LastBase, folder);
    EXPECT_EQ(shown.Left, 40);
    EXPECT_EQ(shown.Top, 30);
    EXPECT_EQ(shown.Width, 900);
    EXPECT_EQ(shown.Height, 650);
    EXPECT_EQ(shown.Columns[1], kDefaultColumnWidths);

    // "*last*" returns to the folder, in the place the window was left.
    const QString again = start({QStringLiteral("/Studio"), QStringLiteral("*last*")}, 1000);
    ASSERT_FALSE(again.isEmpty()) << studio.readAll().toStdString();
    expectFirstRowOf(folder);
    EXPECT_TRUE(screenshot(QStringLiteral("5-last")));
    const QString geometry = xdotool({QStringLiteral("getwindowgeometry"), again});
    EXPECT_TRUE(geometry.contains(QStringLiteral("Position: 40,30"))) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains(QStringLiteral("Geometry: 900x650"))) << geometry.toStdString();
    ASSERT_TRUE(quit()) << studio.readAll().toStdString();
    // The folder the window showed ("Editor" is written whatever was shown).
    TkxIniFile settings(gRegistryRoot);
    settings.SetSection(QStringLiteral("Editor"));
    EXPECT_EQ(settings.ReadStringValue(QStringLiteral("LastSelDir"), QString()), folder);
    shown = saved();
    EXPECT_EQ(shown.LastSelected, folder);
}

// A folder whose name is not valid UTF-8 (a Latin-1 "é"), named on the command line: the
// program opens it and lists its files, as it does when the folder is chosen in the tree.
TEST_F(StudioProgramOnXvfb, AFolderNameThatIsNotUtf8OnTheCommandLineIsListed)
{
    const QString music = zv::test::TempEnv::root() + QStringLiteral("/music");
    const QString made = music + QStringLiteral("/made");
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("python3"),
                          {zv::test::sourcePath("bench/tags/make_mp3_folder.py"), made,
                           QStringLiteral("--count"), QStringLiteral("12"), QStringLiteral("--megabytes"),
                           QStringLiteral("0.02"), QStringLiteral("--flat")}),
        0);
    const QByteArray named = QFile::encodeName(music) + QByteArrayLiteral("/caf\xe9 au lait");
    ASSERT_EQ(::rename(QFile::encodeName(made).constData(), named.constData()), 0);
    // QProcess passes its arguments on as UTF-8: the shell writes the byte itself.
    const QString id
        = start({QStringLiteral("-c"),
                 QStringLiteral("exec \"$0\" /Studio \"$(printf '%s/caf\\351 au lait' \"$1\")\""),
                 zv::test::programPath("Zorvane"), music},
                12, QStringLiteral("/bin/sh"));
    ASSERT_FALSE(id.isEmpty()) << studio.readAll().toStdString();
    const TAccessibleTable files = shownFiles();
    EXPECT_EQ(files.Rows, 12);
    ASSERT_FALSE(files.RowTexts.empty());
    EXPECT_FALSE(
        files.RowTexts.front().filter(QRegularExpression(QStringLiteral("Song (\\d+)\\.mp3$"))).isEmpty())
        << files.RowTexts.front().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(screenshot(QStringLiteral("6-latin1-folder")));
    ASSERT_TRUE(quit()) << studio.readAll().toStdString();
}
