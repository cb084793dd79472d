#include "platform/files/save_lock.h"

#include "platform/files/file_name_bytes.h"

#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// A file this thread holds locked: how many TFileSaveLock objects hold it, and the locked
// descriptors (the file first, then each copy that replaced it during the save).
struct THeldFile {
    int Holders = 0;
    std::vector<int> Descriptors;
};

thread_local QHash<QString, THeldFile> tHeld;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens and locks the file the name leads to; -1 when it is gone or no regular file.
int LockNamedFile(const QByteArray& native)
{
    // The name may come to lead to a new copy while this waits on the file it had: then the
    // lock is taken again on what the name leads to now.
    for (;;) {
        const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return -1;
        int rc;
        do
            rc = ::flock(fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        struct stat locked {};
        struct stat named {};
        if (rc != 0 || ::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)
            || ::stat(native.constData(), &named) != 0) {
            ::close(fd);
            return -1;
        }
        if (SameFile(locked, named))
            return fd;
        ::close(fd);
    }
}

}  // namespace

TFileSaveLock::~TFileSaveLock()
{
    Unlock();
}

bool TFileSaveLock::Lock(const QString& path)
{
    Unlock();
    const QString target = CanonicalFileName(path);
    if (target.isEmpty())
        return false;
    const QByteArray native = EncodeFileNameBytes(target);
    struct stat named {};
    if (::stat(native.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return false;
    auto held = tHeld.find(target);
    if (held == tHeld.end()) {
        const int fd = LockNamedFile(native);
        if (fd < 0)
            return false;
        held = tHeld.insert(target, THeldFile {0, {fd}});
    }
    ++held->Holders;
    target_ = target;
    return true;
}

void TFileSaveLock::Unlock()
{
    if (target_.isEmpty())
        return;
    auto held = tHeld.find(target_);
    if (held != tHeld.end() && --held->Holders == 0) {
        // Closing the last descriptor of each open file releases its lock.
        for (const int fd : held->Descriptors)
            ::close(fd);
        tHeld.erase(held);
    }
    target_.clear();
}

bool TFileSaveLock::TakeOverReplacement(const QString& target, int fd)
{
    auto held = tHeld.find(target);
    if (held == tHeld.end())
        return false;
    held->Descriptors.push_back(fd);
    return true;
}
