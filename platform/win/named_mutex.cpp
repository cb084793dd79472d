#include "platform/win/named_mutex.h"

#include "platform/win/runtime_folder.h"
#include "platform/win/window_table.h"

#include <QCryptographicHash>
#include <QFile>

#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace win {

namespace {

// Never destroyed (see the window table).
struct Handles {
    std::mutex mutex;
    std::map<HANDLE, int> fds;  // handle -> lock file descriptor
    HANDLE last = 0;
};
Handles& gHandleState = *new Handles;
std::mutex& gHandlesMutex = gHandleState.mutex;
std::map<HANDLE, int>& gHandles = gHandleState.fds;
HANDLE& gLastHandle = gHandleState.last;

}  // namespace

void detail::ReleaseMutexHandles()
{
    for (const auto& [handle, fd] : gHandles)
        ::close(fd);
    delete &gHandleState;
}

namespace {

// The name becomes part of a file name: keep it to one harmless path component.
QString lockFileName(const QString& name)
{
    QString safe;
    for (const QChar c : name)
        safe += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) ? c
                                                                                         : QLatin1Char('_');
    // The digest keeps names apart that the cleaning above would make equal.
    const QByteArray digest
        = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex().left(8);
    return QStringLiteral("mutex-") + safe + QLatin1Char('-') + QString::fromLatin1(digest)
        + QStringLiteral(".lock");
}

}  // namespace

HANDLE CreateMutex(const QString& name, bool* alreadyExists)
{
    if (alreadyExists)
        *alreadyExists = false;
    const QString folder = RuntimeFolder();
    if (name.isEmpty() || folder.isEmpty())
        return kNoHandle;
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + lockFileName(name));
    // Close-on-exec: a program started by the holder must not inherit (and keep) the lock.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return kNoHandle;
    // flock locks belong to the open file, so a second open in this same process conflicts too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && alreadyExists)
        *alreadyExists = true;
    std::lock_guard lock(gHandlesMutex);
    HANDLE handle = ++gLastHandle;
    gHandles[handle] = fd;
    return handle;
}

bool CloseHandle(HANDLE handle)
{
    int fd = -1;
    {
        std::lock_guard lock(gHandlesMutex);
        auto it = gHandles.find(handle);
        if (it == gHandles.end())
            return false;
        fd = it->second;
        gHandles.erase(it);
    }
    ::close(fd);
    return true;
}

}  // namespace win
