/*
 * Tests the window table, registered message numbers and named mutexes through the calls a program
 * makes itself, all within one process. The window cases create windows, change or enumerate them
 * by handle and destroy them again. That clean-up matters, because the table is shared by the
 * whole process: a window left behind would appear in the enumeration case, and one left active
 * would break the check that no window is in the foreground. The message cases also read the table
 * file in the runtime folder.
 */
#include "platform/win/named_mutex.h"
#include "platform/win/registered_messages.h"
#include "platform/win/runtime_folder.h"
#include "platform/win/window.h"
#include "platform/win/window_table.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace win;

namespace {

// A procedure that answers 0 to every message, for cases that look only at what the table records.
LRESULT quiet(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

TEST(Windows, PropertiesAndStyle)
{
    const HWND h = CreateWindow(QStringLiteral("TfrmImages"), QStringLiteral("Theater"), quiet);
    EXPECT_EQ(GetClassName(h), QStringLiteral("TfrmImages"));
    EXPECT_EQ(GetWindowText(h), QStringLiteral("Theater"));
    EXPECT_EQ(GetWindowTextLength(h), 7);
    // A new window starts hidden; only the ShowWindow call below makes it visible.
    EXPECT_FALSE(IsWindowVisible(h));
    ShowWindow(h, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_FALSE(IsIconic(h));
    ShowWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_MINIMIZE);
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsIconic(h));
    EXPECT_TRUE(SetWindowText(h, QString()));
    EXPECT_EQ(GetWindowTextLength(h), 0);
    DestroyWindow(h);
    // A handle whose window is gone yields an empty class name.
    EXPECT_TRUE(GetClassName(h).isEmpty());
}

// Texts whose characters the window does not own, as a literal of a library that is later
// unloaded: the window keeps what they said after their characters change.
TEST(Windows, KeepTheirOwnCopiesOfTextsWhoseCharactersTheyDoNotOwn)
{
    std::array<QChar, 4> chars {u'T', u'A', u'b', u'c'};
    // fromRawData refers to the array without copying it. The class takes all four characters,
    // "TAbc", and the title starts one further on, "Abc".
    const HWND h = CreateWindow(QString::fromRawData(chars.data(), 4),
                                QString::fromRawData(chars.data() + 1, 3), quiet);
    chars.fill(u'X');
    EXPECT_EQ(GetClassName(h), QStringLiteral("TAbc"));
    EXPECT_EQ(GetWindowText(h), QStringLiteral("Abc"));
    chars = {u'N', u'e', u'w', u'!'};
    // Only three of the four characters are passed, so the expected text is "New" without the
    // exclamation mark.
    EXPECT_TRUE(SetWindowText(h, QString::fromRawData(chars.data(), 3)));
    chars.fill(u'Y');
    EXPECT_EQ(GetWindowText(h), QStringLiteral("New"));
    DestroyWindow(h);
}

// The procedure may live in a plug-in library: it must be gone when its window is, though
// another thread (the peer link's, publishing the window list) still holds a copy of the window
// and drops it after the library was unloaded.
TEST(Windows, AProcedureEndsWithItsWindowThoughACopyOfTheWindowLivesOn)
{
    auto state = std::make_shared<int>(0);
    // The weak pointer watches the captured state without keeping it alive.
    const std::weak_ptr<int> procState = state;
    const HWND h = CreateWindow(QStringLiteral("THook"), QStringLiteral("hook"),
                                [state](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return *state; });
    // From here the procedure's capture is the only owner of the state, so the state expires
    // exactly when the last copy of the procedure is gone.
    state.reset();
    detail::WindowRecord copy;
    ASSERT_TRUE(detail::FindLocalWindow(h, copy));
    // A second set of copies, taken through the list, lives to the end of the case as well. If a
    // record obtained either way kept the procedure alive, the expiry check after DestroyWindow
    // would fail.
    const std::vector<detail::WindowRecord> all = detail::LocalWindows(false);
    EXPECT_FALSE(procState.expired());
    DestroyWindow(h);
    EXPECT_TRUE(procState.expired());
    // The copied record stays readable after its window was destroyed.
    EXPECT_EQ(copy.hwnd, h);
}

TEST(Windows, ChildIsVisibleOnlyWithItsParent)
{
    const HWND parent = CreateWindow(QStringLiteral("P"), QStringLiteral("p"), quiet);
    const HWND child = CreateWindow(QStringLiteral("C"), QStringLiteral("c"), quiet, parent);
    ShowWindow(child, SW_SHOW);
    // The child was shown, but its parent is still hidden.
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(parent, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(GetParent(child), parent);
    // Only the parent is destroyed here; the child must go with it.
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(child));
}

TEST(Windows, EnumerationSeesTopLevelAndDescendants)
{
    const HWND a = CreateWindow(QStringLiteral("A"), QStringLiteral("a"), quiet);
    const HWND a1 = CreateWindow(QStringLiteral("A1"), QStringLiteral("a1"), quiet, a);
    const HWND a11 = CreateWindow(QStringLiteral("A11"), QStringLiteral("a11"), quiet, a1);
    const HWND b = CreateWindow(QStringLiteral("B"), QStringLiteral("b"), quiet);
    std::vector<HWND> top;
    EnumWindows(
        [&](HWND h, LPARAM) {
            top.push_back(h);
            return true;
        },
        0);
    // Top-level windows come in the order of their creation, without a1 and a11. Exact equality
    // also requires that earlier cases left no window behind.
    EXPECT_EQ(top, (std::vector<HWND> {a, b}));
    std::vector<HWND> below;
    EnumChildWindows(
        a,
        [&](HWND h, LPARAM) {
            below.push_back(h);
            return true;
        },
        0);
    // The enumeration goes below direct children: a11 is a child of a1, not of a.
    EXPECT_EQ(below, (std::vector<HWND> {a1, a11}));
    int calls = 0;
    EXPECT_FALSE(EnumWindows(
        [&](HWND, LPARAM) {
            // Returning false ends the enumeration and becomes the result of EnumWindows. Two
            // top-level windows exist, so a count of 1 shows that b was not visited.
            ++calls;
            return false;
        },
        0));
    EXPECT_EQ(calls, 1);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(Windows, TheForegroundIsTheWindowActivatedLastAndADialogKnowsItsOwner)
{
    const auto quiet = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    const HWND main = CreateWindow(QStringLiteral("TMain"), QStringLiteral("Main"), quiet);
    const HWND dialog = CreateWindow(QStringLiteral("TDialog"), QStringLiteral("Dialog"), quiet);
    const HWND child = CreateWindow(QStringLiteral("TChild"), QStringLiteral("Child"), quiet, main);
    // Creating windows activates none of them.
    EXPECT_EQ(GetForegroundWindow(), 0u);
    EXPECT_TRUE(SetWindowOwner(dialog, main));
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
    EXPECT_EQ(GetWindow(main, GW_OWNER), 0u);
    // A window cannot be its own owner.
    EXPECT_FALSE(SetWindowOwner(main, main));

    EXPECT_TRUE(SetWindowActive(main, true));
    EXPECT_EQ(GetForegroundWindow(), main);
    // The call reports success for the child although the foreground stays with main.
    EXPECT_TRUE(SetWindowActive(child, true));
    EXPECT_EQ(GetForegroundWindow(), main) << "a child is never the foreground window";
    // A later activation wins, and going inactive gives the place back.
    EXPECT_TRUE(SetWindowActive(dialog, true));
    EXPECT_EQ(GetForegroundWindow(), dialog);
    EXPECT_TRUE(SetWindowActive(dialog, false));
    // main was activated before dialog and never went inactive, so it is next in line.
    EXPECT_EQ(GetForegroundWindow(), main);
    DestroyWindow(main);
    DestroyWindow(dialog);
    EXPECT_EQ(GetForegroundWindow(), 0u);
}

TEST(RegisteredMessages, SameNumberForTheSameNameInAnyCase)
{
    const UINT a = RegisterWindowMessage(QStringLiteral("Zorvane-Ping"));
    const UINT b = RegisterWindowMessage(QStringLiteral("zorvane-ping"));
    const UINT c = RegisterWindowMessage(QStringLiteral("Zorvane-Pong"));
    // Registered messages lie in the range 0xC000 to 0xFFFF, apart from the fixed message numbers
    // below it.
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(RegisterWindowMessage(QString()), 0u);
    // The table file holds one name per line, so a name with a line break in it is refused with 0,
    // as the empty name is.
    EXPECT_EQ(RegisterWindowMessage(QStringLiteral("two\nlines")), 0u);
}

// A batch answers what single registrations answer, name by name, and each name new to the shared
// table is written there once, on the line its number says, which is what other processes read.
TEST(RegisteredMessages, ABatchAnswersAsSingleNamesAndWritesEachNewNameOnce)
{
    // The process id and the time in milliseconds make names that the shared table does not hold
    // yet.
    const QString fresh
        = QStringLiteral("Batch-%1-%2").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch());
    // Positions 1 and 3 are the same new name in different case, 2 is empty, 4 contains a carriage
    // return and 5 is a second new name. Refused names still take their place in the answer as 0,
    // so six names give six numbers.
    const std::vector<UINT> numbers = RegisterWindowMessages(
        {QStringLiteral("Zorvane-Ping"), fresh + QStringLiteral("-A"), QString(),
         fresh.toUpper() + QStringLiteral("-a"), QStringLiteral("bad\rname"), fresh + QStringLiteral("-B")});
    ASSERT_EQ(numbers.size(), 6u);
    EXPECT_EQ(numbers[0], RegisterWindowMessage(QStringLiteral("zorvane-PING")));
    EXPECT_EQ(numbers[2], 0u);
    EXPECT_EQ(numbers[4], 0u);
    EXPECT_GE(numbers[1], 0xC000u);
    EXPECT_EQ(numbers[3], numbers[1]);
    EXPECT_NE(numbers[5], numbers[1]);
    EXPECT_EQ(numbers[5], RegisterWindowMessage(fresh + QStringLiteral("-b")));

    QFile table(RuntimeFolder() + QStringLiteral("/messages"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const auto& [at, name] :
         {std::pair {1, QStringLiteral("-A")}, std::pair {5, QStringLiteral("-B")}}) {
        const QString written = fresh + name;
        // The number less 0xC000 is the line's index counted from zero: 0xC005 belongs to index 5,
        // the sixth line. The spelling stored is that of the first registration.
        EXPECT_EQ(QString::fromUtf8(lines.value(qsizetype(numbers[std::size_t(at)] - 0xC000))), written);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const QByteArray& line) {
                                    // Ignoring case also finds a second line written for the
                                    // upper-case spelling at position 3.
                                    return QString::fromUtf8(line).compare(written, Qt::CaseInsensitive) == 0;
                                }),
                  1);
    }
}

TEST(NamedMutex, SecondCreateReportsExistingUntilTheHolderCloses)
{
    // Starts as true, so the check for false proves that the call wrote to it.
    bool exists = true;
    const HANDLE first = CreateMutex(QStringLiteral("Zorvane-SingleInstance2"), &exists);
    ASSERT_NE(first, kNoHandle);
    EXPECT_FALSE(exists);
    const HANDLE second = CreateMutex(QStringLiteral("Zorvane-SingleInstance2"), &exists);
    // An existing name still gives a valid handle; only the flag tells the two results apart.
    EXPECT_NE(second, kNoHandle);
    EXPECT_TRUE(exists);
    bool otherExists = true;
    const HANDLE other = CreateMutex(QStringLiteral("Zorvane-Tray"), &otherExists);
    EXPECT_FALSE(otherExists);
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(first));
    // Both handles to the name are closed by now, so creating it counts as new again.
    const HANDLE third = CreateMutex(QStringLiteral("Zorvane-SingleInstance2"), &exists);
    EXPECT_FALSE(exists);
    CloseHandle(third);
    CloseHandle(other);
    // A handle that was already closed is refused.
    EXPECT_FALSE(CloseHandle(third));
}

}  // namespace
