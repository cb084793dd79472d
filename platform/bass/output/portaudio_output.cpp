// The system's sound device through PortAudio: its callback thread pulls the mix. PortAudio
// (and with it ALSA and JACK) is opened when the first device is, not linked: a program that
// never plays, or plays only on the silent device, never loads it.

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <portaudio.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/bass/bass.h"
#include "platform/bass/output/output.h"
#include "platform/runtime/runtime_library.h"

namespace bass::detail {
namespace {

void IgnoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                     const char* /*format*/, ...)
{}

void IgnoreJackMessage(const char* /*message*/)
{}

// PortAudio's calls, bound when the library is opened.
struct PortAudio {
    decltype(&::Pa_Initialize) Initialize;
    decltype(&::Pa_GetDeviceCount) GetDeviceCount;
    decltype(&::Pa_GetDefaultOutputDevice) GetDefaultOutputDevice;
    decltype(&::Pa_GetDeviceInfo) GetDeviceInfo;
    decltype(&::Pa_OpenStream) OpenStream;
    decltype(&::Pa_GetStreamInfo) GetStreamInfo;
    decltype(&::Pa_StartStream) StartStream;
    decltype(&::Pa_StopStream) StopStream;
    decltype(&::Pa_CloseStream) CloseStream;
    decltype(&::Pa_IsStreamActive) IsStreamActive;
    decltype(&::Pa_IsStreamStopped) IsStreamStopped;
};

PortAudio gPa {};

bool BindPortAudio(TRuntimeLibrary& library)
{
    return library.Bind("Pa_Initialize", gPa.Initialize)
        && library.Bind("Pa_GetDeviceCount", gPa.GetDeviceCount)
        && library.Bind("Pa_GetDefaultOutputDevice", gPa.GetDefaultOutputDevice)
        && library.Bind("Pa_GetDeviceInfo", gPa.GetDeviceInfo)
        && library.Bind("Pa_OpenStream", gPa.OpenStream)
        && library.Bind("Pa_GetStreamInfo", gPa.GetStreamInfo)
        && library.Bind("Pa_StartStream", gPa.StartStream) && library.Bind("Pa_StopStream", gPa.StopStream)
        && library.Bind("Pa_CloseStream", gPa.CloseStream)
        && library.Bind("Pa_IsStreamActive", gPa.IsStreamActive)
        && library.Bind("Pa_IsStreamStopped", gPa.IsStreamStopped);
}

// Silences the printer of a library PortAudio brought in; one it did not bring is left alone.
template <typename Setter, typename Printer>
void SilencePrinter(const char* library, const char* setter, Printer printer)
{
    void* loaded = FindLoadedLibrary(library);
    if (!loaded)
        return;
    if (auto set = reinterpret_cast<Setter>(::dlsym(loaded, setter)))
        set(printer);
    ::dlclose(loaded);
}

// PortAudio is set up once for the process and never taken down: the library's own
// device list then stays valid for every later BASS_Init. Its probe of every host API
// makes ALSA and JACK print dozens of lines on a machine without sound card or JACK
// server; those are theirs, not ours: their printers are silenced and no JACK server is
// started for the probe. Whether a device opened is the caller's to say.
bool InitialisePortAudio()
{
    static const bool ok = [] {
        TRuntimeLibrary library("libportaudio.so.2", "The sound device");
        if (!library.Open() || !BindPortAudio(library))
            return false;
        SilencePrinter<decltype(&::snd_lib_error_set_handler)>("libasound.so.2", "snd_lib_error_set_handler",
                                                               IgnoreAlsaError);
        SilencePrinter<decltype(&::jack_set_error_function)>("libjack.so.0", "jack_set_error_function",
                                                             IgnoreJackMessage);
        SilencePrinter<decltype(&::jack_set_info_function)>("libjack.so.0", "jack_set_info_function",
                                                            IgnoreJackMessage);
        setenv("JACK_NO_START_SERVER", "1", 0);
        return gPa.Initialize() == paNoError;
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
            gPa.StopStream(stream_);
            gPa.CloseStream(stream_);
        }
    }

    int Open(PaDeviceIndex device, std::uint32_t rate)
    {
        const PaDeviceInfo* info = gPa.GetDeviceInfo(device);
        if (!info || info->maxOutputChannels < 2)
            return BASS_ERROR_DEVICE;
        PaStreamParameters params {};
        params.device = device;
        params.channelCount = 2;
        params.sampleFormat = paFloat32;
        params.suggestedLatency = info->defaultLowOutputLatency;
        if (gPa.OpenStream(&stream_, nullptr, &params, rate, paFramesPerBufferUnspecified, paNoFlag, Callback,
                           nullptr)
            != paNoError) {
            stream_ = nullptr;
            return BASS_ERROR_DRIVER;
        }
        if (const PaStreamInfo* streamInfo = gPa.GetStreamInfo(stream_))
            latencyMs_ = static_cast<std::uint32_t>(streamInfo->outputLatency * 1000.0);
        return BASS_OK;
    }

    bool Start() override
    {
        std::lock_guard lock(mutex_);
        if (gPa.IsStreamActive(stream_) == 1)
            return true;
        return gPa.StartStream(stream_) == paNoError;
    }

    void Stop() override
    {
        std::lock_guard lock(mutex_);
        if (gPa.IsStreamStopped(stream_) == 0)
            gPa.StopStream(stream_);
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
        return gPa.GetDefaultOutputDevice();
    int seen = 0;
    for (PaDeviceIndex i = 0; i < gPa.GetDeviceCount(); ++i) {
        const PaDeviceInfo* info = gPa.GetDeviceInfo(i);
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
