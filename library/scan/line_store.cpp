#include "library/scan/line_store.h"

#include "foundation/files/daily_backup.h"

#include <QSaveFile>

#include <unistd.h>

bool SaveFileSafely(const QString& path, const QByteArray& content, int backupMinutes)
{
    if (backupMinutes > 0)
        MakeBackupFile(path, false, backupMinutes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The data must be on the disk before the rename makes it the store.
    if (file.write(content) != content.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
