// A global hotkey from its press to its command (target: under 20 ms): the grabber's press as the
// native event filter reports it, the scheme's lookup over all 58 functions with both bindings
// taken (the pressed one the last of them), the repeat guard and the command run on the host.
// The X server's own delivery of the key event is not part of it.
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/hot_key_manager.h"
#include "tests/theater/window/recording_hotkey_host.h"
#include "theater/window/keys/keys.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_GlobalHotkeyToCommand(benchmark::State& state)
{
    vcl::FakeClock clock(1000);
    RecordingHotkeyHost host;
    auto grabber = std::make_unique<vcl::TRecordingHotKeyGrabber>();
    vcl::TRecordingHotKeyGrabber* keys = grabber.get();
    TWindowKeys windowKeys(host, std::move(grabber));
    THotkeyBindings bindings {};
    for (int f = 0; f < kHotkeyFunctionCount; ++f)
        for (int slot = 0; slot < 2; ++slot)
            bindings[std::size_t(f)][std::size_t(slot)]
                = vcl::HK_CTRL | vcl::HK_ALT | (slot ? vcl::HK_SHIFT : 0) | (0x30 + f);
    windowKeys.SetGlobalBindings(bindings);
    // "toggle autoamp", the table's last function, by its second binding.
    const int last = bindings[kHotkeyFunctionCount - 1][1];
    for (auto _ : state) {
        // Past the 100 ms repeat guard: every press acts.
        clock.Advance(200);
        if (!keys->Press(last))
            state.SkipWithError("the combination is not held");
        if (host.calls.size() > 1000)
            host.calls.clear();
    }
}
BENCHMARK(BM_GlobalHotkeyToCommand)->Unit(benchmark::kMicrosecond);

}  // namespace
