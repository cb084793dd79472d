/*
 * Puts a new front picture into the album's store in three stages: the picture is written under a
 * temporary name, the store's other pictures are moved to the vault or discarded as duplicates,
 * and the temporary file is renamed to its final name. The link is told to ignore a picture's path
 * before that picture changes and to watch it again if the change fails. What was moved and
 * cleared is collected on the way and reported together, after the last rename has succeeded.
 */
#include "covers/store/front_picture_store.h"

#include "covers/manager/album_bitmaps_link.h"
#include "covers/store/full_image_manager.h"
#include "foundation/files/digests.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/program_globals.h"
#include "foundation/text/log.h"
#include "platform/files/named_file.h"

#include <QDir>

namespace {

// ".ext" of the source when it is one of the picture extensions, else ".jpg": a web address
// ("x.php?a=../b") lends nothing else to the name.
QString frontExtension(const QString& source)
{
    // The extension is compared without its dot and in lower case: "Cover.PNG" gives "png" and so
    // ".png", while "page.php" gives ".jpg".
    const QString ext = ExtractFileExtW(ExtractFileNameW(source)).toLower();
    return gImageExtensions.contains(ext) ? QLatin1Char('.') + ext : QStringLiteral(".jpg");
}

// Does the clearing and the reporting for one call. cleared_ collects the store paths that are
// gone, whether moved or discarded; vaulted_ collects just the new vault files. notify needs both
// lists.
class TFrontStorer {
public:
    // Quiet drops the link here, so the null tests below cover both a quiet call and a missing
    // link.
    TFrontStorer(TAlbum* album, bool quiet, TAlbumBitmapsLink* link)
        : album_(album), link_(quiet ? nullptr : link)
    {}

    void ignore(const QString& path)
    {
        if (link_)
            link_->IgnoreDiskPath(path);
    }

    void unignore(const QString& path)
    {
        if (link_)
            link_->UnignoreDiskPath(path);
    }

    // Clears the store folder of every picture but the two named; false after a logged failure.
    bool clearStore(const QString& store, const QString& temporary, const QString& source)
    {
        const QStringList names = QDir(store).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& name : names) {
            const QString file = JoinPath(store, name);
            if (!IsImageFile(name) || SamePathW(file, temporary) || SamePathW(file, source))
                continue;
            if (!vaultOne(file))
                return false;
            cleared_.append(file);
        }
        return true;
    }

    void notify(const QString& target)
    {
        if (!link_)
            return;
        link_->FileModified(target, true);
        link_->SelectFile(target);
        for (const QString& path : vaulted_) {
            link_->FileDeleted(path, false);
            link_->FileAdded(path, false);
        }
        for (const QString& file : cleared_) {
            // An old "front.jpg" replaced by a new "front.jpg" is in cleared_, but a file stands
            // at that path again, so it must not be reported as deleted.
            if (!SamePathW(file, target))
                link_->FileDeleted(file, false);
        }
    }

private:
    bool vaultOne(const QString& file)
    {
        const quint32 crc = CRC32OfFile(file);
        // The CRC only finds the file to compare with; DiscardDuplicate decides how the store's
        // copy goes.
        const QString present = TFullImageManager::FindInVaultByCrc(album_, crc);
        if (!present.isEmpty()) {
            ignore(file);
            if (!TFullImageManager::DiscardDuplicate(file, present)) {
                unignore(file);
                LogError(QStringLiteral("Unable to delete file:") + file);
                return false;
            }
            return true;
        }
        const QString vaultName
            = MakeUniqueFileName(TFullImageManager::MakeVaultFileName(album_, file, crc, 9));
        // A move changes two paths, so both are ignored beforehand and both are watched again when
        // it fails.
        ignore(file);
        ignore(vaultName);
        if (!ForceDirectoriesW(ExtractFileDirW(vaultName)) || !MovePathW(file, vaultName)) {
            unignore(file);
            unignore(vaultName);
            LogError(QStringLiteral("Unable to move file:") + file + QStringLiteral(" to ") + vaultName);
            return false;
        }
        vaulted_.append(vaultName);
        return true;
    }

    TAlbum* album_;
    TAlbumBitmapsLink* link_;
    QStringList vaulted_;
    QStringList cleared_;
};

// When bytes are given they are what is stored, and source then serves only to decide which store
// file is left alone. The temporary file is complete before anything is cleared, so a source that
// cannot be copied leaves the store's pictures as they were.
bool storeFront(TAlbum* album, const QString& source, bool quiet, const QByteArray* bytes,
                TAlbumBitmapsLink* link, const QString& target, const QString& temporary)
{
    // A leftover of the same name from an earlier run must go first; if it cannot be deleted,
    // nothing else is touched.
    if (FileExistsW(temporary) && !DeleteFileSafe(temporary, true)) {
        LogError(QStringLiteral("Unable to delete file:") + temporary);
        return false;
    }
    if (bytes) {
        if (!WriteNewNamedFile(temporary, *bytes)) {
            LogError(QStringLiteral("Unable to save stream sized:") + QString::number(bytes->size())
                     + QStringLiteral(" to ") + temporary);
            return false;
        }
    } else if (!CopyFileChecked(source, temporary, true, false, false)) {
        LogError(QStringLiteral("Unable to copy file:") + source + QStringLiteral(" to ") + temporary);
        return false;
    }
    TFrontStorer storer(album, quiet, link);
    // A source in the store stays beside the new front; the old front itself, given new bytes
    // (a search that found the stored front again), goes into the vault like every other.
    const QString kept = SamePathW(source, target) ? QString() : source;
    if (!storer.clearStore(ExtractFileDirW(target), temporary, kept))
        return false;
    // The clearing has to come before this rename, which fails on an existing name: an old front
    // with the same extension would still hold the target.
    storer.ignore(target);
    if (!MovePathW(temporary, target)) {
        storer.unignore(target);
        LogError(QStringLiteral("Unable to rename file:") + temporary + QStringLiteral(" to ") + target);
        return false;
    }
    storer.notify(target);
    return true;
}

}  // namespace

bool StoreFrontPicture(TAlbum* album, const QString& source, bool quiet, const QByteArray* bytes,
                       TAlbumBitmapsLink* link)
{
    if (source.isEmpty() || !album)
        return false;
    const QString target = TFullImageManager::FrontPicturePath(album, frontExtension(source), 2);
    // The store's own front chosen again is already where it belongs.
    if (!bytes && SamePathW(source, target))
        return FileExistsW(target);
    ForceDirectoriesW(ExtractFileDirW(target));
    // The temporary file lies in the target's own folder, so the final step is a rename within one
    // folder.
    const QString temporary = target + QStringLiteral(".xxx");
    const bool ok = storeFront(album, source, quiet, bytes, link, target, temporary);
    // After a success the rename has already used up this name. The call matters after a failure,
    // and its own result does not alter the answer.
    DeleteFileSafe(temporary, true);
    return ok;
}
