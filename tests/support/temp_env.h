#pragma once

#include <QString>

namespace zv::test {

// A fresh private folder, with HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR pointed into it, so that settings, data folders and window messaging of a
// test never touch the developer's own or another test's.
// The test main sets one up before the Qt application object exists and another before each
// test, since one process runs a whole suite. The folders are removed at exit, not before: what
// a suite made once for all its tests may live in an earlier one.
class TempEnv {
public:
    static void setUp();
    // The same folders under an existing root that is kept (made when missing), so that a
    // tool's settings, data folders and caches last from one run to the next.
    static void setUpAt(const QString& root);
    static void tearDown();

    // The root of the newest folder (HOME is root()/home); empty after setUpAt.
    static QString root();
};

}  // namespace zv::test
