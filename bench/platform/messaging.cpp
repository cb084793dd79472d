// Round trips of window messages: a posted message within the process and to another process
// and back, and a WM_COPYDATA send of a whole command record (15,492 bytes) to another
// process. The other process is this program started again with "--peer".

#include "platform/win/messages.h"
#include "platform/win/window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <thread>

using namespace win;

namespace {

const QString kPeerClass = QStringLiteral("TBenchPeer");
int gArrived = 0;
HWND gMine = 0;
HWND gPeer = 0;

int runPeer()
{
    const HWND h
        = CreateWindow(kPeerClass, QStringLiteral("peer"), [](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
              if (msg == WM_USER + 1)
                  PostMessage(static_cast<HWND>(w), WM_USER + 2, 0, 0);
              if (msg == WM_USER + 3)
                  QCoreApplication::quit();
              if (msg == WM_COPYDATA)
                  return reinterpret_cast<const COPYDATASTRUCT*>(l)->cbData;
              return 0;
          });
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
        PostMessage(gPeer, WM_USER + 1, gMine, 0);
        waitArrived(expected);
    }
}
BENCHMARK(BM_PostRoundTripAcrossProcesses)->UseRealTime();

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
    if (argc > 1 && std::strcmp(argv[1], "--peer") == 0)
        return runPeer();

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
                             if (msg == WM_USER + 2)
                                 ++gArrived;
                             return 0;
                         });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    PostMessage(gPeer, WM_USER + 3, 0, 0);
    peer.waitForFinished(5000);
    DestroyWindow(gMine);
    return 0;
}
