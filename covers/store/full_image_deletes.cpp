/*
 * Carries out choices made about single pictures: rejecting one, making one the front or an artist
 * picture, copying one in, and mirroring the front into the album folder. Rejecting goes by
 * stages, from the store or picture folder into the vault and from there into "deleted", while a
 * picture found elsewhere goes to the recycle bin. A mode or kind of -1 is settled by the link, or
 * becomes 1 without one. The album is taken from the item, and a null link merely leaves out the
 * reports.
 */
#include "covers/manager/album_bitmaps_link.h"
#include "covers/store/front_picture_store.h"
#include "covers/store/full_image_manager.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/shell_file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/program_globals.h"
#include "foundation/text/log.h"
#include "library/model/album.h"
#include "library/model/album_texts.h"
#include "library/model/song.h"

#include <QThread>

namespace {

bool hasPictureExtension(const QString& path)
{
    return gImageExtensions.contains(ExtractFileExtW(ExtractFileNameW(path)).toLower());
}

// The album has no picture of its own left outside the vault.
bool hasNoPictures(const TAlbum* album)
{
    return !TFullImageManager::FolderHasPictures(TFullImageManager::PictureFolder(album))
        && !TFullImageManager::FolderHasPictures(TFullImageManager::AlbumStoreFolder(album));
}

bool trash(const QString& path, TAlbumBitmapsLink* link)
{
    // The path is ignored before the shell touches it, and watched again if the file could not be
    // deleted; the deletion is then reported here, once.
    if (link)
        link->IgnoreDiskPath(path);
    const bool ok = ShellDeleteToRecycleBin(path, true);
    if (!ok && link)
        link->UnignoreDiskPath(path);
    if (ok && link)
        link->FileDeleted(path, true);
    return ok;
}

}  // namespace

// Only the direct parent folder counts. For kind 3 and an artist folder F, "F/a.jpg" matches,
// "F/deleted/a.jpg" matches just with withDeleted, and "F/x/a.jpg" does not.
bool TFullImageManager::IsInVaultOf(TModelItem* item, int kind, bool withDeleted, const QString& path)
{
    if (kind == 2)
        return IsInAlbumVault(AlbumOf(item), path, withDeleted);
    if (kind != 3)
        return false;
    const QString folder = TArtist::GetImageFolder(item);
    const QString parent = ExtractFileDirW(path);
    return !folder.isEmpty()
        && (SamePathW(parent, folder)
            || (withDeleted && SamePathW(parent, JoinPath(folder, QStringLiteral("deleted")))));
}

bool TFullImageManager::MoveToDeleted(const QString& file, bool refreshFolder, TAlbumBitmapsLink* link)
{
    const QString folder = JoinPath(ExtractFileDirW(file), QStringLiteral("deleted"));
    if (!ForceDirectoriesW(folder))
        return false;
    // The no-replace rename needs no intermediate name: a rejected picture of the same name
    // either holds the same bytes (this one is then a duplicate) or keeps its name and this
    // one takes a "(n)" name beside it.
    const QString target = JoinPath(folder, ExtractFileNameW(file));
    bool ok;
    // Equal size only picks the candidate. DiscardDuplicate then compares the bytes: an exact copy
    // is deleted, a different picture of the same size goes to the recycle bin. The second
    // existence test makes sure the file is gone before the link hears of it.
    if (FileExistsW(target) && FileSize64W(target) == FileSize64W(file))
        ok = DiscardDuplicate(file, target) && !FileExistsW(file);
    else
        ok = MovePathW(file, MakeUniqueFileName(target));
    if (ok && link)
        link->FileDeleted(file, refreshFolder);
    return ok;
}

bool TFullImageManager::DeletePicture(const QString& path, TModelItem* item, bool refreshFolder,
                                      TAlbumBitmapsLink* link)
{
    TAlbum* album = AlbumOf(item);
    // Paths of two characters or fewer, such as a bare "C:", are refused before any file
    // operation.
    if (path.size() <= 2 || !FileExistsW(path) || !album)
        return false;
    QString current = path;
    if (IsInPictureFolder(album, current) || IsInAlbumStoreFolder(album, current)) {
        QString moved;
        // When the move fails, moved comes back as the old path. That path is not in the vault, so
        // the picture goes to the recycle bin below.
        MoveToVault(album, current, moved);
        current = moved;
    }
    if (!IsInAlbumVault(album, current, false))
        return trash(current, link);
    const bool ok = MoveToDeleted(current, refreshFolder, link);
    // Asked after the move, when the rejected picture no longer lies directly in the vault. The
    // picture chosen instead is copied by StoreFrontPicture, so the vault keeps its own file.
    if (ok && hasNoPictures(album)) {
        const QString best = FirstVaultPicture(album);
        if (!best.isEmpty())
            StoreFrontPicture(album, best, false, nullptr, link);
    }
    return ok;
}

bool TFullImageManager::UseAsAlbumPicture(const QString& path, TModelItem* item, int mode,
                                          TAlbumBitmapsLink* link)
{
    TAlbum* album = AlbumOf(item);
    if (!album || !hasPictureExtension(path) || !FileExistsW(path))
        return false;
    if (mode == -1)
        mode = link ? link->MainPictureMode() : 1;
    const QString ext = ExtractFileExtW(ExtractFileNameW(path)).toLower();
    // A front has one fixed name per extension, so an older file may stand there and is dealt with
    // below. An artist picture gets a unique name and needs no such step.
    const QString target
        = mode == 1 ? FrontPicturePath(album, ext, 2) : MakeUniqueFileName(TArtist::GetImageFile(item, ext));
    if (target.isEmpty() || !ForceDirectoriesW(ExtractFileDirW(target)))
        return false;
    if (mode == 1)
        TidyStoreFolder(album, target);
    // Choosing the present front again ends here, after the store's other pictures have been sent
    // to the vault.
    if (SamePathW(path, target))
        return true;
    QString vaulted;
    // TidyStoreFolder spared the target, so the old front is moved now. MoveToVault answers with
    // the same path when it failed; vaulted is then cleared, so that no vault file is reported.
    if (mode == 1 && FileExistsW(target)) {
        if (IsInAlbumStoreFolder(album, target)) {
            MoveToVault(album, target, vaulted);
            if (vaulted == target)
                vaulted.clear();
        }
        // If the old front is still there, it is renamed beside itself to free the name.
        if (FileExistsW(target))
            MovePathW(target, MakeUniqueFileName(target));
    }
    if (FileExistsW(target))
        return false;
    if (mode == 1 && IsInAlbumVault(album, path, true))
        CopyFileChecked(path, target, true, false, false);
    else
        MovePathW(path, target);
    // The results of the copy and the move are not read. The target was absent just above, so its
    // existence now shows that one of them worked.
    const bool ok = FileExistsW(target);
    if (ok && !vaulted.isEmpty() && link) {
        // The file manager learns of the vault file after the move has settled.
        QThread::msleep(50);
        link->ReportAddedFile(vaulted);
    }
    return ok;
}

bool TFullImageManager::StorePictureFile(const QString& file, TModelItem* item, int kind,
                                         TAlbumBitmapsLink* link)
{
    TAlbum* album = AlbumOf(item);
    if (!album || !hasPictureExtension(file) || !FileExistsW(file))
        return false;
    if (kind == -1)
        kind = link ? link->MainPictureMode() : 1;
    const QString name = ExtractFileNameW(file);
    // Kind 1 keeps the file's own name. For another kind only the extension is passed on, and
    // GetImageFile supplies the path.
    const QString target = kind == 1 ? JoinPath(AlbumStoreFolder(album), name)
                                     : TArtist::GetImageFile(item, ExtractFileExtW(name).toLower());
    if (target.isEmpty() || !ForceDirectoriesW(ExtractFileDirW(target)))
        return false;
    // A second "cover.jpg" is thus stored beside the first and does not replace it.
    const QString stored = MakeUniqueFileName(target);
    if (!CopyFileChecked(file, stored, true, false, false))
        return false;
    if (link)
        link->ReportAddedFile(stored);
    return true;
}

void TFullImageManager::CopyFrontToAlbumFolder(const TAlbum* album, const QString& path,
                                               TAlbumBitmapsLink* link)
{
    if (!album || !link || !link->CreateCopyInAlbumFolder() || album->IsSplit
        || !IsStoreFrontPicture(album, path))
        return;
    const QString folder = PictureFolder(album);
    // The album folder is not created here; when it is missing, nothing is copied and nothing is
    // logged.
    if (!DirectoryExistsW(folder))
        return;
    const QString target = JoinPath(folder, ExtractFileNameW(path));
    const bool overwrite = link->OverwriteImageInAlbumFolder();
    bool ok;
    if (overwrite) {
        // The file replaced goes to the trash, not away for good.
        ok = (FileExistsW(target) && FileSize64W(target) == FileSize64W(path))
            || ((!FileExistsW(target) || ShellDeleteToRecycleBin(target, true))
                && CopyFileChecked(path, target, true, false, false));
    } else {
        ok = CopyFileChecked(path, target, true, true, true);
    }
    if (!ok) {
        LogError(QStringLiteral("unable to copy album image (") + ExtractFileNameW(path)
                 + QStringLiteral(") to album directory (") + folder + QStringLiteral(")"));
    }
}
