#pragma once

#include <QString>

namespace zv::test {

// A fresh private folder, with HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR pointed into it, so that settings, data folders and window messaging of a
// test never touch the developer's own or another test's.
// The test main sets one up before the Qt application object exists and another before each
// test, since one process runs a whole suite. The folders are removed at exit, not before: what
// a suite made once for all its tests may live in an earlier one.
//
// The desktop is the test's own too: XDG_DATA_DIRS names the build's test desktop (the MIME
// types of the shared-mime-info database and no program to open a file with) and
// XDG_CONFIG_DIRS an empty folder, so that what the machine has installed (music players and
// their file associations) is never seen. A test that needs a program writes its desktop entry
// under XDG_DATA_HOME ("applications"), its associations in XDG_CONFIG_HOME ("mimeapps.list").
class TempEnv {
public:
    static void setUp();
    // The same folders under an existing root that is kept (made when missing), so that a
    // tool's settings, data folders and caches last from one run to the next.
    static void setUpAt(const QString& root);
    static void tearDown();

    // The root of the newest folder (HOME is root()/home); empty after setUpAt.
    static QString root();

    // XDG_DATA_DIRS and XDG_CONFIG_DIRS as the process found them (the system's defaults when
    // unset): for the helper programs a test starts that need the machine's own files, not its
    // desktop (a bus daemon that starts the accessibility bus, a window manager's key bindings).
    static QString machineDataDirs();
    static QString machineConfigDirs();
};

}  // namespace zv::test
