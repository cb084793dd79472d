#pragma once

// TToGo, the to-go copier: selections of the library (albums, playlists, any song list) become
// jobs whose files are copied to a drive or folder, under folders and names made from the
// tags (or the original folders), with the album's cover picture and an M3U playlist per job.
// Items are addressed by (job, index) or by an overall index that runs through the jobs in
// order. Every target lies inside the folder it is built under: texts of tags never make or
// climb folder levels. Window thread only; the progress callback of CopyJobs runs on it too.

#include "foundation/files/file_copy.h"
#include "foundation/text/string_list.h"
#include "theater/dialogs/to_go_folder_format.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TkxIniFile;
class TToGoInfo;

class TToGo {
public:
    TToGo();
    ~TToGo();

    // Section "To-Go": "Drives" (comma text), "Levels" and the folder format's keys. Errors are
    // ignored.
    void LoadSettings(TkxIniFile& settings);
    void SaveSettings(TkxIniFile& settings) const;

    // A job of the songs of `songList` (song path -> TSong, not owned; entries without a song
    // or of 0 bytes are left out), with the album pictures when `copyImages`. Nothing when a
    // job of that name exists (any case). A non-empty playlist name makes it a playlist job.
    void AddJob(const TXStringList& songList, const QString& folder, bool copyImages,
                const QString& playlistName, const QString& name);
    void SetCopyImages(bool on);

    // Builds the targets of a job (-1: every job) under root (empty: the job's own folder).
    void BuildTargets(int job, int levels, const QString& root);
    // Expands `pattern` ("\" or "/" separate levels) for every source item into a target under
    // root; the last level gets the source's extension, an extra item's last level is the
    // front-cover name.
    static void BuildTargetsByPattern(const QString& root, const TXStringList& sources, TXStringList& targets,
                                      bool cutWords, int maxTotal, int maxParts, const QString& pattern);

    // Copies a job (-1: all) with CopyFileList, replacing older targets, after writing each
    // job's playlist when CreatePlaylists. It copies the (source, target) pairs as they are when
    // it starts, so the progress callback may remove items (and jobs) meanwhile. False when
    // refused (job not below the count, a copy running, no target folder) or when any file was
    // not copied.
    bool CopyJobs(int job, const TCopyProgress& progress);
    // For the progress callback at a step with copied = size: when the target now compares as
    // the same file as the source (the copy is complete and in place; the last block's step
    // comes before that), removes the target's item (and an emptied job) and answers true, once.
    bool CompleteItem(const QString& source, const QString& target);
    bool IsCopying() const { return copying_; }

    // Bytes still to copy: 1 for a job whose targets are not built, else the sizes of its items
    // less those whose state is 1 (unless all).
    qint64 JobNeededBytes(int job, bool all) const;
    qint64 NeededBytes(int job) const;
    qint64 TotalBytes() const;
    void RefreshSpace();

    int JobCount() const { return static_cast<int>(jobs_.size()); }
    TToGoInfo* Job(int index) const;
    // "All" for -1.
    QString JobName(int index) const;
    void SelectJob(int index);
    void RemoveCurrentJob();
    // With job -1 the index is overall. A job left without items is deleted.
    void RemoveItem(int job, int index);
    void DeleteJob(int index);
    int ItemCount() const;
    // Overall index of the first equal target; -1 when none.
    int IndexOfTarget(const QString& path) const;
    void SetItemState(int overallIndex, int state);
    int GetItemState(int overallIndex) const;
    // The item's source and target; false outside the items or before the targets are built.
    bool ItemPaths(int overallIndex, QString& source, QString& target) const;
    QString JobFolder(int index) const;
    void SetJobFolder(int index, const QString& folder);

    QString GetTargetFolder() const { return TargetFolder.isEmpty() ? DriveRoot : TargetFolder; }
    void SetTargetFolder(const QString& folder);
    void SetDriveRoot(const QString& root);
    void AddDrive(const QString& drive);
    void SetLevels(int levels);
    int LevelsOrNone() const;
    bool IsModified() const { return Modified || FolderFormat.Modified; }

    // The job's playlist beside its targets: the song items' targets relative to the target
    // folder, as "<target folder>/<job name>.m3u"; false when nothing was written.
    bool WriteJobPlaylist(int job) const;

    TToGoFolderFormatInfo FolderFormat;
    int CurrentJob = -1;
    int Levels = 1;
    QString DriveRoot;
    bool Modified = false;
    qint64 DriveTotal = 0;
    qint64 DriveFree = 0;
    QString TargetFolder;
    bool CreatePlaylists = true;
    TXStringList Drives;  // sorted
    // How RefreshSpace asks for a drive's free and total bytes (GetDiskSpaceW; a test may
    // answer instead).
    std::function<bool(const QString& path, qint64& freeBytes, qint64& totalBytes)> DiskSpace;

private:
    void buildJob(TToGoInfo& job, int levels, const QString& root);
    // The job and the index in it of an overall index; false outside the items.
    bool locate(int overallIndex, int& job, int& index) const;

    std::vector<std::unique_ptr<TToGoInfo>> jobs_;
    bool copying_ = false;
};
