// The window's answers to the colour manager and to the equalizer's controls.

#include "audio/audio_device.h"
#include "audio/audio_manager.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "theater/views/album_browser.h"
#include "theater/window/color_scheme_page.h"
#include "theater/window/frm_images.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_scheme.h"

#include <QWidget>

// ---- the colour manager ----------------------------------------------------------------------

// Every view paints with the window's scheme; the elements are also what the snapshot's and the
// settings' colours are taken from.
void TWindowHosts::ColorsChanged()
{
    if (!w_.colorManager_)
        return;
    w_.settings_.Colors = w_.colorManager_->Elements();
    w_.colors_ = SchemeFromColorElements(w_.settings_.Colors, w_.Font);
    if (w_.browser_)
        ApplySchemeToBrowser(w_.colors_, *w_.browser_);
    if (w_.PaintEnabled)
        w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

void TWindowHosts::SchemeChanged()
{
    if (w_.colorManager_)
        w_.colorManager_->WriteCurrentSchemeName(*gSettings);
    // A fade ends after the page chose its target: the page names the scheme now in use.
    if (w_.colorSchemePage_)
        w_.colorSchemePage_->SchemeChanged();
}

// ---- the equalizer ---------------------------------------------------------------------------

bool TWindowHosts::FirstShowDone() const
{
    return w_.firstShowDone_;
}

void TWindowHosts::SetEqualizerBand(int band, float gainDb)
{
    w_.audio_->SetEqualizerBand(band, gainDb);
}

void TWindowHosts::SetEqualizerEnabled(bool on)
{
    w_.audio_->SetEqualizerEnabled(on);
}

void TWindowHosts::SetAutoGain(int deck, bool on)
{
    if (TAudioDevice* device = w_.audio_->GetDeck(deck))
        device->SetAutoGain(on);
}
