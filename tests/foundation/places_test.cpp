/*
 * Checks how mounted volumes are classified, which of them are listed or accepted as copy targets,
 * and where the user's standard folders are found. The volume rules are tested with made-up rows
 * that do not depend on the machine's disks, while the computer and network places are read from
 * the live system. The folder tests create and remove real folders, and their later checks rely on
 * what the earlier steps left on disk, so the order of the steps matters.
 */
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
    // Several clues are weighed. ext4 is Fixed until the removable flag is set, while vfat below
    // /media or /run/media is Removable without that flag. Disc file systems are told by their
    // name, even under /mnt and with the flag off. overlay has no block device behind it and fits
    // none of the other kinds, so it is Unknown.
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
        // One assertion serves the whole table, so the mount point is added to the message to tell
        // which row failed.
        SCOPED_TRACE(c.mountPoint);
        EXPECT_EQ(VolumeKindOf(QString::fromLatin1(c.fileSystem), QString::fromLatin1(c.mountPoint),
                               c.removable, c.block),
                  c.kind);
    }
}

TEST(Places, OnlyTheVolumesAFileManagerListsAreShown)
{
    struct Case {
        const char* mountPoint;
        const char* fileSystem;
        TVolumeKind kind;
        bool shown;
    };
    // The place of the mount counts as well as the kind: a Fixed volume is shown at /home/me/Disk,
    // but not at /home/me itself. /home/meter/x merely begins with the same letters as the home
    // folder, so the comparison must respect the slash. Being under /media does not help a
    // squashfs or tmpfs mount.
    const Case cases[] = {
        {"/media/stick", "vfat", TVolumeKind::Removable, true},
        {"/run/media/me/Music", "ext4", TVolumeKind::Removable, true},
        {"/media/cdrom", "iso9660", TVolumeKind::CD, true},
        {"/home/me/nas", "fuse.sshfs", TVolumeKind::Network, true},
        {"/home/me/Disk", "ext4", TVolumeKind::Fixed, true},
        // The machine's own mount points.
        {"/", "ext4", TVolumeKind::Fixed, false},
        {"/boot/efi", "vfat", TVolumeKind::Fixed, false},
        {"/home", "ext4", TVolumeKind::Fixed, false},
        {"/home/me", "ext4", TVolumeKind::Fixed, false},
        {"/home/meter/x", "ext4", TVolumeKind::Fixed, false},
        {"/etc/hosts", "ext4", TVolumeKind::Fixed, false},
        {"/mnt/sandbox/tools", "ext4", TVolumeKind::Fixed, false},
        // Pseudo, RAM and container file systems, and hidden folders.
        {"/media/snap", "squashfs", TVolumeKind::Fixed, false},
        {"/home/me/box", "overlay", TVolumeKind::Unknown, false},
        {"/media/ram", "tmpfs", TVolumeKind::RAM, false},
        {"/home/me/.cache/doc", "fuse.portal", TVolumeKind::Fixed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mountPoint);
        TVolume volume;
        volume.MountPoint = QString::fromLatin1(c.mountPoint);
        volume.FileSystem = QString::fromLatin1(c.fileSystem);
        volume.Kind = c.kind;
        // The home folder is passed in, so the rows with /home/me give the same answer whoever
        // runs the test.
        EXPECT_EQ(ShownByFileManagers(volume, QStringLiteral("/home/me")), c.shown);
    }
    // This machine's computer place: below its folders and "/", only volumes a file manager lists.
    const QStringList computer = PlaceFolders(TPlaceKind::Computer);
    const qsizetype root = computer.indexOf(QStringLiteral("/"));
    // The position of "/" divides the fixed folders from the volumes below. With -1 as the
    // divider, a volume mounted on one of the fixed folders would be checked too.
    ASSERT_GE(root, 0);
    for (const TVolume& volume : MountedVolumes()) {
        SCOPED_TRACE(volume.MountPoint.toStdString());
        // indexOf gives -1 for a volume that is not listed, and "/" itself sits exactly at root,
        // so both are passed over.
        if (computer.indexOf(volume.MountPoint) > root) {
            EXPECT_TRUE(ShownByFileManagers(volume, QDir::homePath()));
        }
    }
}

TEST(Places, AUserCopiesToTheVolumesMountedForThemOrByHandInMnt)
{
    // The volume must lie exactly one level below /mnt, or below the user's own folder in /media
    // or /run/media. An empty user still gets /mnt/player, but /media//STICK must not pass as a
    // volume of a user without a name: cleaned, it is /media/STICK.
    const struct {
        const char* mountPoint;
        const char* user;
        bool copyTarget;
    } cases[] = {
        {"/media/me/STICK", "me", true},
        {"/media/me/STICK/", "me", true},
        {"/run/media/me/CARD", "me", true},
        {"/mnt/player", "me", true},
        {"/mnt/player", "", true},
        {"/media/other/STICK", "me", false},  // another user's
        {"/media/me", "me", false},  // the user's folder itself
        {"/media/me/a/b", "me", false},  // a mount inside a volume
        {"/mnt", "me", false},
        {"/mnt/a/b", "me", false},
        {"/", "me", false},
        {"/boot/efi", "me", false},
        {"/media/STICK", "me", false},
        {"/media//STICK", "", false},
        {"/run/media/me", "me", false},
        {"/media/../mnt/x", "me", true},  // cleaned first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mountPoint);
        EXPECT_EQ(UserCopyVolume(QString::fromLatin1(c.mountPoint), QString::fromLatin1(c.user)),
                  c.copyTarget);
    }
    EXPECT_FALSE(CurrentUserName().isEmpty());
}

TEST(Places, MusicFolderFallsBackToDocumentsAndNeverToHome)
{
    // The test's XDG folders are fresh: neither folder exists yet.
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The first check needs both folders to be absent, and another test in the same process may
    // have created them.
    QDir(music).removeRecursively();
    QDir(documents).removeRecursively();
    EXPECT_EQ(MusicOrDocumentsFolder(), QString());
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(MusicOrDocumentsFolder(), QDir::cleanPath(documents));
    // Documents still exists at this point, so the changed answer shows that music wins when both
    // are present.
    ASSERT_TRUE(QDir().mkpath(music));
    EXPECT_EQ(MusicOrDocumentsFolder(), QDir::cleanPath(music));
    QDir(music).removeRecursively();
    QDir(documents).removeRecursively();
}

TEST(Places, TheSpecialFolderTestFindsTheFirstPlaceHoldingAPath)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString desktop
        = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    const QString music = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
    // Must come before the removal below: if the desktop were the home folder itself,
    // removeRecursively would delete the whole home.
    ASSERT_TRUE(desktop.startsWith(home + QLatin1Char('/')));  // the test's private home
    // Without a desktop folder the desktop is the home folder, which holds nothing here.
    QDir(desktop).removeRecursively();
    EXPECT_EQ(PlaceFolder(TPlaceKind::Desktop), home);
    EXPECT_FALSE(SpecialFolderOf(home + QStringLiteral("/Albums")).has_value());

    // mkpath creates the missing parents too, so the desktop folder exists again and the fallback
    // to home ends.
    ASSERT_TRUE(QDir().mkpath(desktop + QStringLiteral("/Mixes")));
    ASSERT_TRUE(QDir().mkpath(music + QStringLiteral("/ABBA/Gold")));
    // A kind of nullopt means that no place may be found. A place holds itself, as the desktop row
    // shows, and also folders several levels down, such as ABBA/Gold in music.
    const struct {
        QString path;
        std::optional<TPlaceKind> kind;
        QString folder;
    } cases[] = {
        {desktop + QStringLiteral("/Mixes"), TPlaceKind::Desktop, desktop},
        {desktop, TPlaceKind::Desktop, desktop},
        {music + QStringLiteral("/ABBA/Gold"), TPlaceKind::Music, music},
        {music + QStringLiteral("Box"), std::nullopt, QString()},  // a name that merely starts alike
        {music.toUpper(), std::nullopt, QString()},  // paths compare exactly
        {home, std::nullopt, QString()},
        {QStringLiteral("/srv/music"), std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const std::optional<TSpecialFolder> found = SpecialFolderOf(c.path);
        // Stops the test on a mismatch, because the kind of the row is dereferenced below as soon
        // as something was found.
        ASSERT_EQ(found.has_value(), c.kind.has_value());
        if (found) {
            EXPECT_EQ(found->Kind, *c.kind);
            EXPECT_EQ(found->Folder, c.folder);
        }
    }
    // The virtual places have no folder; the computer lists home, music and "/" at its top.
    EXPECT_EQ(PlaceFolder(TPlaceKind::Computer), QString());
    EXPECT_EQ(PlaceFolder(TPlaceKind::Network), QString());
    const QStringList computer = PlaceFolders(TPlaceKind::Computer);
    ASSERT_GE(computer.size(), 3);
    // What follows the first three entries depends on the volumes of the machine, so just the
    // fixed top is compared.
    EXPECT_EQ(computer.mid(0, 3), (QStringList {home, music, QStringLiteral("/")}));
    EXPECT_EQ(PlaceFolders(TPlaceKind::Desktop), QStringList {desktop});
    // On a machine without network shares the list is empty and this loop checks nothing.
    for (const QString& share : PlaceFolders(TPlaceKind::Network))
        EXPECT_NE(share, QStringLiteral("/"));
    // Folders on disk outlast the test, so those made here are taken away again.
    QDir(desktop).removeRecursively();
    QDir(music).removeRecursively();
}
