#pragma once

// Where the identification client finds its services, and the client identifier it sends to
// the fingerprint service: configuration in settings section "MusicBrainz" ("MusicBrainzHost",
// "MusicDNSHost", "WebApiHost", each "http://host" without a trailing "/", and "ClientId").
//
// gMetaBrainzSettings is written on the window thread at start-up, before any identification
// runs, and only read afterwards (by the studio's fingerprint worker).

#include <QString>

struct TMetaBrainzSettings {
    QString MusicBrainzHost = QStringLiteral("http://musicbrainz.org");
    QString MusicDNSHost = QStringLiteral("http://ofa.musicdns.org");
    QString WebApiHost = QStringLiteral("http://ws.audioscrobbler.com");
    QString ClientId = QStringLiteral("9f3c71e0b5d28a4c6e17f0b93d5a2c81");

    // Through gSettings (which must exist); absent values keep the defaults above.
    void LoadSettings();
    void SaveSettings() const;
};

extern TMetaBrainzSettings gMetaBrainzSettings;
