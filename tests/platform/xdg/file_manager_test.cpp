/*
 * Checks that a file is shown through the file manager service when one is on the bus, and that a
 * folder is opened when none is. The fixture starts the bus, puts in a folder opener that records
 * its argument, and writes one song file. The tests open named connections to that bus, pass one
 * to ShowInFileManager, and compare what the fake service and the opener recorded.
 */
#include "platform/xdg/file_manager.h"
#include "tests/support/ci_gate.h"
#include "tests/support/files.h"
#include "tests/support/test_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// "Explore": the file manager's ShowItems on a private session bus, else the folder opened.

namespace {

// The desktop's file manager as far as ShowItems goes: records what it was asked to show.
class FakeFileManager final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // False leaves the message unhandled, and QtDBus then answers the caller with an error.
        if (message.member() != QLatin1String("ShowItems"))
            return false;
        shown += message.arguments().value(0).toStringList();
        connection.send(message.createReply());
        return true;
    }
    QStringList shown;
};

class FileManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ZV_REQUIRE_TOOL(bus.Start(QProcessEnvironment::systemEnvironment()), bus.Why().toStdString());
        SetFolderOpener([this](const QString& folder) {
            opened.append(folder);
            return true;
        });
        file = dir.filePath(QStringLiteral("Album/01 Song.mp3"));
        zv::test::writeAll(file, "x");
    }
    // The opener set above captures this fixture, so it must be replaced before the fixture is
    // destroyed.
    void TearDown() override { SetFolderOpener({}); }

    QDBusConnection connect(const QString& name)
    {
        return QDBusConnection::connectToBus(bus.Address(), name);
    }

    TTestSessionBus bus;
    QTemporaryDir dir;
    QString file;
    QStringList opened;
};

TEST_F(FileManagerTest, AFileIsShownSelectedByTheFileManager)
{
    QDBusConnection service = connect(QStringLiteral("file-manager"));
    FakeFileManager manager;
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    QDBusConnection client = connect(QStringLiteral("client"));

    // The call blocks its thread; the service answers from this one's event loop.
    std::atomic<bool> finished {false};
    // A plain bool is enough: it is written before the atomic flag is set and read after the join.
    bool done = false;
    std::thread caller([&] {
        done = ShowInFileManager(file, client);
        finished = true;
    });
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    caller.join();
    EXPECT_TRUE(done);
    // The service gets a file URL, not a plain path.
    EXPECT_EQ(manager.shown, QStringList {QUrl::fromLocalFile(file).toString()});
    EXPECT_TRUE(opened.isEmpty());
    // Qt keeps a connection under its name until told otherwise, and would hand the old one to a
    // later connectToBus with that name.
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
}

TEST_F(FileManagerTest, WithoutAFileManagerTheFolderOpens)
{
    QDBusConnection client = connect(QStringLiteral("lonely"));
    EXPECT_TRUE(ShowInFileManager(file, client));
    EXPECT_TRUE(ShowInFileManager(dir.filePath(QStringLiteral("Album")), client));
    EXPECT_FALSE(ShowInFileManager(dir.filePath(QStringLiteral("gone.mp3")), client));
    const QString album = QDir(dir.filePath(QStringLiteral("Album"))).absolutePath();
    // Two entries for three calls: the song's folder, then the folder asked for itself. The
    // missing file opens nothing.
    EXPECT_EQ(opened, (QStringList {album, album}));
    QDBusConnection::disconnectFromBus(QStringLiteral("lonely"));
}

}  // namespace
