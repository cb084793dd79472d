// CPU time (user + system) of one whole zv-tagdump run reading one MP3 file, start-up
// (loading and relocating its libraries, static initialisers) included: the cost a tag-only
// program pays before and while it reads its first file. The figure is the child's own
// accounting (wait4); the wall time of the run is not what is measured. The input is a
// tagged tone encoded here with the installed ffmpeg tool.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

extern char** environ;

namespace {

QString TaggedMp3()
{
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/tagged.mp3");
    QProcess::execute(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("sine=frequency=440:duration=30"), QStringLiteral("-metadata"),
                       QStringLiteral("title=Tone"), QStringLiteral("-metadata"),
                       QStringLiteral("artist=Bench"), QStringLiteral("-b:a"), QStringLiteral("192k"), path});
    return path;
}

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

void BM_TagdumpOneMp3(benchmark::State& state)
{
    const QByteArray file = TaggedMp3().toUtf8();
    char program[] = ZV_TAGDUMP;
    char* arguments[] = {program, const_cast<char*>(file.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    double user = 0, system = 0, peakKb = 0;
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, program, &actions, nullptr, arguments, environ) != 0) {
            state.SkipWithError("zv-tagdump could not be started");
            break;
        }
        int status = 0;
        rusage usage {};
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("zv-tagdump failed");
            break;
        }
        user += Seconds(usage.ru_utime);
        system += Seconds(usage.ru_stime);
        peakKb = std::max(peakKb, static_cast<double>(usage.ru_maxrss));
        state.SetIterationTime(Seconds(usage.ru_utime) + Seconds(usage.ru_stime));
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto runs = static_cast<double>(state.iterations());
    state.counters["user_ms"] = runs > 0 ? 1000 * user / runs : 0;
    state.counters["sys_ms"] = runs > 0 ? 1000 * system / runs : 0;
    state.counters["peak_rss_kb"] = peakKb;
}
BENCHMARK(BM_TagdumpOneMp3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
