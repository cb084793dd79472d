// The moves handed to xdotool lose their wait only where the pointer already rests.

#include "tests/support/xdotool_moves.h"

#include <gtest/gtest.h>

namespace {

QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

TEST(XdotoolMoves, OnlyAMoveToWhereThePointerRestsLosesItsWait)
{
    struct Case {
        const char* given;
        QPoint pointer;
        const char* sent;
    };
    const Case cases[] = {
        // A move elsewhere keeps its wait; one to the pointer's place does not.
        {"mousemove --sync 10 20 click 1", {0, 0}, "mousemove --sync 10 20 click 1"},
        {"mousemove --sync 10 20 click --repeat 2 1", {10, 20}, "mousemove 10 20 click --repeat 2 1"},
        // Along a chain the pointer is where the last absolute move put it.
        {"mousemove --sync 10 20 mousedown 1 mousemove --sync 10 20 mousemove --sync 30 20 mouseup 1",
         {0, 0},
         "mousemove --sync 10 20 mousedown 1 mousemove 10 20 mousemove --sync 30 20 mouseup 1"},
        // After a move relative to the pointer or to a window, its place is unknown: waits stay.
        {"mousemove_relative --sync -- -10 0 mousemove --sync 10 20",
         {10, 20},
         "mousemove_relative --sync -- -10 0 mousemove --sync 10 20"},
        {"mousemove --window 0x400001 --sync 10 20 mousemove --sync 10 20",
         {10, 20},
         "mousemove --window 0x400001 --sync 10 20 mousemove --sync 10 20"},
        // Other commands' own "--sync" is theirs.
        {"windowfocus --sync 0x400001 mousemove --sync 5 5",
         {5, 5},
         "windowfocus --sync 0x400001 mousemove 5 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zv::test::WithoutStillMoveWaits(words(c.given), c.pointer), words(c.sent)) << c.given;
}

}  // namespace
