/*
 * Moves and renames files and folders without replacing an existing entry. MoveFileTo pairs the
 * choice of a free name with a move that refuses a taken one, and MoveRemainingFiles repeats it
 * for a whole folder. RenameFolderAfterTag finds an audio file, builds a name from its tag and
 * passes it to RenameInPlace. The reason for a failed move travels in errno, which
 * MoveFailureReason turns into text, so it has to be read before other calls change it.
 */
#include "studio/editing/file_moves.h"

#include "foundation/files/file_copy.h"
#include "foundation/files/shell_file_operations.h"
#include "foundation/files/wide_paths.h"
#include "platform/files/file_name_bytes.h"
#include "studio/editing/file_naming.h"
#include "tags/facade/audio_types.h"
#include "tags/facade/mp3_tag.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace file_moves_detail {

constexpr int kMoveAttempts = 8;
constexpr int kFolderSearchDepth = 3;

bool StatPath(const QString& path, struct stat& st)
{
    // lstat looks at a symbolic link itself, so a link and the file it points to count as two
    // entries.
    return ::lstat(EncodeFileNameBytes(path).constData(), &st) == 0;
}

// Both names lead to the same entry: a file system that ignores letter case.
bool SameEntry(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    // Inode numbers repeat across file systems, so the device has to match too.
    return StatPath(a, sa) && StatPath(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A folder's own files come before its subfolders, both in name order. The depth counts the levels
// left: starting at 3, the search reaches folder/a/b/c, where it is 0, and goes no deeper.
QString FirstAudioFile(const QString& folder, int depth)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : files) {
        if (IsSupportedAudioFile(name))
            return JoinPath(folder, name);
    }
    if (depth <= 0)
        return {};
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : folders) {
        const QString found = FirstAudioFile(JoinPath(folder, name), depth - 1);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool AnyFileBelow(const QString& folder, const std::function<bool(const QString&)>& matches)
{
    // Without the FollowSymlinks flag the iterator does not enter linked folders, so a link back
    // to a parent cannot make it loop.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (matches(it.next()))
            return true;
    }
    return false;
}

}  // namespace file_moves_detail

using namespace file_moves_detail;

QString MoveFileTo(const QString& source, const QString& target)
{
    if (!QFileInfo::exists(source)) {
        errno = ENOENT;
        return {};
    }
    if (!QDir().mkpath(QFileInfo(target).path()))
        return {};
    for (int attempt = 0; attempt < kMoveAttempts; ++attempt) {
        const QString free = MakeUniqueFileName(target);
        if (MovePathW(source, free))
            return free;
        // The exists checks below can change errno, so the error of the move is kept first.
        const int error = errno;
        // Only a name taken since it was found free is worth another try.
        if (!QFileInfo::exists(source) || !QFileInfo::exists(free)) {
            errno = error;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

bool RenameInPlace(const QString& from, const QString& to)
{
    if (from == to)
        return true;
    if (MovePathW(from, to))
        return true;
    const int error = errno;
    // Where letter case is ignored, song.mp3 and Song.mp3 are one entry, and the move is refused
    // because its target exists. Where case counts they can be two files; SameEntry then returns
    // false and the rename fails instead of going through the temporary name.
    if (from.compare(to, Qt::CaseInsensitive) != 0 || !SameEntry(from, to)) {
        errno = error;
        return false;
    }
    const QFileInfo info(from);
    const QString temporary
        = MakeUniqueFileName(JoinPath(info.path(), QStringLiteral(".zv-rename-") + info.fileName()));
    if (!MovePathW(from, temporary))
        return false;
    if (MovePathW(temporary, to))
        return true;
    // The second step failed, so the old name is put back rather than leaving the entry under the
    // temporary one.
    MovePathW(temporary, from);
    return false;
}

QString MoveFailureReason(int error)
{
    switch (error) {
    case EEXIST:
    case ENOTEMPTY:
        return QStringLiteral("a file of that name exists");
    case ENAMETOOLONG:
        return QStringLiteral("the name is too long");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("the folder cannot be written");
    case ENOENT:
        return QStringLiteral("the file is no longer there");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

bool FolderHoldsAudioFiles(const QString& folder)
{
    return AnyFileBelow(folder, [](const QString& path) { return IsSupportedAudioFile(path); });
}

bool FolderHoldsMp3Files(const QString& folder)
{
    return AnyFileBelow(folder,
                        [](const QString& path) { return path.endsWith(u".mp3", Qt::CaseInsensitive); });
}

int MoveRemainingFiles(const QString& folder, const QString& destination)
{
    int moved = 0;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files) {
        // A file that cannot be moved stays in its folder and is not counted.
        if (!MoveFileTo(JoinPath(folder, name), JoinPath(destination, name)).isEmpty())
            ++moved;
    }
    return moved;
}

bool TrashFolderIfEmpty(const QString& folder)
{
    // Hidden and system entries count as content, so a folder with only a hidden file in it is
    // kept.
    if (!QDir(folder).exists()
        || !QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return false;
    return ShellDeleteToRecycleBin(folder, true);
}

bool MakeOwnerWritable(const QString& path)
{
    struct stat st {};
    const QByteArray native = EncodeFileNameBytes(path);
    if (::stat(native.constData(), &st) != 0)
        return false;
    // The mask drops the file type bits and keeps the permissions: 0444 becomes 0644.
    if ((st.st_mode & S_IWUSR) == 0 && ::chmod(native.constData(), (st.st_mode & 07777) | S_IWUSR) != 0)
        return false;
    // The owner's bit does not help a process running as another user, so access has the last
    // word.
    return ::access(native.constData(), W_OK) == 0;
}

QString RenameFolderFailedTitle()
{
    return QStringLiteral("Renaming Folder");
}

QString RenameFolderFailedText()
{
    return QStringLiteral("Unable to rename folder!\n\rPlease make sure that it is not in use by any "
                          "application and try again");
}

QString RenameFolderAfterTag(const QString& folder, const QString& pattern, const TRenameOptions& options)
{
    const QString file = FirstAudioFile(folder, kFolderSearchDepth);
    if (file.isEmpty())
        return {};
    TMP3Tag tag;
    tag.LoadFromFile(file);
    if (!tag.Valid)
        return {};
    QString name;
    tag.FormatFileName(pattern, options.CutWholeWords, options.MaxArtist, options.MaxAlbum, false, false, 60,
                       90, false, false, false, QString(), name);
    // Joined to the parent, a dot name would mean the parent itself or the folder above it.
    if (name.isEmpty() || name == u"." || name == u"..")
        return {};
    // The folder must come without a trailing slash: for "/m/a/" path() gives "/m/a", and the
    // target would lie inside the folder being renamed.
    const QString parent = QFileInfo(folder).path();
    const QString target = JoinPath(parent, name);
    if (!RenameInPlace(folder, target))
        return {};
    return target;
}
