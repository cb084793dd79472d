// The test X server: programs that connect while others leave are served. A server that resets
// when its last client leaves refuses whoever connects during the reset, which a window run sees
// as a program that cannot open its display.
#include "tests/support/ci_gate.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(XvfbServer, ProgramsConnectingWhileOthersLeaveAreAllServed)
{
    const zv::test::Xvfb server;
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    const QByteArray display = server.display().toLatin1();
    std::atomic<int> refused {0};
    std::vector<std::thread> clients;
    for (int client = 0; client < 4; ++client)
        clients.emplace_back([&] {
            for (int i = 0; i < 150; ++i) {
                xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
                if (xcb_connection_has_error(connection))
                    ++refused;
                xcb_disconnect(connection);
            }
        });
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(refused.load(), 0) << "of 600 connections";
}

}  // namespace
