/*
 * Checks small helpers: version texts, number and file name tests, the process-wide event, the
 * installation check, and list and time utilities. The event and the machine settings outlive a
 * single call, so the tests that use them depend on the order of their steps. Ownership in the
 * list helpers is checked by counting live objects, which shows what was freed and what was kept.
 */
#include "foundation/process/program_globals.h"
#include "foundation/process/startup_texts.h"
#include "foundation/system/kx_utils.h"
#include "foundation/system/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

TEST(ProgramGlobals, VersionTexts)
{
    EXPECT_EQ(GetVersionString(false), QStringLiteral("2991"));
    EXPECT_EQ(GetVersionString(true), QStringLiteral("2.9.9.1"));
    // The digits are spread over four places: 42 fills two and leaves the others empty, and the
    // fifth digit of 12345 is dropped.
    EXPECT_EQ(GetVersionString(true, 42), QStringLiteral("4.2.."));
    EXPECT_EQ(GetVersionString(true, 12345), QStringLiteral("1.2.3.4"));
}

TEST(ProgramGlobals, TruncSafeCutsTowardZeroAndAnswersOneWhenItCannot)
{
    EXPECT_EQ(TruncSafe(2.9), 2);
    EXPECT_EQ(TruncSafe(-2.9), -2);
    // NaN, infinity and 1e30 fit no integer, and a plain cast of them is undefined in C++. A
    // caller cannot tell this 1 from the result of a value such as 1.5.
    EXPECT_EQ(TruncSafe(std::nan("")), 1);
    EXPECT_EQ(TruncSafe(std::numeric_limits<double>::infinity()), 1);
    EXPECT_EQ(TruncSafe(1e30), 1);
}

TEST(ProgramGlobals, FileNameTests)
{
    EXPECT_EQ(GetImageExtension(QStringLiteral("/a/cover.TIFF")), QStringLiteral("tiff"));
    EXPECT_EQ(GetImageExtension(QStringLiteral("/a/front.jpg")), QStringLiteral("jpg"));
    EXPECT_EQ(GetImageExtension(QStringLiteral("/a/song.mp3")), QString());
    EXPECT_TRUE(IsUrlFile(QStringLiteral("/a/Site.URL")));
    // The last extension decides, so a url in the middle of the name does not count.
    EXPECT_FALSE(IsUrlFile(QStringLiteral("/a/site.url.txt")));
    EXPECT_TRUE(HasNoExtension(QStringLiteral("/a/README")));
    EXPECT_FALSE(HasNoExtension(QStringLiteral("/a/b.mp3")));
    EXPECT_TRUE(ListHasNameWithoutExtension({QStringLiteral("a.mp3"), QStringLiteral("b")}));
    EXPECT_FALSE(ListHasNameWithoutExtension({QStringLiteral("a.mp3")}));
}

TEST(ProgramGlobals, AppEventReleasesWaiters)
{
    ResetAppEvent();  // the process's event: an earlier test may have ended a program
    EXPECT_FALSE(WaitAppEvent(1));
    // The signal may come before the thread starts to wait; as it stays set, the wait succeeds
    // either way. The limit of ten seconds keeps a lost signal from blocking the join forever.
    std::thread waiter([] { EXPECT_TRUE(WaitAppEvent(10000)); });
    SignalAppEvent();
    waiter.join();
    EXPECT_TRUE(WaitAppEvent(0));  // manual reset: it stays signalled
    ResetAppEvent();
    EXPECT_FALSE(WaitAppEvent(0));
}

TEST(ProgramGlobals, UtcNowCountsDaysSince1899)
{
    // 2020-01-01 is day 43831.
    EXPECT_GT(UtcNow(), 43831.0);
}

TEST(InstallationCheck, ListsTheMissingValuesAndTheRatingsServer)
{
    QString message = CheckInstallation();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Sorry, your Zorvane installation is corrupt!\n\r")));
    EXPECT_TRUE(message.contains(
        QStringLiteral("\n\r\n\rInvalid version information!\n\rUnable to load Ratings library!\n\r")));

    // The machine values live in the test's own folders, so they can always be written.
    ASSERT_TRUE(WriteMachineSetting(QStringLiteral("Version"), QStringLiteral("2991")));
    message = CheckInstallation();
    EXPECT_TRUE(message.contains(QStringLiteral("Invalid version information!")));  // InstType still missing
    ASSERT_TRUE(WriteMachineSetting(QStringLiteral("InstType"), QStringLiteral("1")));
    message = CheckInstallation();
    EXPECT_FALSE(message.contains(QStringLiteral("Invalid version information!")));
    // This message does not depend on the two settings, so it remains after both are written.
    EXPECT_TRUE(message.contains(QStringLiteral("Unable to load Ratings library!")));
}

TEST(KxUtils, RandomIndex)
{
    // No items also give 0, which is not a valid index into an empty list, so a caller has to
    // check for that first.
    EXPECT_EQ(RandomIndex(0), 0);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(RandomIndex(1), 0);
        const int r = RandomIndex(7);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 7);
    }
}

TEST(KxUtils, SetStringsCount)
{
    // Its address serves as the object of the new entries. It is a local variable, so the list
    // must not free it.
    int marker = 0;
    TXStringList list;
    SetStringsCount(&list, 3, QStringLiteral("t"), &marker);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(2), QStringLiteral("t"));
    EXPECT_EQ(list.GetObject(2), &marker);
    list.Put(0, QStringLiteral("first"));
    // Grows the list to five and then cuts it to two from the end, so the entry put at the front
    // survives.
    SetStringsCount(&list, 5, QString(), nullptr);
    SetStringsCount(&list, 2, QString(), nullptr);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), QStringLiteral("first"));
    EXPECT_EQ(SetStringsCount(nullptr, 2, QString(), nullptr), nullptr);
}

// Counts its live instances through a reference, so the counter must outlive the objects.
struct Counted {
    explicit Counted(int& c) : count(c) { ++count; }
    ~Counted() { --count; }
    int& count;
};

TEST(KxUtils, DeleteWideStringRangeFreesTheObjectsOfTheRange)
{
    int alive = 0;
    auto* list = new TXStringList;
    for (int i = 0; i < 5; ++i)
        list->AddObject(QString::number(i), new Counted(alive));
    // The -1 stands for the last entry: entries 2, 3 and 4 go with their objects, which leaves two
    // of five.
    DeleteWideStringRange<Counted>(list, 2, -1, true);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(alive, 2);
    DeleteWideStringRange<Counted>(list, 1, 0, true);  // from > to: nothing
    EXPECT_EQ(list->Count(), 2);
    FreeStringsObjects<Counted>(list, true, true, true);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(list, nullptr);
}

TEST(KxUtils, PointerListHelpers)
{
    int alive = 0;
    auto* list = new std::vector<Counted*>;
    SetListCount<Counted>(list, 4, nullptr);
    for (auto*& item : *list)
        item = new Counted(alive);
    // Saved before the cut, because the shortened list no longer holds this pointer and the object
    // would leak.
    Counted* last = (*list)[3];
    FreeListRange(list, 1, 2, false);
    EXPECT_EQ(list->size(), 1u);
    EXPECT_EQ(alive, 2);  // item 3 was cut off without being in the range: not freed
    delete last;
    FreeListObjects(list, true, true, true);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(alive, 0);
}

TEST(KxUtils, InsertListItemsReversesTheSource)
{
    std::vector<char> target {'X'};
    // The result is as if the items were inserted at index 0 one after another: A, then BA, then
    // CBA, with X behind them.
    EXPECT_EQ(InsertListItems(target, 0, std::vector<char> {'A', 'B', 'C'}), 3);
    EXPECT_EQ(target, (std::vector<char> {'C', 'B', 'A', 'X'}));
}

TEST(KxUtils, DateTimeDiffSeconds)
{
    const double start = 45000.25;
    // A whole day is 1.0, so 90 seconds are 90/86400 of it.
    const double stop = start + 90.0 / 86400.0;
    EXPECT_EQ(DateTimeDiffSeconds(start, stop), 90);
    // Swapping the two times does more than change the sign: 90 one way, -89 the other.
    EXPECT_EQ(DateTimeDiffSeconds(stop, start), -89);
}

}  // namespace
