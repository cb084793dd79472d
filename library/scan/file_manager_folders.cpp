// The folder scanner's folder monitors, and its questions about the library's folders.
#include "foundation/files/file_operations.h"
#include "foundation/files/inotify_kernel.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "foundation/text/string_list.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/monitor/disk_action.h"
#include "library/monitor/disk_monitor_thread.h"
#include "library/scan/file_manager.h"
#include "library/scan/missing_folder_question.h"
#include "tags/facade/mp3_tag.h"

void TFileManager::StartMonitoring()
{
    for (const QString& folder : startDirectories_)
        StartMonitor(folder);
    StartMonitor(gImagesDir);
}

void TFileManager::StartMonitor(const QString& folder)
{
    // Only the key is lower-cased; Install gets the folder as spelled. "/Music" and "/music"
    // therefore share one monitor.
    const QString key = folder.toLower();
    if (monitors_.count(key) != 0)
        return;
    // A null monitor is not stored, so a later call for the same folder tries again.
    if (TDiskMonitorThread* monitor = TDiskMonitorThread::Install(folder, window_, false, reconnectedDrives_))
        monitors_[key] = monitor;
}

void TFileManager::StopMonitors()
{
    for (const auto& [folder, monitor] : monitors_)
        TDiskMonitorThread::Uninstall(monitor);
    // The map holds bare pointers, which must not stay after Uninstall. Once it is empty, a second
    // call does nothing and StartMonitor can install anew.
    monitors_.clear();
}

QStringList TFileManager::MonitoredFolders() const
{
    QStringList folders;
    for (const auto& entry : monitors_)
        folders.append(entry.first);
    return folders;
}

void TFileManager::NotifyDiskAction(const QString& path, int action, int fileHint)
{
    // Added before the callback runs, so that the handler already finds the action in the list.
    gDiskActions->AddObject(path, new TDiskActionData(action, fileHint, path));
    if (OnDiskAction)
        OnDiskAction();
}

std::unique_ptr<TXStringList> TFileManager::FindMissingSongs(const QString& folder) const
{
    auto missing = std::make_unique<TXStringList>();
    const TAlbumList& library = *gLibraryCompilation->Members;
    for (int a = 0; a < library.Count(); ++a) {
        const TAlbum& album = *library.GetAlbum(a);
        // An exact text comparison: folder must be spelled as the album stores it, and albums in
        // its subfolders are not checked.
        if (album.Folder != folder)
            continue;
        for (int s = 0; s < album.Songs->Count(); ++s) {
            const QString file = album.Songs->GetSong(s)->Tag->FullPath();
            if (!FileExistsW(file))
                missing->AddObject(file, new TDiskActionData(TDiskActionData::kRemoved, 0, file));
        }
    }
    return missing;
}

int TFileManager::GetAlbumSubfolders(const QString& root, QStringList& list, bool clear) const
{
    if (clear)
        list.clear();
    const TAlbumList& library = *gLibraryCompilation->Members;
    QString lastLevel;
    for (int a = 0; a < library.Count(); ++a) {
        // With root /m and albums in /m/Rock/A, /m/Rock/B and /m/Jazz, the list gets /m/Rock and
        // /m/Jazz.
        const QString level = FolderBelow(root, library.GetAlbum(a)->Folder, 1);
        if (level.isEmpty()) {
            lastLevel.clear();
            continue;
        }
        // A shortcut for neighbouring albums under the same level, which saves the list search;
        // contains below catches repeats that are further apart.
        if (level == lastLevel)
            continue;
        lastLevel = level;
        const QString subfolder = JoinPath(root, level);
        if (!list.contains(subfolder))
            list.append(subfolder);
    }
    // Without clear, the count includes the entries the caller passed in.
    return int(list.size());
}

TAlbum* TFileManager::FindSongByPath(const QString& path, TSong*& song) const
{
    return gLibraryCompilation->Members->FindSongByPath(path, song);
}

int TFileManager::CheckAlbumFolder(const QString& folder)
{
    constexpr int kEmptyFolderHelp = 1004;
    constexpr int kFolderHint = 2;
    if (folder.isEmpty()) {
        if (gLibraryMessageBox && gHelpInfos) {
            const THelpInfo& help = gHelpInfos->GetInfo(kEmptyFolderHelp);
            gLibraryMessageBox(help.Hint, help.Text, library_box::kOk | library_box::kIconInformation);
        }
        // Returned even when no message could be shown; no removal is recorded, as there is no
        // folder to name.
        return 2;
    }
    if (IsFolderW(folder))
        return 0;
    if (!AskRemoveMissingAlbumFolder(folder))
        return 1;
    // The removal is only recorded here; taking the albums out is left to whoever handles the disk
    // action.
    NotifyDiskAction(folder, TDiskActionData::kRemoved, kFolderHint);
    return 2;
}

int TFileManager::VerifyAlbum(const TAlbum& album)
{
    const int result = CheckAlbumFolder(album.Folder);
    // Only a folder that was found is remembered. One that is missing now gets its rescan when a
    // later call finds it again, while further calls for a remembered folder just return 0.
    if (result == 0 && !verifiedFolders_.contains(album.Folder)) {
        verifiedFolders_.insert(album.Folder);
        ScanFolder(album.Folder, false);
    }
    return result;
}
