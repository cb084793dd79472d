// Requests per second of the background HTTP requests against the loopback fake server, with
// eight requests running at once (each its own thread, connection and transfer, as the list
// fetches run them), through the proxy setting as the services' host names reach it.

#include "online/http/http_client.h"
#include "online/http/http_thread.h"
#include "online/http/proxy_info.h"
#include "online/http/web_access.h"
#include "tests/support/fake_http_server.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <thread>

namespace {

constexpr int kAtOnce = 8;

void BM_BackgroundRequests(benchmark::State& state)
{
    zv::test::FakeHttpServer server;
    server.serve("/page", QByteArray(static_cast<qsizetype>(state.range(0)), 'p'));
    SetConnectivityProbe([] { return true; });
    SetImagesDriveFreeSpaceProbe([] { return qint64 {1} << 40; });
    gProxyInfo->Enabled = true;
    gProxyInfo->Address = zv::test::FakeHttpServer::proxyHost();
    gProxyInfo->Port = QString::number(server.port());
    // The first transfer of the process sets libcurl up; it is not what is measured.
    TkxHTTPThread::Get(QStringLiteral("http://www.example.org/page"), false, 5, false, {});
    qint64 failed = 0;
    for (auto _ : state) {
        std::array<std::unique_ptr<TkxHTTPThread>, kAtOnce> threads;
        for (int i = 0; i < kAtOnce; ++i)
            threads[i] = TkxHTTPThread::Create(QStringLiteral("http://www.example.org/page?n=%1").arg(i), 5);
        for (auto& thread : threads) {
            while (!thread->IsDone())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            failed += thread->ResultText().size() != state.range(0);
        }
    }
    state.SetItemsProcessed(state.iterations() * kAtOnce);
    state.SetBytesProcessed(state.iterations() * kAtOnce * state.range(0));
    state.counters["failed"] = static_cast<double>(failed);
}

BENCHMARK(BM_BackgroundRequests)
    ->Arg(2 * 1024)
    ->Arg(256 * 1024)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
