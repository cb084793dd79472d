#pragma once

#include <QString>

// What the picture store's file operations ask of the cover art manager (gAlbumBitmaps) and of
// the library's file manager while they change picture files: the disk monitor's list of paths
// whose next event is our own, the manager's record updates, its settings and its main
// picture mode. The manager implements it; tests pass a recorder. Window thread.
class TAlbumBitmapsLink {
public:
    virtual ~TAlbumBitmapsLink() = default;
    // The disk monitor's ignore list.
    virtual void IgnoreDiskPath(const QString& path) = 0;
    virtual void UnignoreDiskPath(const QString& path) = 0;
    // The file manager's report of a file it did not see arrive (disk action kind 1).
    virtual void ReportAddedFile(const QString& path) = 0;
    // The manager's record updates; refreshThumbs also reloads the pictures of the folder.
    virtual void FileModified(const QString& name, bool refreshThumbs) = 0;
    virtual void FileAdded(const QString& name, bool refreshThumbs) = 0;
    virtual void FileDeleted(const QString& name, bool refreshThumbs) = 0;
    // Shows the file in the main album's record.
    virtual void SelectFile(const QString& name) = 0;
    // Settings "CreateCopyInAlbumFolder" and "OverwriteImageInAlbumFolder".
    virtual bool CreateCopyInAlbumFolder() const = 0;
    virtual bool OverwriteImageInAlbumFolder() const = 0;
    // The main picture mode: 1 album, 2 artist.
    virtual int MainPictureMode() const = 0;
};
