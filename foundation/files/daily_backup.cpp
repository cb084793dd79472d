/*
 * Keeps up to four numbered generations of a file beside it. MakeBackupFileEx compares checksums,
 * has RotateBackupFile free the "bk1" name, then moves or copies the file there. Results are
 * judged by which entries exist afterwards, not by what the move or copy returned.
 */
#include "foundation/files/daily_backup.h"
#include "platform/files/file_name_bytes.h"

#include "foundation/files/digests.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"


#include <unistd.h>

namespace {

bool removeEntry(const QString& path)
{
    return ::unlink(EncodeFileNameBytes(path).constData()) == 0;
}

}  // namespace

bool RotateBackupFile(const QString& path, int levels)
{
    if (!EntryExistsW(path))
        return true;
    // isDigit also accepts digits of other scripts, hence the test against '9'.
    if (path.size() <= 5 || !path.back().isDigit() || path.back().unicode() > '9')
        return false;
    const int digit = path.back().unicode() - '0';
    const QString next = path.left(path.size() - 1) + QString::number(digit + 1);
    if (EntryExistsW(next)) {
        // From "bk1" with levels 3, the calls reach "bk3" with levels 1, which deletes "bk4"; then
        // 3, 2 and 1 each move up.
        if (levels > 1)
            RotateBackupFile(next, levels - 1);
        else
            removeEntry(next);
        if (EntryExistsW(next))
            return false;
    }
    MovePathW(path, next);
    return !EntryExistsW(path);
}

bool MakeBackupFileEx(const QString& path, QString& backupPath, bool& made, int minutes, bool move)
{
    made = false;
    backupPath.clear();
    if (!FileExistsW(path))
        return false;
    const quint32 crc = CRC32OfFile(path);
    if (crc == 0)
        return false;
    backupPath = ChangeFileExtW(path, QStringLiteral("bk1"));
    if (EntryExistsW(backupPath)) {
        // For minutes 1440 the limit is 86400 seconds ago; a younger "bk1" ends the call with
        // false.
        if (minutes > 0
            && !FileIsOlderThan(backupPath, QDateTime::currentDateTimeUtc().addSecs(-60LL * minutes)))
            return false;
        // An empty or unreadable old backup (CRC 0) is rotated away like any other; blocking
        // on it would stop every later backup.
        const quint32 backupCrc = CRC32OfFile(backupPath);
        // Here made stays false and path stays in place, even with move.
        if (backupCrc != 0 && backupCrc == crc)
            return true;
        if (!RotateBackupFile(backupPath, 3))
            return false;
    }
    if (move)
        MovePathW(path, backupPath);
    else
        CopyFileWithProgress(path, backupPath, true, false, TCopyProgress());
    if (!FileExistsW(backupPath))
        return false;
    // Moving and copying both keep the file's old write time, which would make a fresh backup look
    // old.
    TouchFileTimes(backupPath, true, true, true);
    made = true;
    return true;
}

bool MakeBackupFile(const QString& path, bool move, int minutes)
{
    QString backupPath;
    bool made = false;
    return MakeBackupFileEx(path, backupPath, made, minutes, move);
}
