// The to-go copier: BuildTargets for one job of 10,000 songs (1,000 albums of 10, "From Tags"
// with artist and album folders), the window's target list filled with those 10,000 targets
// (the targets rebuilt and the list filled, as a change of the folder format does), and the
// copy of 1 GiB (four files of 256 MiB) against cp on the same disk, side by side.
//
// The copy writes into ZV_BENCH_DIR (default: the working folder, so run it from the build
// folder to measure that disk); our copy syncs each file before it is put in place, so cp is
// timed with a sync of its copy as well ("cp+sync"), and alone for reference.

#include "theater/dialogs/to_go.h"
#include "library/model/album.h"
#include "platform/vcl/list_box.h"
#include "platform/vcl/prompt.h"
#include "theater/dialogs/to_go_form.h"
#include "theater/dialogs/to_go_job.h"

#include "tests/theater/dialogs/recording_dialog_services.h"
#include "tests/theater/dialogs/to_go_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

constexpr int kAlbums = 1000;
constexpr int kSongsPerAlbum = 10;

void fillLibrary(zv::test::ToGoLibrary& library, TXStringList& songs)
{
    for (int a = 0; a < kAlbums; ++a) {
        std::vector<zv::test::ToGoSong> album;
        for (int s = 1; s <= kSongsPerAlbum; ++s)
            album.push_back({QStringLiteral("/music/Artist %1/Album %1/%2 - Song %2.mp3").arg(a).arg(s),
                             QStringLiteral("Artist %1").arg(a),
                             QStringLiteral("Song number %1 of the album").arg(s), s, 4'000'000});
        zv::test::ToGoLibrary::SongList(
            library.AddAlbum(QStringLiteral("Artist %1").arg(a), QStringLiteral("Album %1").arg(a), album),
            songs);
    }
}

void BM_BuildTargets10000Songs(benchmark::State& state)
{
    zv::test::ToGoLibrary library;
    TXStringList songs;
    fillLibrary(library, songs);
    TToGo toGo;
    toGo.AddJob(songs, QString(), false, QString(), QStringLiteral("all"));
    for (auto _ : state) {
        toGo.BuildTargets(-1, 1, QStringLiteral("/media/player"));
        benchmark::DoNotOptimize(toGo.Job(0)->Targets.Count());
    }
    state.counters["targets"] = toGo.Job(0)->Targets.Count();
}
BENCHMARK(BM_BuildTargets10000Songs)->Unit(benchmark::kMillisecond);

void BM_FillTargetList10000(benchmark::State& state)
{
    zv::test::ToGoLibrary library;
    TXStringList songs;
    fillLibrary(library, songs);
    zv::test::RecordingDialogServices services;
    // The window asks nothing of the user here; a scripted prompt keeps any question off the screen.
    vcl::ScriptedPrompt prompt;
    TfrmToGo form(nullptr, services);
    form.Model().AddJob(songs, QString(), false, QString(), QStringLiteral("all"));
    form.Model().SetTargetFolder(QStringLiteral("/media/player"));
    form.Show();
    for (auto _ : state) {
        form.Model().Modified = true;
        form.RefreshJobs(false);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = form.lbJobDstFiles->Count();
}
BENCHMARK(BM_FillTargetList10000)->Unit(benchmark::kMillisecond)->Iterations(5);

QString benchFolder()
{
    const QByteArray given = qgetenv("ZV_BENCH_DIR");
    return QDir(given.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(given))
        .absoluteFilePath(QStringLiteral("to-go-copy"));
}

double runSeconds(const QString& program, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(program, arguments);
    return timer.nsecsElapsed() / 1e9;
}

void BM_CopyOneGiBAgainstCp(benchmark::State& state)
{
    constexpr int kFiles = 4;
    constexpr qint64 kFileBytes = 256LL * 1024 * 1024;
    const QString root = benchFolder();
    QDir(root).removeRecursively();
    std::vector<zv::test::ToGoSong> files;
    QByteArray block(1024 * 1024, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 7);
    for (int f = 1; f <= kFiles; ++f) {
        const QString path = root + QStringLiteral("/source/%1.mp3").arg(f);
        QDir().mkpath(root + QStringLiteral("/source"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the source files");
            return;
        }
        for (qint64 written = 0; written < kFileBytes; written += block.size())
            out.write(block);
        files.push_back({path, QStringLiteral("Band"), QStringLiteral("Song %1").arg(f), f, kFileBytes});
    }
    zv::test::ToGoLibrary library;
    TXStringList songs;
    zv::test::ToGoLibrary::SongList(library.AddAlbum(QStringLiteral("Band"), QStringLiteral("Big"), files),
                                    songs);
    double ours = 0;
    double cpSync = 0;
    double cpAlone = 0;
    for (auto _ : state) {
        QDir(root + QStringLiteral("/ours")).removeRecursively();
        QDir(root + QStringLiteral("/cp")).removeRecursively();
        QDir().mkpath(root + QStringLiteral("/ours"));
        QDir().mkpath(root + QStringLiteral("/cp"));
        QProcess::execute(QStringLiteral("sync"), {});
        TToGo toGo;
        toGo.CreatePlaylists = false;
        toGo.AddJob(songs, QString(), false, QString(), QStringLiteral("big"));
        toGo.SetTargetFolder(root + QStringLiteral("/ours"));
        toGo.BuildTargets(-1, 1, toGo.GetTargetFolder());
        QElapsedTimer timer;
        timer.start();
        toGo.CopyJobs(-1, [&](const QString& source, const QString& target, qint64 size, qint64 copied) {
            if (size != 0 && copied == size)
                toGo.CompleteItem(source, target);
            return true;
        });
        ours += timer.nsecsElapsed() / 1e9;
        QProcess::execute(QStringLiteral("sync"), {});
        QStringList cpArguments;
        QStringList copies;
        for (const auto& file : files) {
            cpArguments.append(file.path);
            copies.append(root + QStringLiteral("/cp/") + QFileInfo(file.path).fileName());
        }
        cpArguments.append(root + QStringLiteral("/cp/"));
        const double cp = runSeconds(QStringLiteral("cp"), cpArguments);
        cpAlone += cp;
        cpSync += cp + runSeconds(QStringLiteral("sync"), copies);
    }
    const double mib = kFiles * double(kFileBytes) / (1024 * 1024) * double(state.iterations());
    state.counters["ours_MiB_s"] = mib / ours;
    state.counters["cp_sync_MiB_s"] = mib / cpSync;
    state.counters["cp_alone_MiB_s"] = mib / cpAlone;
    state.counters["ours_vs_cp_sync_pct"] = 100.0 * cpSync / ours;
    QDir(root).removeRecursively();
}
BENCHMARK(BM_CopyOneGiBAgainstCp)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
