// Settings reads and writes per second through TkxIniFile on the SQLite registry store (each
// write its own transaction), in a private temporary configuration folder.
#include "foundation/system/settings_store.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Points the store at a fresh folder before the first benchmark opens it.
const QTemporaryDir& configFolder()
{
    static QTemporaryDir dir;
    static const bool set = [] {
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()).constData(), 1);
        ::setenv("XDG_DATA_HOME", QFile::encodeName(dir.path()).constData(), 1);
        return true;
    }();
    (void)set;
    return dir;
}

void BM_ReadIntegerValue(benchmark::State& state)
{
    configFolder();
    TkxIniFile settings(gRegistryRoot);
    settings.SetSection(QStringLiteral("AudioManager"));
    for (int i = 0; i < 100; ++i)
        settings.WriteIntegerValue(QStringLiteral("Value%1").arg(i), i);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.ReadIntegerValue(QStringLiteral("Value%1").arg(i++ % 100), 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadIntegerValue);

void BM_WriteIntegerValue(benchmark::State& state)
{
    configFolder();
    TkxIniFile settings(gRegistryRoot);
    settings.SetSection(QStringLiteral("AudioManager"));
    int i = 0;
    for (auto _ : state) {
        settings.WriteIntegerValue(QStringLiteral("Value%1").arg(i % 100), i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteIntegerValue);

}  // namespace

BENCHMARK_MAIN();
