#pragma once

#include <QByteArray>
#include <QString>

class TAlbum;

// What storing a front picture tells the rest of the program: the cover art manager's
// notifications of changed picture files, and the disk monitor's list of paths whose next
// disk event is ignored (because the change is our own). The window-thread caller passes the
// real ones; tests pass a recorder.
class TFrontPictureObserver {
public:
    virtual ~TFrontPictureObserver() = default;
    // The disk monitor's ignore list.
    virtual void IgnoreDiskPath(const QString& path) = 0;
    virtual void UnignoreDiskPath(const QString& path) = 0;
    // The cover art manager's record updates.
    virtual void FileModified(const QString& name, bool refreshThumbs) = 0;
    virtual void FileAdded(const QString& name, bool refreshThumbs) = 0;
    virtual void FileDeleted(const QString& name, bool refreshThumbs) = 0;
    // Shows the file in the main album's record.
    virtual void SelectFile(const QString& name) = 0;
};

// Makes `source` (a file, or `bytes` when not null) the album's stored front picture: the
// file "front" in the album's store folder with source's picture extension (".jpg" when it has
// none of the seven). Every other picture of the store folder goes into the vault first
// (discarded when the vault holds its bytes already), so the old front is kept there and the
// new one never replaces a file. The bytes are written to "front.<ext>.xxx", which is always
// removed at the end. Quiet (the web search) tells the observer nothing; otherwise it is
// told before and after each change. Failures are logged as errors and give false; files
// already moved into the vault stay there. Window thread (or a search thread for its own
// album with quiet set); `observer` may be null only when quiet.
bool StoreFrontPicture(TAlbum* album, const QString& source, bool quiet, const QByteArray* bytes,
                       TFrontPictureObserver* observer);
