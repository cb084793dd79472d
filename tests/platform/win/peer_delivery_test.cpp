// Posts between processes under load: every post that PostMessage reports as sent arrives, in
// the order each sender posted.

#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace win;
using zv::test::pumpUntil;

namespace {

// What one sender's posts looked like on arrival.
struct SenderTrack {
    int received = 0;
    int outOfOrder = 0;
    // The wParam expected from this sender next; each sender numbers its posts from 0.
    WPARAM next = 0;
};

TEST(PeerDelivery, EightSendersLoseNoPostAndKeepTheirOrder)
{
    constexpr int kSenders = 8;
    constexpr int kPostsEach = 5000;
    const UINT flood = RegisterWindowMessage(QStringLiteral("ZvPeer-Flood"));
    // Keyed by lParam, which tells the senders apart; a sender's track starts zeroed at its first
    // post.
    std::map<LPARAM, SenderTrack> bySender;
    int total = 0;
    const HWND mine = CreateWindow(QStringLiteral("TFlooded"), QStringLiteral("flooded"),
                                   [&](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                                       if (msg != flood)
                                           return 0;
                                       SenderTrack& t = bySender[l];
                                       // A mismatch counts once and the track then follows the
                                       // number that came: 0, 1, 3, 4 gives one, at the 3, because
                                       // next moves on to 4. Without that step, one lost post
                                       // would mark all later ones as wrong.
                                       t.outOfOrder += w == t.next ? 0 : 1;
                                       t.next = w + 1;
                                       ++t.received;
                                       ++total;
                                       return 0;
                                   });

    std::vector<std::unique_ptr<QProcess>> senders;
    for (int i = 0; i < kSenders; ++i) {
        senders.push_back(std::make_unique<QProcess>());
        // Started after the window exists, since the senders are given only its class name to find
        // it by.
        senders.back()->start(
            zv::test::programPath("zv-winpeer"),
            {QStringLiteral("flood"), QStringLiteral("TFlooded"), QString::number(kPostsEach)});
    }
    const auto allEnded = [&] {
        for (const auto& p : senders) {
            if (p->state() != QProcess::NotRunning)
                return false;
        }
        return true;
    };
    // The window has to be served while the senders run, so this pumps events instead of blocking
    // on each process.
    ASSERT_TRUE(pumpUntil(allEnded, 240000));
    for (const auto& p : senders)
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().constData();
    // Posts may still be queued here after their senders have ended. The result is not checked,
    // because the expectations below tell more on a shortfall: 8 times 5000 makes 40000 in total,
    // and the tracks show which sender fell short.
    pumpUntil([&] { return total == kSenders * kPostsEach; }, 60000);

    EXPECT_EQ(total, kSenders * kPostsEach);
    EXPECT_EQ(bySender.size(), std::size_t(kSenders));
    for (const auto& [pid, track] : bySender) {
        EXPECT_EQ(track.received, kPostsEach) << "sender " << pid;
        EXPECT_EQ(track.outOfOrder, 0) << "sender " << pid;
    }
    // Destroyed while the locals that its procedure captures by reference still exist.
    DestroyWindow(mine);
}

}  // namespace
