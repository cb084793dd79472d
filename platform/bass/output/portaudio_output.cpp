// The system's sound device through PortAudio: its callback thread pulls the mix.

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <portaudio.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/bass/bass.h"
#include "platform/bass/output/output.h"

namespace bass::detail {
namespace {

void IgnoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                     const char* /*format*/, ...)
{}

void IgnoreJackMessage(const char* /*message*/)
{}

// PortAudio is set up once for the process and never taken down: the library's own
// device list then stays valid for every later BASS_Init. Its probe of every host API
// makes ALSA and JACK print dozens of lines on a machine without sound card or JACK
// server; those are theirs, not ours: their printers are silenced and no JACK server is
// started for the probe. Whether a device opened is the caller's to say.
bool InitialisePortAudio()
{
    static const bool ok = [] {
        snd_lib_error_set_handler(IgnoreAlsaError);
        jack_set_error_function(IgnoreJackMessage);
        jack_set_info_function(IgnoreJackMessage);
        setenv("JACK_NO_START_SERVER", "1", 0);
        return Pa_Initialize() == paNoError;
    }();
    return ok;
}

int Callback(const void* /*input*/, void* output, unsigned long frames,
             const PaStreamCallbackTimeInfo* /*time*/, PaStreamCallbackFlags /*flags*/, void* /*user*/)
{
    auto* out = static_cast<float*>(output);
    MixOutput(out, static_cast<std::uint32_t>(frames), ChannelSetWait::kNever);
    for (unsigned long i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    return paContinue;
}

class DeviceOutput final : public Output {
public:
    ~DeviceOutput() override
    {
        if (stream_) {
            Pa_StopStream(stream_);
            Pa_CloseStream(stream_);
        }
    }

    int Open(PaDeviceIndex device, std::uint32_t rate)
    {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
        if (!info || info->maxOutputChannels < 2)
            return BASS_ERROR_DEVICE;
        PaStreamParameters params {};
        params.device = device;
        params.channelCount = 2;
        params.sampleFormat = paFloat32;
        params.suggestedLatency = info->defaultLowOutputLatency;
        if (Pa_OpenStream(&stream_, nullptr, &params, rate, paFramesPerBufferUnspecified, paNoFlag, Callback,
                          nullptr)
            != paNoError) {
            stream_ = nullptr;
            return BASS_ERROR_DRIVER;
        }
        if (const PaStreamInfo* streamInfo = Pa_GetStreamInfo(stream_))
            latencyMs_ = static_cast<std::uint32_t>(streamInfo->outputLatency * 1000.0);
        return BASS_OK;
    }

    bool Start() override
    {
        std::lock_guard lock(mutex_);
        if (Pa_IsStreamActive(stream_) == 1)
            return true;
        return Pa_StartStream(stream_) == paNoError;
    }

    void Stop() override
    {
        std::lock_guard lock(mutex_);
        if (Pa_IsStreamStopped(stream_) == 0)
            Pa_StopStream(stream_);
    }

    std::uint32_t LatencyMs() const override { return latencyMs_; }

private:
    std::mutex mutex_;
    PaStream* stream_ = nullptr;
    std::uint32_t latencyMs_ = 0;
};

PaDeviceIndex OutputDevice(int device)
{
    if (device == BASS_DEVICE_DEFAULT || device == 1)
        return Pa_GetDefaultOutputDevice();
    int seen = 0;
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info && info->maxOutputChannels >= 2 && ++seen == device - 1)
            return i;
    }
    return paNoDevice;
}

}  // namespace

std::unique_ptr<Output> CreateDeviceOutput(int device, std::uint32_t rate, int& error)
{
    if (!InitialisePortAudio()) {
        error = BASS_ERROR_DRIVER;
        return nullptr;
    }
    const PaDeviceIndex index = OutputDevice(device);
    if (index == paNoDevice) {
        error = BASS_ERROR_DEVICE;
        return nullptr;
    }
    auto output = std::make_unique<DeviceOutput>();
    error = output->Open(index, rate);
    if (error != BASS_OK)
        return nullptr;
    return output;
}

}  // namespace bass::detail
