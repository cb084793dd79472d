#include "platform/files/save_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Files this thread holds locked, with how many TFileSaveLock objects hold each.
thread_local QHash<QString, int> tHeld;

// A save that replaced the file between our open and our lock is seen this many times at most
// before we give up: each round means another process finished a whole save.
constexpr int kAttempts = 1000;

bool SameFile(int fd, const QByteArray& path)
{
    struct stat held {
    }, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

}  // namespace

TFileSaveLock::~TFileSaveLock()
{
    Unlock();
}

bool TFileSaveLock::Lock(const QString& path)
{
    Unlock();
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return false;
    auto held = tHeld.find(target);
    if (held != tHeld.end()) {
        ++*held;
        target_ = target;
        nested_ = true;
        return true;
    }
    const QByteArray name = QFile::encodeName(target);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        int rc;
        do
            rc = ::flock(fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        if (rc == 0 && SameFile(fd, name)) {
            fd_ = fd;
            target_ = target;
            tHeld.insert(target, 1);
            return true;
        }
        ::close(fd);
        if (rc != 0)
            return false;
    }
    return false;
}

void TFileSaveLock::Unlock()
{
    if (target_.isEmpty())
        return;
    auto held = tHeld.find(target_);
    if (held != tHeld.end() && --*held == 0)
        tHeld.erase(held);
    if (!nested_ && fd_ >= 0)
        ::close(fd_);  // closing the last descriptor of the open file releases the lock
    fd_ = -1;
    nested_ = false;
    target_.clear();
}
