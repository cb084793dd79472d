#pragma once

// What a test needs from outside the project (a program, a bus, the corpus) may be missing on a
// developer's machine, where the test then skips; CI installs all of it, so there a missing piece
// fails the run instead of letting its tests pass unseen.

#include <gtest/gtest.h>

namespace zv::test {

// True in CI (CI set to anything but "false" or "0").
bool inCi();

}  // namespace zv::test

// Ends the running test when `present` is false, saying `why`: a failure in CI, a skip elsewhere.
// Only for a tool missing; an outcome of the code under test is asserted, never skipped on.
#define ZV_REQUIRE_TOOL(present, why)                                                                        \
    do {                                                                                                     \
        if (!(present)) {                                                                                    \
            if (zv::test::inCi())                                                                            \
                GTEST_FAIL() << (why);                                                                       \
            else                                                                                             \
                GTEST_SKIP() << (why);                                                                       \
        }                                                                                                    \
    } while (false)
