#pragma once

// What the album-list upkeep and album worker tests share: a recording upkeep host with a real
// shown list, songs written as MP3 files big enough for the tag reader, and the library model
// set up and torn down around each test.

#include "foundation/text/string_list.h"
#include "library/groups/compilation_list.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/library_links.h"
#include "library/model/model_globals.h"
#include "library/monitor/disk_action.h"
#include "library/scan/file_manager.h"
#include "tests/support/files.h"
#include "theater/window/picture/lyrics_search.h"
#include "theater/window/upkeep/album_list_upkeep.h"
#include "theater/window/upkeep/worker_results.h"

#include <QStringList>

#include <memory>

namespace zv::test {

class RecordingUpkeepHost : public TAlbumListUpkeepHost {
public:
    bool Closing() const override { return closing; }
    bool TheaterMode() const override { return true; }
    TAlbumList& ShownAlbums() override { return shown; }
    void SortShownAlbums() override { ++sorts; }
    TAlbum* BrowserCurrentAlbum() override { return current; }
    void LocateBrowserCurrentAlbum(TAlbum* album) override { current = album; }
    void FilterCacheAlbumChanged(TAlbum*) override { ++filterChanges; }
    void PreviewAlbumsDeleted(TAlbumList& albums) override { previewForgot += albums.Count(); }
    void PreviewAlbumChanged(TAlbum*) override {}
    TAlbum* PlayingAlbum() override { return playing; }
    bool BrowserShowsAlbum(TAlbum*) override { return false; }
    bool RenderersShowAlbum(TAlbum*) override { return false; }
    void SetRedrawNeeded() override { ++redrawNeeded; }
    void RedrawAreas(int request) override { redrawnAtOnce << request; }
    bool HasCoverManager() override { return true; }
    int CoverMode() override { return coverMode; }
    int CoverFolderRemoved(const QString& folder) override
    {
        log << QStringLiteral("pictures of folder gone ") + folder;
        return 0;
    }
    void CoverFolderRenamed(const QString& oldFolder, const QString& newFolder) override
    {
        log << QStringLiteral("pictures moved ") + oldFolder + QStringLiteral(" -> ") + newFolder;
    }
    int PictureFileEvent(const TDiskActionData& event) override
    {
        log << QStringLiteral("picture ") + TDiskActionData::ActionName(event.ActionCode) + QLatin1Char(' ')
                + event.Path;
        return pictureRequest;
    }
    void QueueFolderScan(const QString& folder, bool withSubfolders) override
    {
        log << QStringLiteral("scan ") + folder + (withSubfolders ? QStringLiteral(" +sub") : QString());
    }
    std::unique_ptr<TXStringList> FindMissingSongs(const QString& folder) override
    {
        log << QStringLiteral("missing songs of ") + folder;
        return files.FindMissingSongs(folder);
    }
    bool ReorganizeFolder(const QString& folder) override
    {
        log << QStringLiteral("organize ") + folder;
        return false;
    }
    void RebuildGenreList() override { ++genreRebuilds; }
    void BuildChartAlbums() override { ++chartBuilds; }

    bool closing = false;
    TFileManager files {0};  // only its look at the library's songs
    TAlbumList shown;
    TAlbum* current = nullptr;
    TAlbum* playing = nullptr;
    int coverMode = 1;
    int pictureRequest = 0;
    int sorts = 0, filterChanges = 0, previewForgot = 0, redrawNeeded = 0, genreRebuilds = 0, chartBuilds = 0;
    QList<int> redrawnAtOnce;
    QStringList log;
};

// A window's result handling that ignores every kind; tests override the kinds they follow.
class QuietResultHost : public TWorkerResultHost {
public:
    bool Closing() const override { return false; }
    void MainPictureFrame(std::unique_ptr<TMainFormDrawInfos>) override {}
    void ThumbnailReady(TAlbum*) override {}
    void ColorQueried(int) override {}
    void LyricsResult(std::unique_ptr<TLyricsRequest>) override {}
    void PictureLoaded(TPicInfoChange*) override {}
    void AutoArtResult(AutoArtSearchJob*) override {}
    void AlbumVerified(std::unique_ptr<TAlbumVerificationInfo>) override {}
    void DiskEvent(std::unique_ptr<TDiskActionData>) override {}
    void DiskEventScanned(std::unique_ptr<TDiskActionData>) override {}
    void ScanMessage(win::WPARAM, TScanResult*) override {}
    void QueueArtistRefresh(TModelItem*) override {}
    void PictureDone(TPicInfo*) override {}
    void WorkerQueueRanEmpty(const void*) override {}
    void DeckState(std::unique_ptr<TCheckStateInfo>) override {}
};

// A song file the tag reader takes (it skips files under 30,000 bytes): MPEG frames of silence
// and an ID3v1 record, no picture.
inline void writeSong(const QString& path, const QByteArray& title, const QByteArray& album = "Album")
{
    const QByteArray small = smallMp3(title, "Artist", album);
    constexpr int kFrame = 417;
    constexpr int kId3v1 = 128;
    writeAll(path, small.left(kFrame).repeated(80) + small.right(kId3v1));
}

// The library model for one test: marks of the album cache are counted; at the end every album
// leaves its artist group before the model frees the albums.
class LibraryModelScope {
public:
    LibraryModelScope()
    {
        InitLibraryModel();
        gLibraryLinks.AlbumDiskCacheSetModified = [this] { ++cacheMarks; };
    }
    ~LibraryModelScope()
    {
        gLibraryLinks.AlbumDiskCacheSetModified = nullptr;
        for (TAlbumList* list : {gLibraryCompilation->Members.get(), gSharedAlbumList}) {
            for (int i = 0; i < list->Count(); ++i)
                gArtistCompilations->RemoveAlbum(list->GetAlbum(i));
        }
        ShutdownLibraryModel();
    }
    LibraryModelScope(const LibraryModelScope&) = delete;
    LibraryModelScope& operator=(const LibraryModelScope&) = delete;

    int cacheMarks = 0;
};

}  // namespace zv::test
