// zv-scan DIR... [--cache FILE]
//
// Takes the folders as start directories, loads FILE as the album cache when it exists, scans
// every folder with its subfolders through the folder scanner, merges the results as the
// theater window does, and prints one JSON object per library album, ordered by folder:
// folder, artist, album, year, compilation (various artists), songs (count), seconds (total
// length) and tracks (each song's path, track and title). With --cache the library is saved
// to FILE when it changed. Two runs over an unchanged tree print the same lines and leave the
// same cache. Exit code 2 for wrong arguments.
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

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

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
    TAlbumDiskCache::CloseGlobal();
    gFileManager = nullptr;
    delete manager;
    gTheaterForm = nullptr;
    ShutdownLibraryModel();
    win::DestroyWindow(window);
    return 0;
}
