/*
 * Chooses which vault pictures of an album are shown and writes the candidates of a picture search
 * into the vault. For showing, VaultPictures filters by score, removes duplicates, sorts and then
 * limits, and the limit has to come last because it cuts from the end of the sorted list. For
 * storing, StoreAlbumImages compares each candidate's CRC with the files already there and then
 * saves it, renames the existing file or leaves it alone.
 */
#include "covers/store/full_image_manager.h"

#include "covers/search/stream_bitmap_pair.h"
#include "covers/store/picture_order.h"
#include "drawing/bitmap32.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/stream_base.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/program_globals.h"
#include "foundation/text/log.h"
#include "platform/files/named_file.h"


#include <exception>

namespace {

// MakeVaultFileName writes a score of 71, just above this bound, so the pictures it names pass the
// filter.
constexpr int kShownScore = 70;
constexpr int kMaxVaultPictures = 10;

}  // namespace

// Returns how many files the vault held before filtering, not how many were appended to the list.
int TFullImageManager::VaultPictures(const TAlbum* album, QStringList& list, bool checkFilter)
{
    QStringList found = VaultFileList(album, false);
    const int count = static_cast<int>(found.size());
    FilterByScore(found, kShownScore, checkFilter, false);
    RemoveDuplicates(found);
    SortPictures(found, CompareVaultPictures);
    LimitVaultPictures(found, kMaxVaultPictures);
    list += found;
    return count;
}

QString TFullImageManager::FirstVaultPicture(const TAlbum* album)
{
    QStringList list;
    VaultPictures(album, list, false);
    return list.value(0);
}

int TFullImageManager::FilterByScore(QStringList& list, int minScore, bool checkFirst, bool acceptNumber9)
{
    QStringList kept;
    for (const QString& path : list) {
        if (IsGoodEnough(path, minScore, acceptNumber9))
            kept.append(path);
    }
    // With checkFirst set, the filter applies only if at least three pictures survive it. If 2 of
    // 5 pass, all 5 stay; if 3 pass, the other two go.
    if (!checkFirst || kept.size() > 2)
        list = kept;
    return static_cast<int>(list.size());
}

int TFullImageManager::LimitVaultPictures(QStringList& list, int max)
{
    int inVault = 0;
    for (const QString& path : list) {
        if (IsVaultPath(path, false))
            ++inVault;
    }
    int removed = 0;
    // Walking backwards drops the lowest ranked vault pictures first and keeps the remaining
    // indexes valid after removeAt. Paths outside the vault are neither counted nor removed: with
    // 12 vault pictures and a max of 10, the last two of them go.
    for (qsizetype i = list.size() - 1; i >= 0 && inVault > max; --i) {
        if (IsVaultPath(list[i], false)) {
            list.removeAt(i);
            --inVault;
            ++removed;
        }
    }
    return removed;
}

namespace {

// Writes the bytes under a temporary name and renames it into place, never over a file.
bool saveNew(const TMemoryStream& stream, const QString& target)
{
    const QString temporary = target + QStringLiteral(".xxx");
    // fromRawData lends the stream's memory without copying it, so the stream must stay alive and
    // unchanged until the write returns.
    if (!WriteNewNamedFile(temporary,
                           QByteArray::fromRawData(stream.Memory(), qsizetype(stream.ContentSize()))))
        return false;
    if (MovePathW(temporary, target))
        return true;
    DeleteFileSafe(temporary, true);
    return false;
}

}  // namespace

void TFullImageManager::StoreAlbumImages(const TAlbum* album,
                                         const std::vector<std::unique_ptr<TStreamBitmapPair>>& candidates)
{
    try {
        // Includes the deleted files, so that a candidate the vault has already discarded is
        // recognised below.
        const QStringList existing = VaultFileList(album, true);
        const QString vault = VaultFolder(album);
        if (vault.isEmpty() || !ForceDirectoriesW(vault))
            return;
        for (const auto& candidate : candidates) {
            // Checked before each candidate, so a change of the program state ends the loop
            // between two pictures, not in the middle of a file.
            if (gAppState.load() > 1)
                break;
            if (!candidate || !candidate->Stream)
                continue;
            int width = candidate->Bitmap ? candidate->Bitmap->PictureWidth : 0;
            int height = candidate->Bitmap ? candidate->Bitmap->PictureHeight : 0;
            // If either stored dimension is missing, both are taken from the bitmap, so width and
            // height always come from the same source. Without a bitmap the name says 0x0.
            if ((width < 1 || height < 1) && candidate->Bitmap) {
                width = candidate->Bitmap->Width();
                height = candidate->Bitmap->Height();
            }
            const QString name
                = JoinPath(vault,
                           MakePairFileName(candidate->Address, candidate->SourceIndex(), candidate->GetCrc(),
                                            width, height, static_cast<int>(candidate->Score * 100 + 0.5)));
            if (FileExistsW(name))
                continue;
            const QString present = FindByCrcInList(existing, candidate->GetCrc());
            if (present.isEmpty())
                saveNew(*candidate->Stream, name);
            else if (present.compare(name, Qt::CaseInsensitive) != 0 && !IsDeletedPath(present))
                MovePathW(present, name);
        }
    } catch (const std::exception& e) {
        LogError(QStringLiteral("exception in StoreAlbumImages:") + QString::fromUtf8(e.what()));
    }
}
