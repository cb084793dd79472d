// zv-scan DIR... [--cache FILE]
//
// Takes the folders as start directories, loads FILE as the album cache when it exists, scans
// every folder with its subfolders through the folder scanner, merges the results as the
// theater window does, and prints one JSON object per library album, ordered by folder:
// folder, artist, album, year, compilation (various artists), songs (count), seconds (total
// length) and tracks (each song's path, track and title). With --cache the library is saved
// to FILE when it changed. Two runs over an unchanged tree print the same lines and leave the
// same cache. A folder that cannot be scanned, or a cache that cannot be saved, is named with
// the reason on standard error and the run ends with 1 (the other folders are still scanned);
// exit code 2 for wrong arguments.
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "library/scan/scan_result_merge.h"
#include "library/scan/theater_form_services.h"
#include "platform/win/window.h"
#include "tags/facade/mp3_tag.h"
#include "tests/tools/cli/tool_cli.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char kUsage[] = "usage: zv-scan DIR... [--cache FILE]\n"
                      "  scans the folders into albums and prints one JSON object per album\n"
                      "  --cache FILE  loads the album cache from FILE and saves it there when it changed\n";

// The library is the member list of gLibraryCompilation; removed albums are freed at once, as
// nothing else refers to them here.
class LibraryWindow : public TTheaterFormServices {
public:
    void RefreshChangedAlbums(TAlbumList&, bool) override { markModified(); }

    void ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int) override
    {
        for (int i = 0; i < newAlbums.Count(); ++i)
            gLibraryCompilation->Members->AddAlbum(newAlbums.GetAlbum(i), true);
        for (int i = 0; i < removedAlbums.Count(); ++i) {
            TAlbum* album = removedAlbums.GetAlbum(i);
            gLibraryCompilation->Members->RemoveAlbum(album, false);
            delete album;
        }
        markModified();
    }

private:
    static void markModified()
    {
        if (gAlbumDiskCache)
            gAlbumDiskCache->SetModified(true);
    }
};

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

void printLibrary()
{
    std::vector<TAlbum*> albums;
    const TAlbumList& members = *gLibraryCompilation->Members;
    for (int i = 0; i < members.Count(); ++i) {
        if (TAlbum* album = members.GetAlbum(i))
            albums.push_back(album);
    }
    std::sort(albums.begin(), albums.end(),
              [](const TAlbum* a, const TAlbum* b) { return a->Folder < b->Folder; });
    for (TAlbum* album : albums) {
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

    InitLibraryModel();
    LibraryWindow library;
    gTheaterForm = &library;
    TScanResultMerge* merge = nullptr;
    const win::HWND window = win::CreateWindow(
        QStringLiteral("ZvScan"), QString(),
        [&merge](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) -> win::LRESULT {
            if (msg == kResultMessage && merge)
                merge->Handle(unsigned(wParam), reinterpret_cast<TScanResult*>(lParam));
            return 0;
        });
    auto* manager = new TFileManager(window);
    gFileManager = manager;
    TScanResultMerge scanMerge(*manager, library);
    merge = &scanMerge;
    for (const QString& folder : folders)
        manager->AddStartDirectory(folder);
    if (!cacheFile.isEmpty())
        TAlbumDiskCache::OpenGlobal(true, gLibraryCompilation->Members.get(), cacheFile);

    int requests = 0;
    for (const QString& folder : folders) {
        if (manager->ScanFolder(folder, true))
            ++requests;
    }
    while (scanMerge.FinishedCount() < requests)
        app.processEvents(QEventLoop::WaitForMoreEvents);

    printLibrary();
    if (gAlbumDiskCache && gAlbumDiskCache->Modified && !gAlbumDiskCache->Save(cacheFile)) {
        const QString problem = WriteProblem(cacheFile);
        cli.Fail(cacheFile,
                 problem.isEmpty() ? QStringLiteral("the album cache could not be saved") : problem);
    }
    TAlbumDiskCache::CloseGlobal();
    gFileManager = nullptr;
    delete manager;
    gTheaterForm = nullptr;
    ShutdownLibraryModel();
    win::DestroyWindow(window);
    return cli.ExitCode();
}
