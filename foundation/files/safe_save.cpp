#include "foundation/files/safe_save.h"

#include "foundation/files/daily_backup.h"
#include "platform/files/replacement_copy.h"

#include <QFile>

#include <cerrno>

#include <unistd.h>

bool SaveFileSafely(const QString& path, const QByteArray& content, int backupMinutes)
{
    if (!QFile::exists(path)) {
        // The copy takes its owner and permissions from the file it replaces, so a new store
        // starts as an empty file of our own.
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
    }
    if (backupMinutes > 0)
        MakeBackupFile(path, false, backupMinutes);
    TReplacementCopy copy;
    if (!copy.Open(path, TReplacementCopy::HardLinks::Part))
        return false;
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t count = ::write(copy.Handle(), content.constData() + written,
                                      static_cast<size_t>(content.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += count;
    }
    return copy.Commit();
}
