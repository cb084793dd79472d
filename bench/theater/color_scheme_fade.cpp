// One step of a colour scheme fade: the blend of all 56 values and their application to the
// colour elements (the window's repaint of the screen is not part of it).
#include "theater/window/options/color_manager.h"

#include "platform/vcl/clock/fake_clock.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class TQuietColorHost : public TColorManagerHost {
public:
    void ColorsChanged() override {}
    void SchemeChanged() override {}
};

TSchemeValues uniform(int fill, int text)
{
    TSchemeValues values {};
    for (int i = 0; i < kSchemeValueCount; ++i)
        values[std::size_t(i)] = i % 2 == 0 ? fill : text;
    return values;
}

void BM_FadeStep(benchmark::State& state)
{
    vcl::FakeClock clock {1'000'000};
    QTemporaryDir dir;
    WriteSchemeFile(dir.filePath(QStringLiteral("Dark.mtc")), uniform(0x101010, 0xF0F0F0));
    WriteSchemeFile(dir.filePath(QStringLiteral("Light.mtc")), uniform(0xF0F0F0, 0x101010));
    TQuietColorHost host;
    TColorManager manager(nullptr, host, dir.path());
    manager.LoadSchemeFiles();  // "Dark" 0, "Light" 1
    int steps = 0;
    for (auto _ : state) {
        if (!manager.Fading()) {
            manager.FadeToScheme(1 - manager.CurrentIndex(), TColorManager::kFadeMs);
            ++steps;
        } else {
            clock.Advance(TColorManager::kFadeStepMs);
            ++steps;
        }
    }
    state.counters["steps"] = steps;
}
BENCHMARK(BM_FadeStep)->Unit(benchmark::kMicrosecond);

}  // namespace
