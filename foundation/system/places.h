#pragma once

// The places of this computer that the folder dialogs offer: the user's XDG folders and the
// mounted volumes with their kind and size. Asks the system on every call; any thread.

#include <QString>

#include <cstdint>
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
