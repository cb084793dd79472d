#pragma once

// TUpkeepAdapter: the theater window's answers to the album-list upkeep (the album list the
// browser shows, the album-in-use test, the cover manager following picture files and folders
// on disk, the folder scanner) and to the album workers. It may touch only what its
// constructor is given: the window's own side, the shared answers, the views' seam, the
// cover-art display program's host (the playing album's cover file), the results' adapter (the
// chart albums) and the parts listed below. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/upkeep/album_list_upkeep.h"
#include "theater/window/upkeep/album_workers.h"

class TAlbumBitmaps;
class TAlbumBrowser;
class TAlbumListIterator;
class TAudioManager;
class TCDArtHost;
class TCDArtLink;
class TCompilation;
class TFileManager;
class TMainPicture;
class TMultiAlbumOrganizer;
class TResultsAdapter;
class TTheaterFilters;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowCommon;

class TUpkeepAdapter final : public TAlbumListUpkeepHost, public TAlbumWorkersHost {
public:
    TUpkeepAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                   TCDArtHost& cdArtHost, TResultsAdapter& results, TWindowPart<TCompilation> shownAlbums,
                   TWindowPart<TAlbumListIterator> albumIterator, TWindowPart<TAudioManager> audio,
                   TWindowPart<TFileManager> fileManager, TWindowPart<TMultiAlbumOrganizer> organizer,
                   TWindowPart<TAlbumBitmaps> bitmaps, TWindowPart<TMainPicture> mainPicture,
                   TWindowPart<TAlbumBrowser> browser, TWindowPart<TTheaterFilters> filters,
                   TWindowPart<TCDArtLink> cdArt, TWindowPart<TAlbumListUpkeep> upkeep);

    // Shared by both hosts.
    bool Closing() const override;
    void SetRedrawNeeded() override;

    // TAlbumListUpkeepHost (adapters/upkeep_adapter.cpp).
    bool TheaterMode() const override;
    TAlbumList& ShownAlbums() override;
    void SortShownAlbums() override;
    TAlbum* BrowserCurrentAlbum() override;
    void LocateBrowserCurrentAlbum(TAlbum* album) override;
    void FilterCacheAlbumChanged(TAlbum* album) override;
    void PreviewAlbumsDeleted(TAlbumList& albums) override;
    void PreviewAlbumChanged(TAlbum* album) override;
    TAlbum* PlayingAlbum() override;
    bool BrowserShowsAlbum(TAlbum* album) override;
    bool RenderersShowAlbum(TAlbum* album) override;
    void RedrawAreas(int request) override;
    bool HasCoverManager() override;
    int CoverMode() override;
    // The cover manager follows folders and picture files (adapters/upkeep_pictures.cpp).
    int CoverFolderRemoved(const QString& folder) override;
    void CoverFolderRenamed(const QString& oldFolder, const QString& newFolder) override;
    int PictureFileEvent(const TDiskActionData& event) override;
    void QueueFolderScan(const QString& folder, bool withSubfolders) override;
    std::unique_ptr<TXStringList> FindMissingSongs(const QString& folder) override;
    bool ReorganizeFolder(const QString& folder) override;
    void RebuildGenreList() override;
    void BuildChartAlbums() override;

    // TAlbumWorkersHost (adapters/upkeep_adapter.cpp).
    void RemoveLibraryAlbum(TAlbum* album) override;
    void RestartFileChangesUpdates() override;

private:
    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterViewServices& views_;
    TCDArtHost& cdArtHost_;
    TResultsAdapter& results_;
    TWindowPart<TCompilation> shownAlbums_;
    TWindowPart<TAlbumListIterator> albumIterator_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<TFileManager> fileManager_;
    TWindowPart<TMultiAlbumOrganizer> organizer_;
    TWindowPart<TAlbumBitmaps> bitmaps_;
    TWindowPart<TMainPicture> mainPicture_;
    TWindowPart<TAlbumBrowser> browser_;
    TWindowPart<TTheaterFilters> filters_;
    TWindowPart<TCDArtLink> cdArt_;
    TWindowPart<TAlbumListUpkeep> upkeep_;
};
