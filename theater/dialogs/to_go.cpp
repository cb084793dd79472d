/*
 * Keeps the list of copy jobs and takes them from selected songs to copied files. AddJob turns
 * songs into items; once a job's targets are built, source and target share an index, and CopyJobs
 * copies the pairs. Its progress callback can call CompleteItem, which removes finished items, so
 * the lists shrink to what is still to be done. An overall index is resolved by locate and shifts
 * when an earlier item goes. CurrentJob is -1 for all jobs.
 */
#include "theater/dialogs/to_go.h"

#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/text_utils.h"
#include "library/files/winamp_playlist.h"
#include "library/model/song.h"
#include "theater/dialogs/to_go_job.h"

#include <QDir>

#include <algorithm>

TToGo::TToGo() : DiskSpace(GetDiskSpaceW)
{
    Drives.SetSorted(true);
}

// Defined here because jobs_ owns TToGoInfo objects, and deleting them needs the complete type,
// which the header only declares.
TToGo::~TToGo() = default;

void TToGo::LoadSettings(TkxIniFile& settings)
{
    settings.SetSection(QStringLiteral("To-Go"));
    Drives.SetCommaText(settings.ReadStringValue(QStringLiteral("Drives"), QString()));
    Levels = settings.ReadIntegerValue(QStringLiteral("Levels"), 1);
    FolderFormat.LoadSettings(settings);
}

void TToGo::SaveSettings(TkxIniFile& settings) const
{
    settings.SetSection(QStringLiteral("To-Go"));
    settings.WriteStringValue(QStringLiteral("Drives"), Drives.CommaText());
    settings.WriteIntegerValue(QStringLiteral("Levels"), Levels);
    FolderFormat.SaveSettings(settings);
}

void TToGo::AddJob(const TXStringList& songList, const QString& folder, bool copyImages,
                   const QString& playlistName, const QString& name)
{
    for (const auto& job : jobs_) {
        if (job->Name.compare(name, Qt::CaseInsensitive) == 0)
            return;
    }
    auto job = std::make_unique<TToGoInfo>();
    for (int i = 0; i < songList.Count(); ++i) {
        auto* song = static_cast<TSong*>(songList.GetObject(i));
        if (!song)
            continue;
        auto item = std::make_unique<TToGoCopyInfo>(song);
        if (item->Size == 0)
            continue;
        // Copied out first: the order in which arguments are evaluated is not fixed, and item
        // would be null if release() ran before item->Path.
        const QString path = item->Path;
        job->Sources.AddObject(path, item.release());
    }
    if (copyImages)
        job->AddPictures();
    job->Name = name;
    job->IsPlaylist = !playlistName.isEmpty();
    job->Folder = folder;
    // The job keeps the level count of this moment; SetLevels later changes only the copier's own
    // value.
    job->Levels = Levels;
    jobs_.push_back(std::move(job));
    Modified = true;
}

void TToGo::SetCopyImages(bool on)
{
    for (const auto& job : jobs_) {
        if (on ? job->AddPictures() : job->RemovePictures())
            Modified = true;
    }
}

qint64 TToGo::JobNeededBytes(int job, bool all) const
{
    const TToGoInfo* info = Job(job);
    if (!info)
        return 0;
    // A job without targets counts as 1 byte, so it cannot be mistaken for one with nothing left
    // to copy.
    if (!info->TargetsBuilt())
        return 1;
    qint64 bytes = 0;
    for (int i = 0; i < info->Sources.Count(); ++i) {
        // Items of 100, 200 and 300 bytes with the second in state 1 give 400, or 600 when all is
        // set.
        if (all || info->State(i) != 1)
            bytes += info->Item(i)->Size;
    }
    return bytes;
}

qint64 TToGo::NeededBytes(int job) const
{
    // A negative job means the sum over all jobs. One built job with 400 bytes left and one
    // unbuilt job give 401.
    if (job >= 0)
        return JobNeededBytes(job, false);
    qint64 bytes = 0;
    for (int i = 0; i < JobCount(); ++i)
        bytes += JobNeededBytes(i, false);
    return bytes;
}

qint64 TToGo::TotalBytes() const
{
    qint64 bytes = 0;
    for (int i = 0; i < JobCount(); ++i)
        bytes += JobNeededBytes(i, true);
    return bytes;
}

void TToGo::RefreshSpace()
{
    DriveFree = 0;
    DriveTotal = 0;
    if (!DriveRoot.isEmpty() && !DiskSpace(DriveRoot, DriveFree, DriveTotal)) {
        // A failed query may already have filled in one of the values, so both are cleared again.
        DriveFree = 0;
        DriveTotal = 0;
    }
}

TToGoInfo* TToGo::Job(int index) const
{
    return index >= 0 && index < JobCount() ? jobs_[static_cast<size_t>(index)].get() : nullptr;
}

QString TToGo::JobName(int index) const
{
    if (index == -1)
        return QStringLiteral("All");
    const TToGoInfo* job = Job(index);
    return job ? job->Name : QString();
}

void TToGo::SelectJob(int index)
{
    if (index != CurrentJob) {
        CurrentJob = index;
        Modified = true;
    }
}

void TToGo::RemoveCurrentJob()
{
    if (CurrentJob == -1)
        jobs_.clear();
    else
        DeleteJob(CurrentJob);
    // Removing the last of three jobs moves CurrentJob from 2 to 1; removing the only job moves it
    // from 0 to -1. A -1 stays -1.
    CurrentJob = std::min(CurrentJob, JobCount() - 1);
    Modified = true;
}

void TToGo::DeleteJob(int index)
{
    // Job serves as the range check. The erase frees the job, so pointers obtained from Job for it
    // become invalid; CurrentJob is left for the caller to limit.
    if (Job(index)) {
        jobs_.erase(jobs_.begin() + index);
        Modified = true;
    }
}

void TToGo::RemoveItem(int job, int index)
{
    // locate takes the overall index by value, so it can write its result into the same variable.
    if (job == -1 && !locate(index, job, index))
        return;
    TToGoInfo* info = Job(job);
    if (!info || index < 0 || index >= info->Sources.Count())
        return;
    info->DeleteItem(index);
    if (info->Sources.Count() == 0) {
        // This frees info, which must not be used afterwards.
        DeleteJob(job);
        CurrentJob = std::min(CurrentJob, JobCount() - 1);
    }
}

int TToGo::ItemCount() const
{
    int count = 0;
    for (const auto& job : jobs_)
        count += job->Sources.Count();
    return count;
}

bool TToGo::locate(int overallIndex, int& job, int& index) const
{
    if (overallIndex < 0)
        return false;
    // With jobs of 3 and 2 items, overall index 4 becomes 4 - 3 = 1, the second item of the second
    // job; 5 lies outside. Empty jobs are passed over, and on failure job and index keep their
    // values.
    for (int j = 0; j < JobCount(); ++j) {
        const int count = jobs_[static_cast<size_t>(j)]->Sources.Count();
        if (overallIndex < count) {
            job = j;
            index = overallIndex;
            return true;
        }
        overallIndex -= count;
    }
    return false;
}

int TToGo::IndexOfTarget(const QString& path) const
{
    // Exact: Linux tells "ABBA" from "Abba", so only an equal path is the same target.
    int base = 0;
    for (const auto& job : jobs_) {
        for (int i = 0; i < job->Targets.Count(); ++i) {
            if (job->Targets.Get(i) == path)
                return base + i;
        }
        // Advances by sources, not targets, because a job without targets still takes up its share
        // of the overall indexes.
        base += job->Sources.Count();
    }
    return -1;
}

void TToGo::SetItemState(int overallIndex, int state)
{
    int job = 0;
    int index = 0;
    if (locate(overallIndex, job, index))
        Job(job)->SetState(index, state);
}

int TToGo::GetItemState(int overallIndex) const
{
    int job = 0;
    int index = 0;
    return locate(overallIndex, job, index) ? Job(job)->State(index) : 0;
}

bool TToGo::ItemPaths(int overallIndex, QString& source, QString& target) const
{
    int job = 0;
    int index = 0;
    // Without built targets there is no entry to read. On false both output strings are left as
    // they were.
    if (!locate(overallIndex, job, index) || !Job(job)->TargetsBuilt())
        return false;
    source = Job(job)->Sources.Get(index);
    target = Job(job)->Targets.Get(index);
    return true;
}

QString TToGo::JobFolder(int index) const
{
    const TToGoInfo* job = Job(index);
    // A job without a folder uses the target folder, which in turn falls back to the drive root.
    return job && !job->Folder.isEmpty() ? job->Folder : GetTargetFolder();
}

void TToGo::SetJobFolder(int index, const QString& folder)
{
    TToGoInfo* job = Job(index);
    if (job && job->Folder != folder) {
        job->Folder = folder;
        // The change is noted on the job itself; Modified is not set.
        job->FolderChanged = true;
    }
}

void TToGo::SetTargetFolder(const QString& folder)
{
    if (TargetFolder != folder) {
        TargetFolder = folder;
        Modified = true;
    }
}

void TToGo::SetDriveRoot(const QString& root)
{
    if (DriveRoot != root) {
        DriveRoot = root;
        Modified = true;
    }
    // Runs even for an unchanged root, so setting the same drive again reads its space anew.
    RefreshSpace();
}

void TToGo::AddDrive(const QString& drive)
{
    if (!drive.isEmpty() && Drives.IndexOf(drive) < 0)
        Drives.Add(drive);
}

void TToGo::SetLevels(int levels)
{
    if (Levels != levels) {
        Levels = levels;
        Modified = true;
    }
}

int TToGo::LevelsOrNone() const
{
    // Levels itself is kept, so the chosen depth returns when folders are switched on again.
    return FolderFormat.DirStructure == TToGoFolderFormatInfo::kNoFolders ? 0 : Levels;
}

bool TToGo::WriteJobPlaylist(int job) const
{
    const TToGoInfo* info = Job(job);
    const QString folder = GetTargetFolder();
    if (!info || !info->TargetsBuilt() || folder.isEmpty())
        return false;
    TWinampPlaylist playlist;
    for (int i = 0; i < info->Sources.Count(); ++i) {
        // Pictures are items too, but only songs belong in a playlist.
        if (info->Item(i)->IsSong)
            playlist.AddEntry(info->Item(i)->Song, info->Targets.Get(i), false,
                              ExcludeTrailingSlashW(folder));
    }
    // CopyJobs writes the playlist before it copies anything, so the folder may not exist yet.
    if (!ForceDirectoriesW(folder))
        return false;
    return playlist.SaveToFile(
        JoinPath(folder, MakeValidFileName(ControlsToBlanks(info->Name), false) + QStringLiteral(".m3u")),
        true, false);
}

bool TToGo::CompleteItem(const QString& source, const QString& target)
{
    // The lookup comes first, so files are compared only for a target that is still listed.
    const int index = IndexOfTarget(target);
    if (index < 0 || CompareFiles(source, target) != fcSame)
        return false;
    RemoveItem(-1, index);
    return true;
}

bool TToGo::CopyJobs(int job, const TCopyProgress& progress)
{
    const QString folder = GetTargetFolder();
    // The progress callback runs inside the copy on the same thread; copying_ refuses a second run
    // started from there.
    if (job >= JobCount() || copying_ || folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    copying_ = true;
    // The pairs are taken now: the progress callback removes each item as its copy completes
    // (and with the last item its job), so the jobs' own lists shrink while the copy runs.
    TXStringList sources;
    TXStringList targets;
    const int first = job == -1 ? 0 : job;
    const int last = job == -1 ? JobCount() - 1 : job;
    bool complete = true;
    for (int j = first; j <= last; ++j) {
        const TToGoInfo* info = Job(j);
        if (!info->TargetsBuilt()) {
            // The other jobs are still copied, but the result will be false.
            complete = false;
            continue;
        }
        // A playlist that cannot be written neither stops the copy nor changes the result.
        if (CreatePlaylists)
            WriteJobPlaylist(j);
        sources.AddStrings(info->Sources);
        targets.AddStrings(info->Targets);
    }
    const int copied = CopyFileList(sources, targets, true, false, progress);
    // The callback may have emptied and deleted jobs, so the selection is brought back into range.
    CurrentJob = std::min(CurrentJob, JobCount() - 1);
    copying_ = false;
    // Compared with the count of pairs taken at the start, which removals from the jobs do not
    // reduce.
    return complete && copied == sources.Count();
}
