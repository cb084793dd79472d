/*
 * Holds the one global settings object and copies its texts from and to a section of gSettings.
 * Both methods select the section first, because the reads and writes that follow name only a key.
 */
#include "online/identify/musicbrainz_settings.h"

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"

TMetaBrainzSettings gMetaBrainzSettings;

namespace {

const QString kMusicBrainzSection = QStringLiteral("MusicBrainz");
const QString kMusicBrainzHost = QStringLiteral("MusicBrainzHost");
const QString kMusicDNSHost = QStringLiteral("MusicDNSHost");
const QString kWebApiHost = QStringLiteral("WebApiHost");
const QString kClientId = QStringLiteral("ClientId");

}  // namespace

void TMetaBrainzSettings::LoadSettings()
{
    // A fresh object supplies the fallback values. A key that is absent therefore resets its
    // member to the built-in default, even if the global object held something else before the
    // call.
    const TMetaBrainzSettings defaults;
    gSettings->SetSection(kMusicBrainzSection);
    MusicBrainzHost = gSettings->ReadStringValue(kMusicBrainzHost, defaults.MusicBrainzHost);
    MusicDNSHost = gSettings->ReadStringValue(kMusicDNSHost, defaults.MusicDNSHost);
    WebApiHost = gSettings->ReadStringValue(kWebApiHost, defaults.WebApiHost);
    ClientId = gSettings->ReadStringValue(kClientId, defaults.ClientId);
}

void TMetaBrainzSettings::SaveSettings() const
{
    gSettings->SetSection(kMusicBrainzSection);
    gSettings->WriteStringValue(kMusicBrainzHost, MusicBrainzHost);
    gSettings->WriteStringValue(kMusicDNSHost, MusicDNSHost);
    gSettings->WriteStringValue(kWebApiHost, WebApiHost);
    gSettings->WriteStringValue(kClientId, ClientId);
}
