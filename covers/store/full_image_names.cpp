/*
 * Packs what is known about a stored picture into its file name and reads it back, so that picture
 * lists can be searched and filtered mostly from names. MakePairFileName joins the fields with
 * "-", and ParseVaultFileName, GetVaultField and IsGoodEnough split them again by position, so a
 * change to the field order has to reach all four. The three list searches share one helper that
 * asks GetVaultField for a fixed position: 3 for the picture CRC, 4 for the source CRC, 5 for the
 * size.
 */
#include "covers/store/full_image_manager.h"

#include "covers/store/picture_sources.h"
#include "drawing/bitmap_loading.h"
#include "foundation/files/digests.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"

#include <QUrl>

namespace {

const QStringList kAddressExtensions {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("bmp")};

// The parts of a vault name between its "-" separators; empty parts are skipped as the
// names were always read that way ("1-0-0x0-10-20-30-.jpg" has seven: the last is ".jpg").
QStringList vaultParts(const QString& file, bool keepEmpty)
{
    return ExtractFileNameW(file).split(QLatin1Char('-'),
                                        keepEmpty ? Qt::KeepEmptyParts : Qt::SkipEmptyParts);
}

// Text that is no number, or one too large for an int, becomes 0, so a damaged name part reads
// like a zero field.
int toInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

quint32 toCrc(const QString& text)
{
    bool ok = false;
    const quint32 value = text.toUInt(&ok);
    return ok ? value : 0;
}

// Returns -1 for unreadable text, which keeps a missing field apart from a real 0; the list
// searches rely on that to skip such files.
qint64 toField(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : -1;
}

// The short form's third part is the CRC followed by the extension.
QString beforeDot(const QString& text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

// The first match in list order wins, so the caller's order decides between files with equal
// fields. The test for a negative field must come before the cast, or -1 would turn into
// 4294967295 and match that value.
QString findInList(const QStringList& files, int index, quint32 value)
{
    for (const QString& file : files) {
        const qint64 field = TFullImageManager::GetVaultField(file, index);
        if (field >= 0 && static_cast<quint32>(field) == value)
            return file;
    }
    return QString();
}

}  // namespace

int TFullImageManager::SourceNumber(const QString& tag)
{
    return gPictureSourceTags.indexOf(tag);
}

QString TFullImageManager::AddressPictureExtension(const QString& address)
{
    // Only the path of the address counts: a query or fragment ("x.php?a=../b.png") names no
    // file of ours, and no part of the address but one of five fixed extensions is ever used.
    const QString path = QUrl(address).path();
    // Cutting at the last slash first keeps a dot in a folder name out of the search:
    // "/v1.2/cover" has no extension and gives "jpg", while "/a/b.PNG" gives "png".
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    return kAddressExtensions.contains(ext) ? ext : QStringLiteral("jpg");
}

// The address is lowercased first, so spellings that differ only in case share one CRC. Names
// already on disk hold this value; computing it differently would stop FindBySourceCrcInList from
// matching them.
quint32 TFullImageManager::SourceCrcOf(const QString& address)
{
    return CRC32OfString(address.toLower().toUtf8());
}

// The "-" before the dot makes the extension a part of its own. A result such as
// "1-71-150x150-10-20-.jpg" therefore has six parts, and the readers take the missing size from
// the file itself.
QString TFullImageManager::MakePairFileName(const QString& address, int number, quint32 crc, int width,
                                            int height, int score)
{
    return QStringLiteral("%1-%2-%3x%4-%5-%6-.%7")
        .arg(number)
        .arg(score)
        .arg(width)
        .arg(height)
        .arg(crc)
        .arg(SourceCrcOf(address))
        .arg(AddressPictureExtension(address));
}

QString TFullImageManager::MakeVaultFileName(const TAlbum* album, const QString& file, quint32 crc,
                                             int number)
{
    qint64 width = 0;
    qint64 height = 0;
    qint64 size = 0;
    // An unreadable picture still gets a usable name, with 150x150 standing in for its dimensions.
    if (!GetImageFileInfo(file, width, height, size) || width < 1 || height < 1) {
        width = 150;
        height = 150;
    }
    // A CRC of 0 means that the caller does not know it, and the whole file is read to compute it.
    if (crc == 0)
        crc = CRC32OfFile(file);
    return JoinPath(
        VaultFolder(album),
        MakePairFileName(file, number, crc, static_cast<int>(width), static_cast<int>(height), 71));
}

// Returns the number of parts of the recognised form, or 0 when the name fits none; the fields
// then keep their defaults apart from Ext. Three parts are the short form, which holds only
// number, score and CRC.
int TFullImageManager::ParseVaultFileName(const QString& file, TVaultFields& fields)
{
    fields = TVaultFields();
    fields.Ext = ExtractExtWithDot(ExtractFileNameW(file));
    const QStringList parts = vaultParts(file, false);
    const qsizetype count = parts.size();
    int result = 0;
    // Five parts count only without an extension: "1-71-150x150-10-20-" loses its empty last part
    // and leaves five.
    if (count == 6 || count == 7 || (count == 5 && fields.Ext.isEmpty())) {
        fields.Number = toInt(parts[0]);
        fields.Score = toInt(parts[1]);
        // value() yields an empty text when there is no "x", so a malformed size part reads as
        // height 0 instead of indexing past the list.
        const QStringList size = parts[2].split(QLatin1Char('x'));
        fields.Width = toInt(size.value(0));
        fields.Height = toInt(size.value(1));
        fields.Crc = toCrc(parts[3]);
        fields.SourceCrc = toCrc(parts[4]);
        fields.Size = count == 7 ? toField(parts[5]) : FileSize64W(file);
        result = static_cast<int>(count);
    } else if (count == 3) {
        fields.Number = toInt(parts[0]);
        fields.Score = toInt(parts[1]);
        fields.Crc = toCrc(beforeDot(parts[2]));
        result = 3;
    }
    if (fields.Score > 1000)
        fields.Score /= 100;
    return result;
}

// Gives -1 for a position the name does not have and for a part that is not a plain number, such
// as the "150x150" at index 2.
qint64 TFullImageManager::GetVaultField(const QString& file, int index)
{
    const QStringList parts = vaultParts(file, false);
    // In the six-part form, index 5 is the extension, so the size has to come from the disk.
    if (parts.size() == 6 && index == 5)
        return FileSize64W(file);
    if (parts.size() == 3)
        return index == 3 ? toField(beforeDot(parts[2])) : -1;
    if (index < 0 || index >= parts.size())
        return -1;
    return toField(parts[index]);
}

bool TFullImageManager::IsGoodEnough(const QString& file, int minScore, bool acceptNumber9)
{
    // Empty parts are kept here, unlike in the other readers, because an empty score in the
    // three-part form has a meaning: "1--10.jpg" passes whatever minScore is.
    const QStringList parts = vaultParts(file, true);
    if (parts.size() > 5) {
        if (acceptNumber9 && toInt(parts[0]) == 9)
            return true;
    } else if (parts.size() == 3) {
        if (parts[1].isEmpty())
            return true;
    } else {
        // Names with any other number of parts, such as "folder.jpg", carry no score and are not
        // filtered out.
        return true;
    }
    int score = toInt(parts[1]);
    if (score > 1000)
        score /= 1000;
    return score >= minScore;
}

// Compares lowercased text and expects forward slashes; the path does not have to exist.
bool TFullImageManager::IsVaultPath(const QString& path, bool withDeleted)
{
    const QString lower = path.toLower();
    if (!lower.contains(QStringLiteral("/vault/")))
        return false;
    return withDeleted || !lower.contains(QStringLiteral("/vault/deleted"));
}

bool TFullImageManager::IsDeletedPath(const QString& path)
{
    return path.toLower().contains(QStringLiteral("/vault/deleted"));
}

QString TFullImageManager::FindByCrcInList(const QStringList& files, quint32 value)
{
    return findInList(files, 3, value);
}

QString TFullImageManager::FindBySizeInList(const QStringList& files, quint32 value)
{
    return findInList(files, 5, value);
}

QString TFullImageManager::FindBySourceCrcInList(const QStringList& files, quint32 value)
{
    return findInList(files, 4, value);
}
