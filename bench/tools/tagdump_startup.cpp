// CPU time (user + system) of one whole `zv-tagdump --direct` run reading one MP3 file, start-up
// (loading and relocating its libraries, static initialisers) included: the cost a tag-only
// program pays before and while it reads its first file. The figure is the child's own
// accounting (wait4); the wall time of the run is not what is measured. The input is a
// tagged tone encoded here with the installed ffmpeg tool. Each iteration also runs the
// yardstick, a program that only loads Qt Core and prints a QString (the floor of any program
// written on Qt's strings), so that "ratio_to_qt_core" compares runs under the same load.
// Target: under 10 ms of CPU a run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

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

// Runs the program once with its output thrown away; its CPU seconds and peak KiB, or false when
// it could not start or failed.
bool RunOnce(char* const arguments[], const posix_spawn_file_actions_t& actions, double& seconds,
             double& peakKb)
{
    pid_t child = 0;
    if (posix_spawn(&child, arguments[0], &actions, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    seconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    peakKb = std::max(peakKb, static_cast<double>(usage.ru_maxrss));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_TagdumpOneMp3(benchmark::State& state)
{
    const QByteArray file = TaggedMp3().toUtf8();
    char program[] = ZV_TAGDUMP;
    char direct[] = "--direct";
    char* arguments[] = {program, direct, const_cast<char*>(file.constData()), nullptr};
    char yardstick[] = ZV_QT_CORE_PROGRAM;
    char* yardstickArguments[] = {yardstick, const_cast<char*>(file.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<double> tagdumpRuns, qtCoreRuns;
    double peakKb = 0, yardstickPeakKb = 0;
    for (auto _ : state) {
        double seconds = 0, yardstickSeconds = 0;
        if (!RunOnce(arguments, actions, seconds, peakKb)) {
            state.SkipWithError("zv-tagdump failed");
            break;
        }
        if (!RunOnce(yardstickArguments, actions, yardstickSeconds, yardstickPeakKb)) {
            state.SkipWithError("the Qt Core program failed");
            break;
        }
        tagdumpRuns.push_back(seconds);
        qtCoreRuns.push_back(yardstickSeconds);
        state.SetIterationTime(seconds);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (tagdumpRuns.empty())
        return;
    std::vector<double> ratios;
    for (std::size_t k = 0; k < tagdumpRuns.size(); ++k)
        ratios.push_back(qtCoreRuns[k] > 0 ? tagdumpRuns[k] / qtCoreRuns[k] : 0);
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["tagdump_ms"] = 1000 * median(tagdumpRuns);
    state.counters["qt_core_ms"] = 1000 * median(qtCoreRuns);
    state.counters["ratio_to_qt_core"] = median(ratios);
    state.counters["peak_rss_kb"] = peakKb;
    state.counters["qt_core_peak_rss_kb"] = yardstickPeakKb;
}
BENCHMARK(BM_TagdumpOneMp3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
