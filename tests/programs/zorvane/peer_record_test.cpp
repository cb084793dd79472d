// A command record of the wrong size sent by another program is refused and logged.

#include "foundation/process/command_record.h"
#include "foundation/text/log.h"
#include "platform/win/window.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_env.h"

#include <gtest/gtest.h>

using namespace win;

namespace {

// The test's own window plays the studio and a separate peer program sends it the records, so each
// one crosses a process boundary as a real hand-over does.
TEST(PeerRecord, WrongSizeFromAPeerIsRefusedAndLogged)
{
    const QString log = zv::test::TempEnv::root() + QStringLiteral("/Logfile.txt");
    ASSERT_TRUE(OpenLog(log));
    int accepted = 0;
    const HWND studio = CreateWindow(
        QStringLiteral("TfZorvane"), QStringLiteral("Zorvane - Studio"),
        [&](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            TCommandRecord r;
            if (msg == WM_COPYDATA && ReadCommandRecord(reinterpret_cast<const COPYDATASTRUCT*>(l), r))
                ++accepted;
            return 0;
        });
    // One byte short, then the full size: the first must leave accepted at 0 and the second raise
    // it to 1.
    for (const char* size : {"15491", "15492"}) {
        zv::test::ProgramRun peer(
            zv::test::programPath("zv-winpeer"),
            {QStringLiteral("copydata"), QStringLiteral("TfZorvane"), QString::fromLatin1(size)});
        ASSERT_TRUE(peer.finished()) << size;
        // The handler returns 0 for both sizes, so a refusal shows only in the count and the log.
        EXPECT_EQ(peer.process().exitCode(), 0) << size;
    }
    EXPECT_EQ(accepted, 1);
    // Closed before the file is read, so the check does not depend on what an open log has yet to
    // write.
    CloseLog();
    EXPECT_TRUE(zv::test::readFile(log).contains("WM_COPYDATA refused: 15491 bytes"));
    DestroyWindow(studio);
}

}  // namespace
