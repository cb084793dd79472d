#pragma once

// The places of this computer that the folder dialogs and trees offer: the user's XDG folders,
// the mounted volumes with their kind and size, and the shell's special places (desktop,
// computer, network...) with the test which of them holds a path. Asks the system on every
// call; any thread.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

enum class TVolumeKind { Unknown, Fixed, Removable, CD, Network, RAM };

struct TVolume {
    QString MountPoint;
    QString FileSystem;
    TVolumeKind Kind = TVolumeKind::Unknown;
    std::int64_t FreeBytes = 0;
    std::int64_t TotalBytes = 0;
};

// The user's music folder (XDG), else the documents folder; empty when neither exists.
QString MusicOrDocumentsFolder();
// The user's documents folder (XDG); empty when it does not exist.
QString DocumentsFolder();

// The kind of a volume: removable by the block device's flag or a mount under /media or
// /run/media; CD for iso9660 or udf; network for nfs, nfs4, cifs, smb3, fuse.sshfs and
// fuse.gvfsd-fuse; RAM for tmpfs and ramfs; otherwise fixed when it lies on a block device
// and unknown when not.
TVolumeKind VolumeKindOf(const QString& fileSystem, const QString& mountPoint, bool removableDevice,
                         bool blockDevice);

// The mounted, ready volumes ("/" first), pseudo file systems left out.
std::vector<TVolume> MountedVolumes();

// Whether a file manager lists the volume among the user's places: a disk, CD or network
// volume mounted for the user (below /media, /run/media or inside the home folder), not in a
// hidden folder, and no file system of the system itself (RAM, snap and container images,
// overlays). The machine's own mount points (/boot, /var, a container's bind mounts) are not.
bool ShownByFileManagers(const TVolume& volume, const QString& home);

// Whether a mount point is a volume a user copies music to: one the desktop mounted for the
// user (a folder directly in /media/<user> or /run/media/<user>) or one mounted by hand directly
// in /mnt. The system's own mount points ("/", /boot, /var, a container's bind mounts) are not.
bool UserCopyVolume(const QString& mountPoint, const QString& user);
// The login name of the user running the program ($USER, else the home folder's name).
QString CurrentUserName();

// The special places of the shell, numbered as the shell's special folders are. Computer and
// Network are no folder of their own: a tree rooted at one lists its top folders instead.
enum class TPlaceKind {
    Desktop = 0,
    Documents = 5,
    Music = 13,
    Videos = 14,
    Computer = 17,
    Network = 18,
    Pictures = 39,
};

struct TPlaceInfo {
    TPlaceKind Kind;
    const char* Name;  // "Desktop", "Computer", ...
    bool Virtual;  // no folder of its own
};

// The kind table, in the order the special-folder test probes the places.
const std::vector<TPlaceInfo>& PlaceKinds();
// The place's folder: Desktop the XDG desktop folder (home when it has none), the others their
// XDG folder when it exists; empty for a missing one and for Computer and Network.
QString PlaceFolder(TPlaceKind kind);
// The folders a tree rooted at the place lists at its top: for Computer the home, music and
// documents folders, "/" and the mounted volumes a file manager lists; for Network the mounted network volumes
// (none without any); for the others their folder (none when missing).
QStringList PlaceFolders(TPlaceKind kind);

struct TSpecialFolder {
    TPlaceKind Kind;
    QString Folder;
};
// The special-folder test: the first place of the kind table whose folder holds the path (the
// folder itself included, paths compared exactly); the home folder and the virtual places hold
// nothing here. None for a path in no special folder.
std::optional<TSpecialFolder> SpecialFolderOf(const QString& path);
