/*
 * Reads a regular file's size and times through statx and keeps the process-wide list of file
 * filters.
 */
#include "tags/toolkit/foundation_bridge.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace tagbridge {

bool GetFileFindData(const QString& path, int64_t& size, uint64_t& creationTime, uint64_t& lastWriteTime)
{
    const QByteArray native = QFile::encodeName(path);
    struct statx st {};
    if (native.isEmpty() ||
        statx(AT_FDCWD, native.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0 ||
        !S_ISREG(st.stx_mode))
        return false;
    // FILETIME counts 100 ns from 1601-01-01, 11,644,473,600 s before the Unix epoch.
    auto fileTime = [](const struct statx_timestamp& t) {
        // The shift to 1601 comes before the cast, so times before 1970 stay positive; second 0 of
        // the Unix epoch gives 116,444,736,000,000,000.
        return (uint64_t(t.tv_sec + 11644473600LL) * 10000000ULL) + t.tv_nsec / 100;
    };
    size = static_cast<int64_t>(st.stx_size);
    lastWriteTime = fileTime(st.stx_mtime);
    // Not every file system records a birth time; the returned mask tells, and the write time
    // stands in.
    creationTime = (st.stx_mask & STATX_BTIME) ? fileTime(st.stx_btime) : lastWriteTime;
    return true;
}

QStringList& FileFilterList()
{
    static QStringList list;
    return list;
}

}  // namespace tagbridge
