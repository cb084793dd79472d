// Round trips of window messages: a posted message within the process and to another process
// and back, and a WM_COPYDATA send of a whole command record (15,492 bytes) to another
// process; eight processes posting 10,000 messages each to this one as fast as they can; and
// 40,000 posts to a peer that is stopped (SIGSTOP). The other processes are this program
// started again with "--peer" or "--flood".

#include "platform/win/messages.h"
#include "platform/win/peer_link.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace win;

namespace {

const QString kPeerClass = QStringLiteral("TBenchPeer");
int gArrived = 0;
int gFloodArrived = 0;
HWND gMine = 0;
HWND gPeer = 0;
// Only registered messages travel between processes.
UINT gEcho = 0;
UINT gQuit = 0;
UINT gFlood = 0;

void registerMessages()
{
    gEcho = RegisterWindowMessage(QStringLiteral("ZvBench-Echo"));
    gQuit = RegisterWindowMessage(QStringLiteral("ZvBench-Quit"));
    gFlood = RegisterWindowMessage(QStringLiteral("ZvBench-Flood"));
}

int runPeer()
{
    const HWND h
        = CreateWindow(kPeerClass, QStringLiteral("peer"), [](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
              if (msg == gEcho)
                  PostMessage(static_cast<HWND>(w), gEcho, 0, 0);
              if (msg == gQuit)
                  QCoreApplication::quit();
              if (msg == WM_COPYDATA)
                  return reinterpret_cast<const COPYDATASTRUCT*>(l)->cbData;
              return 0;
          });
    // Whoever reads "ready" looks this window up at once.
    win::detail::FlushPublishedWindows();
    std::printf("ready\n");
    std::fflush(stdout);
    const int rc = QCoreApplication::exec();
    DestroyWindow(h);
    return rc;
}

void waitArrived(int expected)
{
    while (gArrived < expected)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_PostRoundTripInProcess(benchmark::State& state)
{
    for (auto _ : state) {
        const int expected = gArrived + 1;
        PostMessage(gMine, WM_USER + 2, 0, 0);
        waitArrived(expected);
    }
}
BENCHMARK(BM_PostRoundTripInProcess)->UseRealTime();

void BM_PostRoundTripAcrossProcesses(benchmark::State& state)
{
    for (auto _ : state) {
        const int expected = gArrived + 1;
        PostMessage(gPeer, gEcho, gMine, 0);
        waitArrived(expected);
    }
}
BENCHMARK(BM_PostRoundTripAcrossProcesses)->UseRealTime();

// Posts `count` flood messages to `target` once told to go on standard input; prints how many
// PostMessage refused.
int runFlood(HWND target, int count)
{
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 1;
    int refused = 0;
    for (int i = 0; i < count; ++i)
        refused += PostMessage(target, gFlood, static_cast<WPARAM>(i), ::getpid()) ? 0 : 1;
    std::printf("refused %d\n", refused);
    return 0;
}

// Eight processes post 10,000 messages each, started together; the time runs from the start
// signal until every post that was not refused has arrived. "lost" must stay 0.
void BM_PostFloodFromEightProcesses(benchmark::State& state)
{
    constexpr int kSenders = 8;
    constexpr int kPostsEach = 10000;
    double lost = 0;
    double refused = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QProcess>> senders;
        for (int i = 0; i < kSenders; ++i) {
            senders.push_back(std::make_unique<QProcess>());
            senders.back()->start(
                QCoreApplication::applicationFilePath(),
                {QStringLiteral("--flood"), QString::number(gMine), QString::number(kPostsEach)});
            senders.back()->waitForReadyRead(10000);
            senders.back()->readAllStandardOutput();
        }
        gFloodArrived = 0;
        QElapsedTimer timer;
        timer.start();
        for (auto& p : senders)
            p->write("go\n");
        int refusedNow = 0;
        for (auto& p : senders) {
            while (p->state() != QProcess::NotRunning)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            refusedNow += p->readAllStandardOutput().mid(8).trimmed().toInt();
        }
        const int expected = kSenders * kPostsEach - refusedNow;
        QElapsedTimer grace;
        grace.start();
        while (gFloodArrived < expected && grace.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        lost += expected - gFloodArrived;
        refused += refusedNow;
    }
    state.counters["lost"] = benchmark::Counter(lost, benchmark::Counter::kAvgIterations);
    state.counters["refused"] = benchmark::Counter(refused, benchmark::Counter::kAvgIterations);
    state.counters["posts"] = benchmark::Counter(double(kSenders * kPostsEach) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostFloodFromEightProcesses)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// 40,000 posts to a peer that is stopped: what its connection takes is "sent", the rest is
// refused, after one wait for room in all (in the first iteration). The time is the whole run
// of posts.
void BM_PostsToAStoppedPeer(benchmark::State& state)
{
    const int posts = static_cast<int>(state.range(0));
    QProcess stopped;
    stopped.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peer")});
    if (!stopped.waitForReadyRead(10000)) {
        state.SkipWithError("no peer");
        return;
    }
    HWND target = 0;
    EnumWindows(
        [&](HWND h, LPARAM) {
            if (GetClassName(h) == kPeerClass && h != gPeer)
                target = h;
            return target == 0;
        },
        0);
    const auto pid = static_cast<pid_t>(stopped.processId());
    siginfo_t info {};
    if (!target || ::kill(pid, SIGSTOP) != 0
        || ::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WNOWAIT) != 0) {
        state.SkipWithError("the peer could not be stopped");
        stopped.kill();
        stopped.waitForFinished(5000);
        return;
    }
    double sent = 0;
    double refused = 0;
    for (auto _ : state) {
        for (int i = 0; i < posts; ++i) {
            if (PostMessage(target, gFlood, static_cast<WPARAM>(i), 0))
                ++sent;
            else
                ++refused;
        }
    }
    ::kill(pid, SIGCONT);
    PostMessage(target, gQuit, 0, 0);
    stopped.waitForFinished(5000);
    state.counters["sent"] = benchmark::Counter(sent, benchmark::Counter::kAvgIterations);
    state.counters["refused"] = benchmark::Counter(refused, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PostsToAStoppedPeer)->Arg(40000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CopyDataSendAcrossProcesses(benchmark::State& state)
{
    QByteArray record(15492, 'r');
    COPYDATASTRUCT cds;
    cds.cbData = static_cast<std::uint32_t>(record.size());
    cds.lpData = record.constData();
    for (auto _ : state) {
        LRESULT answer = 0;
        if (!SendMessageTimeout(gPeer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), 5000, &answer)
            || answer != 15492)
            state.SkipWithError("no answer");
    }
    state.SetBytesProcessed(state.iterations() * record.size());
}
BENCHMARK(BM_CopyDataSendAcrossProcesses)->UseRealTime();

void BM_LookUpByClass(benchmark::State& state)
{
    // The instance lookup's pattern: enumerate the top-level windows of every program and read
    // each one's class until the sought one is found (here the other process's window).
    for (auto _ : state) {
        HWND found = 0;
        EnumWindows(
            [&found](HWND h, LPARAM) {
                if (GetClassName(h) == kPeerClass)
                    found = h;
                return found == 0;
            },
            0);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LookUpByClass)->UseRealTime();

void BM_SendFromAWorkerThread(benchmark::State& state)
{
    // A worker sends to a main-thread window while the main thread waits in WaitServing.
    for (auto _ : state) {
        std::atomic<bool> done {false};
        std::thread worker([&] {
            SendMessage(gMine, WM_USER + 5, 0, 0);
            done = true;
            NotifyServingWaits();
        });
        WaitServing([&] { return done.load(); });
        worker.join();
    }
}
BENCHMARK(BM_SendFromAWorkerThread)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerMessages();
    if (argc > 1 && std::strcmp(argv[1], "--peer") == 0)
        return runPeer();
    if (argc > 3 && std::strcmp(argv[1], "--flood") == 0)
        return runFlood(std::strtoull(argv[2], nullptr, 10), std::atoi(argv[3]));

    QProcess peer;
    peer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peer")});
    if (!peer.waitForReadyRead(10000))
        return 1;
    EnumWindows(
        [](HWND h, LPARAM) {
            if (GetClassName(h) == kPeerClass)
                gPeer = h;
            return gPeer == 0;
        },
        0);
    gMine = CreateWindow(QStringLiteral("TBench"), QStringLiteral("bench"),
                         [](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
                             if (msg == WM_USER + 2 || msg == gEcho)
                                 ++gArrived;
                             if (msg == gFlood)
                                 ++gFloodArrived;
                             return 0;
                         });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    PostMessage(gPeer, gQuit, 0, 0);
    peer.waitForFinished(5000);
    DestroyWindow(gMine);
    return 0;
}
