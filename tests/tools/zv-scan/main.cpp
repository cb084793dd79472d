// zv-scan DIR... [--cache FILE]
//
// Takes the folders as start directories, loads FILE as the album cache when it exists, scans
// every folder with its subfolders through the folder scanner, merges the results as the
// theater window does, and prints one JSON object per library album, ordered by folder:
// folder, artist, album, year, compilation (various artists), songs (count), seconds (total
// length) and tracks (each song's path, track and title). With --cache the library is saved
// to FILE when it changed. Two runs over an unchanged tree print the same lines and leave the
// same cache. A folder that cannot be scanned, a cache found damaged (the folders still give
// the library, which is saved), or a cache that cannot be saved, is named with the reason on
// standard error and the run ends with 1 (the other folders are still scanned); exit code 2
// for wrong arguments.
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "tags/facade/mp3_tag.h"
#include "tests/support/library_host.h"
#include "tests/tools/cli/tool_cli.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

const char kUsage[] = "usage: zv-scan DIR... [--cache FILE]\n"
                      "  scans the folders into albums and prints one JSON object per album\n"
                      "  --cache FILE  loads the album cache from FILE and saves it there when it changed\n";

QJsonObject albumJson(TAlbum& album)
{
    QJsonArray tracks;
    qint64 seconds = 0;
    for (int i = 0; i < album.Songs->Count(); ++i) {
        const TSong* song = album.Songs->GetSong(i);
        if (!song || !song->Tag)
            continue;
        seconds += song->Tag->Duration;
        tracks.append(QJsonObject {{QStringLiteral("path"), song->Tag->FullPath()},
                                   {QStringLiteral("track"), song->Tag->TrackNumber},
                                   {QStringLiteral("title"), song->Tag->Title()}});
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

// The argument as an absolute, clean path; the text is handled as such, so a name of any bytes
// keeps them.
QString AbsolutePath(const QString& argument)
{
    return QDir::cleanPath(
        argument.startsWith(QLatin1Char('/')) ? argument : QDir::currentPath() + QLatin1Char('/') + argument);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TToolCli cli("zv-scan", kUsage, argc, argv);
    if (cli.HelpAsked())
        return cli.Help();
    QStringList folders;
    QString cacheFile;
    const QStringList& arguments = cli.Arguments();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--cache")) {
            if (i + 1 >= arguments.size())
                return cli.UsageError(QStringLiteral("--cache needs a file"));
            cacheFile = AbsolutePath(arguments[++i]);
        } else if (argument.startsWith(QLatin1String("--"))) {
            return cli.UsageError(QStringLiteral("unknown option ") + argument);
        } else if (const QString problem = FolderProblem(argument); !problem.isEmpty()) {
            cli.Fail(argument, problem);
        } else {
            folders.append(AbsolutePath(argument));
        }
    }
    if (folders.isEmpty() && cli.ExitCode() == 0)
        return cli.UsageError(QStringLiteral("no folder given"));

    zv::test::LibraryHost library;
    library.Scan(folders, cacheFile);
    if (gAlbumDiskCache && gAlbumDiskCache->Damaged)
        cli.Fail(cacheFile,
                 QStringLiteral("the album cache is damaged: the library is read again from its folders"));
    printLibrary(library);
    if (gAlbumDiskCache && gAlbumDiskCache->Modified && !gAlbumDiskCache->Save(cacheFile)) {
        const QString problem = WriteProblem(cacheFile);
        cli.Fail(cacheFile,
                 problem.isEmpty() ? QStringLiteral("the album cache could not be saved") : problem);
    }
    return cli.ExitCode();
}
