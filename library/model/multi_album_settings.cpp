/*
 * Supplies the instance used at first and restores settings from the in-class defaults.
 */
#include "library/model/multi_album_settings.h"

namespace {
TMultiAlbumSettings defaultSettings;
}

TMultiAlbumSettings* gMultiAlbumSettings = &defaultSettings;

void TMultiAlbumSettings::SetDefaults()
{
    static_cast<TMultiAlbumSettings&>(*this) = TMultiAlbumSettings();
}
