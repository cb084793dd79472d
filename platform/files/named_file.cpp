/*
 * Opens files through OpenRegularFile under their encoded names and hands the descriptor to a
 * QFile, which closes it.
 */
#include "platform/files/named_file.h"

#include "platform/files/file_name_bytes.h"
#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

bool OpenNamedFileForReading(QFile& file, const QString& path)
{
    const int fd = OpenRegularFile(EncodeFileNameBytes(path), O_RDONLY);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool WriteNewNamedFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray native = EncodeFileNameBytes(path);
    // O_EXCL means a descriptor comes back only for a file created here, so the unlink below
    // cannot hit an older one.
    const int fd = OpenRegularFile(native, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0)
        return false;
    bool written = false;
    {
        // This scope ends the QFile, closing its descriptor, before a failed file is removed.
        QFile file;
        if (file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
            written = file.write(bytes) == bytes.size() && file.flush();
        else
            ::close(fd);
    }
    if (!written)
        ::unlink(native.constData());
    return written;
}
