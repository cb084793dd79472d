#include "foundation/system/places.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(Places, VolumeKindsFollowTheFileSystemMountPointAndDevice)
{
    struct Case {
        const char* fileSystem;
        const char* mountPoint;
        bool removable;
        bool block;
        TVolumeKind kind;
    };
    const Case cases[] = {
        {"ext4", "/", false, true, TVolumeKind::Fixed},
        {"ext4", "/data", true, true, TVolumeKind::Removable},
        {"vfat", "/media/stick", false, true, TVolumeKind::Removable},
        {"vfat", "/run/media/me/stick", false, true, TVolumeKind::Removable},
        {"iso9660", "/mnt/cd", false, true, TVolumeKind::CD},
        {"udf", "/mnt/dvd", false, true, TVolumeKind::CD},
        {"nfs4", "/net/music", false, false, TVolumeKind::Network},
        {"cifs", "/mnt/share", false, false, TVolumeKind::Network},
        {"fuse.sshfs", "/mnt/ssh", false, false, TVolumeKind::Network},
        {"fuse.gvfsd-fuse", "/run/user/1000/gvfs", false, false, TVolumeKind::Network},
        {"tmpfs", "/tmp", false, false, TVolumeKind::RAM},
        {"ramfs", "/ram", false, false, TVolumeKind::RAM},
        {"overlay", "/", false, false, TVolumeKind::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mountPoint);
        EXPECT_EQ(VolumeKindOf(QString::fromLatin1(c.fileSystem), QString::fromLatin1(c.mountPoint),
                               c.removable, c.block),
                  c.kind);
    }
}

TEST(Places, MusicFolderFallsBackToDocumentsAndNeverToHome)
{
    // The test's XDG folders are fresh: neither folder exists yet.
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir(music).removeRecursively();
    QDir(documents).removeRecursively();
    EXPECT_EQ(MusicOrDocumentsFolder(), QString());
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(MusicOrDocumentsFolder(), QDir::cleanPath(documents));
    ASSERT_TRUE(QDir().mkpath(music));
    EXPECT_EQ(MusicOrDocumentsFolder(), QDir::cleanPath(music));
    QDir(music).removeRecursively();
    QDir(documents).removeRecursively();
}
