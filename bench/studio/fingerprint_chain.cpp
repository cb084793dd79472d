// Twenty four-minute MP3 files through the whole fingerprint chain (finder, decoding and
// libofa's print, the service requests, the results on the main thread), the process held to
// one core, the services on the loopback fake server. Reports the seconds per file.
//
// The files are encoded once by ffmpeg into a temporary folder, each a tone of its own pitch so
// that no file is found in the fingerprint cache under another's checksum.

#include "online/http/http_cache.h"
#include "online/http/proxy_info.h"
#include "online/http/web_access.h"
#include "studio/identification/batch_identification.h"
#include "tests/support/fake_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sched.h>

namespace {

constexpr int kFiles = 20;
constexpr int kSeconds = 240;

class TNoHost final : public TBatchIdentificationHost {
public:
    void AddIdentified(const TTrackFileInfoQuery&) override { ++Identified; }
    void AddUnidentified(const TTrackFileInfoQuery&) override { ++Unidentified; }
    bool OnEditTagsTab() const override { return false; }
    void RefreshRow(int) override {}
    void ShowFocusedItem() override {}
    int Identified = 0;
    int Unidentified = 0;
};

class TNoRows final : public TRowListView {
public:
    int Count() const override { return 0; }
    TFileRow& Row(int) const override { std::abort(); }
    bool IsSelected(int) const override { return false; }
    int SelectedCount() const override { return 0; }
    int FocusedIndex() const override { return -1; }
};

bool EncodeTone(const QString& path, int frequency)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(kSeconds),
                  QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-b:a"), QStringLiteral("128k"),
                  path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

void BM_FingerprintChain(benchmark::State& state)
{
    // One core of those the process may use (taskset may keep it off some).
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof(allowed), &allowed);
    int core = 0;
    while (core < CPU_SETSIZE - 1 && !CPU_ISSET(core, &allowed))
        ++core;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    sched_setaffinity(0, sizeof(one), &one);

    QTemporaryDir folder;
    for (int i = 0; i < kFiles; ++i) {
        if (!EncodeTone(folder.filePath(QStringLiteral("tone%1.mp3").arg(i)), 200 + 37 * i)) {
            state.SkipWithError("ffmpeg could not encode the files");
            return;
        }
    }
    zv::test::FakeHttpServer server;
    server.serve("/ofa/1/track",
                 R"(<metadata><track><puid-list><puid id="p-1"/></puid-list></track></metadata>)");
    server.serve("/ws/1/track/",
                 R"(<metadata><track-list><track id="t"><title>Tone</title><duration>240000)"
                 R"(</duration><artist><name>Bench</name></artist><release-list><release id="r-1">)"
                 R"(<title>Tones</title></release></release-list></track></track-list></metadata>)");
    server.serve("/ws/1/release/r-1",
                 R"(<metadata><release><release-event-list><event date="2004"/>)"
                 R"(</release-event-list></release></metadata>)");
    server.serve("/1.0/artist/Bench/toptags.xml", "<toptags/>");
    SetConnectivityProbe([] { return true; });
    SetImagesDriveFreeSpaceProbe([] { return qint64 {1} << 40; });
    gProxyInfo->Enabled = true;
    gProxyInfo->Address = zv::test::FakeHttpServer::proxyHost();
    gProxyInfo->Port = QString::number(server.port());
    QTemporaryDir cache;
    gHttpCache = std::make_unique<TkxHTTPCache>(cache.path());

    TNoHost host;
    for (auto _ : state) {
        TNoRows rows;
        TBatchIdentification batch(host, rows);
        QElapsedTimer timer;
        timer.start();
        batch.IdentifyFolder(folder.path());
        // Blocks until the result worker posts: a polling loop would take the one core from
        // the workers.
        while (batch.Results().size() < kFiles)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.counters["s_per_file"] = timer.elapsed() / 1000.0 / kFiles;
    }
    state.counters["identified"] = host.Identified;
    state.counters["unidentified"] = host.Unidentified;
    gHttpCache.reset();
}

BENCHMARK(BM_FingerprintChain)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
