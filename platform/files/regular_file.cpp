/*
 * Opens first and then checks the open descriptor rather than the path, so the file checked is the
 * one the caller gets.
 */
#include "platform/files/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const QByteArray& nativePath, int flags, mode_t permissions, qint64* size)
{
    if (nativePath.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    int fd;
    do {
        fd = ::open(nativePath.constData(), flags | O_CLOEXEC | O_NONBLOCK, permissions);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    if (size)
        *size = st.st_size;
    return fd;
}
