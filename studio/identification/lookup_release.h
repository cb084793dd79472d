#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

// A release of the album lookup as the studio keeps it: read from the service's release-detail
// reply, with the genre candidates from the album artist's top tags. Plain data; any thread.

struct TLookupTrack {
    QString Title;
    QString Artist;  // the track's own artist, else the album artist
    int Duration = 0;  // seconds
};

struct TLookupRelease {
    QString Artist;
    QString Title;
    QString Year;  // the first four characters of the first release event's date
    std::vector<TLookupTrack> Tracks;
    int TotalDuration = 0;  // seconds
    bool PerTrackArtists = false;  // some track names its own artist
    QList<QPair<QString, int>> Genres;  // top tags with their counts
    bool Loaded = false;
};

// The release of a release-detail reply. False, and the release left as it was, for a reply
// without "track-list" or without tracks in it. An artist whose name begins with "??" is written
// by its sort name turned around its comma.
bool ReadLookupRelease(const QByteArray& xml, TLookupRelease& release);

// The genre list's offer: the tags counted 20 or more (the top-tag reader has already left out
// the "mistagged" ones).
QStringList OfferedLookupGenres(const QList<QPair<QString, int>>& tags);
// The genre to select: the remembered genre of the album artist when offered (compared ignoring
// case), else the first offered; -1 when nothing is offered.
int ChooseLookupGenre(const QStringList& offered, const QString& rememberedGenre);

// "m:ss" of a track list's time column.
QString LookupTrackTime(int seconds);
