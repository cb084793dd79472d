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
