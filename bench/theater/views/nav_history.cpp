// The navigation history of a window with 200 folders, 50 genres and 60 years selected: one
// Commit that records a step (the capture of every filter and the comparison with Current; the
// window's re-sort and re-filter left out, as it is the window's), which the 5 s history timer
// runs on the window thread; and the load and the save of a full history file of 41 such
// entries. Targets: the commit under 1 ms, the load and the save each under 20 ms.
#include "theater/views/nav_history.h"
#include "tests/support/browser_filter_host.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFolders = 200;
constexpr int kGenres = 50;
constexpr int kFirstYear = 1950;
constexpr int kYears = 60;
constexpr int kEntries = 41;

class Fixture {
public:
    Fixture() : host({}), history(host)
    {
        host.sortFilterOn = false;
        for (int i = 0; i < kFolders; ++i)
            host.folders.Strings.append(QStringLiteral("/home/user/Music/Artist %1/Album %1").arg(i));
        host.folders.SetEnabled(true);
        for (int i = 0; i < kGenres; ++i)
            host.genres.Strings.append(QStringLiteral("Genre number %1").arg(i));
        host.genres.SetEnabled(true);
        host.years.SetRange(kFirstYear, kFirstYear + kYears - 1, true);
    }
    // Every call shows another state, and one that only the last comparison of two entries
    // tells apart (the years, genres and folders are compared in full first): the last folder
    // changes.
    void change(int step)
    {
        host.folders.Strings.last() = QStringLiteral("/home/user/Music/Last %1").arg(step % 2);
    }

    zv::test::BrowserFilterHost host;
    TNavHistory history;
};

void Commit(benchmark::State& state)
{
    Fixture f;
    int step = 0;
    for (auto _ : state) {
        f.change(++step);
        if (!f.history.Commit())
            state.SkipWithError("no step recorded");
        // The back list stays short, as Prune keeps it between the steps of a session.
        if (f.history.BackList.size() > 40)
            f.history.BackList.erase(f.history.BackList.begin());
    }
}
BENCHMARK(Commit)->Unit(benchmark::kMicrosecond);

// A history of 41 entries saved to a fresh folder's "NavHistory.mpc".
struct SavedHistory {
    SavedHistory()
    {
        for (int i = 0; i < kEntries + 1; ++i) {
            f.change(i);
            f.history.Commit();
        }
        path = dir.filePath(QStringLiteral("NavHistory.mpc"));
    }
    Fixture f;
    QTemporaryDir dir;
    QString path;
};

void Save(benchmark::State& state)
{
    SavedHistory s;
    for (auto _ : state) {
        if (!s.f.history.SaveToFile(s.path))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(Save)->Unit(benchmark::kMicrosecond);

void Load(benchmark::State& state)
{
    SavedHistory s;
    if (!s.f.history.SaveToFile(s.path)) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        TNavHistory loaded(s.f.host);
        if (!loaded.LoadFromFile(s.path) || loaded.BackList.size() != std::size_t(kEntries))
            state.SkipWithError("load failed");
    }
}
BENCHMARK(Load)->Unit(benchmark::kMicrosecond);

}  // namespace
