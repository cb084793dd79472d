#include "audio/bass_setup.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

#include "foundation/process/environment.h"
#include "foundation/text/log.h"
#include "platform/bass/bass.h"
#include "tags/wma/wma_tags.h"

using namespace bass;

std::atomic<bool> gSilentOutput {false};

namespace {

constexpr int kDefaultDevice = 1;
constexpr DWORD kOutputRate = 44100;

std::atomic<bool> gInitialised {false};
std::atomic<bool> gFallbackLogged {false};
// basswma, bassflac, bass_aac, bass_alac.
std::array<HPLUGIN, 4> gPlugins {};

void SaySilentFallback()
{
    if (gFallbackLogged.exchange(true))
        return;
    // Said once also where no log is kept (the tools, the studio): the sound libraries' own
    // messages are silenced, so this is all a user sees of it.
    LogWarning(QStringLiteral("No sound output could be opened; playing in silence"));
    qWarning("No sound card could be opened; playing in silence");
}

// The card itself opens when the first song plays; one that cannot falls back to silence then.
bool OpenDevice(win::HWND window)
{
    void* owner = reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
    SetSilentFallbackNotice(&SaySilentFallback);
    if (!gSilentOutput.load() && BASS_Init(kDefaultDevice, kOutputRate, 0, owner, nullptr))
        return true;
    if (BASS_ErrorGetCode() == BASS_ERROR_ALREADY)
        return true;
    if (!gSilentOutput.load())
        SaySilentFallback();
    return BASS_Init(BASS_DEVICE_NOSOUND, kOutputRate, 0, owner, nullptr)
        || BASS_ErrorGetCode() == BASS_ERROR_ALREADY;
}

}  // namespace

bool InitBass(win::HWND window, int bufferMs)
{
    if (!OpenDevice(window)) {
        LogError(QStringLiteral("Failed to initialize BASS library"));
        return false;
    }
    gInitialised.store(true);
    BASS_SetConfig(BASS_CONFIG_BUFFER, static_cast<DWORD>(std::clamp(bufferMs, 200, 5000)));
    BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 0);
    if (GetWMVVersion() >= 8)
        gPlugins[0] = BASS_PluginLoad("basswma.dll", 0);
    const char* optional[] = {"bassflac.dll", "bass_aac.dll", "bass_alac.dll"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (QFileInfo(gAppDir + QLatin1Char('/') + QString::fromLatin1(optional[i])).isFile())
            gPlugins[i + 1] = BASS_PluginLoad(optional[i], 0);
    }
    return true;
}

void StopBassOutput()
{
    if (gInitialised.load())
        BASS_Stop();
}

void FreeBassPlugins()
{
    for (HPLUGIN& plugin : gPlugins) {
        if (plugin != 0)
            BASS_PluginFree(plugin);
        plugin = 0;
    }
}
