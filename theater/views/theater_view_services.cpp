/*
 * Supplies the defaults for hosts without a full window, and copies the audio engine's state into
 * a plain struct for the play bar.
 */
#include "theater/views/theater_view_services.h"

#include "audio/audio_manager.h"
#include "platform/vcl/bitmap.h"
#include "theater/views/album_browser_window.h"

TMouseFocusChange* gHoverTracker = nullptr;

vcl::TRect TTheaterViewServices::GetClientRect()
{
    return vcl::Rect(0, 0, OffscreenBitmap().Width(), OffscreenBitmap().Height());
}

TAlbumBrowserWindow& TTheaterViewServices::BrowserWindow()
{
    // One static object serves every host that keeps this default, so anything written to it is
    // shared.
    static TAlbumBrowserWindow none;
    return none;
}

TEngineState EngineStateOf(TAudioManager& audio)
{
    TEngineState state;
    state.Playing = audio.IsPlaying();
    state.Paused = audio.IsPaused();
    state.Muted = audio.IsMuted();
    state.EqualizerEnabled = audio.GetEqualizerEnabled();
    state.EqualizerOnCurrentDeck = audio.IsEqualizerOnCurrentDeck();
    state.AutoGainEnabled = audio.GetAutoGainEnabled();
    state.PreviewDeckCurrent = audio.IsPreviewDeckCurrent();
    state.Volume = audio.GetVolume();
    // The gain is an atomic, hence the explicit load.
    state.GainFactor = audio.PublishedGain.load();
    return state;
}
