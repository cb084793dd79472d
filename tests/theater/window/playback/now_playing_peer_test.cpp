/*
 * Exchanges snapshots with helper processes and judges the result by what they print. In the first
 * test a window of this process plays the theater and hands the registered messages to
 * TNowPlaying; in the second, helpers take both sides. Every wait goes through pumpUntil, which
 * repeats its check until the expected output or state appears.
 */
#include "theater/window/playback/now_playing.h"

#include "foundation/process/environment.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "tests/platform/win/winpeer_process.h"
#include "tests/support/event_pump.h"

#include <gtest/gtest.h>

#include <memory>

// The snapshot between processes: a client program that registers with "Zorvane-ClientAdd"
// receives the theater's record whole, at once and after each refresh, and leaves the list
// with "Zorvane-ClientRemove".

namespace {

// Is ready at all times and ignores the song notifications; a test writes State and the next
// refresh reads it.
class TPeerHost : public TNowPlayingHost {
public:
    TNowPlayingState State;
    bool CanRefresh() const override { return true; }
    TNowPlayingState NowPlayingState() const override { return State; }
    void NewSongInPlay(bool) override {}
    void SongInPlayRefreshed() override {}
};

// Output is collected in peer.output because a line can arrive in pieces. The search covers all of
// it, so text printed earlier matches at once, and each wait needs a line that differs from the
// previous ones.
bool pumpUntilOutput(zv::test::Peer& peer, const QByteArray& text)
{
    return zv::test::pumpUntil([&] {
        peer.output += peer.process.readAllStandardOutput();
        return peer.output.contains(text);
    });
}

// For sender 5, code 1, playing 1 and title "Hunter" this gives "snapshot 15492 0 5 1 1 Hunter"
// and a newline. The newline makes the match cover the whole title and not just its start.
QByteArray snapshotLine(win::HWND sender, int code, int playing, const QByteArray& title)
{
    return "snapshot 15492 0 " + QByteArray::number(static_cast<qulonglong>(sender)) + ' '
        + QByteArray::number(code) + ' ' + QByteArray::number(playing) + ' ' + title + '\n';
}

}  // namespace

TEST(NowPlayingPeer, AClientProgramGetsTheSnapshotWhenItJoinsAndAfterEachRefreshUntilItLeaves)
{
    // The window procedure compares against these two globals, so they must be registered before a
    // client can send its request.
    gWmClientAdd = win::RegisterWindowMessage(QStringLiteral("Zorvane-ClientAdd"));
    gWmClientRemove = win::RegisterWindowMessage(QStringLiteral("Zorvane-ClientRemove"));
    TPeerHost host;
    TCommandRecord record;
    std::unique_ptr<TNowPlaying> nowPlaying;
    // TNowPlaying needs the window's handle, so the window comes first. The procedure captures the
    // still empty pointer by reference and tests it, since messages can arrive before the object
    // is made.
    const win::HWND theater = win::CreateWindow(
        QStringLiteral("ZvTheaterUnderTest"), QStringLiteral("theater"),
        [&nowPlaying](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM) -> win::LRESULT {
            if (nowPlaying && msg == gWmClientAdd)
                nowPlaying->AddClient(static_cast<win::HWND>(wParam));
            else if (nowPlaying && msg == gWmClientRemove)
                nowPlaying->RemoveClient(static_cast<win::HWND>(wParam));
            return 0;
        });
    nowPlaying = std::make_unique<TNowPlaying>(host, theater, record);

    zv::test::Peer client;
    ASSERT_TRUE(client.start(QStringLiteral("ZvNowPlayingClient"), QStringLiteral("client"),
                             QStringLiteral("client")));
    // No refresh has run yet, so the joining client receives a record with code 0, playing 0 and
    // an empty title.
    ASSERT_TRUE(pumpUntilOutput(client, snapshotLine(theater, 0, 0, "")));
    ASSERT_EQ(nowPlaying->Clients(), std::vector<win::HWND> {client.hwnd});

    TNowPlayingSong song;
    song.Id = &song;
    // The accents and the dash take several bytes in UTF-8, so the check also covers the encoding
    // between the processes.
    song.Title = QStringLiteral("Jóga (live) – Reykjavík");
    host.State.Latest = song;
    host.State.SongInPlay = true;
    host.State.Playing = true;
    nowPlaying->SetLastPlayStateCode(1);
    nowPlaying->UpdateNowPlaying();
    EXPECT_TRUE(pumpUntilOutput(client, snapshotLine(theater, 1, 1, song.Title.toUtf8())))
        << client.output.toStdString();

    client.process.closeWriteChannel();
    EXPECT_TRUE(zv::test::pumpUntil([&] { return nowPlaying->Clients().empty(); }));
    // The object goes before the window whose handle it holds; messages sent during destruction
    // then find a null pointer.
    nowPlaying.reset();
    win::DestroyWindow(theater);
}

TEST(NowPlayingPeer, TheServingPeerAnswersAClientAsTheTheaterWould)
{
    zv::test::Peer theater, client;
    // The theater helper is started first, so it is there when the client helper starts.
    ASSERT_TRUE(theater.start(QStringLiteral("ZvFakeTheater"), QStringLiteral("Now in the fake theater")));
    ASSERT_TRUE(
        client.start(QStringLiteral("ZvFakeClient"), QStringLiteral("client"), QStringLiteral("client")));
    EXPECT_TRUE(pumpUntilOutput(client, snapshotLine(theater.hwnd, 1, 1, "Now in the fake theater")))
        << client.output.toStdString();
    EXPECT_TRUE(pumpUntilOutput(
        theater, "snapshot sent " + QByteArray::number(static_cast<qulonglong>(client.hwnd)) + " 1"));
}
