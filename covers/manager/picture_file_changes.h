#pragma once

#include "covers/manager/album_bitmaps_link.h"

#include <QString>

class TAlbumBitmaps;
class TMainPicture;
class TModelItem;

// Brings the cover art manager's picture records up to date when picture files change on disk
// (the theater window hands it the disk monitor's events) or when the picture store changes
// them itself, and is the picture store's link to the manager (TAlbumBitmapsLink). Window
// thread; the walks over the records hold the manager's lock.
class TPictureFileChanges : public TAlbumBitmapsLink {
public:
    // Result flags of the notifications.
    static constexpr int kMainPictureChanged = 1;  // a record of kind 2 or 3
    static constexpr int kOtherPictureChanged = 0x400;
    static constexpr int kAlbumPictureAdded = 1024;
    static constexpr int kArtistPictureAdded = 2048;

    // Neither is owned; both outlive this object.
    TPictureFileChanges(TAlbumBitmaps& manager, TMainPicture& main);

    // A new picture file: every record (not the covers of kinds 1 and 5) whose pictures come
    // from the file's folder loads it. A vault file that fails the store's quality test is
    // ignored. item and kindOut receive the last matching record's album and kind; answers
    // kArtistPictureAdded for an artist record, kAlbumPictureAdded for another, 0 for none.
    // With the setting on, an album picture is also copied into the album folder.
    int FileAdded(const QString& name, TModelItem*& item, bool refreshThumbs, int& kindOut);
    // A changed picture file: the records showing it decode it again and load it anew (the
    // album's thumbnail goes when the file is a cover record's first picture). A file no record
    // shows is handled as added. Answers 0.
    int FileModified(const QString& name, TModelItem*& item, bool refreshThumbs, int& kindOut);
    // A removed file (byFolder: a removed folder, one picture below it per record); the flags of
    // the records that lost a picture.
    int FileDeleted(const QString& name, TModelItem*& item, bool byFolder, bool refreshThumbs);
    // The records follow the new name; the flags of those that showed the file.
    int FileRenamed(const QString& oldName, const QString& newName, bool refreshThumbs);
    // Every picture inside oldFolder moves to the same place inside newFolder.
    void MoveAllFolders(const QString& oldFolder, const QString& newFolder);

    // ---- TAlbumBitmapsLink ---------------------------------------------------------------
    void IgnoreDiskPath(const QString& path) override;
    void UnignoreDiskPath(const QString& path) override;
    void ReportAddedFile(const QString& path) override;
    void FileModified(const QString& name, bool refreshThumbs) override;
    void FileAdded(const QString& name, bool refreshThumbs) override;
    void FileDeleted(const QString& name, bool refreshThumbs) override;
    void SelectFile(const QString& name) override;
    bool CreateCopyInAlbumFolder() const override;
    bool OverwriteImageInAlbumFolder() const override;
    int MainPictureMode() const override;

private:
    TAlbumBitmaps& manager_;
    TMainPicture& main_;
};
