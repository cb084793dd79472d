// Set-up of the layer: the output device, the configuration, the layer's own update thread
// (when the update period is not 0) and the sync thread that runs the syncs of played sound.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/bass/bass.h"
#include "platform/bass/decode/errors.h"
#include "platform/bass/decode/playback.h"
#include "platform/bass/decode/playback_host.h"
#include "platform/bass/output/engine.h"
#include "platform/bass/output/output.h"
#include "platform/bass/output/stepped_output.h"

namespace bass {
namespace detail {
namespace {

constexpr std::uint32_t kDefaultRate = 44100;

// A thread that runs a step every period until told to stop.
class Ticker {
public:
    template <typename Step>
    void Start(std::uint32_t periodMs, Step step)
    {
        Stop();
        quit_ = false;
        thread_ = std::thread([this, periodMs, step] {
            std::unique_lock lock(mutex_);
            while (!quit_) {
                wake_.wait_for(lock, std::chrono::milliseconds(periodMs));
                if (quit_)
                    break;
                lock.unlock();
                step();
                lock.lock();
            }
        });
    }
    void Stop()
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
    bool Running() const { return thread_.joinable(); }
    ~Ticker() { Stop(); }

private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
};

// Lent to the decode part while the device is initialised, for the streams it makes playable.
class DeviceHost final : public PlaybackHost {
public:
    DWORD BufferBytes(const PcmFormat& format) override { return detail::BufferBytes(format); }
    void Refill(const ChannelPtr& channel) override { FillChannel(channel, 0); }
};

struct Device {
    std::recursive_mutex mutex;
    bool initialised = false;
    bool stepped = false;
    bool useStepped = false;
    bool refuseCards = false;
    // The sound card BASS_Init was given, opened at the first play (0: none waits): opening one
    // loads the sound libraries and probes every host API, which no start should wait for.
    int pendingCard = 0;
    void (*silentFallbackNotice)() = nullptr;
    std::atomic<std::uint32_t> rate {kDefaultRate};
    // None while a card waits for the first play.
    std::unique_ptr<Output> output;
    std::atomic<bool> running {false};
    std::atomic<std::uint32_t> bufferMs {500};
    std::atomic<std::uint32_t> updatePeriod {100};
    std::mutex dispatchMutex;
    DeviceHost host;
    // Declared last: stopped first when the process ends.
    Ticker updater;
    Ticker syncer;

    // The channel table must outlive the threads stopped here.
    Device() { PlayableChannels(); }

    ~Device()
    {
        SetPlaybackHost(nullptr);
        updater.Stop();
        syncer.Stop();
        if (output)
            output->Stop();
    }
};

Device& D()
{
    static Device device;
    return device;
}

// Starts, restarts or stops the layer's update thread after a change of the period. Called
// without the device lock: stopping waits for an update in progress, whose stream
// procedures may call into the layer.
void StartUpdater(Device& d)
{
    const std::uint32_t period = d.updatePeriod.load();
    if (IsInitialised() && period > 0)
        d.updater.Start(period, [] { UpdateAll(); });
    else
        d.updater.Stop();
}

}  // namespace

bool IsInitialised()
{
    std::lock_guard lock(D().mutex);
    return D().initialised;
}

std::uint32_t DeviceRate()
{
    return D().rate.load();
}

std::uint32_t BufferMs()
{
    return D().bufferMs.load();
}

DWORD BufferBytes(const PcmFormat& format)
{
    const std::uint64_t bytes
        = static_cast<std::uint64_t>(BufferMs()) * format.rate / 1000 * format.FrameBytes();
    return static_cast<DWORD>(std::max<std::uint64_t>(bytes, format.FrameBytes()));
}

// Opens the card that waits for the first play. One that cannot be opened or started leaves the
// device playing in silence at real-time pace, as device 0 does, and the notice says so.
// Under the device lock.
void OpenPendingCard(Device& d)
{
    const int device = std::exchange(d.pendingCard, 0);
    int error = BASS_OK;
    std::unique_ptr<Output> card = d.refuseCards ? nullptr : CreateDeviceOutput(device, d.rate.load(), error);
    if (card && card->Start()) {
        d.output = std::move(card);
    } else {
        d.stepped = d.useStepped;
        d.output = d.stepped ? CreateSteppedOutput() : CreateNoSoundOutput(d.rate.load());
        if (d.silentFallbackNotice)
            d.silentFallbackNotice();
    }
    if (!d.stepped)
        d.syncer.Start(5, [] { DispatchPlayed(); });
}

bool EnsureOutputRunning()
{
    Device& d = D();
    std::lock_guard lock(d.mutex);
    if (!d.initialised)
        return Fail(BASS_ERROR_INIT, false);
    if (d.running.load())
        return true;
    if (d.pendingCard != 0)
        OpenPendingCard(d);
    if (!d.output->Start())
        return Fail(BASS_ERROR_DRIVER, false);
    d.running.store(true);
    return true;
}

void FillChannel(const ChannelPtr& channel, DWORD limitBytes, BusyChannel busy)
{
    Playback* playback = channel->GetPlayback();
    if (!playback)
        return;
    const DWORD frameBytes = channel->Format().FrameBytes();
    for (;;) {
        {
            std::unique_lock lock(playback->FillMutex(), std::defer_lock);
            if (busy == BusyChannel::kWait)
                lock.lock();
            else if (!lock.try_lock())
                return;  // another thread fills it right now, and takes any flush asked for
            playback->TakeFlushRequest();
            std::vector<std::uint8_t>& scratch = playback->FillScratch();
            DWORD written = 0;
            while (!playback->EndMarked() && !playback->FlushRequested()) {
                DWORD space = playback->FreeBytes();
                if (limitBytes > 0)
                    space = std::min(space, limitBytes - written);
                space = std::min<DWORD>(space, static_cast<DWORD>(scratch.size()));
                space -= space % frameBytes;
                if (space == 0)
                    break;
                bool ended = false;
                const QWORD before = channel->Position();
                const DWORD n = channel->ReadData(scratch.data(), space, ended, nullptr);
                const QWORD after = channel->Position();
                if (n > 0) {
                    const double ratio = (static_cast<double>(after) - static_cast<double>(before)) / n;
                    playback->Write(scratch.data(), n, after, ratio);
                }
                if (ended)
                    playback->MarkEnded();
                if (n == 0)
                    break;
                written += n;
                if (limitBytes > 0 && written >= limitBytes)
                    break;
            }
            playback->TakeFlushRequest();
        }
        // A flush asked for while the lock was being let go is made by this thread.
        if (!playback->FlushRequested())
            return;
    }
}

void UpdateAll()
{
    for (const ChannelPtr& channel : PlayableChannels()) {
        if (channel->GetPlayback()->GetState() == Playback::kPlaying)
            FillChannel(channel, 0, BusyChannel::kWait);
    }
}

void DispatchPlayed()
{
    Device& d = D();
    std::lock_guard dispatchLock(d.dispatchMutex);
    std::vector<DueSync> due;
    std::vector<DWORD> toFree;
    for (const ChannelPtr& channel : PlayableChannels()) {
        Playback* playback = channel->GetPlayback();
        const std::uint32_t epoch = playback->Epoch();
        if (epoch != playback->syncSeenEpoch) {
            playback->syncSeenEpoch = epoch;
            playback->syncSeenPosition = playback->FlushPosition();
        }
        const QWORD played = playback->PlayedPosition();
        if (played != playback->syncSeenPosition) {
            channel->CollectSyncs(BASS_SYNC_POS, playback->syncSeenPosition, played, due);
            playback->syncSeenPosition = played;
        }
        const bool finished = playback->TakeFinished();
        if (finished)
            channel->CollectSyncs(BASS_SYNC_END, 0, 0, due);
        const bool slideStopped = playback->TakeSlideStopped();
        if ((finished || slideStopped) && (channel->Flags() & BASS_STREAM_AUTOFREE) != 0)
            toFree.push_back(channel->Handle());
    }
    RunSyncs(due);
    for (DWORD handle : toFree)
        FreeChannel(handle);
    PurgeGraveyard(!d.running.load());
}

// The device part of BASS_Init, under the device lock.
static bool InitDevice(int device, DWORD freq, DWORD /*flags*/, void* /*win*/, const void* /*dsguid*/)
{
    Device& d = D();
    std::lock_guard lock(d.mutex);
    if (d.initialised)
        return Fail(BASS_ERROR_ALREADY, false);
    const std::uint32_t rate = freq == 0 ? kDefaultRate : freq;
    if (rate < 8000 || rate > 192000)
        return Fail(BASS_ERROR_ILLPARAM, false);
    std::unique_ptr<Output> output;
    d.stepped = false;
    if (device == BASS_DEVICE_NOSOUND) {
        d.stepped = d.useStepped;
        output = d.stepped ? CreateSteppedOutput() : CreateNoSoundOutput(rate);
    } else if (device == BASS_DEVICE_DEFAULT || device >= 1) {
        d.pendingCard = device;
    } else {
        return Fail(BASS_ERROR_DEVICE, false);
    }
    d.rate.store(rate);
    if (output && !output->Start())
        return Fail(BASS_ERROR_DRIVER, false);
    d.output = std::move(output);
    d.running.store(d.output != nullptr);
    d.initialised = true;
    SetPlaybackHost(&d.host);
    if (d.output && !d.stepped)
        d.syncer.Start(5, [] { DispatchPlayed(); });
    SetError(BASS_OK);
    return true;
}

}  // namespace detail

using namespace detail;

BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* win, const void* dsguid)
{
    if (!InitDevice(device, freq, flags, win, dsguid))
        return false;
    StartUpdater(D());
    return true;
}

BOOL BASS_Free()
{
    Device& d = D();
    {
        std::lock_guard lock(d.mutex);
        if (!d.initialised)
            return Fail(BASS_ERROR_INIT, false);
    }
    // Stopped without the lock: a stream procedure or sync running right now may call into
    // the layer, and must be able to finish.
    d.updater.Stop();
    d.syncer.Stop();
    std::lock_guard lock(d.mutex);
    if (!d.initialised)
        return Fail(BASS_ERROR_INIT, false);
    if (d.output)
        d.output->Stop();
    d.running.store(false);
    SetPlaybackHost(nullptr);
    FreeAllChannels();
    d.output.reset();
    d.pendingCard = 0;
    d.initialised = false;
    SetError(BASS_OK);
    return true;
}

BOOL BASS_SetConfig(DWORD option, DWORD value)
{
    Device& d = D();
    switch (option) {
    case BASS_CONFIG_BUFFER:
        d.bufferMs.store(std::clamp<DWORD>(value, 10, 5000));
        break;
    case BASS_CONFIG_UPDATEPERIOD: {
        if (value != 0 && (value < 5 || value > 100))
            return Fail(BASS_ERROR_ILLPARAM, false);
        d.updatePeriod.store(value);
        StartUpdater(d);
        break;
    }
    default:
        return Fail(BASS_ERROR_ILLTYPE, false);
    }
    SetError(BASS_OK);
    return true;
}

DWORD BASS_GetConfig(DWORD option)
{
    switch (option) {
    case BASS_CONFIG_BUFFER:
        return D().bufferMs.load();
    case BASS_CONFIG_UPDATEPERIOD:
        return D().updatePeriod.load();
    default:
        return Fail(BASS_ERROR_ILLTYPE, ~DWORD {0});
    }
}

BOOL BASS_GetInfo(BASS_INFO* info)
{
    Device& d = D();
    std::lock_guard lock(d.mutex);
    if (!d.initialised)
        return Fail(BASS_ERROR_INIT, false);
    if (!info)
        return Fail(BASS_ERROR_ILLPARAM, false);
    info->freq = d.rate.load();
    info->latency = d.output ? d.output->LatencyMs() : 0;
    info->speakers = 2;
    // The equalizer effect is always available here.
    info->dsver = 9;
    SetError(BASS_OK);
    return true;
}

BOOL BASS_Update()
{
    if (!IsInitialised())
        return Fail(BASS_ERROR_INIT, false);
    UpdateAll();
    SetError(BASS_OK);
    return true;
}

BOOL BASS_Stop()
{
    Device& d = D();
    std::lock_guard lock(d.mutex);
    if (!d.initialised)
        return Fail(BASS_ERROR_INIT, false);
    if (d.output)
        d.output->Stop();
    d.running.store(false);
    SetError(BASS_OK);
    return true;
}

void SetSilentFallbackNotice(void (*notice)())
{
    std::lock_guard lock(D().mutex);
    D().silentFallbackNotice = notice;
}

HPLUGIN BASS_PluginLoad(const char* /*file*/, DWORD /*flags*/)
{
    // Every format the add-ons gave is built in; the handle only has to be non-zero.
    static std::atomic<HPLUGIN> next {1};
    SetError(BASS_OK);
    return next.fetch_add(1);
}

BOOL BASS_PluginFree(HPLUGIN handle)
{
    if (handle == 0)
        return Fail(BASS_ERROR_HANDLE, false);
    SetError(BASS_OK);
    return true;
}

void UseSteppedOutput(bool on)
{
    std::lock_guard lock(D().mutex);
    D().useStepped = on;
}

void RefuseSoundCards(bool on)
{
    std::lock_guard lock(D().mutex);
    D().refuseCards = on;
}

}  // namespace bass
