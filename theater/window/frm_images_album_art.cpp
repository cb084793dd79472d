// The window's cover file names: the section "Image Filename formats" read at its creation (the
// cover templates and the case and limits of the names) and written at its close.

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "theater/window/closing_steps.h"
#include "theater/window/frm_images.h"

void TFrmImages::createAlbumArtParts()
{
    imageNames_ = LoadImageNameOptions(*gSettings);
}

void TFrmImages::closeAlbumArtParts()
{
    RunClosingStep(QStringLiteral("image file names"), [this] { SaveImageNameOptions(*gSettings, imageNames_); });
}
