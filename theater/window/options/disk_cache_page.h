#pragma once

// The "Disk Cache" options page (tabOptSystemDiskCache of "System"): for the HTTP cache, the
// thumbnails and the additional album pictures a group with the number of files and their size,
// "Show Info" and "Delete Files" (each "Cancel" while it runs), the progress of a deletion and
// the free space of the drive. The work is TDiskCacheUpdateInfo's; the page shows it and keeps
// the other buttons and the options window's "Done" disabled meanwhile. Window thread.

#include "theater/window/upkeep/disk_cache_info.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vcl {
class TButton;
class TGroupBox;
class TLabel;
class TProgressBar;
class TWinControl;
}  // namespace vcl

class TDiskCachePageHost {
public:
    virtual ~TDiskCachePageHost() = default;
    virtual bool Closing() const = 0;
    // The window's events, served between two files.
    virtual void ProcessMessages() = 0;
    // "Done" of the options window.
    virtual void SetDoneEnabled(bool enabled) = 0;
    // Free bytes of the drive of the data folder.
    virtual std::int64_t FreeDiskSpace() = 0;
    // The thumbnails were all deleted: the album-bitmap store flushes its loaded pictures and
    // the window redraws.
    virtual void ThumbnailsDeleted() = 0;
};

struct TDiskCacheFolders {
    QString HttpCache;  // the HTTP cache folder
    QString Thumbnails;  // the data folder's "Thumbs"
    QString AlbumImages;  // the data folder's "Images"
};

class TDiskCachePage : private TDiskCacheHost {
public:
    TDiskCachePage(vcl::TWinControl* parent, TDiskCachePageHost& host, const TDiskCacheFolders& folders);
    ~TDiskCachePage() override;

    // The captions from the language's "mgDiskCacheStrings" and the free space.
    void tabOptSystemDiskCacheShow();

    // One group per cache, in the order of TDiskCacheKind.
    struct Group {
        vcl::TGroupBox* Box;
        vcl::TLabel* Count;
        vcl::TLabel* Size;
        vcl::TButton* Info;
        vcl::TButton* Delete;
        std::unique_ptr<TDiskCacheUpdateInfo> Cache;
    };
    const Group& GroupOf(TDiskCacheKind kind) const { return groups_[std::size_t(kind)]; }

    vcl::TLabel* lblDiskCacheFreeSpace = nullptr;
    vcl::TLabel* lblDiskCacheFreeSpaceValue = nullptr;
    vcl::TGroupBox* grpDiskCacheProgress = nullptr;
    vcl::TProgressBar* progDiskCache = nullptr;
    vcl::TLabel* lblDiskCacheProgress = nullptr;
    // The buttons by their form names.
    vcl::TButton* btnShowHTTPCacheInfo;
    vcl::TButton* btnClearHTTPCache;
    vcl::TButton* btnThumbDiskCacheShowInfo;
    vcl::TButton* btnAlbumArtClearThumbCache;
    vcl::TButton* btnShowImageCacheInfo;
    vcl::TButton* btnClearImageCache;

private:
    // TDiskCacheHost.
    void SetOtherButtonsEnabled(const TDiskCacheUpdateInfo& busy, bool enabled) override;
    void InfoChanged(const TDiskCacheUpdateInfo& info) override;
    void ProcessMessages() override { host_.ProcessMessages(); }
    bool Closing() const override { return host_.Closing(); }
    bool ConfirmDeleteAll() override;
    void FilesDeleted(const TDiskCacheUpdateInfo& info, bool completed) override;

    void showFreeSpace();

    TDiskCachePageHost& host_;
    std::array<Group, 3> groups_;
};
