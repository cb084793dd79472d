/*
 * Answers which of an album's folders a picture lies in, finds and names front pictures, and moves
 * store pictures into the vault. The folder questions compare only the file's direct parent, so
 * they can be asked about a file that no longer exists. Two ways lead into the vault: MoveToVault
 * takes one file and reports its new path, TidyStoreFolder empties the whole store folder but for
 * one file. Both look for the same CRC first and leave a hit to DiscardDuplicate, which compares
 * the bytes before deleting anything for good.
 */
#include "covers/store/full_image_manager.h"

#include "foundation/files/digests.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/shell_file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/cover_templates.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "tags/facade/mp3_tag.h"

#include <QDir>
#include <QFile>

namespace {

// An empty folder, as a null album gives, matches no path. Subfolders do not count:
// "store/vault/a.jpg" is not in "store".
bool folderIs(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && SamePathW(ExtractFileDirW(path), folder);
}

bool sameBytes(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    // The sizes are compared first, so files of different length are never read. A missing file
    // has size 0, but then the failed open gives false.
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly)
        || !second.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kBlock = 1 << 16;
    // With equal sizes the blocks line up: 150000 bytes are compared as 65536, 65536 and 18928.
    // Two empty files skip the loop and count as equal.
    while (!first.atEnd()) {
        if (first.read(kBlock) != second.read(kBlock))
            return false;
    }
    return true;
}

// Moves one store picture into the vault: its bytes already there make it a duplicate.
bool vaultOne(const TAlbum* album, const QString& file)
{
    const quint32 crc = CRC32OfFile(file);
    const QString present = TFullImageManager::FindInVaultByCrc(album, crc);
    if (!present.isEmpty())
        return TFullImageManager::DiscardDuplicate(file, present);
    // The flags let the shell create the vault folder without asking and pick another name when
    // the vault name is taken, so no vault file is replaced.
    return ShellMoveFile(file, TFullImageManager::MakeVaultFileName(album, file, crc, 9),
                         FOF_SILENT | FOF_RENAMEONCOLLISION | FOF_NOCONFIRMMKDIR, false);
}

}  // namespace

bool TFullImageManager::IsInDeletedFolder(TModelItem* item, const QString& path)
{
    return folderIs(path, DeletedFolder(AlbumOf(item)));
}

bool TFullImageManager::IsInAlbumStoreFolder(TModelItem* item, const QString& path)
{
    return folderIs(path, AlbumStoreFolder(AlbumOf(item)));
}

bool TFullImageManager::IsInPictureFolder(TModelItem* item, const QString& path)
{
    return folderIs(path, PictureFolder(AlbumOf(item)));
}

bool TFullImageManager::IsInAlbumVault(const TAlbum* album, const QString& path, bool withDeleted)
{
    return folderIs(path, VaultFolder(album)) || (withDeleted && folderIs(path, DeletedFolder(album)));
}

bool TFullImageManager::IsVaultFolderOf(const TAlbum* album, const QString& folder)
{
    return album && SamePathW(folder, VaultFolder(album));
}

bool TFullImageManager::IsStoreFrontPicture(const TAlbum* album, const QString& path)
{
    if (!IsImageFile(path)
        || ExtractBaseNameW(path).compare(QStringLiteral("front"), Qt::CaseInsensitive) != 0)
        return false;
    if (album)
        return folderIs(path, AlbumStoreFolder(album));
    // The text "/vault/" also excludes the "deleted" folder inside a vault. The test relies on
    // forward slashes in the path.
    return IsPathBelowFolder(gImagesDir, path) && !path.toLower().contains(QStringLiteral("/vault/"));
}

bool TFullImageManager::HasFrontPicture(const TAlbum* album)
{
    if (!album)
        return false;
    // A split album counts as having a front without a look at the disk.
    if (album->IsSplit)
        return true;
    const QString store = AlbumStoreFolder(album);
    return !FindNamedPicture(store, QStringLiteral("front")).isEmpty()
        || !FindNamedPicture(store, QStringLiteral("folder")).isEmpty();
}

bool TFullImageManager::FolderHasPictures(const QString& folder)
{
    if (!DirectoryExistsW(folder))
        return false;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (IsImageFile(name))
            return true;
    }
    return false;
}

QString TFullImageManager::FindNamedPicture(const QString& folder, const QString& baseName)
{
    if (baseName.isEmpty() || !DirectoryExistsW(folder))
        return QString();
    // Names are matched without regard to case, as the pictures users drop in ("Folder.JPG")
    // were named for systems that ignore it; the listing's order decides between names that
    // differ only in case.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // The dot belongs to the stem, so "front" does not match "frontier.jpg"; a name already ending
    // in a dot gets no second one.
    const QString stem = baseName.endsWith(QLatin1Char('.')) ? baseName : baseName + QLatin1Char('.');
    // Extensions form the outer loop, so their order outranks the listing: with "Front.jpg" and
    // "front.png" present, the jpg is returned.
    for (const QString& ext : gImageExtensions) {
        for (const QString& name : names) {
            if (name.compare(stem + ext, Qt::CaseInsensitive) == 0)
                return JoinPath(folder, name);
        }
    }
    return QString();
}

QString TFullImageManager::FrontPicturePath(const TAlbum* album, const QString& ext, int type)
{
    if (!album)
        return QString();
    if (type == 2) {
        QString dotted = ext.isEmpty() ? QStringLiteral(".jpg") : ext;
        if (!dotted.startsWith(QLatin1Char('.')))
            dotted.prepend(QLatin1Char('.'));
        return JoinPath(AlbumStoreFolder(album), QStringLiteral("front") + dotted);
    }
    QString pattern;
    {
        // The lock covers both the count and the read, so the list cannot shrink between them, and
        // it ends before the name is built.
        TXStringListLocker lock(gCoverFileTemplates);
        if (gCoverFileTemplates.Count() > 0)
            pattern = gCoverFileTemplates.Get(0);
    }
    QString bare = ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext;
    if (bare.isEmpty())
        bare = QStringLiteral("jpg");
    QString name;
    BuildCoverFileName(album->Artist, album->Title, pattern, bare, name);
    // A type other than 1 and 2 gives the bare file name without a folder.
    return type == 1 ? JoinPath(PictureFolder(album), name) : name;
}

void TFullImageManager::MoveToVault(const TAlbum* album, const QString& file, QString& newPath)
{
    // Set before anything can fail, so each early return leaves newPath equal to file. Callers
    // take that equality as the sign that the file was not moved.
    newPath = file;
    const QString vault = VaultFolder(album);
    if (vault.isEmpty() || !ForceDirectoriesW(vault))
        return;
    const quint32 crc = CRC32OfFile(file);
    const QString present = FindInVaultByCrc(album, crc);
    if (!present.isEmpty()) {
        // If the duplicate cannot be removed, both files stay and newPath still names the original
        // place.
        if (DiscardDuplicate(file, present))
            newPath = present;
        return;
    }
    const QString target = MakeVaultFileName(album, file, crc, 9);
    // No unique name is made here: if the vault name is taken, the move fails and the file stays
    // where it was.
    if (MovePathW(file, target))
        newPath = target;
}

bool TFullImageManager::TidyStoreFolder(const TAlbum* album, const QString& keep)
{
    const QString store = AlbumStoreFolder(album);
    // A store folder that does not exist has nothing to tidy, which counts as success.
    if (store.isEmpty() || !DirectoryExistsW(store))
        return true;
    bool ok = true;
    const QStringList names = QDir(store).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString file = JoinPath(store, name);
        if (!IsImageFile(name) || SamePathW(file, keep))
            continue;
        // A failure is remembered but does not end the loop, so the remaining pictures are still
        // moved. The clearing in StoreFrontPicture stops at its first failure instead.
        if (!vaultOne(album, file))
            ok = false;
    }
    return ok;
}

bool TFullImageManager::DiscardDuplicate(const QString& file, const QString& original)
{
    // An equal CRC-32 alone is no proof: only a byte-for-byte copy may go for good.
    if (sameBytes(file, original))
        return DeleteFileSafe(file, true);
    // This is also reached when either file cannot be opened, because sameBytes answers false
    // then.
    return ShellDeleteToRecycleBin(file, true);
}
