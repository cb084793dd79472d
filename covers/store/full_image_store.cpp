/*
 * Lists the picture files of a vault folder, finds one by its CRC and stores new picture bytes
 * under a name that carries their fields. Searches look in the folder first and, on request, in
 * its "deleted" subfolder. StoreImage searches both before it writes, so a picture that was moved
 * to "deleted" does not come back.
 */
#include "covers/store/full_image_manager.h"

#include "foundation/files/digests.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "platform/files/named_file.h"

#include <QDir>

namespace {

QStringList pictureFilesOf(const QString& folder)
{
    QStringList files;
    // Sorting by name makes the first match of a CRC search repeatable; hidden files are included
    // and subfolders are not entered.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (IsImageFile(name))
            files.append(JoinPath(folder, name));
    }
    return files;
}

QString findByCrcIn(const QString& folder, quint32 crc)
{
    if (!DirectoryExistsW(folder))
        return QString();
    return TFullImageManager::FindByCrcInList(pictureFilesOf(folder), crc);
}

}  // namespace

QString TFullImageManager::FindByCrc(const QString& folder, quint32 crc, bool withDeleted)
{
    const QString found = findByCrcIn(folder, crc);
    if (!found.isEmpty() || !withDeleted)
        return found;
    return findByCrcIn(JoinPath(folder, QStringLiteral("deleted")), crc);
}

QString TFullImageManager::FindInVaultByCrc(const TAlbum* album, quint32 crc)
{
    return album ? FindByCrc(VaultFolder(album), crc, true) : QString();
}

QStringList TFullImageManager::VaultFileList(const TAlbum* album, bool withDeleted)
{
    const QString vault = VaultFolder(album);
    if (vault.isEmpty() || !DirectoryExistsW(vault))
        return QStringList();
    QStringList files = pictureFilesOf(vault);
    // The deleted files go last, so a search through this list meets a live copy before a deleted
    // one with the same CRC.
    if (withDeleted)
        files += pictureFilesOf(JoinPath(vault, QStringLiteral("deleted")));
    return files;
}

// False covers a picture that is already present as well as empty input and failed file
// operations, so the result alone does not tell them apart.
bool TFullImageManager::StoreImage(const QByteArray& bytes, const QString& folder, int number,
                                   const QString& address)
{
    if (bytes.isEmpty() || folder.isEmpty())
        return false;
    const quint32 crc = ~CRC32OfBuffer(bytes.constData(), bytes.size());
    if (!FindByCrc(folder, crc, true).isEmpty())
        return false;
    // Score and dimensions are written as zeros, and the byte count is added as a sixth field. The
    // name then has seven parts, and its size can be read without touching the file.
    const QString name = QStringLiteral("%1-0-0x0-%2-%3-%4-.%5")
                             .arg(number)
                             .arg(crc)
                             .arg(SourceCrcOf(address))
                             .arg(bytes.size())
                             .arg(AddressPictureExtension(address));
    const QString target = JoinPath(folder, name);
    const QString temporary = target + QStringLiteral(".xxx");
    // Removes a leftover temporary file of the same name before the new one is written; if that
    // fails, nothing is stored.
    if (!ForceDirectoriesW(folder) || !DeleteFileSafe(temporary, true))
        return false;
    if (!WriteNewNamedFile(temporary, bytes))
        return false;
    // The final name appears only once all bytes are written, so a folder listing does not meet a
    // half-written picture under it.
    if (!MovePathW(temporary, target)) {
        DeleteFileSafe(temporary, true);
        return false;
    }
    return true;
}
