/*
 * Creates and cleans up the hidden files that writers keep beside a target. Prefix and RandomPart
 * build a name, and IsSideFile accepts only that form. CreateSideFile locks the new file, and
 * RemoveStaleSideFiles unlinks a matching entry when IsStale can take its lock or finds a link.
 * The lock lasts as long as the descriptor, so closing it early makes the file look stale.
 */
#include "platform/files/side_files.h"

#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kRandomLength = 6;
// Keeps the side file's name within the 255 bytes a folder entry may have.
constexpr qsizetype kNameBytes = 200;

QByteArray FolderOf(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    // For a file in the root, left(0) would give an empty folder name.
    return slash == 0 ? QByteArrayLiteral("/") : target.left(slash);
}

// ".<file name>~z<kind>", the file name cut to kNameBytes.
QByteArray Prefix(const QByteArray& target, SideFileKind kind)
{
    // Without a slash lastIndexOf gives -1, so mid(0) takes the whole target.
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    return '.' + name.left(kNameBytes) + "~z" + char(kind);
}

bool IsSideFile(const char* entry, const QByteArray& prefix)
{
    const QByteArray name(entry);
    // For "a.mp3" and kind 'v' the prefix ".a.mp3~zv" has 9 bytes, so only names of 15 bytes
    // match.
    if (!name.startsWith(prefix) || name.size() != prefix.size() + kRandomLength)
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// True when no writer holds the entry: its writer ended (a kill releases the lock with the
// process). A link of that name is no file of a writer.
bool IsStale(int folder, const char* entry)
{
    const int fd = ::openat(folder, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // O_NOFOLLOW makes opening a link fail with ELOOP; an entry that fails to open for another
    // reason is left alone.
    if (fd < 0)
        return errno == ELOOP;
    // LOCK_NB returns at once when a writer holds the lock, and the close below drops a lock
    // gained here.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

QByteArray RandomPart()
{
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray part(kRandomLength, '0');
    for (char& c : part)
        c = kDigits[QRandomGenerator::global()->bounded(36)];
    return part;
}

}  // namespace

void RemoveStaleSideFiles(const QByteArray& target, SideFileKind kind)
{
    const QByteArray prefix = Prefix(target, kind);
    DIR* dir = ::opendir(FolderOf(target).constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir))
        if (IsSideFile(entry->d_name, prefix) && IsStale(::dirfd(dir), entry->d_name))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    ::closedir(dir);
}

int CreateSideFile(const QByteArray& target, SideFileKind kind, mode_t mode, QByteArray& path)
{
    RemoveStaleSideFiles(target, kind);
    const QByteArray stem = FolderOf(target) + '/' + Prefix(target, kind);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = stem + RandomPart();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                return fd;
            ::close(fd);
            ::unlink(path.constData());
            path.clear();
            return -1;
        }
        // Only a taken name is worth another random part; other errors end the loop.
        if (errno != EEXIST)
            break;
    }
    path.clear();
    return -1;
}
