/*
 * Reads the engine's stored settings in two stages. The first fetches what is needed to open the
 * output, and the second passes the remaining values to an existing engine, mostly through setters
 * that act on its decks at once. Missing keys take the defaults given here, and several numbers
 * are clamped before use.
 */
#include "audio/audio_settings.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "foundation/system/settings_store.h"

namespace {

const QString kSection = QStringLiteral("AudioManager");

}  // namespace

int LoadAudioOutputSettings(TkxIniFile& settings)
{
    settings.SetSection(kSection);
    gSilentOutput.store(settings.ReadBoolValue(QStringLiteral("SilentOutput"), false));
    // The length is returned as stored; InitBass limits it to 200..5000 ms.
    return settings.ReadIntegerValue(QStringLiteral("BufferSize"), 1500);
}

void LoadAudioManagerSettings(TkxIniFile& settings, TAudioManager& engine)
{
    settings.SetSection(kSection);
    auto readBool = [&](const char* key, bool fallback) {
        return settings.ReadBoolValue(QString::fromLatin1(key), fallback);
    };
    auto readInt = [&](const char* key, int fallback) {
        return settings.ReadIntegerValue(QString::fromLatin1(key), fallback);
    };
    // The mode comes first because it decides where the volume comes from: the wave-out level when
    // on, the stored "Volume" when off. A stored 5 is then raised to 10.
    engine.SetUseWaveVolume(readBool("UseWaveVolume", true));
    if (!engine.GetUseWaveVolume())
        engine.SetVolume(std::clamp(readInt("Volume", 50), 10, 100));
    engine.UseTrackFadeOverUser = readBool("UseTrackFadeOverUser", true);
    engine.SetUseTrackFadeOverAuto(readBool("UseTrackFadeOverAuto", true));
    engine.SetFadeOverDurationAuto(std::clamp(readInt("FadeOverDurationAuto", 5000), 100, 20000));
    engine.SetFadeOverDurationUser(std::clamp(readInt("FadeOverDurationUser", 800), 100, 20000));
    engine.ShowRemainingTime = readBool("ShowRemainingTime", false);
    engine.DetectGap = readBool("DetectGap", false);
    engine.GapDetectVolume = readInt("GapDetectVolume", 30);
    engine.GapDetectionStart = std::clamp(readInt("GapDetectionStart", 4000), 200, 10000);
    engine.SilenceDetectStart.store(readInt("SilenceDetectStart", 2000));
    engine.SetSkipSilence(readBool("SkipSilence", false));
    engine.SetSingleBuffer(readBool("SingleBuffer", true));
}
