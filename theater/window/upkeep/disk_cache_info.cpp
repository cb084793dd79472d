/*
 * Scans one cache folder into a list of paths with a total size, and deletes the files on that
 * list. Both operations run as plain loops that call ProcessMessages after each file, so button
 * clicks arrive in the middle of them. Such a click only clears busy_, and the loop ends when it
 * next asks stopped(). A deletion works from the last scan's list, or scans first if that is
 * empty, and scans again afterwards to show what is left.
 */
#include "theater/window/upkeep/disk_cache_info.h"

#include "foundation/process/program_globals.h"
#include "foundation/text/formatting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kMaxStoreDepth = 20;

QString filePatternOf(TDiskCacheKind kind)
{
    return kind == TDiskCacheKind::HttpCache ? QStringLiteral("*.hpc") : QStringLiteral("*.jpg");
}

// The folder part of a path below the store, with slashes at both ends ("/a/vault/").
bool inVault(const QString& relativeFolder)
{
    // The slashes at both ends make this match whole folder names: "/a/vault/b/" passes, while
    // "/a/vaults/" and "/a/vault/deleted/" do not.
    return relativeFolder.contains(QStringLiteral("/vault/"), Qt::CaseInsensitive)
        && !relativeFolder.contains(QStringLiteral("/vault/deleted/"), Qt::CaseInsensitive);
}

}  // namespace

TDiskCacheUpdateInfo::TDiskCacheUpdateInfo(TDiskCacheHost& host, TDiskCacheKind kind, const QString& folder)
    : host_(host), kind_(kind), folder_(folder)
{}

QString TDiskCacheUpdateInfo::InfoCaption() const
{
    return scanning_ ? QStringLiteral("Cancel") : QStringLiteral("Show Info");
}

QString TDiskCacheUpdateInfo::DeleteCaption() const
{
    return deleting_ ? QStringLiteral("Cancel") : QStringLiteral("Delete Files");
}

QString TDiskCacheUpdateInfo::CountText() const
{
    return QStringLiteral("Number of files: ") + QString::number(files_.size());
}

QString TDiskCacheUpdateInfo::SizeText() const
{
    return QStringLiteral("Total Size: ") + FormatByteSize(true, 0, totalSize_);
}

bool TDiskCacheUpdateInfo::stopped() const
{
    return !busy_ || host_.Closing();
}

bool TDiskCacheUpdateInfo::accepts(const QString& path) const
{
    if (kind_ != TDiskCacheKind::AlbumImages)
        return true;
    // realRoot_ is set by ShowInfo and stays empty if the store folder does not exist; no picture
    // is accepted then.
    if (GetImageExtension(path).isEmpty() || realRoot_.isEmpty())
        return false;
    // A file reached through a link counts where it really lies.
    const QString real = QFileInfo(path).canonicalFilePath();
    // The added slash keeps out siblings: with the root "/d/Images", "/d/Images2/vault/x.jpg"
    // fails. A file that no longer exists has an empty canonical path and fails too.
    if (!real.startsWith(realRoot_ + QLatin1Char('/')))
        return false;
    const QString relative = real.mid(realRoot_.size());
    // For "/a/vault/x.jpg" this passes "/a/vault/", so a file that is itself named "vault" does
    // not count as a folder.
    return inVault(relative.left(relative.lastIndexOf(QLatin1Char('/')) + 1));
}

void TDiskCacheUpdateInfo::addFile(const QString& path, std::int64_t size)
{
    files_ << path;
    totalSize_ += size;
    changed();
    host_.ProcessMessages();
}

void TDiskCacheUpdateInfo::walk(const QString& folder, int depth)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (stopped())
            return;
        if (entry.isDir()) {
            // The store folder is depth 0, so files are found down to 20 folder levels below it.
            if (depth < kMaxStoreDepth)
                walk(entry.filePath(), depth + 1);
        } else if (accepts(entry.filePath())) {
            addFile(entry.filePath(), entry.size());
        }
    }
}

void TDiskCacheUpdateInfo::changed()
{
    host_.InfoChanged(*this);
}

bool TDiskCacheUpdateInfo::ShowInfo()
{
    host_.SetOtherButtonsEnabled(*this, false);
    busy_ = true;
    scanning_ = true;
    deleteEnabled_ = false;
    files_.clear();
    totalSize_ = 0;
    changed();

    if (kind_ == TDiskCacheKind::AlbumImages) {
        // Must be set before the walk, because accepts() compares each real path with it.
        realRoot_ = QFileInfo(folder_).canonicalFilePath();
        walk(folder_, 0);
    } else {
        // Without the Subdirectories flag the iterator stays in the folder itself.
        QDirIterator it(folder_, {filePatternOf(kind_)}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        while (!stopped() && it.hasNext()) {
            const QFileInfo info(it.next());
            addFile(info.filePath(), info.size());
        }
    }

    // A cancelling click has cleared busy_ by now, so this must be read before the reset below.
    const bool completed = busy_;
    if (!completed) {
        files_.clear();
        totalSize_ = 0;
    }
    busy_ = false;
    scanning_ = false;
    deleteEnabled_ = true;
    host_.SetOtherButtonsEnabled(*this, true);
    changed();
    return completed;
}

bool TDiskCacheUpdateInfo::DeleteFiles()
{
    // A cancelled scan ends the deletion with false; a scan that finds nothing counts as success,
    // without a question.
    if (files_.isEmpty() && !ShowInfo())
        return false;
    if (files_.isEmpty())
        return true;
    if (!host_.ConfirmDeleteAll())
        return false;

    host_.SetOtherButtonsEnabled(*this, false);
    busy_ = true;
    deleting_ = true;
    infoEnabled_ = false;
    progressVisible_ = true;
    progressMax_ = static_cast<int>(files_.size()) - 1;
    progressPosition_ = 0;
    progressText_.clear();
    changed();

    int deleted = 0;
    // The list must not change during this loop: clicks handled inside ProcessMessages find busy_
    // set and only clear it.
    for (const QString& path : std::as_const(files_)) {
        if (stopped())
            break;
        // The store is checked again: a file may have been replaced by a link since the scan.
        if (accepts(path) && QFile::remove(path)) {
            ++deleted;
            // The maximum is one less than the file count, so 3 files give the positions 1, 2, 2.
            progressPosition_ = std::min(deleted, progressMax_);
            progressText_ = QStringLiteral("%1 Files Deleted").arg(deleted);
        }
        changed();
        host_.ProcessMessages();
    }

    // Taken before busy_ is cleared, since stopped() is true from then on. Files that could not be
    // removed do not make it false.
    const bool completed = !stopped();
    files_.clear();
    totalSize_ = 0;
    busy_ = false;
    deleting_ = false;
    infoEnabled_ = true;
    progressVisible_ = false;
    host_.SetOtherButtonsEnabled(*this, true);
    changed();
    host_.FilesDeleted(*this, completed);
    if (!host_.Closing())
        ShowInfo();
    return completed;
}

void TDiskCacheUpdateInfo::InfoClick()
{
    if (busy_)
        busy_ = false;
    else
        ShowInfo();
}

void TDiskCacheUpdateInfo::DeleteClick()
{
    if (busy_)
        busy_ = false;
    else
        DeleteFiles();
}
