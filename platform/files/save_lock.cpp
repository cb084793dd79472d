#include "platform/files/save_lock.h"

#include "platform/files/file_name_bytes.h"

#include <QHash>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folders this thread holds locked, with how many TFileSaveLock objects hold each.
thread_local QHash<QString, int> tHeld;

}  // namespace

TFileSaveLock::~TFileSaveLock()
{
    Unlock();
}

bool TFileSaveLock::Lock(const QString& path)
{
    Unlock();
    const QString target = CanonicalFileName(path);
    const QByteArray native = EncodeFileNameBytes(target);
    struct stat st {};
    if (target.isEmpty() || ::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A canonical path always holds a slash; the root's own files have "/" as folder.
    const QString folder = target.left(std::max(target.lastIndexOf(QLatin1Char('/')), qsizetype(1)));
    auto held = tHeld.find(folder);
    if (held != tHeld.end()) {
        ++*held;
        folder_ = folder;
        return true;
    }
    const int fd = ::open(EncodeFileNameBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    folder_ = folder;
    tHeld.insert(folder, 1);
    return true;
}

void TFileSaveLock::Unlock()
{
    if (folder_.isEmpty())
        return;
    auto held = tHeld.find(folder_);
    if (held != tHeld.end() && --*held == 0)
        tHeld.erase(held);
    if (fd_ >= 0)
        ::close(fd_);  // the last descriptor of the open folder releases the lock
    fd_ = -1;
    folder_.clear();
}
