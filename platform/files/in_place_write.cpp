/*
 * Records which bytes of a file a change touches and overwrites bytes in place. Add must be called
 * with rising offsets, since First keeps the earliest find while Last takes the newest.
 */
#include "platform/files/in_place_write.h"

#include "platform/files/file_name_bytes.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void TChangedBytes::Add(const QByteArray& now, const QByteArray& then, int64_t offset)
{
    qsizetype lo = 0;
    const qsizetype n = std::min(now.size(), then.size());
    while (lo < n && now[lo] == then[lo])
        ++lo;
    if (lo == n)
        return;
    // The bytes at lo differ, so this scan stops there at the latest.
    qsizetype hi = n - 1;
    while (now[hi] == then[hi])
        --hi;
    if (First < 0)
        First = offset + lo;
    Last = offset + hi;
}

bool TChangedBytes::InOnePage() const
{
    const int64_t page = ::sysconf(_SC_PAGESIZE);
    // With 4096-byte pages, positions 4095 and 4096 lie in different pages.
    return First >= 0 && First / page == Last / page;
}

bool WriteInPlaceSynced(const QString& path, int64_t offset, const QByteArray& bytes)
{
    const int fd = ::open(EncodeFileNameBytes(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t n;
    do
        n = ::pwrite(fd, bytes.constData(), size_t(bytes.size()), offset);
    while (n < 0 && errno == EINTR);
    // A short write counts as failure, yet the sync and close still run.
    bool ok = n == bytes.size();
    ok = ::fdatasync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok;
}
