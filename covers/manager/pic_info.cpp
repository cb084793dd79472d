/*
 * Holds the decoded pictures of one library item for one picture kind and keeps them in step with
 * finished loads and with files that are removed, changed, renamed or moved. A load is registered
 * with AddPendingLoad, filled into a private result record elsewhere, and merged by ApplyLoad,
 * which sorts, thins and reselects. Each picture entry holds either a reference into the shared
 * pool or a bitmap of its own, and Release settles both cases. File changes remember the current
 * picture by name before touching the list, because positions shift, and select it again
 * afterwards. A record emptied by a merge or a removal gets a placeholder, so there is still
 * something to draw.
 */
#include "covers/manager/pic_info.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info_services.h"
#include "covers/pictures/image_pool.h"
#include "covers/store/full_image_manager.h"
#include "covers/store/picture_order.h"
#include "covers/store/thumbnails.h"
#include "drawing/bitmap32.h"
#include "drawing/colors.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/log.h"
#include "library/model/album.h"
#include "library/model/album_texts.h"
#include "library/model/song.h"

#include <algorithm>
#include <map>

int gDefaultCoverSize = 200;
int gMainPictureSize = 500;
int gSmallPictureSize = 90;
std::array<vcl::TColor, kPictureKindCount> gKindBackColors
    = {0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000};
// Stays null until services are installed; MakePlaceholder tests it and falls back to a plain
// coloured picture.
TPictureServices* gPictureServices = nullptr;

namespace {

// Indexed by picture kind. The prefixes keep records of one album apart: with album key X, kind 1
// gives #X, kind 5 gives *X and kind 2 gives plain X.
const char* const kKeyPrefix[kPictureKindCount] = {"", "#", "", "$", "%", "*", "_", "="};

// Rounds an odd size up, so 201 becomes 202 and 200 stays; zero or a negative size keeps the
// current value.
int evenSize(int size, int current)
{
    if (size <= 0)
        return current;
    return size + (size & 1);
}

// Folders compare ignoring case and one trailing separator.
bool sameFolder(const QString& a, const QString& b)
{
    // An empty folder matches nothing, not even another empty one, so an item without an image
    // folder never claims a file.
    if (a.isEmpty() || b.isEmpty())
        return false;
    return ExcludeTrailingSlashW(a).compare(ExcludeTrailingSlashW(b), Qt::CaseInsensitive) == 0;
}

// The prefix ends in a separator, so folder C:\A covers C:\A\x.jpg but not C:\AB\x.jpg. The length
// test excludes the folder itself.
bool liesBelow(const QString& folder, const QString& path)
{
    const QString prefix = IncludeTrailingSlashW(folder);
    return !folder.isEmpty() && path.startsWith(prefix, Qt::CaseInsensitive) && path.size() > prefix.size();
}

}  // namespace

// KindWidth reads these values at each call, so new sizes count from the next request on; pictures
// already decoded are not touched here.
void SetPictureSizes(int coverSize, int mainSize, int smallSize)
{
    gDefaultCoverSize = evenSize(coverSize, gDefaultCoverSize);
    gMainPictureSize = evenSize(mainSize, gMainPictureSize);
    gSmallPictureSize = evenSize(smallSize, gSmallPictureSize);
}

std::shared_ptr<TBitmap32> MakePlaceholder(TPicInfo& record, bool artistStyle, bool fromCover, int height,
                                           int width)
{
    if (gPictureServices)
        return gPictureServices->MakePlaceholder(record, artistStyle, fromCover, height, width);
    auto blank = std::make_shared<TBitmap32>();
    blank->SetSize(width, height);
    // The clamp keeps a kind outside 0..7 from reading past the colour table.
    blank->Clear(Color32FromWindow(gKindBackColors[std::clamp(record.Kind, 0, kPictureKindCount - 1)]));
    return record.SetPlaceholder(blank, false);
}

// ---- TRecordPicture --------------------------------------------------------------------------

TRecordPicture::TRecordPicture(TPooledPicture* pooled, int kind) : pooled_(pooled), kind_(kind)
{}

// kind_ stays 0 and pooled_ null, which is how the other methods tell an owned picture from a
// pooled one.
TRecordPicture::TRecordPicture(std::shared_ptr<TBitmap32> owned) : owned_(std::move(owned))
{}

TRecordPicture::~TRecordPicture()
{
    Release();
}

std::shared_ptr<const TBitmap32> TRecordPicture::Bitmap() const
{
    if (pooled_)
        return pooled_->Picture();
    return owned_;
}

QString TRecordPicture::FileName() const
{
    if (pooled_)
        return pooled_->FileName();
    return owned_ ? owned_->SourceFileName : QString();
}

qint64 TRecordPicture::FileSize() const
{
    const std::shared_ptr<const TBitmap32> bitmap = Bitmap();
    return bitmap ? bitmap->FileSize : 0;
}

bool TRecordPicture::SameObject(const TRecordPicture& other) const
{
    // As soon as one side is pooled only the pool pointers count, so a pooled and an owned entry
    // never match. Two released entries compare equal, both being empty.
    if (pooled_ || other.pooled_)
        return pooled_ == other.pooled_;
    return owned_ == other.owned_;
}

void TRecordPicture::SwapContent(TRecordPicture& other)
{
    std::swap(pooled_, other.pooled_);
    // The kind has to travel with the pooled pointer, because the pool reference is later given
    // back under that kind.
    std::swap(kind_, other.kind_);
    std::swap(owned_, other.owned_);
}

// Can be called repeatedly: the pointer is cleared after the reference is returned, so the
// destructor gives nothing back a second time. Without a pool the pointer is simply dropped.
void TRecordPicture::Release()
{
    if (pooled_ && gImagePool)
        gImagePool->Release(pooled_, kind_);
    pooled_ = nullptr;
    owned_.reset();
}

void TRecordPicture::Rename(const QString& newFileName)
{
    // The reference held stays the same; only the pool's entry changes its name. A pooled entry
    // needs the pool to exist here.
    if (pooled_)
        gImagePool->Rename(pooled_, newFileName, kind_);
    else if (owned_)
        owned_->SourceFileName = newFileName;
}

void TRecordPicture::Invalidate()
{
    if (!pooled_)
        return;
    gImagePool->Invalidate(pooled_, kind_);
    if (kind_ != pkAlbum && kind_ != pkArtist)
        return;
    // The main picture shows the new content at once: the pool decodes the stale entry again
    // in place, and the extra hold that asking for it adds is given back.
    const int size = TPicInfo::KindWidth(kind_);
    TPooledPicture* again = gImagePool->GetImage(pooled_->FileName(), kind_, 0, 0, 2.0, size, size);
    // Without this the picture would gain one hold at every reload and the pool could not let it
    // go. Null means no hold was added.
    if (again)
        gImagePool->Release(again, kind_);
}

// ---- TPicInfoChange --------------------------------------------------------------------------

TPicInfoChange::TPicInfoChange(TPicInfo* target, const QString& fileName, int kind)
    : Target(target), Result(std::make_unique<TPicInfo>(target->Item, 0, kind < 0 ? target->Kind : kind)),
      FileName(fileName)
{
    Result->ForceReload = target->ForceReload;
}

// Defined where TPicInfo is complete, because the unique_ptr Result needs the full type to delete
// it.
TPicInfoChange::~TPicInfoChange() = default;

// ---- TPicInfo ----------------------------------------------------------------------------------

TPicInfo::TPicInfo(TModelItem* item, int searchState, int kind)
    : Item(item), Key(MakeKey(item, kind)), Kind(kind)
{
    SearchState = searchState;
}

TPicInfo::~TPicInfo() = default;

QString TPicInfo::MakeKey(TModelItem* item, int kind)
{
    if (!item || kind <= 0 || kind >= kPictureKindCount)
        return QString();
    // Artists are handled before the album lookup, because their key comes from the image folder
    // and needs no album. Items with the same artist folder therefore get the same key.
    if (kind == pkArtist)
        return QStringLiteral("$") + TArtist::GetImageFolder(item);
    TAlbum* album = AlbumOf(item);
    if (!album)
        return QString();
    return QLatin1String(kKeyPrefix[kind]) + album->GetKey();
}

int TPicInfo::KindWidth(int kind)
{
    switch (kind) {
    case pkCover:
        return gDefaultCoverSize;
    case pkAlbum:
    case pkArtist:
        return gMainPictureSize;
    case pkPlaylist:
    case pkSmallCover:
    case pkMosaic:
    case pkCompilation:
        return gSmallPictureSize;
    default:
        return 0;
    }
}

int TPicInfo::KindHeight(int kind)
{
    return KindWidth(kind);
}

double TPicInfo::KindFillTolerance(int kind)
{
    switch (kind) {
    case pkCover:
    case pkAlbum:
    case pkPlaylist:
    case pkSmallCover:
        return 0.15;
    default:
        return 0.0;
    }
}

int TPicInfo::KindInset(int)
{
    return 0;
}

// ApplyLoad uses this to replace the old picture where other kinds would collect several.
bool TPicInfo::IsSinglePictureKind(int kind)
{
    return kind == pkCover || kind == pkSmallCover || kind == pkCompilation;
}

std::shared_ptr<const TBitmap32> TPicInfo::BitmapAt(int index) const
{
    if (index < 0 || index >= Count() || !Pictures[size_t(index)])
        return nullptr;
    return Pictures[size_t(index)]->Bitmap();
}

QString TPicInfo::FileNameAt(int index) const
{
    if (index < 0 || index >= Count() || !Pictures[size_t(index)])
        return QString();
    return Pictures[size_t(index)]->FileName();
}

// Empty entries are skipped, so an index returned here can be dereferenced without a further null
// test.
int TPicInfo::IndexOfFile(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Pictures[size_t(i)] && Pictures[size_t(i)]->FileName().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TPicInfo::IndexOfMainFile(const QString& name) const
{
    if (Kind != pkAlbum && Kind != pkArtist)
        return -1;
    return IndexOfFile(name);
}

// The name is tried first because an index goes stale when the list is sorted or shortened.
// Without a match the result is only clamped: Index 4 with 3 pictures gives 2, and Index -1 or an
// empty list gives 0.
int TPicInfo::SelectFile(const QString& name)
{
    if (!name.isEmpty() && (Kind == pkAlbum || Kind == pkArtist)) {
        const int found = IndexOfFile(name);
        if (found >= 0) {
            Index = found;
            return found;
        }
    }
    return std::max(0, std::min(Index, Count() - 1));
}

int TPicInfo::AddFileNames(QStringList& list, int last) const
{
    // With 5 pictures, last 2 adds three names and last 9 adds five. An empty list makes end -1
    // and adds none. An empty entry adds an empty name, so list positions still match picture
    // positions.
    const int end = last < 0 ? Count() - 1 : std::min(last, Count() - 1);
    int added = 0;
    for (int i = 0; i <= end; ++i) {
        list.append(FileNameAt(i));
        ++added;
    }
    return added;
}

void TPicInfo::AddPicture(std::unique_ptr<TRecordPicture> picture)
{
    Pictures.push_back(std::move(picture));
}

// The returned pointer stays valid while other loads are added, since the vector moves only the
// unique_ptrs and not the changes themselves.
TPicInfoChange* TPicInfo::AddPendingLoad(int kind, const QString& fileName)
{
    PendingLoads.push_back(std::make_unique<TPicInfoChange>(this, fileName, kind));
    return PendingLoads.back().get();
}

// Only addresses are compared and the change is not read, so a pointer whose load was already
// taken out can be passed and gives null.
std::unique_ptr<TPicInfoChange> TPicInfo::TakePendingLoad(TPicInfoChange* change)
{
    auto found
        = std::find_if(PendingLoads.begin(), PendingLoads.end(),
                       [change](const std::unique_ptr<TPicInfoChange>& c) { return c.get() == change; });
    if (found == PendingLoads.end())
        return nullptr;
    std::unique_ptr<TPicInfoChange> taken = std::move(*found);
    PendingLoads.erase(found);
    return taken;
}

// The old pictures go back before the new one is added, leaving exactly one entry at index 0. The
// record shares the bitmap with the caller. Loaded is left as it is.
std::shared_ptr<TBitmap32> TPicInfo::SetPlaceholder(std::shared_ptr<TBitmap32> bitmap, bool hasCover)
{
    Unloaded = false;
    IsPlaceholder = true;
    PlaceholderHasCover = hasCover;
    ReleasePictures();
    Pictures.push_back(std::make_unique<TRecordPicture>(bitmap));
    Index = 0;
    return bitmap;
}

void TPicInfo::ReleasePictures()
{
    for (auto& picture : Pictures) {
        if (picture)
            picture->Release();
    }
    Pictures.clear();
}

// Pending loads and the search state are left alone, so a load that finishes later still merges
// and makes the record loaded again.
void TPicInfo::Release()
{
    RefreshCovers = false;
    LoadStamp = 0;
    IsPlaceholder = false;
    Loaded = false;
    PlaceholderHasCover = false;
    Index = -1;
    ReleasePictures();
    Unloaded = true;
}

void TPicInfo::makeEmptyPlaceholder()
{
    // The size arguments are height first, then width.
    MakePlaceholder(*this, Kind == pkArtist, false, KindHeight(Kind), KindWidth(Kind));
}

// The picture order decides over file names; entries keep their objects, so the names are
// sorted and the entries follow them.
void TPicInfo::sortPictures()
{
    if (Count() < 2)
        return;
    QStringList names;
    // A multimap, because several entries can have the same name, such as empty entries, which all
    // file under the empty string.
    std::multimap<QString, std::unique_ptr<TRecordPicture>> byName;
    for (auto& picture : Pictures) {
        const QString name = picture ? picture->FileName() : QString();
        names.append(name);
        byName.emplace(name, std::move(picture));
    }
    // Must only reorder the names: each one is looked up again below, and a name without an entry
    // would leave nothing to move.
    SortPictures(names, ComparePictures);
    Pictures.clear();
    for (const QString& name : names) {
        auto found = byName.find(name);
        Pictures.push_back(std::move(found->second));
        // Using up the entry lets a repeated name find the next one and not the entry just moved.
        byName.erase(found);
    }
}

// Of two pictures decoded from files of equal non-zero size the later goes; never the first,
// at most one per visited picture.
int TPicInfo::removeDuplicatePictures()
{
    int removed = 0;
    for (int i = 0; i + 1 < Count(); ++i) {
        // Zero means the size is unknown or the entry holds no bitmap, so such pictures are never
        // taken for duplicates.
        const qint64 size = Pictures[size_t(i)] ? Pictures[size_t(i)]->FileSize() : 0;
        if (size == 0)
            continue;
        // Searches from the end and stops above index 0. Sizes 100, 200, 100: at i = 0 the entry
        // at j = 2 matches and goes, leaving 100, 200.
        for (int j = Count() - 1; j >= 1; --j) {
            if (j == i || !Pictures[size_t(j)] || Pictures[size_t(j)]->FileSize() != size)
                continue;
            Pictures[size_t(j)]->Release();
            Pictures.erase(Pictures.begin() + j);
            ++removed;
            break;
        }
    }
    return removed;
}

void TPicInfo::limitVaultPictures(int max)
{
    QStringList names;
    for (const auto& picture : Pictures)
        names.append(picture ? picture->FileName() : QString());
    // The call shortens names itself; a result of 0 means nothing was dropped and the entries can
    // stay as they are.
    if (TFullImageManager::LimitVaultPictures(names, max) == 0)
        return;
    // LimitVaultPictures removes from the end backward; the entries left keep their order.
    TPictureList kept;
    int next = 0;
    for (auto& picture : Pictures) {
        const QString name = picture ? picture->FileName() : QString();
        // Walks both lists in step. With entries a, b, c and names a, c: a matches, b differs from
        // c and is released, then c matches.
        if (next < names.size() && names[next] == name) {
            kept.push_back(std::move(picture));
            ++next;
        } else if (picture) {
            picture->Release();
        }
    }
    Pictures = std::move(kept);
}

// Decides whether a newly arrived file becomes the current picture. Files in the item's own image
// folder do, except artist files whose name starts with 1-0; an empty result leaves the selection
// where it was.
QString TPicInfo::fileToSelect(const QString& changedFile) const
{
    const QString folder = ExtractFileDirW(changedFile);
    if (Kind == pkAlbum) {
        TAlbum* album = AlbumOf(Item);
        if (album && sameFolder(album->GetImageStoreFolder(), folder))
            return changedFile;
    } else if (Kind == pkArtist) {
        if (sameFolder(TArtist::GetImageFolder(Item), folder)
            && !ExtractFileNameW(changedFile).startsWith(QStringLiteral("1-0")))
            return changedFile;
    }
    return QString();
}

bool TPicInfo::ApplyLoad(TPicInfoChange* change)
{
    // Taken out first, so every return below frees the change, and the record no longer counts
    // this load as running.
    std::unique_ptr<TPicInfoChange> taken = TakePendingLoad(change);
    if (!taken)
        return false;
    // Kept only to compare addresses later, never to read, since the entry may be gone by then.
    // SwapContent leaves entry objects in place, so refreshed content does not count as a new
    // first picture.
    const TRecordPicture* firstBefore = Pictures.empty() ? nullptr : Pictures.front().get();
    TPictureList& fresh = change->Result->Pictures;

    // A named file that gave nothing comes back as a placeholder; over real pictures it would
    // stand beside them, so it is the failed load it is and the record stays as it was.
    const bool failedNamed = change->Result->IsPlaceholder && HasPictures() && !IsPlaceholder;
    if (!change->FileName.isEmpty() && (fresh.empty() || failedNamed)) {
        LogError(QStringLiteral("Album-Bitmaps: couldn't load new bitmap file:") + change->FileName);
        return false;
    }
    // Only a full load gets here with nothing, which means the item has no pictures left. A record
    // already showing a placeholder does not change.
    if (fresh.empty()) {
        if (IsPlaceholder)
            return false;
        LogLine(QStringLiteral("Album-Bitmaps: all images deleted"));
        ReleasePictures();
        makeEmptyPlaceholder();
        return true;
    }

    // Read before anything moves, as Index loses its meaning once entries are merged and sorted.
    const QString currentFile = GetCurrentFileName();
    if (IsPlaceholder) {
        ReleasePictures();
    } else {
        // Pairs held and loaded pictures by file name, both from the end, so erasing does not
        // shift entries still to be visited. With a, b held and b, c loaded, b is refreshed in
        // place and only c stays in fresh to be appended.
        for (int i = Count() - 1; i >= 0 && !fresh.empty(); --i) {
            if (!Pictures[size_t(i)]) {
                LogError(QStringLiteral("empty image"));
                Pictures.erase(Pictures.begin() + i);
                continue;
            }
            TRecordPicture& mine = *Pictures[size_t(i)];
            const QString name = mine.FileName().toLower();
            for (int j = int(fresh.size()) - 1; j >= 0; --j) {
                if (!fresh[size_t(j)]) {
                    LogError(QStringLiteral("empty new image"));
                    fresh.erase(fresh.begin() + j);
                    continue;
                }
                TRecordPicture& theirs = *fresh[size_t(j)];
                if (theirs.FileName().toLower() != name)
                    continue;
                // Both entries may hold the same pool picture, where swapping would change
                // nothing, so it is decoded anew. Otherwise the new content moves into the held
                // entry, and the release below drops the old content.
                if (mine.SameObject(theirs))
                    mine.Invalidate();
                else
                    mine.SwapContent(theirs);
                theirs.Release();
                fresh.erase(fresh.begin() + j);
                // The first album picture got new content while its entry stayed the same, so the
                // address comparison further down would miss it.
                if (i == 0 && Kind == pkAlbum)
                    RefreshCovers = true;
                break;
            }
        }
    }

    // What is left in fresh comes from other files. A single-picture kind must not collect them,
    // so the old picture makes room; if the same file was just refreshed, fresh is empty and the
    // picture stays.
    if (IsSinglePictureKind(Kind) && !fresh.empty() && HasPictures())
        ReleasePictures();
    for (auto& picture : fresh) {
        if (picture)
            Pictures.push_back(std::move(picture));
    }
    fresh.clear();
    sortPictures();

    // Once set, Loaded survives a later load of a single file whose result does not carry it.
    Loaded = Loaded || change->Result->Loaded;
    IsPlaceholder = change->Result->IsPlaceholder;
    Unloaded = false;

    if (Count() >= 2) {
        if (removeDuplicatePictures() > 0)
            LogLine(QStringLiteral("double image(s) deleted, nType: ") + QString::number(Kind));
        // Runs after the duplicates are gone, so they do not use up places within the limit of 10.
        limitVaultPictures(10);
    }

    const bool named = !change->FileName.isEmpty();
    const bool firstChanged = Pictures.empty() || Pictures.front().get() != firstBefore;
    // Catches a named file that sorted to the front, or a front picture that was removed; a full
    // load does not raise the flag here.
    if (Kind == pkAlbum && firstChanged && !IsPlaceholder && named)
        RefreshCovers = true;

    // Looked up only now, since the duplicate check or the limit may have dropped the very file
    // that was loaded.
    const bool namedPresent = named && IndexOfFile(change->FileName) >= 0;
    QString select = currentFile;
    if ((Kind == pkAlbum || Kind == pkArtist) && namedPresent) {
        const QString chosen = fileToSelect(change->FileName);
        if (!chosen.isEmpty())
            select = chosen;
    }
    SelectFile(select);

    // Other kinds and full loads report a change at once. For a cover or album record a named load
    // counts only if its file is still in the list, and then the record is marked.
    if ((Kind != pkCover && Kind != pkAlbum) || !named)
        return true;
    if (!namedPresent)
        return false;
    Marked = true;
    return true;
}

// Takes out at most one picture per call, also with byFolder, so clearing a folder with several
// pictures needs calls until false comes back.
bool TPicInfo::RemoveFile(const QString& name, bool byFolder)
{
    if (Unloaded)
        return false;
    // Remembered by name, because erasing an earlier entry moves the current picture down by one.
    const QString current = GetCurrentFileName();
    bool removed = false;
    bool wasFirst = false;
    for (int i = Count() - 1; i >= 0; --i) {
        const QString file = FileNameAt(i);
        const bool hit = byFolder ? liesBelow(name, file) : file.compare(name, Qt::CaseInsensitive) == 0;
        if (!hit)
            continue;
        if (Pictures[size_t(i)])
            Pictures[size_t(i)]->Release();
        Pictures.erase(Pictures.begin() + i);
        removed = true;
        wasFirst = i == 0;
        break;
    }
    // The last picture is gone, so a placeholder takes its place; for an album record the
    // thumbnail file made for the item is deleted too.
    if (removed && Pictures.empty()) {
        makeEmptyPlaceholder();
        if (Kind == pkAlbum && wasFirst)
            DeleteThumbnailFile(Item);
    }
    SelectFile(current);
    return removed;
}

// Needs no test for an unloaded record: its list is empty, so nothing matches and the result is
// false. The entry keeps its place because its name does not change.
bool TPicInfo::ReloadFile(const QString& name)
{
    const QString current = GetCurrentFileName();
    bool matched = false;
    for (int i = Count() - 1; i >= 0; --i) {
        if (Pictures[size_t(i)] && Pictures[size_t(i)]->FileName().compare(name, Qt::CaseInsensitive) == 0) {
            Pictures[size_t(i)]->Invalidate();
            matched = true;
            break;
        }
    }
    SelectFile(current);
    return matched;
}

void TPicInfo::RenameFile(const QString& oldName, const QString& newName)
{
    if (Unloaded)
        return;
    QString current = GetCurrentFileName();
    const int found = IndexOfFile(oldName);
    if (found < 0) {
        SelectFile(current);
        return;
    }
    Pictures[size_t(found)]->Rename(newName);
    // The order depends on file names, so a new name can move the picture; the selection is then
    // found again by name.
    sortPictures();
    if (current.compare(oldName, Qt::CaseInsensitive) == 0)
        current = newName;
    SelectFile(current);
}

void TPicInfo::MoveFolder(const QString& oldFolder, const QString& newFolder)
{
    if (Unloaded)
        return;
    QString current = GetCurrentFileName();
    for (auto& picture : Pictures) {
        if (!picture)
            continue;
        const QString file = picture->FileName();
        if (!liesBelow(oldFolder, file))
            continue;
        const QString moved = JoinPath(newFolder, file.mid(IncludeTrailingSlashW(oldFolder).size()));
        // An exact comparison is enough, since current came from the same FileName call. The new
        // name is noted before the rename so the selection follows the file.
        if (file == current)
            current = moved;
        picture->Rename(moved);
    }
    SelectFile(current);
}

bool TPicInfo::UsesFolder(const QString& folder, int kind) const
{
    if (Unloaded || !Item)
        return false;
    const int k = kind < 0 ? Kind : kind;
    TAlbum* album = AlbumOf(Item);
    switch (k) {
    case pkAlbum:
        // The main album picture also accepts the album's vault folders, while the cover kinds
        // below accept only the image store folder.
        return album
            && (sameFolder(album->GetImageStoreFolder(), folder)
                || TFullImageManager::IsVaultFolderOf(album, ExcludeTrailingSlashW(folder)));
    case pkArtist: {
        // Without an album, or with an unknown or various artist, only the item's own artist
        // folder counts; otherwise any folder collected for the album's artists will do.
        if (!album || album->UnknownArtist || album->VariousArtists)
            return sameFolder(TArtist::GetImageFolder(Item), folder);
        QStringList folders;
        TArtist::CollectImageFolders(album, folders);
        return std::any_of(folders.begin(), folders.end(),
                           [&](const QString& f) { return sameFolder(f, folder); });
    }
    case pkCover:
    case pkSmallCover:
        return album && sameFolder(album->GetImageStoreFolder(), folder);
    default:
        return false;
    }
}

// The search state lives on the cover record, so other kinds ask the manager for it; no manager or
// no such record means no search.
bool TPicInfo::HasCoverSearch() const
{
    const TPicInfo* cover = this;
    if (Kind != pkCover)
        cover = gAlbumBitmaps ? gAlbumBitmaps->FindRecord(Item, pkCover) : nullptr;
    return cover && cover->SearchState != 0;
}

QString TPicInfo::GetSearchStatusText() const
{
    const QString found = QStringLiteral("Album Art found, one moment");
    const QString dropAlbum = QStringLiteral("drop album art here");
    switch (SearchState) {
    case 1:
        return QStringLiteral("queued for Album Art search");
    case 2:
        return QStringLiteral("searching Album Art");
    case 3:
        return IsPlaceholder && !IsLoading() ? dropAlbum : QString();
    case 4:
    case 5:
        return IsLoading() ? found : QString();
    case 6:
        return QString();
    default:
        // Reached by state 0 and any state not listed. A result above 3 wins over the drop hints,
        // which appear only on a placeholder. The artist hint shows even during a load, the album
        // hint waits until loading ends.
        if (SearchResult > 3)
            return found;
        if (!IsPlaceholder)
            return QString();
        if (Kind == pkArtist)
            return QStringLiteral("drop artist art here");
        return IsLoading() ? QString() : dropAlbum;
    }
}

QString TPicInfo::GetStatusText() const
{
    // A running search has the more precise text: state 2 with a load pending gives the searching
    // text. State 4 with result 0 does not count as searching, so it shows loading.
    if (IsLoading() && !IsSearching())
        return QStringLiteral("loading...");
    return GetSearchStatusText();
}

// A record that does not exist yet is reported as loading, so callers need no null test.
QString GetStatusText(const TPicInfo* record)
{
    return record ? record->GetStatusText() : QStringLiteral("loading...");
}
