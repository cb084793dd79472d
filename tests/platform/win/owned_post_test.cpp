/*
 * Checks who frees an object that travels with a posted message: the window procedure if it takes
 * the object out of lParam, otherwise the post itself. A Payload counts its own destruction in a
 * counter the test owns, so a leak leaves the count too low and a second free makes it too high. A
 * successful post only queues the message, so the tests pump events before they expect the count
 * to move.
 */
#include "platform/win/owned_post.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace win;

namespace {

using zv::test::pumpUntil;

struct Payload {
    Payload(int& freed, int number) : frees(freed), value(number) {}
    ~Payload() { ++frees; }
    int& frees;
    int value;
};

TEST(OwnedPosts, TheWindowTakesThePayloadOrTheDroppedMessageFreesIt)
{
    int frees = 0;
    std::vector<int> seen;
    const HWND h = CreateWindow(QStringLiteral("TOwner"), QStringLiteral("owner"),
                                [&seen](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
                                    // The owner that TakeOwnedObject returns is a temporary: it
                                    // dies at the end of this statement, so value is read before
                                    // the Payload is freed.
                                    if (msg == WM_USER + 1)
                                        seen.push_back(TakeOwnedObject<Payload>(l)->value);
                                    return 0;
                                });
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(PostOwnedMessage(h, WM_USER + 1, 0, std::make_unique<Payload>(frees, 7)));
    EXPECT_EQ(frees, 0);  // nothing runs inside the post
    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen[0], 7);
    EXPECT_EQ(frees, 1);

    // Still queued when the window goes: the receiver never sees it, the post frees it.
    EXPECT_TRUE(PostOwnedMessage(h, WM_USER + 1, 0, std::make_unique<Payload>(frees, 8)));
    ASSERT_TRUE(DestroyWindow(h));
    ASSERT_TRUE(pumpUntil([&] { return frees == 2; }));
    EXPECT_EQ(seen.size(), 1u);

    // Refused posts free at once: a window that is gone, another process's handle, a broadcast.
    for (const HWND target : {h, HWND(0x7fff0001), HWND_BROADCAST}) {
        // Measured afresh for each target, as every refusal adds one: frees goes from 2 to 5 over
        // the three.
        const int before = frees;
        EXPECT_FALSE(PostOwnedMessage(target, WM_USER + 1, 0, std::make_unique<Payload>(frees, 9)));
        EXPECT_EQ(frees, before + 1);
    }
}

TEST(OwnedPosts, AWindowWithoutAProcedureLeavesThePayloadToThePost)
{
    int frees = 0;
    // An empty WNDPROC means no code can take the object, so only the post is left to free it.
    const HWND h = CreateWindow(QStringLiteral("TBare"), QStringLiteral("bare"), WNDPROC());
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(PostOwnedMessage(h, WM_USER, 0, std::make_unique<Payload>(frees, 1)));
    ASSERT_TRUE(pumpUntil([&] { return frees == 1; }));
    DestroyWindow(h);
}

}  // namespace
