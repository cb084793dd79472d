/*
 * Stands in for a device by having start and stop set only a process-wide flag; while it is set,
 * StepOutput mixes the frames asked for and then dispatches the syncs on the caller's thread.
 */
#include "platform/bass/output/stepped_output.h"

#include <atomic>

#include "platform/bass/output/engine.h"
#include "platform/bass/output/output.h"

namespace bass {
namespace detail {
namespace {

std::atomic<bool> gStepping {false};

class SteppedOutput final : public Output {
public:
    // An output destroyed without a Stop must also end the stepping.
    ~SteppedOutput() override { gStepping.store(false); }
    bool Start() override
    {
        gStepping.store(true);
        return true;
    }
    void Stop() override { gStepping.store(false); }
};

}  // namespace

std::unique_ptr<Output> CreateSteppedOutput()
{
    return std::make_unique<SteppedOutput>();
}

}  // namespace detail

std::vector<float> StepOutput(std::uint32_t frames)
{
    if (!detail::gStepping.load())
        return {};
    std::vector<float> mix(2 * static_cast<std::size_t>(frames));
    detail::MixOutput(mix.data(), frames, detail::ChannelSetWait::kWait);
    detail::DispatchPlayed();
    return mix;
}

}  // namespace bass
