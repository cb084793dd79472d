#include "foundation/system/mount_watch.h"

#include "tests/support/event_pump.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Lets the event loop run a few rounds: a descriptor still marked would be reported again in each.
void runRounds()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// A shell in a mount namespace of its own (an unprivileged user namespace, so no root is
// needed): each line it reads mounts, then unmounts, a tmpfs on the folder. Its table is
// /proc/PID/mountinfo, which the kernel marks like this process's own.
class PrivateMounts {
public:
    explicit PrivateMounts(const QString& folder)
    {
        shell_.setProgram(QStringLiteral("unshare"));
        shell_.setArguments({QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                             QStringLiteral("echo ready; read a; mount -t tmpfs none \"$0\" && echo mounted; "
                                            "read b; umount \"$0\" && echo unmounted; read c"),
                             folder});
        shell_.start();
        ready_ = shell_.waitForStarted() && said("ready");
    }
    ~PrivateMounts()
    {
        shell_.closeWriteChannel();
        if (!shell_.waitForFinished(5000))
            shell_.kill();
        shell_.waitForFinished();
    }
    bool ready() const { return ready_; }
    QString table() const { return QStringLiteral("/proc/%1/mountinfo").arg(shell_.processId()); }
    QByteArray errors() { return shell_.readAllStandardError(); }

    // The next step (mount, then unmount); true once the shell reports it done.
    bool step(const char* done)
    {
        shell_.write("\n");
        return said(done);
    }

private:
    bool said(const char* word)
    {
        return zv::test::pumpUntil([&] {
                   heard_ += shell_.readAllStandardOutput();
                   return heard_.contains(word) || shell_.state() == QProcess::NotRunning;
               })
            && heard_.contains(word);
    }

    QProcess shell_;
    QByteArray heard_;
    bool ready_ = false;
};

TEST(MountWatch, AMountAndAnUnmountAreEachToldOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PrivateMounts mounts(folder.path());
    if (!mounts.ready())
        GTEST_SKIP() << "no unprivileged mount namespace here (unshare -rm): " << mounts.errors().constData();
    int told = 0;
    TMountWatch watch([&told] { ++told; }, mounts.table());
    ASSERT_TRUE(watch.Watching());
    // Nothing changed yet: the mark of the open is drained, so no change is told.
    runRounds();
    EXPECT_EQ(told, 0);

    ASSERT_TRUE(mounts.step("mounted")) << mounts.errors().constData();
    EXPECT_TRUE(zv::test::pumpUntil([&] { return told >= 1; })) << "the mount is told";
    runRounds();
    EXPECT_EQ(told, 1) << "told once: the table was read again, which clears the mark";

    ASSERT_TRUE(mounts.step("unmounted")) << mounts.errors().constData();
    EXPECT_TRUE(zv::test::pumpUntil([&] { return told >= 2; })) << "the unmount is told";
    runRounds();
    EXPECT_EQ(told, 2);
}

TEST(MountWatch, ATableThatCannotBeOpenedIsNotWatched)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    bool told = false;
    TMountWatch watch([&told] { told = true; }, folder.filePath(QStringLiteral("no-such-table")));
    EXPECT_FALSE(watch.Watching());
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}

TEST(MountWatch, ThisProcessTableIsWatched)
{
    TMountWatch watch([] {});
    EXPECT_EQ(watch.Watching(), QDir(QStringLiteral("/proc/self")).exists());
}

}  // namespace
