/*
 * Drives a whole navigation history against the fixture's host: years shown in the window become
 * steps, and the tests then walk, save, load and damage the list of them. Commit moves Current to
 * BackList and captures the window as the new Current; stepping back or forward moves entries
 * between BackList, Current and ForwardList and restores the one reached into the window. Years
 * serve as labels because the caption of a one-year state is that year and its only album is the
 * year less 1970, so 1980 shows "Album 10". The later tests cover the timer, unreadable files,
 * failed saves and recording during a restore.
 */
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/log_capture.h"
#include "tests/theater/views/browser_fixture.h"
#include "tests/theater/views/nav_history_fixture.h"
#include "theater/views/album_browser_window.h"
#include "theater/views/nav_history.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace zv::test {
namespace {

const QChar kFileLineSep(0x1F);

// Adds a history on the fixture's host and a file name in the test's own folder. No file is there
// until a test writes or saves one.
class NavHistoryFileTest : public NavHistoryTest {
protected:
    void SetUp() override
    {
        NavHistoryTest::SetUp();
        history = std::make_unique<TNavHistory>(*host);
        path = dir.filePath(QStringLiteral("NavHistory.mpc"));
    }
    void TearDown() override
    {
        // The history was built on the host, so it goes first, before the base class takes its own
        // state down.
        history.reset();
        NavHistoryTest::TearDown();
    }

    // The window shows the year and the history records the step.
    bool Step(int year)
    {
        // Commit returns false for a state equal to the current one, so two calls in a row with
        // the same year make the second one fail.
        ShowYears(year, year);
        return history->Commit();
    }
    // The line of the window's state showing the year.
    QString LineOf(int year)
    {
        // This moves the window: afterwards the host still shows the year. Tests that build a file
        // from such lines have to restore an entry before they look at the shown albums.
        ShowYears(year, year);
        TNavHistoryItem item(*host, QString(), true);
        return item.ToLine(kFileLineSep);
    }
    // The file is opened without QIODevice::Text, so CR LF arrives as given on each platform. A
    // failed ASSERT_TRUE returns from this helper only, and the test goes on.
    void Write(const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList Lines()
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Text that ends with CR LF splits into its lines and one empty piece, which is taken off
        // and checked, so a file cut in its last line fails here.
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeLast(), QString());  // every line ends with CR LF
        return lines;
    }
    // The empty entry a history starts with has no caption until one is built.
    static QStringList CaptionsOf(const auto& list)
    {
        QStringList captions;
        // BuildCaption also stores the caption, so asking for captions fills in the empty one of
        // the start entry. The list may hold smart or plain pointers, as only -> is used on its
        // items.
        for (const auto& item : list)
            captions.append(item->Caption.isEmpty() ? item->BuildCaption() : item->Caption);
        return captions;
    }
    QStringList BackCaptions() const { return CaptionsOf(history->BackList); }
    QStringList ForwardCaptions() const { return CaptionsOf(history->ForwardList); }

    std::unique_ptr<TNavHistory> history;
    QString path;
};

// Fifty steps leave 50 back entries with 1999 as Current. The save keeps the last 40 of them, 1959
// to 1998, and adds Current, which makes 41 lines; line i is therefore the year 1959 + i.
TEST_F(NavHistoryFileTest, SavesTheNewest40BackEntriesAndCurrent)
{
    for (int year = 1950; year < 2000; ++year)
        ASSERT_TRUE(Step(year));
    ASSERT_EQ(history->BackList.size(), 50u);  // the empty start, then 1950..1998
    ASSERT_TRUE(history->SaveToFile(path));
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 41);
    for (int i = 0; i < 41; ++i) {
        TNavHistoryItem item(*host, QString(), false);
        item.ParseLine(lines[i]);
        EXPECT_EQ(item.Caption, QString::number(1959 + i));
    }

    TNavHistory loaded(*host);
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(loaded.FileName, path);
    // Loading puts all 41 lines into BackList, the last one included, and Current shows that same
    // state. The next save thus has 1960 to 1999 as its newest 40 and does not write 1999 a second
    // time as Current.
    EXPECT_EQ(loaded.BackList.size(), 41u);
    EXPECT_EQ(loaded.Current->Caption, QStringLiteral("1999"));
    EXPECT_EQ(loaded.Live->Caption, QStringLiteral("1999"));
    EXPECT_FALSE(loaded.Current->Differs(*history->Current, true));
    // Saved again: the newest 40 of its 41 back entries; Current equals the last of them.
    ASSERT_TRUE(loaded.SaveToFile());
    EXPECT_EQ(Lines(), lines.mid(1));
}

// A loaded history has its current state at the end of BackList too, and here the file repeats it
// once more. A step back has to pass both copies of 1980, or the user would step without seeing a
// change.
TEST_F(NavHistoryFileTest, SteppingBackSkipsARepeatedLastLine)
{
    Write((LineOf(1975) + QStringLiteral("\r\n") + LineOf(1980) + QStringLiteral("\r\n") + LineOf(1980)
           + QStringLiteral("\r\n"))
              .toUtf8());
    ASSERT_TRUE(history->LoadFromFile(path));
    EXPECT_EQ(BackCaptions(),
              (QStringList {QStringLiteral("1975"), QStringLiteral("1980"), QStringLiteral("1980")}));
    history->Current->ApplyToBrowser(true);  // as the window does when it is first shown
    EXPECT_EQ(host->ShownTitles(), QStringLiteral("Album 10"));

    ASSERT_TRUE(history->GoBack(true));
    EXPECT_EQ(history->Current->Caption, QStringLiteral("1975"));
    EXPECT_EQ(host->ShownTitles(), QStringLiteral("Album 5"));
    EXPECT_TRUE(BackCaptions().isEmpty());
    // One 1980 goes to the forward list, the entry that was Current; the copies passed on the way
    // are dropped.
    EXPECT_EQ(ForwardCaptions(), QStringList {QStringLiteral("1980")});
}

// No back entry differs from Current, so GoBack uses them all up and returns false. Current has to
// stay the very same object, which is why the pointer is compared, and Busy must be cleared on
// this way out as well.
TEST_F(NavHistoryFileTest, SteppingBackOverOnlyEqualEntriesEmptiesTheListAndFails)
{
    Write((LineOf(1980) + QStringLiteral("\r\n") + LineOf(1980) + QStringLiteral("\r\n")).toUtf8());
    ASSERT_TRUE(history->LoadFromFile(path));
    history->Current->ApplyToBrowser(true);
    const TNavHistoryItem* current = history->Current.get();
    EXPECT_FALSE(history->GoBack(true));
    EXPECT_FALSE(history->HasBack());
    EXPECT_FALSE(history->HasForward());
    EXPECT_EQ(history->Current.get(), current);
    EXPECT_FALSE(history->Busy);
}

// A search that is switched on but has no text yet is a state in between, so Commit refuses it and
// the entry for 1980 stays current. With a text the step is recorded, and its caption names the
// search and the year.
TEST_F(NavHistoryFileTest, NeverRecordsASearchWithoutText)
{
    ASSERT_TRUE(Step(1980));
    host->search.SetEnabled(true);
    EXPECT_FALSE(history->Commit());
    EXPECT_EQ(history->Current->Caption, QStringLiteral("1980"));
    host->BeginSearch(QStringLiteral("Album 1"));
    EXPECT_TRUE(history->Commit());
    EXPECT_EQ(history->Current->Caption, QStringLiteral("'Album 1' in 1980"));
    // The same state again records nothing.
    EXPECT_FALSE(history->Commit());
}

// Going back to 1975 puts 1980 on the forward list. The new step to 1990 then adds 1975 to the
// back entries but does not clear the forward list, so GoForward leads from 1990 to 1980.
TEST_F(NavHistoryFileTest, StepsBackAndForwardKeepingTheForwardListOverNewSteps)
{
    ASSERT_TRUE(Step(1975));
    ASSERT_TRUE(Step(1980));
    ASSERT_TRUE(history->GoBack(true));
    EXPECT_EQ(history->Current->Caption, QStringLiteral("1975"));
    EXPECT_EQ(host->ShownTitles(), QStringLiteral("Album 5"));
    EXPECT_EQ(ForwardCaptions(), QStringList {QStringLiteral("1980")});
    EXPECT_EQ(history->GetForwardCaption(), QStringLiteral("1980"));
    EXPECT_EQ(history->GetBackCaption(), QStringLiteral("All"));

    ASSERT_TRUE(Step(1990));
    EXPECT_EQ(ForwardCaptions(), QStringList {QStringLiteral("1980")});
    EXPECT_EQ(BackCaptions(), (QStringList {QStringLiteral("All"), QStringLiteral("1975")}));

    ASSERT_TRUE(history->GoForward());
    EXPECT_EQ(history->Current->Caption, QStringLiteral("1980"));
    EXPECT_EQ(host->ShownTitles(), QStringLiteral("Album 10"));
    EXPECT_EQ(history->GetLiveCaption(), QStringLiteral("1980"));
    EXPECT_FALSE(history->HasForward());
    EXPECT_FALSE(history->GoForward());
    EXPECT_FALSE(history->Busy);
}

// Negative counts go back and positive ones forward; a count beyond the end of the list stops at
// its last entry. From 1985 with one entry ahead, 5 reaches 1990 and still counts as moved, while
// 3 from there finds nothing and returns false.
TEST_F(NavHistoryFileTest, SeveralStepsAtOnceEndOnTheEntryTheyReach)
{
    for (int year : {1975, 1980, 1985, 1990})
        ASSERT_TRUE(Step(year));
    // What one call of GoSteps must lead to. The forward list runs from the nearest entry to the
    // farthest, and shown is null where the state shows more than one album. A row starts where
    // the row before it ended, so their order matters.
    struct Case {
        int count;
        bool moved;
        const char* current;
        const char* shown;
        QStringList forward;
    };
    // One after the other on the same history.
    const std::vector<Case> cases = {
        {-2, true, "1980", "Album 10", {QStringLiteral("1985"), QStringLiteral("1990")}},
        {1, true, "1985", "Album 15", {QStringLiteral("1990")}},
        {0, false, "1985", "Album 15", {QStringLiteral("1990")}},
        {5, true, "1990", "Album 20", {}},
        {3, false, "1990", "Album 20", {}},
        {-10,
         true,
         "All",
         nullptr,
         {QStringLiteral("1975"), QStringLiteral("1980"), QStringLiteral("1985"), QStringLiteral("1990")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(history->GoSteps(c.count), c.moved);
        // Current may be the start entry, whose caption can still be empty, so it goes through
        // CaptionsOf, which builds one.
        EXPECT_EQ(CaptionsOf(std::vector {history->Current.get()}),
                  QStringList {QString::fromLatin1(c.current)});
        if (c.shown) {
            EXPECT_EQ(host->ShownTitles(), QString::fromLatin1(c.shown));
        }
        EXPECT_EQ(ForwardCaptions(), c.forward);
        EXPECT_EQ(history->GetLiveCaption(), QString::fromLatin1(c.current));
        EXPECT_FALSE(history->Busy);
    }
}

// Unlike GoBack, StepBack drops the state it leaves: after 1975 and 1980 it returns to 1975 and
// there is nothing to go forward to. At the start entry a further call does nothing.
TEST_F(NavHistoryFileTest, AStepBackKeepsNoForwardStep)
{
    ASSERT_TRUE(Step(1975));
    ASSERT_TRUE(Step(1980));
    history->StepBack();
    EXPECT_EQ(history->Current->Caption, QStringLiteral("1975"));
    EXPECT_EQ(host->ShownTitles(), QStringLiteral("Album 5"));
    EXPECT_FALSE(history->HasForward());
    EXPECT_EQ(BackCaptions(), QStringList {QStringLiteral("All")});
    // Back at the start nothing is left to drop back to.
    history->StepBack();
    history->StepBack();
    EXPECT_FALSE(history->HasBack());
    EXPECT_FALSE(history->HasForward());
}

// The file is written only when the history changed since it was loaded or saved: a save with
// nothing new leaves the file alone (here: a marker written over it in between stays).
TEST_F(NavHistoryFileTest, ASaveWritesOnlyWhatChangedSinceTheLastSaveOrLoad)
{
    struct Case {
        const char* name;
        std::function<void(TNavHistory&)> action;
        bool writes;
    };
    // An action that leaves the history as it was must not write, even if it is a Commit; moving
    // through the entries counts as a change, and so does rebuilding captions.
    const std::vector<Case> cases = {
        {"nothing", [](TNavHistory&) {}, false},
        {"a commit of the state already recorded", [](TNavHistory& h) { h.Commit(); }, false},
        {"a recorded step", [this](TNavHistory&) { Step(1990); }, true},
        {"a step back", [](TNavHistory& h) { h.GoBack(true); }, true},
        {"steps at once", [](TNavHistory& h) { h.GoSteps(-2); }, true},
        {"a step back without forward", [](TNavHistory& h) { h.StepBack(); }, true},
        {"rebuilt captions", [](TNavHistory& h) { h.RebuildCaptions(); }, true},
    };
    const QByteArray marker("marker\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a history of its own, saved once. The row "a recorded step" calls Step,
        // which works on this member and not on its argument, so the action has to be run on this
        // same history.
        history = std::make_unique<TNavHistory>(*host);
        ASSERT_TRUE(Step(1975));
        ASSERT_TRUE(Step(1980));
        ASSERT_TRUE(history->SaveToFile(path));
        // The marker goes in behind the history's back: the history still takes the file for the
        // one it saved, so the marker stays unless the save really writes.
        Write(marker);

        c.action(*history);
        // A save with nothing to write also returns true; only the file's content tells the two
        // outcomes apart.
        EXPECT_TRUE(history->SaveToFile(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll() != marker, c.writes);
    }

    // Loaded and saved again unchanged: nothing written; another file is written all the same.
    history = std::make_unique<TNavHistory>(*host);
    ASSERT_TRUE(Step(1985));
    ASSERT_TRUE(history->SaveToFile(path));
    TNavHistory loaded(*host);
    ASSERT_TRUE(loaded.LoadFromFile(path));
    Write(marker);
    EXPECT_TRUE(loaded.SaveToFile());
    EXPECT_EQ(Lines(), QStringList {QStringLiteral("marker")});
    // Being unchanged counts only for the file it was loaded from or saved to, so a save under
    // another name has to write.
    const QString copy = dir.filePath(QStringLiteral("Copy.mpc"));
    ASSERT_TRUE(loaded.SaveToFile(copy));
    EXPECT_TRUE(QFile::exists(copy));
}

// Both searches were made on top of 1980, so one call has to go back two entries, to the last
// state without a search. The searches move to the forward list with the earlier one nearest, and
// restoring 1980 ends the search in the window.
TEST_F(NavHistoryFileTest, LeavingASearchStepsBackPastTheSearchStates)
{
    ASSERT_TRUE(Step(1980));
    host->BeginSearch(QStringLiteral("Album"));
    ASSERT_TRUE(history->Commit());
    host->BeginSearch(QStringLiteral("Album 1"));
    ASSERT_TRUE(history->Commit());
    host->calls.clear();
    history->LeaveSearch();
    EXPECT_EQ(history->Current->Caption, QStringLiteral("1980"));
    EXPECT_FALSE(host->search.Enabled);
    EXPECT_TRUE(host->calls.contains(QStringLiteral("end search")));
    EXPECT_EQ(ForwardCaptions(),
              (QStringList {QStringLiteral("'Album' in 1980"), QStringLiteral("'Album 1' in 1980")}));
    EXPECT_EQ(history->GetLiveCaption(), QStringLiteral("1980"));
}

// Commit leaves repeated states in the list: before the first step back it holds All, 1975, 1980,
// 1975. GoBack takes the last one as Current and then looks at the new end, 1980, which has no
// earlier copy, so nothing is removed.
TEST_F(NavHistoryFileTest, PrunesEarlierCopiesOfTheLastBackEntry)
{
    ASSERT_TRUE(Step(1975));
    ASSERT_TRUE(Step(1980));
    ASSERT_TRUE(Step(1975));
    ASSERT_TRUE(Step(1990));
    ASSERT_TRUE(history->GoBack(true));
    EXPECT_EQ(BackCaptions(),
              (QStringList {QStringLiteral("All"), QStringLiteral("1975"), QStringLiteral("1980")}));
    // Now the back entries are All, 1975, 1980, 1975, 1980. GoBack takes the last 1980, which
    // leaves 1975 at the end, and removes the first 1975 because it repeats that one. The first
    // 1980 stays, although Current equals it.
    ASSERT_TRUE(Step(1980));
    ASSERT_TRUE(Step(1975));
    ASSERT_TRUE(history->GoBack(true));
    EXPECT_EQ(history->Current->Caption, QStringLiteral("1980"));
    // The earlier copy of the last back entry (1975) is gone.
    EXPECT_EQ(BackCaptions(),
              (QStringList {QStringLiteral("All"), QStringLiteral("1980"), QStringLiteral("1975")}));
}

// The program and window state in which the timer fires, and whether a step must be recorded. The
// field enabled is the timer's own switch, started says that the window has been shown.
struct TimerRow {
    std::string name;
    int appState;
    bool started, theater, enabled, commits;
};

class NavHistoryTimer : public NavHistoryTest, public ::testing::WithParamInterface<TimerRow> {};

TEST_P(NavHistoryTimer, CommitsOnlyInARunningShownTheater)
{
    const TimerRow& row = GetParam();
    // Both globals belong to the whole test program and are put back by hand at the end. The
    // checks in between are EXPECT_, which do not return early; an ASSERT_ there could skip the
    // restoring and disturb later tests.
    const int savedState = gAppState.load();
    const bool savedTheater = gIsTheater;
    gAppState = row.appState;
    gIsTheater = row.theater;
    host->started = row.started;
    host->historyTimer.SetEnabled(row.enabled);
    TNavHistory history(*host);
    ShowYears(1980, 1980);
    EXPECT_EQ(history.HandleUpdateTimer(), row.commits);
    // Without a commit Current is still the start entry, which has no caption yet. The redraw must
    // come only with a recorded step.
    EXPECT_EQ(history.Current->Caption, row.commits ? QStringLiteral("1980") : QString());
    EXPECT_EQ(host->calls, row.commits ? QStringList {QStringLiteral("redraw")} : QStringList {});
    gAppState = savedState;
    gIsTheater = savedTheater;
}

INSTANTIATE_TEST_SUITE_P(States, NavHistoryTimer,
                         ::testing::Values(TimerRow {"running", 1, true, true, true, true},
                                           TimerRow {"starting", 0, true, true, true, true},
                                           TimerRow {"closing", 2, true, true, true, false},
                                           TimerRow {"not shown yet", 1, false, true, true, false},
                                           TimerRow {"studio", 1, true, false, true, false},
                                           TimerRow {"timer off", 1, true, true, false, false}),
                         RowName());

struct BadFileRow {
    std::string name;
    QByteArray bytes;
    int entries;
};

class NavHistoryBadFiles : public NavHistoryFileTest, public ::testing::WithParamInterface<BadFileRow> {};

// These files are odd but not damaged: loading succeeds, and each entry read must have a caption
// and be fit to restore.
TEST_P(NavHistoryBadFiles, LoadsWhatItCanWithTheDefaults)
{
    Write(GetParam().bytes);
    ASSERT_TRUE(history->LoadFromFile(path));
    if (GetParam().entries < 0)
        EXPECT_FALSE(history->BackList.empty());
    else
        EXPECT_EQ(int(history->BackList.size()), GetParam().entries);
    for (const auto& item : history->BackList)
        EXPECT_FALSE(item->Caption.isEmpty());
    ASSERT_NE(history->Current, nullptr);
    // Restoring and stepping through what was read does not fail either.
    history->Current->ApplyToBrowser(true);
    // The loop ends because a successful step back takes at least one entry off BackList.
    while (history->GoBack(true)) {
    }
    EXPECT_FALSE(history->Busy);
}

// Makes 4000 bytes that look random but are the same in each run, so a failure can be repeated.
// The unsigned product wraps at 32 bits by definition, and the top byte is used because the low
// bits of such a generator repeat after short cycles.
QByteArray Garbage()
{
    QByteArray bytes;
    quint32 x = 12345;
    for (int i = 0; i < 4000; ++i) {
        x = x * 1103515245u + 12345u;
        bytes.append(char(x >> 24));
    }
    return bytes;
}

// The strings are cut after each \x1f because a hex escape takes in all hex digits that follow:
// "\x1fa" would be one character and not a separator and an "a". The lone escape row stands for a
// search text whose last character is the escape with nothing after it.
INSTANTIATE_TEST_SUITE_P(Files, NavHistoryBadFiles,
                         ::testing::Values(BadFileRow {"letters in number fields",
                                                       QByteArray("x\x1f"
                                                                  "a\x1f"
                                                                  "b\x1f"
                                                                  "c\x1f"
                                                                  "d\x1f"
                                                                  "yes\x1f\x1f"
                                                                  "1\x1f"
                                                                  "one\x1f"
                                                                  "two\x1f"
                                                                  "three\x1f"
                                                                  "1\x1f"
                                                                  "n\x1f"
                                                                  "19x|abc|\x1f\x1f\r\n"),
                                                       1},
                                           BadFileRow {"empty lines",
                                                       QByteArray("\r\n\r\nAll\x1f\x1f\r\n\n\r\n"), 1},
                                           BadFileRow {"a lone escape at the end",
                                                       QByteArray("All\x1f"
                                                                  "0\x1f"
                                                                  "0\x1f"
                                                                  "0\x1f"
                                                                  "0\x1f"
                                                                  "1\x1f"
                                                                  "x\x1b\r\n"),
                                                       1}),
                         RowName());

// A number field reads the digits it starts with, and 0 if there are none: "one" gives 0, "2x"
// gives 2, and the list "19x|abc|" the years 19 and 0. The line stops after the years, so the
// later fields are missing.
TEST_F(NavHistoryFileTest, NumberFieldsWithLettersReadAsTheirDigits)
{
    Write(QByteArray("x\x1f"
                     "0\x1f"
                     "0\x1f"
                     "0\x1f"
                     "0\x1f"
                     "0\x1f\x1f"
                     "1\x1f"
                     "one\x1f"
                     "2x\x1f"
                     "0\x1f"
                     "1\x1f"
                     "n\x1f"
                     "19x|abc|\x1f\x1f\r\n"));
    ASSERT_TRUE(history->LoadFromFile(path));
    ASSERT_EQ(history->BackList.size(), 1u);
    const TNavHistoryItem& item = *history->BackList[0];
    EXPECT_EQ(item.RatingMin, 0);
    EXPECT_EQ(item.RatingMax, 2);
    EXPECT_EQ(item.Years, (std::unordered_set<int> {19, 0}));
    EXPECT_EQ(item.ChartFrom, -1);  // missing fields keep their defaults
    EXPECT_TRUE(item.SearchPlus);
}

// What no save writes (a line cut short, garbage, a control character other than the line's
// own) is damage: the file is set aside with a warning and read as a missing one.
TEST_F(NavHistoryFileTest, ADamagedFileIsSetAsideAndReadAsMissing)
{
    // The first row lacks the closing CR LF, as after a write that stopped half way. The last
    // holds the byte 0xE9 before a "t", which is no valid UTF-8 sequence.
    const struct {
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"cut short",
         QByteArray("1975\x1f"
                    "0\x1f"
                    "1\x1f"
                    "te")},
        {"binary garbage", Garbage()},
        {"a control character", QByteArray("All\x1f\x01\x1f\x1f\r\n")},
        {"not UTF-8", QByteArray("All\x1f\xe9t\xe9\x1f\x1f\r\n")},
    };
    const QString aside = path + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        // The name of the set aside file has only the day in it, so all rows share it and the one
        // left by the row before has to go first.
        QFile::remove(aside);
        Write(bytes);
        zv::test::LogCapture log;
        TNavHistory loaded(*host);
        EXPECT_FALSE(loaded.LoadFromFile(path));
        EXPECT_FALSE(loaded.HasBack());
        // The name is kept although loading failed, so a later save without a name goes to the
        // usual place, which the move has left free.
        EXPECT_EQ(loaded.FileName, path);
        EXPECT_FALSE(QFile::exists(path));
        QFile moved(aside);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        // The damaged bytes are moved as they are, so whatever is still readable in them can be
        // recovered by hand.
        EXPECT_EQ(moved.readAll(), bytes);
        EXPECT_EQ(
            log.takeLines(),
            QStringList {QStringLiteral("Warning: The history file %1 was damaged: it was moved to %2 and a "
                                        "new, empty one was made")
                             .arg(path, aside)});
    }
}

// A missing file returns false but its name is remembered for the next save. An empty file returns
// true; having no entries, it leaves Current and Live to be taken from what the window shows, here
// 1985.
TEST_F(NavHistoryFileTest, AMissingOrEmptyFileLeavesTheWindowsState)
{
    EXPECT_FALSE(history->LoadFromFile(path));
    EXPECT_EQ(history->FileName, path);
    ShowYears(1985, 1985);
    Write(QByteArray());
    ASSERT_TRUE(history->LoadFromFile(path));
    EXPECT_FALSE(history->HasBack());
    EXPECT_EQ(history->Current->Caption, QStringLiteral("1985"));
    EXPECT_EQ(history->Live->Caption, QStringLiteral("1985"));
}

TEST_F(NavHistoryFileTest, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    ASSERT_TRUE(Step(1975));
    ASSERT_TRUE(history->SaveToFile(path));
    const QStringList before = Lines();
    // The history now has 16 lines to write, the start entry and 1975 to 1989. With at least 39
    // separators each they need more than 600 bytes, well over the limit of 200, so the save has
    // to fail part of the way.
    for (int year = 1976; year < 1990; ++year)
        ASSERT_TRUE(Step(year));
    LogCapture log;
    {
        FileSizeLimit limit(200);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(history->SaveToFile(path));
    }
    // The limit ends with the block above, so that it affects neither the reading here nor the
    // log. The file must be the earlier one in full, not a part of the new one.
    EXPECT_EQ(Lines(), before);
    EXPECT_TRUE(log.takeLines().contains(QStringLiteral("ERROR: cannot save the history file ") + path));
    EXPECT_FALSE(history->SaveToFile(QString()));  // no file name given anywhere
}

// A browser window that works on the test's history. It keeps only a reference, so the history has
// to outlive it.
class HistoryBrowserWindow : public TAlbumBrowserWindow {
public:
    explicit HistoryBrowserWindow(TNavHistory& history) : history_(history) {}
    TNavHistory* GetNavHistory() override { return &history_; }

private:
    TNavHistory& history_;
};

// A change marks the focus as pending, because the album the window will stand on is known only
// once it has painted. The first paint then sets it and clears the mark, and later paints must not
// overwrite it while the user scrolls.
TEST_F(NavHistoryFileTest, TheBrowsersPaintKeepsItsFirstAlbumOnceAfterAChange)
{
    HistoryBrowserWindow window(*history);
    ShowYears(1980, 1985);
    history->RecordChange();
    EXPECT_TRUE(history->FocusPending);
    EXPECT_EQ(window.GetHistoryCaption(), QStringLiteral("1980-85"));
    // Until a paint, the focus is the first album of the capture. The years 1980 to 1985 are the
    // albums 10 to 15, and in the host's default order 12 comes before the older 10.
    EXPECT_EQ(history->Current->FocusedAlbum, QStringLiteral("Album 12"));
    window.SetFocusedAlbumOnce(QStringLiteral("Album 13"));
    window.SetFocusedAlbumOnce(QStringLiteral("Album 11"));
    EXPECT_EQ(history->Current->FocusedAlbum, QStringLiteral("Album 13"));
    EXPECT_FALSE(history->FocusPending);

    // A jump through the index bar records the position and leaves the focus as it was taken.
    host->iterator.Locate(albums[14].get());
    history->RecordPosition();
    EXPECT_FALSE(history->FocusPending);
    EXPECT_EQ(history->Current->FocusedAlbum, QStringLiteral("Album 14"));
    window.SetFocusedAlbumOnce(QStringLiteral("Album 11"));
    EXPECT_EQ(history->Current->FocusedAlbum, QStringLiteral("Album 14"));
}

TEST_F(NavHistoryFileTest, RecordingIsRefusedWhileAnEntryIsRestored)
{
    ASSERT_TRUE(Step(1975));
    ASSERT_TRUE(Step(1980));
    // The window records a step on each filter change; a restore changes filters.
    host->years.OnChange = [this](TFilter*) { history->RecordChange(); };
    // With All and 1975 in the list this is 2. The step back must leave 1; a restore that recorded
    // itself through the handler would add an entry and spoil the list it is walking.
    const std::size_t back = history->BackList.size();
    ASSERT_TRUE(history->GoBack(true));
    EXPECT_EQ(history->BackList.size(), back - 1);
    EXPECT_EQ(history->Current->Caption, QStringLiteral("1975"));
    // The handler uses this fixture's history, which TearDown destroys while the host still
    // exists, so it is taken off first.
    host->years.OnChange = nullptr;
}

}  // namespace
}  // namespace zv::test
