// The scrobble worker with the real scrobbler client against the loopback fake server, its
// pauses on the fake clock: the test moves the clock through each pause the worker takes.
#include "theater/window/exports/scrobble_worker.h"

#include "online/services/scrobbler.h"
#include "platform/vcl/clock/fake_clock.h"
#include "tests/online/online_fixture.h"
#include "tests/support/temp_env.h"

#include <QFile>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QByteArray kHandshake = "/?hs=true&p=1.1&c=qzk&v=0.1&u=night%20owl";

QString songLine(int n)
{
    return QStringLiteral("Nova Lanterns|Song %1|Harbour Songs|215||17000000%1")
        .arg(n, 2, 10, QLatin1Char('0'));
}

class RecordingScrobbleHost : public TScrobbleHost {
public:
    bool Closing() const override { return closing; }
    bool ExternalPlayerKeepsSongs() const override { return externalPlayer; }
    void PostScrobblerResult(std::unique_ptr<TScrobbleResult> result) override
    {
        std::lock_guard lock(mutex);
        posted.push_back(std::move(result));
    }
    void RefreshScrobblerPage() override { ++refreshes; }

    std::vector<std::unique_ptr<TScrobbleResult>> take()
    {
        std::lock_guard lock(mutex);
        return std::move(posted);
    }

    bool closing = false;
    bool externalPlayer = false;
    int refreshes = 0;
    std::mutex mutex;
    std::vector<std::unique_ptr<TScrobbleResult>> posted;
};

class ScrobbleWorkerTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        client_.Host = QStringLiteral("http://post.scrobble.example");
        client_.ClientId = QStringLiteral("qzk");
        client_.Username = QStringLiteral("night owl");
        client_.Password = QStringLiteral("5ebe2294ecd0e0f08eab7690d2a6ee69");
        client_.Enabled = true;
    }

    void serviceAccepts()
    {
        server_.serve(kHandshake, "UPTODATE\nc0ffee\nhttp://post.scrobble.example/protocol_1.1\n");
        server_.serve("/protocol_1.1", "OK\n");
    }

    // Waits (bounded) for the worker to pause, and returns the pause's length on the clock.
    std::int64_t nextPause()
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (worker_.PauseEnds() == 0) {
            if (std::chrono::steady_clock::now() > limit)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return worker_.PauseEnds() - clock_.Peek();
    }

    // The lengths of the next pauses, each passed on the clock once the worker takes it.
    std::vector<std::int64_t> pauses(int count)
    {
        std::vector<std::int64_t> lengths;
        for (int i = 0; i < count; ++i) {
            const std::int64_t length = nextPause();
            lengths.push_back(length);
            if (length < 0)
                break;
            const std::int64_t ends = worker_.PauseEnds();
            clock_.Advance(length);
            // The worker has left this pause before the next one is read.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (worker_.PauseEnds() == ends && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return lengths;
    }

    void deliverResults()
    {
        for (auto& result : host_.take())
            worker_.ScrobblerResult(std::move(result));
    }

    QStringList savedBacklog() const
    {
        QFile file(backlogFile_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    vcl::FakeClock clock_ {1000};
    TScrobbler client_;
    RecordingScrobbleHost host_;
    // Fresh folders exist before the fixture is made.
    QString backlogFile_ = zv::test::TempEnv::root() + QStringLiteral("/LastFMCache.txt");
    TScrobbleWorker worker_ {client_, host_, backlogFile_};
};

TEST_F(ScrobbleWorkerTest, ASuccessAtLevelNineShrinksTheNextPauseToThirtySeconds)
{
    serviceAccepts();
    client_.SetRetryLevel(9);
    worker_.QueueScrobble(songLine(1));
    worker_.QueueScrobble(songLine(2));
    worker_.QueueScrobble(songLine(3));
    EXPECT_EQ(pauses(6), (std::vector<std::int64_t> {90000, 2000, 30000, 2000, 20000, 2000}));
    EXPECT_EQ(client_.RetryLevel(), 1);
    deliverResults();
    EXPECT_TRUE(worker_.Backlog().isEmpty());
    EXPECT_EQ(client_.LastResult(), QStringLiteral("OK"));
    EXPECT_GT(host_.refreshes, 0);
}

TEST_F(ScrobbleWorkerTest, FailuresLengthenThePausesUpToTwoMinutes)
{
    server_.serve(kHandshake, "FAILED service down\n");
    worker_.QueueScrobble(songLine(1));
    // The client gives an item up after its third failure: it stays in the backlog.
    EXPECT_EQ(pauses(3), (std::vector<std::int64_t> {10000, 20000, 30000}));
    client_.SetRetryLevel(11);
    worker_.QueueScrobble(songLine(2));
    EXPECT_EQ(pauses(4), (std::vector<std::int64_t> {110000, 120000, 120000, 120000}));
    EXPECT_EQ(client_.RetryLevel(), 12);
    deliverResults();
    EXPECT_EQ(worker_.Backlog(), (QStringList {songLine(1), songLine(2)}));
    EXPECT_EQ(client_.LastResult(), QStringLiteral("FAILED service down"));
}

TEST_F(ScrobbleWorkerTest, AMalformedLineIsDroppedWithoutARequest)
{
    worker_.QueueScrobble(QStringLiteral("only|three|fields"));
    EXPECT_EQ(pauses(1), (std::vector<std::int64_t> {2000}));
    EXPECT_EQ(client_.RetryLevel(), 0);
    deliverResults();
    EXPECT_TRUE(worker_.Backlog().isEmpty());
    EXPECT_EQ(client_.LastResult(), QStringLiteral("Malformed entry dropped"));
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(ScrobbleWorkerTest, ClosingDuringALongPauseEndsItAtOnceAndKeepsTheLine)
{
    serviceAccepts();
    client_.SetRetryLevel(10);
    worker_.QueueScrobble(songLine(1));
    ASSERT_EQ(nextPause(), 100000);
    clock_.Advance(50000);
    const auto started = std::chrono::steady_clock::now();
    worker_.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(server_.requestCount(), 0);
    EXPECT_EQ(savedBacklog(), QStringList {songLine(1)});
}

TEST_F(ScrobbleWorkerTest, AStartQueuesTheFirstTwoHundredLinesAndKeepsTheRest)
{
    QStringList lines;
    for (int i = 0; i < 205; ++i)
        lines << songLine(i);
    {
        QFile file(backlogFile_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }
    client_.SetRetryLevel(1);
    worker_.LoadBacklog();
    EXPECT_EQ(worker_.Backlog(), lines);
    // The first line is in hand (its pause), 199 wait behind it.
    ASSERT_EQ(nextPause(), 10000);
    EXPECT_EQ(worker_.QueuedCount(), 200);
    worker_.Stop();
    EXPECT_EQ(savedBacklog(), lines);
}

TEST_F(ScrobbleWorkerTest, NothingIsQueuedOrKeptWhileAnotherPlayerScrobbles)
{
    client_.UsePlayer = true;
    EXPECT_TRUE(worker_.QueueScrobble(songLine(1)));
    client_.UsePlayer = false;
    host_.externalPlayer = true;
    EXPECT_TRUE(worker_.QueueScrobble(songLine(2)));
    EXPECT_TRUE(worker_.Backlog().isEmpty());
    EXPECT_EQ(worker_.QueuedCount(), 0);
    worker_.Stop();
    EXPECT_TRUE(savedBacklog().isEmpty());
    EXPECT_EQ(server_.requestCount(), 0);
}

}  // namespace

namespace {

// A window that closes before its start-up read the backlog (or is made and freed without
// showing) must not replace the plays kept from the last run with its own empty list.
TEST_F(ScrobbleWorkerTest, AWorkerThatNeverReadTheBacklogLeavesTheFileAsItWas)
{
    const QByteArray kept
        = (songLine(1) + QStringLiteral("\n") + songLine(2) + QStringLiteral("\n")).toUtf8();
    {
        QFile file(backlogFile_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    worker_.Stop();
    EXPECT_EQ(savedBacklog(), (QStringList {songLine(1), songLine(2)}));
}

}  // namespace
