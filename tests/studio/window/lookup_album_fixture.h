#pragma once

// The album the window's lookup tests look up: twelve generated songs of 8 s in a folder, songs
// 1-6 fully tagged, 7-12 with artist, album and number but no title; and the fake service's
// replies for it (one release of twelve tracks "Song 1".. of 8 s, top tags).

#include "tests/support/fake_http_server.h"
#include "tests/support/tones.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace zv::test {

inline constexpr int kLookupSongs = 12;
inline constexpr int kLookupSeconds = 8;

inline const QByteArray kLookupSearchPath
    = "/ws/1/release/?type=xml&limit=50&title=Harbour+Songs&artist=Nova+Lanterns";
inline const QByteArray kLookupDetailPath = "/ws/1/release/r1?type=xml&inc=tracks+release-events+artist";

inline QByteArray lookupReleaseList()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><metadata><release-list>)"
           R"(<release id="r1" ext:score="100"><title>Harbour Songs</title>)"
           R"(<artist id="a1"><name>Nova Lanterns</name></artist></release></release-list></metadata>)";
}

// The top tags and the release's detail; the search is the test's to serve (or hold).
inline void serveLookupAlbum(FakeHttpServer& server)
{
    server.serve("/1.0/artist/Nova+Lanterns/toptags.xml",
                 R"(<?xml version="1.0" encoding="UTF-8"?><toptags artist="Nova Lanterns">)"
                 R"(<tag><name>folk</name><count>80</count></tag></toptags>)");
    QByteArray tracks;
    for (int i = 1; i <= kLookupSongs; ++i)
        tracks += "<track><title>Song " + QByteArray::number(i) + "</title><duration>"
            + QByteArray::number(kLookupSeconds * 1000) + "</duration></track>";
    server.serve(
        kLookupDetailPath,
        R"(<?xml version="1.0" encoding="UTF-8"?><metadata><release id="r1"><title>Harbour Songs</title>)"
        R"(<artist id="a1"><name>Nova Lanterns</name></artist><release-event-list><event date="2004-05-01"/>)"
        R"(</release-event-list><track-list>)"
            + tracks + "</track-list></release></metadata>");
}

// The songs "01.mp3".. in folder (made); false when ffmpeg could not make them.
inline bool makeLookupAlbumFolder(const QString& folder)
{
    QDir().mkpath(folder);
    for (int i = 1; i <= kLookupSongs; ++i) {
        QStringList tags {QStringLiteral("-metadata"), QStringLiteral("artist=Nova Lanterns"),
                          QStringLiteral("-metadata"), QStringLiteral("album=Harbour Songs"),
                          QStringLiteral("-metadata"), QStringLiteral("track=%1").arg(i)};
        if (i <= 6)
            tags << QStringLiteral("-metadata") << QStringLiteral("title=Song %1").arg(i);
        const QString name = QStringLiteral("%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
        const QString file = ffmpegTone(QStringLiteral("harbour-") + name, kLookupSeconds, tags);
        if (file.isEmpty() || !QFile::rename(file, folder + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

}  // namespace zv::test
