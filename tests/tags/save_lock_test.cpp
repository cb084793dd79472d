// The save lock: it keeps the one file being saved, not its folder; a saver that replaces the
// file keeps the new one locked until its save ends; a saver that waited on a file that was
// replaced meanwhile ends up holding the new one.
#include "platform/files/replacement_copy.h"
#include "platform/files/save_lock.h"
#include "tests/support/files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Whether another open file description could take an exclusive flock on `path` now.
bool Free(const QString& path, int flags = O_RDONLY)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

ino_t Inode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Whether a flock request waits on the file with inode `inode` (the kernel lists waiters
// with "->").
bool SomeoneWaitsOn(ino_t inode)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray needle = ':' + QByteArray::number(quint64(inode)) + ' ';
    for (const QByteArray& line : locks.readAll().split('\n'))
        if (line.contains("->") && line.contains("FLOCK") && line.contains(needle))
            return true;
    return false;
}

}  // namespace

TEST(SaveLock, KeepsTheFileNotItsFolder)
{
    const QString a = zv::test::writeFile(QStringLiteral("lock/a.mp3"), "a");
    const QString b = zv::test::writeFile(QStringLiteral("lock/b.mp3"), "b");
    const QString folder = QFileInfo(a).path();
    TFileSaveLock lock;
    ASSERT_TRUE(lock.Lock(a));
    EXPECT_FALSE(Free(a));
    EXPECT_TRUE(Free(folder, O_RDONLY | O_DIRECTORY));
    EXPECT_TRUE(Free(b));
    // Another thread saves the other file of the folder meanwhile.
    std::async(std::launch::async, [&] {
        TFileSaveLock other;
        EXPECT_TRUE(other.Lock(b));
        EXPECT_FALSE(Free(b));
    }).get();
    // Nested in this thread: no wait on itself; the file stays locked until the outer one ends.
    {
        TFileSaveLock inner;
        EXPECT_TRUE(inner.Lock(a));
    }
    EXPECT_FALSE(Free(a));
    lock.Unlock();
    EXPECT_TRUE(Free(a));
    EXPECT_FALSE(
        TFileSaveLock().Lock(zv::test::writeFile(QStringLiteral("lock/x"), "") + QStringLiteral("-gone")));
}

TEST(SaveLock, AReplacingSaverKeepsTheNewFileLockedUntilItsSaveEnds)
{
    const QString a = zv::test::writeFile(QStringLiteral("lock/a.mp3"), "old");
    const ino_t before = Inode(a);
    TFileSaveLock lock;
    ASSERT_TRUE(lock.Lock(a));
    TReplacementCopy copy;
    ASSERT_TRUE(copy.Open(a));
    ASSERT_EQ(::write(copy.Handle(), "new", 3), 3);
    ASSERT_TRUE(copy.Commit());
    ASSERT_NE(Inode(a), before);
    EXPECT_EQ(zv::test::readFile(a), QByteArray("new"));
    EXPECT_FALSE(Free(a));
    lock.Unlock();
    EXPECT_TRUE(Free(a));

    // Without a save lock the copy lets go of the file at once.
    TReplacementCopy alone;
    ASSERT_TRUE(alone.Open(a));
    ASSERT_TRUE(alone.Commit());
    EXPECT_TRUE(Free(a));
}

TEST(SaveLock, AWaiterOnAReplacedFileLocksTheNewOne)
{
    const QString a = zv::test::writeFile(QStringLiteral("lock/a.mp3"), "old");
    const QString next = zv::test::writeFile(QStringLiteral("lock/next"), "new");
    // Another saver holds the old file.
    const int old = ::open(QFile::encodeName(a).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(old, 0);
    ASSERT_EQ(::flock(old, LOCK_EX), 0);
    const ino_t oldInode = Inode(a);

    std::promise<void> release;
    std::promise<bool> locked;
    std::thread waiter([&] {
        TFileSaveLock lock;
        locked.set_value(lock.Lock(a));
        release.get_future().wait();
    });
    while (!SomeoneWaitsOn(oldInode))
        std::this_thread::yield();
    // The other saver puts its copy in place and lets go.
    ASSERT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(a).constData()), 0);
    ::close(old);

    EXPECT_TRUE(locked.get_future().get());
    EXPECT_FALSE(Free(a)) << "the waiter holds the file the name leads to now";
    release.set_value();
    waiter.join();
    EXPECT_TRUE(Free(a));
}
