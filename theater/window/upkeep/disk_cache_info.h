#pragma once

// One disk cache of the "Disk Cache" options page (the HTTP cache, the thumbnails, the
// additional album pictures): its "Show Info" scan that counts the files and their size, and
// its "Delete Files" that deletes them one by one with a progress bar. Both run on the window
// thread and let the host process messages after every file, so a click on the busy button
// ("Cancel") reaches InfoClick or DeleteClick meanwhile and stops them.
//
// The state below is what the page shows: the page mirrors it on InfoChanged. Window thread.

#include <QString>
#include <QStringList>

#include <cstdint>

enum class TDiskCacheKind { HttpCache, Thumbnails, AlbumImages };

class TDiskCacheUpdateInfo;

class TDiskCacheHost {
public:
    virtual ~TDiskCacheHost() = default;
    // The five buttons of the other caches and "Done" of the options window.
    virtual void SetOtherButtonsEnabled(const TDiskCacheUpdateInfo& busy, bool enabled) = 0;
    // Captions, enabled states, the two labels or the progress of the cache changed.
    virtual void InfoChanged(const TDiskCacheUpdateInfo& info) = 0;
    virtual void ProcessMessages() = 0;
    virtual bool Closing() const = 0;
    // "Do you really want to delete all files?", caption "Zorvane", Yes/No over the options.
    virtual bool ConfirmDeleteAll() = 0;
    // After a deletion: the "Free Disk Space:" label; for the thumbnails also the album-bitmap
    // store's flush and a redraw when the deletion ran to its end.
    virtual void FilesDeleted(const TDiskCacheUpdateInfo& info, bool completed) = 0;
};

class TDiskCacheUpdateInfo {
public:
    // folder: the HTTP cache folder ("*.hpc", its own files), the data folder's "Thumbs"
    // ("*.jpg", its own files) or its "Images" (the picture store: pictures of its "vault"
    // folders, 20 levels deep, without "vault/deleted"; folder links are not followed and a
    // file counts only when its real path lies there).
    TDiskCacheUpdateInfo(TDiskCacheHost& host, TDiskCacheKind kind, const QString& folder);

    TDiskCacheKind Kind() const { return kind_; }

    // What the page shows.
    QString InfoCaption() const;  // "Show Info", or "Cancel" while its scan runs
    QString DeleteCaption() const;  // "Delete Files", or "Cancel" while deleting
    bool InfoEnabled() const { return infoEnabled_; }
    bool DeleteEnabled() const { return deleteEnabled_; }
    QString CountText() const;  // "Number of files: 12"
    QString SizeText() const;  // "Total Size: 1.50 MB"
    bool ProgressVisible() const { return progressVisible_; }
    int ProgressMax() const { return progressMax_; }
    int ProgressPosition() const { return progressPosition_; }
    QString ProgressText() const { return progressText_; }  // "3 Files Deleted"
    bool Busy() const { return busy_; }  // the info button's tag

    int FileCount() const { return static_cast<int>(files_.size()); }
    std::int64_t TotalSize() const { return totalSize_; }

    // Scans the cache; false when it was cancelled (list and totals are then empty).
    bool ShowInfo();
    // Deletes the files of the last scan (scanning first when there is none); true when there
    // was nothing to delete or the deletion ran to its end.
    bool DeleteFiles();
    // The buttons: while busy a click cancels, otherwise it runs the operation.
    void InfoClick();
    void DeleteClick();

private:
    bool stopped() const;
    bool accepts(const QString& path) const;
    void walk(const QString& folder, int depth);
    void addFile(const QString& path, std::int64_t size);
    void changed();

    TDiskCacheHost& host_;
    TDiskCacheKind kind_;
    QString folder_;
    QString realRoot_;
    QStringList files_;
    std::int64_t totalSize_ = 0;
    bool busy_ = false;
    bool scanning_ = false;
    bool deleting_ = false;
    bool infoEnabled_ = true;
    bool deleteEnabled_ = true;
    bool progressVisible_ = false;
    int progressMax_ = 0;
    int progressPosition_ = 0;
    QString progressText_;
};
