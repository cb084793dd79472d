/*
 * Picks the pictures of an album's vault that are worth offering. One list passes through a score
 * filter, duplicate removal, sorting and a cut to ten; the cut takes from the tail, so sorting
 * must come before it.
 */
#include "covers/full_image_manager.h"

#include "covers/picture_order.h"

namespace {

constexpr int kShownScore = 70;
constexpr int kMaxVaultPictures = 10;

}  // namespace

int TFullImageManager::VaultPictures(const TAlbum* album, QStringList& list, bool checkFilter)
{
    QStringList found = VaultFileList(album, false);
    // Counted before filtering, so callers learn how many files the vault holds, not how many were
    // added.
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
    // With checkFirst the filter takes effect only when three or more pass: 2 of 8 leaves all 8
    // listed, 3 of 8 leaves 3.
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
    // Going backwards keeps the indexes still to visit valid; paths outside the vault are skipped.
    for (qsizetype i = list.size() - 1; i >= 0 && inVault > max; --i) {
        if (IsVaultPath(list[i], false)) {
            list.removeAt(i);
            --inVault;
            ++removed;
        }
    }
    return removed;
}
