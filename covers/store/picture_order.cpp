/*
 * Ranks picture files for display and turns a chosen rank into file names. ComparePictures and
 * CompareVaultPictures are three-way comparisons that fit the function pointer SortPictures takes;
 * both work down from rules on the path to the file sizes, which are read only when every earlier
 * rule ties. MovePictureToPosition lists a folder, sorts it with ComparePictures, moves one entry
 * in memory and then renames the files to match. No state is kept between calls, so each move
 * starts from a new listing of the folder.
 */
#include "covers/store/picture_order.h"

#include "covers/store/full_image_manager.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/cover_templates.h"
#include "library/model/list_sort.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Rank given to a name without a template, which puts it behind templates 0 to 99.
constexpr int kNoTemplate = 100;
constexpr int kMaxListed = 50;

// The values are in sort order: ComparePictures compares them with <, so reordering them reorders
// the pictures.
enum TPlace { kPlain, kVault, kDeleted };

TPlace placeOf(const QString& path)
{
    // Tested before the vault, so a path that passes both tests counts as deleted.
    if (TFullImageManager::IsDeletedPath(path))
        return kDeleted;
    return TFullImageManager::IsVaultPath(path, false) ? kVault : kPlain;
}

// The cast is unchecked, so each object in the list must be a QStringList; the pointer is used
// only while templateOf holds the list's lock.
const QStringList* templatePieces(int index)
{
    return static_cast<const QStringList*>(gCoverFileTemplates.GetObject(index));
}

// The first template one of whose pieces occurs in the name (`exact`: equals the name).
int templateOf(const QString& name, bool exact)
{
    TXStringListLocker lock(gCoverFileTemplates);
    for (int i = 0; i < gCoverFileTemplates.Count(); ++i) {
        const QStringList* pieces = templatePieces(i);
        if (!pieces)
            continue;
        for (const QString& piece : *pieces) {
            if (exact ? name == piece : name.contains(piece))
                return i;
        }
    }
    return -1;
}

// Takes 64 bits so that a difference of file sizes is not cut to an int before its sign is known.
int sign(qint64 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Breaks a tie between names of equal template rank. When one name begins with the other and is
// less than 6 characters longer, the shorter wins: "cover" comes before "cover2". Otherwise
// "front" goes to the start and "back" to the end; 0 leaves the decision to the file size.
int compareSameTemplate(const QString& a, const QString& b)
{
    if (a == b)
        return 0;
    if (std::abs(a.size() - b.size()) < 6 && (a.startsWith(b) || b.startsWith(a)))
        return sign(a.size() - b.size());
    const bool frontA = a.contains(QStringLiteral("front"));
    if (frontA != b.contains(QStringLiteral("front")))
        return frontA ? -1 : 1;
    const bool backA = a.contains(QStringLiteral("back"));
    if (backA != b.contains(QStringLiteral("back")))
        return backA ? 1 : -1;
    return 0;
}

// Ranks by the first template found inside each name. If both find the same one, the exact pass
// separates them: with "cover" as a piece of template 2, "cover" stays at 2 while "my cover" drops
// to -1 and so to rank 100. Both names must already be in lower case, as the searched words are.
int comparePlainNames(const QString& a, const QString& b)
{
    int ta = templateOf(a, false);
    int tb = templateOf(b, false);
    if (ta == tb) {
        ta = templateOf(a, true);
        tb = templateOf(b, true);
    }
    if (ta == tb)
        return compareSameTemplate(a, b);
    // A "front" picture outside the templates beats the templates of the other pictures.
    if (ta < 0 && tb > 0 && a.contains(QStringLiteral("front")))
        return -1;
    if (tb < 0 && ta > 0 && b.contains(QStringLiteral("front")))
        return 1;
    // Template 3 against no template gives 3 - 100, hence -1: the name with the template comes
    // first.
    return sign((ta < 0 ? kNoTemplate : ta) - (tb < 0 ? kNoTemplate : tb));
}

QString baseLower(const QString& path)
{
    return ExtractBaseNameW(path).toLower();
}

QString numberPrefix(int place)
{
    return place < 10 ? QStringLiteral("0%1").arg(place) : QString::number(place);
}

QString withoutLeadingDigits(const QString& name)
{
    qsizetype i = 0;
    while (i < name.size() && name[i].isDigit())
        ++i;
    return name.mid(i);
}

// The limit counts pictures in name order, before the sort, so in a larger folder the pictures
// past the first 50 names are left out whatever their rank.
QStringList sortedPicturesOf(const QString& folder)
{
    QStringList paths;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (IsImageFile(name) && paths.size() < kMaxListed)
            paths.append(JoinPath(folder, name));
    }
    SortPictures(paths, ComparePictures);
    return paths;
}

}  // namespace

int ComparePictures(const QString& a, const QString& b)
{
    if (a == b)
        return 0;
    if (a.isEmpty())
        return -1;
    if (b.isEmpty())
        return 1;
    const bool frontA = TFullImageManager::IsStoreFrontPicture(nullptr, a);
    if (frontA != TFullImageManager::IsStoreFrontPicture(nullptr, b))
        return frontA ? -1 : 1;
    int result = 0;
    // Two store fronts skip the place and name rules and are told apart by size alone; so are two
    // deleted pictures, for which no name rule follows.
    if (!frontA) {
        const TPlace placeA = placeOf(a);
        const TPlace placeB = placeOf(b);
        if (placeA != placeB)
            return placeA < placeB ? -1 : 1;
        if (placeA == kPlain)
            result = comparePlainNames(baseLower(a), baseLower(b));
        else if (placeA == kVault)
            result = CompareStoreNames(ExtractFileNameW(a), ExtractFileNameW(b));
    }
    if (result != 0)
        return result;
    const quint32 sizeA = static_cast<quint32>(FileSize64W(a));
    const quint32 sizeB = static_cast<quint32>(FileSize64W(b));
    return sizeA == sizeB ? 0 : (sizeA > sizeB ? -1 : 1);
}

int CompareStoreNames(const QString& a, const QString& b)
{
    TVaultFields fa;
    TVaultFields fb;
    if (TFullImageManager::ParseVaultFileName(a, fa) != TFullImageManager::ParseVaultFileName(b, fb))
        return 0;
    if ((fa.Number == 0) != (fb.Number == 0))
        return fa.Number == 0 ? -1 : 1;
    // Operands are swapped to put the larger first: 500 x 500 against 600 x 600 gives 1200 - 1000,
    // so b leads.
    return sign(static_cast<qint64>(fb.Width + fb.Height) - (fa.Width + fa.Height));
}

int CompareVaultPictures(const QString& a, const QString& b)
{
    if (a == b)
        return 0;
    if (a.isEmpty())
        return -1;
    if (b.isEmpty())
        return 1;
    const int byName = CompareStoreNames(ExtractFileNameW(a), ExtractFileNameW(b));
    if (byName != 0)
        return byName;
    const qint64 sizeA = FileSize64W(a);
    const qint64 sizeB = FileSize64W(b);
    return sign(sizeB - sizeA);
}

void SortPictures(QStringList& paths, int (*compare)(const QString&, const QString&))
{
    std::vector<QString> items(paths.cbegin(), paths.cend());
    // The comparisons are not a strict weak ordering: CompareStoreNames calls a name that parses
    // equal to one that does not, even where two parsed names differ. std::sort requires such an
    // ordering, so it cannot stand in here.
    BoundsSafeQuickSort(items, compare);
    paths = QStringList(items.cbegin(), items.cend());
}

int RemoveDuplicates(QStringList& paths)
{
    int removed = 0;
    // Only list entries go, the files stay on disk. The size is signed, so an empty list gives the
    // bound -1 and the loop does not run.
    for (qsizetype i = 0; i < paths.size() - 1; ++i) {
        const qint64 size = FileSize64W(paths[i]);
        // An empty size says nothing about the content, so such entries are not matched.
        if (size == 0)
            continue;
        for (qsizetype j = paths.size() - 1; j >= 1; --j) {
            if (j != i && FileSize64W(paths[j]) == size) {
                paths.removeAt(j);
                ++removed;
                break;
            }
        }
    }
    return removed;
}

bool MovePictureToPosition(const QString& fileName, int position)
{
    const QString folder = ExtractFileDirW(fileName);
    QStringList order = sortedPicturesOf(folder);
    const qsizetype from = order.indexOf(fileName);
    if (from < 0 || from == position || order.size() < 2 || position < 0)
        return false;
    order.removeAt(from);
    // The index applies to the list without the file. Moving A to 2 in A, B, C inserts at the end
    // of B, C; a position past the end is cut to the last place.
    order.insert(std::min<qsizetype>(position, order.size()), fileName);

    // Every file whose number changes first steps aside under a free name, so that no later
    // rename can meet a name still in use; then each takes its numbered name (or a free one
    // beside it, should a stranger hold it).
    struct TRename {
        QString aside;
        QString target;
    };
    std::vector<TRename> renames;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QString name = ExtractFileNameW(order[i]);
        // Old digits are dropped before the new number goes on, so repeated moves do not pile up
        // prefixes: "03back.jpg" at index 0 becomes "01back.jpg".
        const QString target
            = JoinPath(folder, numberPrefix(static_cast<int>(i) + 1) + withoutLeadingDigits(name));
        if (target == order[i])
            continue;
        const QString aside = MakeUniqueFileName(order[i] + QStringLiteral(".moving"));
        // A file that cannot step aside keeps its old name and takes no part in the second pass.
        if (!MovePathW(order[i], aside))
            continue;
        renames.push_back({aside, target});
    }
    for (const TRename& rename : renames) {
        if (!MovePathW(rename.aside, rename.target))
            MovePathW(rename.aside, MakeUniqueFileName(rename.target));
    }
    return true;
}
