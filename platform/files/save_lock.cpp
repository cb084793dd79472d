#include "platform/files/save_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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
    const QFileInfo target(QFileInfo(path).canonicalFilePath());
    if (target.filePath().isEmpty() || !target.isFile())
        return false;
    const QString folder = target.path();
    auto held = tHeld.find(folder);
    if (held != tHeld.end()) {
        ++*held;
        folder_ = folder;
        return true;
    }
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
