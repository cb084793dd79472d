// Device 0, "no sound": a clock thread consumes the mix at real-time pace and drops it, so
// that playing channels move on, end and fire their syncs as they would on a sound card.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/bass/output/output.h"

namespace bass::detail {
namespace {

// Keeps a silent device in step with the clock. Start launches a thread whose Run wakes about
// every tick, works out how many frames are due since it began, and pulls the shortfall through
// MixOutput into a buffer nobody reads. Stop raises quit_ under the mutex, wakes the thread and
// joins it, so no mix is running once it returns. A later Start counts time from zero again, so
// the pause is not mixed.
constexpr std::uint32_t kBlockFrames = 1024;
constexpr auto kTick = std::chrono::milliseconds(10);

class NoSoundOutput final : public Output {
public:
    explicit NoSoundOutput(std::uint32_t rate) : rate_(rate), mix_(2 * kBlockFrames) {}
    ~NoSoundOutput() override { Stop(); }

    bool Start() override
    {
        if (thread_.joinable())
            return true;
        quit_ = false;
        thread_ = std::thread([this] { Run(); });
        return true;
    }

    void Stop() override
    {
        if (!thread_.joinable())
            return;
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    void Run()
    {
        const auto start = std::chrono::steady_clock::now();
        std::uint64_t consumed = 0;
        std::unique_lock lock(mutex_);
        while (!quit_) {
            wake_.wait_for(lock, kTick);
            if (quit_)
                break;
            // Mixing runs unlocked, so Stop can set quit_ meanwhile; its join then waits until the
            // catch-up loop below is done.
            lock.unlock();
            const auto elapsed = std::chrono::steady_clock::now() - start;
            // Counted from the start rather than per tick, so late wake-ups and rounding do not
            // add up: 25 ms at 44100 Hz make 1102 frames due, less those already consumed.
            const auto due = static_cast<std::uint64_t>(
                                 std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count())
                * rate_ / 1000000;
            while (consumed < due) {
                const auto frames
                    = static_cast<std::uint32_t>(std::min<std::uint64_t>(due - consumed, kBlockFrames));
                MixOutput(mix_.data(), frames, ChannelSetWait::kNever);
                consumed += frames;
            }
            lock.lock();
        }
    }

    const std::uint32_t rate_;
    std::vector<float> mix_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
};

}  // namespace

std::unique_ptr<Output> CreateNoSoundOutput(std::uint32_t rate)
{
    return std::make_unique<NoSoundOutput>(rate);
}

}  // namespace bass::detail
