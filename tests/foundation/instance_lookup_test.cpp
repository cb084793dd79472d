/*
 * Creates windows with chosen classes and titles, then checks which one the lookup takes for a
 * running program and which messages reach it. The lookup tests make their windows through a
 * holder that destroys them at the end, because a window left over could be found by a later test.
 * The posting tests use windows that record the messages they get, and wait for events until the
 * expected number has arrived or time runs out.
 */
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace win;

namespace {

// Answers 0 to each message; the lookup tests need windows that exist, not ones that do something.
LRESULT quiet(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

// Windows made by one test, destroyed with it.
struct Windows {
    std::vector<HWND> made;
    // A parent of 0 makes a top-level window, any other handle a child window.
    HWND add(const QString& cls, const QString& title, HWND parent = 0)
    {
        made.push_back(CreateWindow(cls, title, quiet, parent));
        return made.back();
    }
    ~Windows()
    {
        for (HWND h : made)
            DestroyWindow(h);
    }
};

TEST(InstanceLookup, WindowWithEmptyTitleIsPassedOver)
{
    Windows w;
    // Has the right class and is made first, so the missing title is all that rules it out.
    w.add(QStringLiteral("TfrmImages"), QString());
    const HWND titled = w.add(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater"));
    EXPECT_EQ(FindTheaterWindow(), titled);
    EXPECT_TRUE(IsTheaterRunning());
    EXPECT_FALSE(IsStudioRunning());
}

TEST(InstanceLookup, ClassIsComparedWithoutCase)
{
    Windows w;
    const HWND h = w.add(QStringLiteral("TFZORVANE"), QStringLiteral("s"));
    EXPECT_EQ(FindStudioWindow(), h);
}

TEST(InstanceLookup, ChildWindowsAreFoundAndALaterMatchReplaces)
{
    Windows w;
    const HWND host1 = w.add(QStringLiteral("THost"), QStringLiteral("h1"));
    const HWND s1 = w.add(QStringLiteral("TfZorvane"), QStringLiteral("studio 1"), host1);
    EXPECT_EQ(FindStudioWindow(), s1);
    const HWND host2 = w.add(QStringLiteral("THost"), QStringLiteral("h2"));
    const HWND inner = w.add(QStringLiteral("TPanel"), QStringLiteral("p"), host2);
    // Sits two levels down, below a panel, so the search has to go deeper than direct children. A
    // match among children does not end it, which is why this one replaces "studio 1".
    const HWND s2 = w.add(QStringLiteral("TfZorvane"), QStringLiteral("studio 2"), inner);
    EXPECT_EQ(FindStudioWindow(), s2);
}

TEST(InstanceLookup, TopLevelMatchEndsTheSearch)
{
    Windows w;
    const HWND top = w.add(QStringLiteral("TfZorvane"), QStringLiteral("studio"));
    const HWND host = w.add(QStringLiteral("THost"), QStringLiteral("h"));
    // Has the right class and a title, and is made last, yet unlike in the test above it does not
    // replace the match, because that one is a top-level window.
    w.add(QStringLiteral("TfZorvane"), QStringLiteral("child studio"), host);
    EXPECT_EQ(FindStudioWindow(), top);
}

TEST(InstanceLookup, DescendantsOfAnUntitledMatchAreNotSearched)
{
    Windows w;
    const HWND untitled = w.add(QStringLiteral("TfZorvane"), QString());
    // Would match by itself, but it sits below a window whose class already matched, and the
    // search does not go down there even though the missing title ruled that window out.
    w.add(QStringLiteral("TfZorvane"), QStringLiteral("inner"), untitled);
    EXPECT_EQ(FindStudioWindow(), 0u);
}

TEST(InstanceLookup, StudioStartArgumentsFollowTheLengthRule)
{
    // Of the texts with 200, 60 and 20 letters, the folder to open is left out, while the root
    // folder and the file to select stay in that order.
    TCommandRecord r;
    r.SetText(TCommandRecord::kRootFolder, QString(200, QLatin1Char('r')));
    r.SetText(TCommandRecord::kFolderToOpen, QString(60, QLatin1Char('f')));
    r.SetText(TCommandRecord::kFileToSelect, QString(20, QLatin1Char('x')));
    EXPECT_EQ(StudioStartArguments(r),
              (QStringList {QString(200, QLatin1Char('r')), QString(20, QLatin1Char('x'))}));

    TCommandRecord empty;
    // Texts that are not set add no empty arguments, and the quotes pass through unchanged.
    empty.SetText(TCommandRecord::kFolderToOpen, QStringLiteral("/a \"b\""));
    EXPECT_EQ(StudioStartArguments(empty), QStringList {QStringLiteral("/a \"b\"")});
}

TEST(InstanceLookup, ShowTheaterPostsSeventySevenToAVisibleTheaterAndSeventyToAMinimisedOne)
{
    // Has to be registered before ShowTheater is called, because the posts carry this number and
    // the checks below compare with it.
    gWmMessage = RegisterWindowMessage(QStringLiteral("Zorvane-Message"));
    std::vector<std::pair<UINT, WPARAM>> seen;
    const HWND theater = CreateWindow(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater"),
                                      [&](HWND, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
                                          seen.emplace_back(msg, wParam);
                                          return 0;
                                      });
    // The count is the total since the start, not the number of new messages. After 5 seconds it
    // gives up, and the size check that follows reports what is missing.
    const auto pump = [&](std::size_t count) {
        QElapsedTimer t;
        t.start();
        while (seen.size() < count && t.elapsed() < 5000)
            zv::test::waitForEvents(10);
    };
    ShowWindow(theater, SW_SHOW);
    EXPECT_TRUE(IsTheaterVisible());
    ShowTheater(0, QString());
    pump(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(gWmMessage, WPARAM(77)));

    ShowWindow(theater, SW_MINIMIZE);
    EXPECT_FALSE(IsTheaterVisible());
    // A number other than 0 is posted first as a message of its own, so 5 arrives before the 70.
    // With 0 above, the 77 came alone.
    ShowTheater(5, QString());
    pump(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], std::make_pair(gWmMessage, WPARAM(5)));
    EXPECT_EQ(seen[2], std::make_pair(gWmMessage, WPARAM(70)));

    CloseTheater();
    pump(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].second, 1001u);
    // The theater window still exists here, but it is no mini player, so the post finds no target
    // and returns false.
    EXPECT_FALSE(PostToMiniPlayer(gWmMessage, 1, 0));
    DestroyWindow(theater);
}

TEST(InstanceLookup, EachPostReachesOnlyTheWindowOfItsMode)
{
    const UINT msg = RegisterWindowMessage(QStringLiteral("ZvTest-Post"));
    const struct {
        const char* cls;
        bool (*post)(UINT, WPARAM, LPARAM);
    } cases[] = {
        {"TfZorvane", &PostToStudio},
        {"TfrmZorvaneTray", &PostToTray},
        {"TfrmImages", &PostToTheater},
        {"TfrmMiniPlayer", &PostToMiniPlayer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        // Called before the window exists. Its wParam is 1 and the later one is 7, so a message
        // posted here by mistake could not pass for the right one.
        EXPECT_FALSE(c.post(msg, 1, 2)) << "no window of the mode: nothing posted";
        std::vector<std::pair<UINT, WPARAM>> seen;
        // The title must not be empty, or the lookup would pass the window over.
        const HWND window = CreateWindow(QString::fromLatin1(c.cls), QStringLiteral("Zorvane"),
                                         [&](HWND, UINT m, WPARAM wParam, LPARAM) -> LRESULT {
                                             seen.emplace_back(m, wParam);
                                             return 0;
                                         });
        EXPECT_TRUE(c.post(msg, 7, 0));
        QElapsedTimer t;
        t.start();
        while (seen.empty() && t.elapsed() < 5000)
            zv::test::waitForEvents(10);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], std::make_pair(msg, WPARAM(7)));
        // The handler refers to the list of this round, so the window has to go before the list
        // does.
        DestroyWindow(window);
    }
}

}  // namespace
