/*
 * Finds the user's folders and volumes by asking Qt's standard paths, the mounted volumes and
 * sysfs afresh on each call. existingLocation filters the XDG folders, while MountedVolumes builds
 * the volume list and has VolumeKindOf sort each entry by file system, mount point and device.
 * PlaceFolders joins both sources into the top entries of a tree, and SpecialFolderOf goes the
 * other way, from a path back to the place that holds it. Only constant tables are kept between
 * calls.
 */
#include "foundation/system/places.h"

#include "foundation/files/wide_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

QString existingLocation(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    // Without a user-dirs entry Qt answers the home folder itself, which is no music folder.
    if (folder.isEmpty() || QDir(folder) == QDir::home() || !QFileInfo(folder).isDir())
        return QString();
    return QDir::cleanPath(folder);
}

// "/dev/sdb1" -> the "removable" flag of its disk in sysfs.
bool deviceIsRemovable(const QByteArray& device)
{
    // File systems such as tmpfs or a network share name no /dev node, so there is no disk to look
    // up in sysfs.
    if (!device.startsWith("/dev/"))
        return false;
    QString name = QString::fromLocal8Bit(device.mid(5));
    // Only partitions have this file, and the flag belongs to the whole disk: "sdb1" resolves to a
    // path ending in "/block/sdb/sdb1", whose parent gives "sdb", while a plain "sdb" is kept as
    // it is.
    const QString partition = QStringLiteral("/sys/class/block/") + name + QStringLiteral("/partition");
    if (QFileInfo::exists(partition)) {
        // The disk is the partition's parent folder in sysfs.
        const QString resolved = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
        name = QFileInfo(QFileInfo(resolved).path()).fileName();
    }
    QFile flag(QStringLiteral("/sys/block/") + name + QStringLiteral("/removable"));
    // A flag file that cannot be opened counts as not removable.
    return flag.open(QIODevice::ReadOnly) && flag.read(1) == "1";
}

}  // namespace

QString MusicOrDocumentsFolder()
{
    const QString music = existingLocation(QStandardPaths::MusicLocation);
    return music.isEmpty() ? DocumentsFolder() : music;
}

QString DocumentsFolder()
{
    return existingLocation(QStandardPaths::DocumentsLocation);
}

// The first match wins, so the order of the tests matters: an iso9660 disc under /media is CD
// rather than Removable, and a cifs share mounted there is Removable rather than Network.
TVolumeKind VolumeKindOf(const QString& fileSystem, const QString& mountPoint, bool removableDevice,
                         bool blockDevice)
{
    static const QStringList network {QStringLiteral("nfs"),        QStringLiteral("nfs4"),
                                      QStringLiteral("cifs"),       QStringLiteral("smb3"),
                                      QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.gvfsd-fuse")};
    if (fileSystem == QLatin1String("iso9660") || fileSystem == QLatin1String("udf"))
        return TVolumeKind::CD;
    if (removableDevice || mountPoint.startsWith(QLatin1String("/media/"))
        || mountPoint.startsWith(QLatin1String("/run/media/")))
        return TVolumeKind::Removable;
    if (network.contains(fileSystem))
        return TVolumeKind::Network;
    if (fileSystem == QLatin1String("tmpfs") || fileSystem == QLatin1String("ramfs"))
        return TVolumeKind::RAM;
    // An ext4 volume on /dev/sda2 ends here as Fixed; proc, which has no device node, as Unknown.
    return blockDevice ? TVolumeKind::Fixed : TVolumeKind::Unknown;
}

std::vector<TVolume> MountedVolumes()
{
    std::vector<TVolume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady())
            continue;
        TVolume volume;
        volume.MountPoint = storage.rootPath();
        volume.FileSystem = QString::fromLatin1(storage.fileSystemType());
        const QByteArray device = storage.device();
        volume.Kind = VolumeKindOf(volume.FileSystem, volume.MountPoint, deviceIsRemovable(device),
                                   device.startsWith("/dev/"));
        // Drops proc, sysfs and the like, but also a root that lies on an overlay, so the list may
        // lack "/".
        if (volume.Kind == TVolumeKind::Unknown)
            continue;
        volume.FreeBytes = storage.bytesAvailable();
        volume.TotalBytes = storage.bytesTotal();
        if (volume.MountPoint == QLatin1String("/"))
            volumes.insert(volumes.begin(), volume);
        else
            volumes.push_back(volume);
    }
    return volumes;
}

bool ShownByFileManagers(const TVolume& volume, const QString& home)
{
    static const QStringList systemImages {QStringLiteral("squashfs"), QStringLiteral("overlay"),
                                           QStringLiteral("erofs")};
    // The "/." test catches a hidden folder at any depth, as in "/run/media/kx/.cache/disk".
    if (volume.Kind == TVolumeKind::Unknown || volume.Kind == TVolumeKind::RAM
        || systemImages.contains(volume.FileSystem) || volume.MountPoint.contains(QLatin1String("/.")))
        return false;
    // The closing slash keeps a home of "/home/kx" from matching "/home/kx2/disk".
    const QString homeFolder = QDir::cleanPath(home) + QLatin1Char('/');
    return volume.MountPoint.startsWith(QLatin1String("/media/"))
        || volume.MountPoint.startsWith(QLatin1String("/run/media/"))
        || (volume.MountPoint.startsWith(homeFolder) && volume.MountPoint.size() > homeFolder.size());
}

bool UserCopyVolume(const QString& mountPoint, const QString& user)
{
    // Cleaning drops a closing slash and resolves "..", so directlyIn compares plain paths.
    const QString path = QDir::cleanPath(mountPoint);
    // Accepts exactly one level below folder, which must end in "/": for "/mnt/", "/mnt/usb"
    // passes, while "/mnt/usb/a" and "/mnt" fail.
    const auto directlyIn = [&path](const QString& folder) {
        return path.startsWith(folder) && path.size() > folder.size()
            && !path.mid(folder.size()).contains(QLatin1Char('/'));
    };
    if (directlyIn(QStringLiteral("/mnt/")))
        return true;
    // A user name with a "/" or none at all names no folder of its own.
    if (user.isEmpty() || user.contains(QLatin1Char('/')) || user.startsWith(QLatin1Char('.')))
        return false;
    return directlyIn(QStringLiteral("/media/") + user + QLatin1Char('/'))
        || directlyIn(QStringLiteral("/run/media/") + user + QLatin1Char('/'));
}

QString CurrentUserName()
{
    const QString user = qEnvironmentVariable("USER");
    // USER may be unset or empty; a home folder of "/home/kx" then gives "kx".
    return user.isEmpty() ? QDir::home().dirName() : user;
}

const std::vector<TPlaceInfo>& PlaceKinds()
{
    // SpecialFolderOf takes the first hit in this order, so with a music folder inside the
    // documents folder its paths count as Documents.
    static const std::vector<TPlaceInfo> kinds {
        {TPlaceKind::Desktop, "Desktop", false}, {TPlaceKind::Computer, "Computer", true},
        {TPlaceKind::Network, "Network", true},  {TPlaceKind::Documents, "Documents", false},
        {TPlaceKind::Music, "Music", false},     {TPlaceKind::Pictures, "Pictures", false},
        {TPlaceKind::Videos, "Videos", false},
    };
    return kinds;
}

QString PlaceFolder(TPlaceKind kind)
{
    switch (kind) {
    case TPlaceKind::Desktop: {
        const QString desktop = existingLocation(QStandardPaths::DesktopLocation);
        // This also covers a desktop set to the home folder itself, which existingLocation turns
        // into an empty string.
        return desktop.isEmpty() ? QDir::cleanPath(QDir::homePath()) : desktop;
    }
    case TPlaceKind::Documents:
        return DocumentsFolder();
    case TPlaceKind::Music:
        return existingLocation(QStandardPaths::MusicLocation);
    case TPlaceKind::Videos:
        return existingLocation(QStandardPaths::MoviesLocation);
    case TPlaceKind::Pictures:
        return existingLocation(QStandardPaths::PicturesLocation);
    case TPlaceKind::Computer:
    case TPlaceKind::Network:
        break;
    }
    return QString();
}

QStringList PlaceFolders(TPlaceKind kind)
{
    QStringList folders;
    // Skips repeats, which do arise: without a music folder MusicOrDocumentsFolder answers the
    // documents folder, which the next call adds again.
    const auto add = [&folders](const QString& folder) {
        if (!folder.isEmpty() && !folders.contains(folder))
            folders.append(folder);
    };
    if (kind == TPlaceKind::Computer) {
        add(QDir::cleanPath(QDir::homePath()));
        add(MusicOrDocumentsFolder());
        add(DocumentsFolder());
        // Added by hand because ShownByFileManagers turns "/" down.
        add(QStringLiteral("/"));
        const QString home = QDir::homePath();
        for (const TVolume& volume : MountedVolumes()) {
            if (ShownByFileManagers(volume, home))
                add(volume.MountPoint);
        }
    } else if (kind == TPlaceKind::Network) {
        for (const TVolume& volume : MountedVolumes()) {
            if (volume.Kind == TVolumeKind::Network)
                add(volume.MountPoint);
        }
    } else {
        add(PlaceFolder(kind));
    }
    return folders;
}

std::optional<TSpecialFolder> SpecialFolderOf(const QString& path)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    for (const TPlaceInfo& place : PlaceKinds()) {
        if (place.Virtual)
            continue;
        const QString folder = PlaceFolder(place.Kind);
        // PlaceFolder answers the home folder for a missing desktop; without the home test, paths
        // anywhere below home would then count as Desktop.
        if (!folder.isEmpty() && folder != home && IsPathInFolder(folder, path))
            return TSpecialFolder {place.Kind, folder};
    }
    return std::nullopt;
}
