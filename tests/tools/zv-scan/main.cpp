// zv-scan DIR... [--cache FILE]
//
// Takes the folders as start directories, loads FILE as the album cache when it exists, scans
// every folder with its subfolders through the folder scanner, merges the results as the
// theater window does, and prints one JSON object per library album, ordered by folder:
// folder, artist, album, year, compilation (various artists), songs (count), seconds (total
// length) and tracks (each song's path, track and title). With --cache the library is saved
// to FILE when it changed. Two runs over an unchanged tree print the same lines and leave the
// same cache. Exit code 2 for wrong arguments.
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"
#include "tests/support/library_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

QJsonObject albumJson(TAlbum& album)
{
    QJsonArray tracks;
    qint64 seconds = 0;
    for (int i = 0; i < album.Songs->Count(); ++i) {
        const TSong* song = album.Songs->GetSong(i);
        if (!song || !song->Tag)
            continue;
        seconds += song->Tag->Duration;
        tracks.append(QJsonObject {{QStringLiteral("path"), song->Tag->FullPath},
                                   {QStringLiteral("track"), song->Tag->TrackNumber},
                                   {QStringLiteral("title"), song->Tag->Title}});
    }
    return QJsonObject {{QStringLiteral("folder"), album.Folder},
                        {QStringLiteral("artist"), album.Artist},
                        {QStringLiteral("album"), album.Title},
                        {QStringLiteral("year"), album.Year},
                        {QStringLiteral("compilation"), album.VariousArtists},
                        {QStringLiteral("songs"), album.Songs->Count()},
                        {QStringLiteral("seconds"), seconds},
                        {QStringLiteral("tracks"), tracks}};
}

void printLibrary(const zv::test::LibraryHost& library)
{
    for (TAlbum* album : library.Albums()) {
        const QByteArray line = QJsonDocument(albumJson(*album)).toJson(QJsonDocument::Compact);
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fputc('\n', stdout);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList folders;
    QString cacheFile;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--cache") && i + 1 < arguments.size())
            cacheFile = QFileInfo(arguments[++i]).absoluteFilePath();
        else
            folders.append(QDir::cleanPath(QFileInfo(arguments[i]).absoluteFilePath()));
    }
    if (folders.isEmpty()) {
        std::fputs("usage: zv-scan DIR... [--cache FILE]\n", stderr);
        return 2;
    }

    zv::test::LibraryHost library;
    library.Scan(folders, cacheFile);
    printLibrary(library);
    return 0;
}
