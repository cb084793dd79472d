#include "foundation/files/shell_file_operations.h"
#include "platform/files/file_name_bytes.h"

#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace {

std::mutex gConfirmMutex;
TShellConfirm gConfirm;

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(EncodeFileNameBytes(path).toStdString());
}

// Moves without replacing; a taken name is renamed beside, replaced or refused by the flags.
bool moveEntry(const QString& source, QString target, quint32 flags, bool isFolder)
{
    if (!EntryExistsW(source))
        return false;
    EnsureFolderOf(target, false);
    if (EntryExistsW(target)) {
        if (flags & FOF_RENAMEONCOLLISION) {
            target = MakeUniqueFileName(target);
        } else if (!isFolder && (flags & FOF_NOCONFIRMATION) && FileExistsW(target)) {
            // Replaced in one step: the old target stays until the new one is complete.
            if (::rename(EncodeFileNameBytes(source).constData(), EncodeFileNameBytes(target).constData())
                == 0)
                return true;
            return errno == EXDEV && CopyFileChecked(source, target, false, false, false)
                && DeleteFileSafe(source, false);
        } else {
            return false;
        }
    }
    return MovePathW(source, target);
}

// The user's trash (its "files" and "info" folders) exists or is made now. Qt moves a file
// into "files" below the working folder when it finds no trash at all, so without this check a
// "deleted" file would land wherever the program was started.
bool homeTrashUsable()
{
    const QString trash
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    return QDir().mkpath(trash + QStringLiteral("/files")) && QDir().mkpath(trash + QStringLiteral("/info"));
}

}  // namespace

bool ShellDeleteToRecycleBin(const QString& path, bool silent)
{
    Q_UNUSED(silent);  // there is no confirmation to skip
    if (path.isEmpty() || path == QStringLiteral("/"))
        return true;
    if (!EntryExistsW(path) || !homeTrashUsable())
        return false;
    return QFile::moveToTrash(path);
}

bool ShellMoveFile(const QString& source, const QString& target, quint32 extraFlags, bool deleteExisting)
{
    if (source.isEmpty() || target.isEmpty())
        return false;
    if (deleteExisting && FileExistsW(target) && !DeleteFileSafe(target, true))
        return false;
    return moveEntry(source, target, extraFlags, false);
}

bool ShellMoveFolder(const QString& source, const QString& target, quint32 extraFlags)
{
    if (source.isEmpty() || target.isEmpty() || !DirectoryExistsW(source))
        return false;
    return moveEntry(ExcludeTrailingSlashW(source), ExcludeTrailingSlashW(target), extraFlags, true);
}

bool ShellCopyFolder(const QString& source, const QString& targetFolder)
{
    const QString from = ExcludeTrailingSlashW(source);
    if (!DirectoryExistsW(from) || targetFolder.isEmpty())
        return false;
    const QString to = JoinPath(targetFolder, ExtractFileNameW(from));
    if (IsPathInFolder(from, to))
        return false;  // a folder copied into itself would never end
    if (DirectoryExistsW(to)) {
        TShellConfirm confirm;
        {
            std::lock_guard lock(gConfirmMutex);
            confirm = gConfirm;
        }
        const QString text = QStringLiteral(
            "The destination folder already exists!\n\rDo you want to move the folder anyway?");
        if (!confirm || !confirm(text, QStringLiteral("Moving folder")))
            return false;
    }
    if (!ForceDirectoriesW(targetFolder))
        return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy(fsPath(from), fsPath(to), fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             ec);
    return !ec;
}

void SetShellConfirm(TShellConfirm confirm)
{
    std::lock_guard lock(gConfirmMutex);
    gConfirm = std::move(confirm);
}
