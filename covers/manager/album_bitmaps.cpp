/*
 * Keeps the picture records in one map per kind, keyed by string, with a second index from item to
 * records so that a freed item can be cleared out without walking the maps. Lookups go through
 * FindRecord, which may also move a record to another item, and GetRecord adds what is missing.
 * The constructor creates the loader and the search before reading the settings; the destructor
 * saves the settings and stops the threads before the records go. Thumbnails decoded ahead sit in
 * a separate map under their own lock.
 */
#include "covers/manager/album_bitmaps.h"

#include "covers/manager/album_bitmaps_locker.h"
#include "drawing/bitmap32.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "foundation/text/string_list.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "platform/win/messages.h"

#include <algorithm>

TAlbumBitmaps* gAlbumBitmaps = nullptr;

namespace {

const QString kSection = QStringLiteral("AutoArt");

// The cover sites of older settings, each switched by an older key of the section.
struct TOlderSite {
    const char* name;
    const char* key;  // null: never enabled
};
// Consulted only when no usable "Sites" list is stored. Three entries share one key, so "AmazonDE"
// set to false disables all three.
const TOlderSite kOlderSites[] = {
    {"Amazon (USA)", "Amazon"},
    {"Buy.com (USA)", "Buy"},
    {"Amazon (United Kingdom)", "AmazonDE"},
    {"Amazon (France)", "AmazonDE"},
    {"Amazon (Germany, some back covers)", "AmazonDE"},
    {"Amazon (Japan)", nullptr},
};

void* enabledFlag(bool enabled)
{
    // The checked list marks an enabled item by any non-null object; it is never dereferenced.
    return enabled ? reinterpret_cast<void*>(quintptr(1)) : nullptr;
}

// Playlists and other compilations come and go while the window runs; their records must not
// outlive them. Those freed off the window thread were never shown.
void forgetFreedCompilation(TCompilation* compilation)
{
    // ForgetItem edits sets that belong to the window thread, hence the thread test. The
    // destructor leaves the hook installed, so the null test turns calls without a manager into
    // no-ops.
    if (win::IsMainThread() && gAlbumBitmaps)
        gAlbumBitmaps->ForgetItem(compilation);
}

}  // namespace

TAlbumBitmaps::TAlbumBitmaps(win::HWND window) : Window(window), Sites(std::make_unique<TXStringList>())
{
    // Copied once from the defaults: a later SetImageCacheMax(20, 2) changes the maximum of kind 2
    // but leaves its recent list's capacity at 50.
    RecentCapacity = MaxLoaded;
    // The handler captures this, so the thread has to end before the manager does.
    loadThread_ = TkxListThread::Create(true, true, TThreadPriority::tpNormal,
                                        [this](TkxListThread*, void* item, bool&) { loadItem(item); });
    loadThread_->SetName(QStringLiteral("LoadPic"));
    gCompilationFreedHook = forgetFreedCompilation;
    search_ = std::make_unique<TAutoArtSearch>();
    readSettings();
    // Has to follow readSettings, which may change AutoSearch. Only AutoSearch is written back, so
    // switching this copy at run time does not alter the saved setting.
    AutoSearchActive = AutoSearch;
}

TAlbumBitmaps::~TAlbumBitmaps()
{
    writeSettings();
    // Threads the window did not stop are stopped here, so none outlives the records.
    StopThreads();
    // Other threads may use the preload map, so even the final clearing takes its lock.
    TThreadLockHolder lock(PreloadLock);
    preloaded_.clear();
}

void TAlbumBitmaps::readSettings()
{
    TkxIniFile* settings = gSettings.get();
    if (!settings)
        return;
    // The section is state of the shared settings object; the reads below all depend on it being
    // selected first.
    settings->SetSection(kSection);
    if (!settings->ReadCheckedList(QStringLiteral("Sites"), *Sites, QLatin1Char(';'))
        || Sites->Count() == 0) {
        // Drops whatever a failed read may have left before the older sites are entered. A missing
        // older key counts as enabled, a null one as disabled. The destructor saves the result as
        // "Sites", so the older keys normally matter for one run only.
        Sites->Clear();
        for (const TOlderSite& site : kOlderSites) {
            const bool enabled = site.key && settings->ReadBoolValue(QString::fromLatin1(site.key), true);
            Sites->AddObject(QString::fromLatin1(site.name), enabledFlag(enabled));
        }
    }
    CreateCopyInAlbumFolder = settings->ReadBoolValue(QStringLiteral("CreateCopyInAlbumFolder"), true);
    OverwriteImageInAlbumFolder
        = settings->ReadBoolValue(QStringLiteral("OverwriteImageInAlbumFolder"), false);
    SearchInternetOnlyIfNotFoundInAlbumFolder
        = settings->ReadBoolValue(QStringLiteral("SearchInternetOnlyIfNotFoundInAlbumFolder"), true);
    SearchInternet = settings->ReadBoolValue(QStringLiteral("SearchInternet"), true);
    AutoSearch = settings->ReadBoolValue(QStringLiteral("AutoSearch"), true);
    SearchHidden = settings->ReadBoolValue(QStringLiteral("SearchHidden"), true);
    CopyAll = settings->ReadBoolValue(QStringLiteral("CopyAll"), true);
    LargestOnly = settings->ReadBoolValue(QStringLiteral("LargestOnly"), true);
    KeepFromFiles = settings->ReadBoolValue(QStringLiteral("KeepFromFiles"), false);
    ExtractedSameNames = settings->ReadBoolValue(QStringLiteral("ExtractedSameNames"), false);
    ScanMusicFiles = settings->ReadBoolValue(QStringLiteral("ScanMusicFiles"), true);
    ScanAlbumFolder = settings->ReadBoolValue(QStringLiteral("ScanAlbumFolder"), true);
    FolderImageIgnoreSmallerThan
        = settings->ReadBoolValue(QStringLiteral("FolderImageIgnoreSmallerThan"), true);
    // Out-of-range values are pulled to the nearest limit: a stored 10 becomes 30, a stored 900
    // becomes 400.
    FolderImageIgnoreSmallerThanPixels = std::clamp(
        settings->ReadIntegerValue(QStringLiteral("FolderImageIgnoreSmallerThanPixels"), 200), 30, 400);
    MaxThreads = settings->ReadIntegerValue(QStringLiteral("MaxThreads"), 3);
    StoreImageCopyInAlbumDir = settings->ReadBoolValue(QStringLiteral("StoreImageCopyInAlbumDir"), true);
}

void TAlbumBitmaps::writeSettings()
{
    TkxIniFile* settings = gSettings.get();
    if (!settings)
        return;
    settings->SetSection(kSection);
    settings->WriteBoolValue(QStringLiteral("SearchInternet"), SearchInternet);
    settings->WriteBoolValue(QStringLiteral("AutoSearch"), AutoSearch);
    settings->WriteBoolValue(QStringLiteral("SearchHidden"), SearchHidden);
    settings->WriteBoolValue(QStringLiteral("FolderImageIgnoreSmallerThan"), FolderImageIgnoreSmallerThan);
    settings->WriteIntegerValue(QStringLiteral("FolderImageIgnoreSmallerThanPixels"),
                                FolderImageIgnoreSmallerThanPixels);
    settings->WriteBoolValue(QStringLiteral("CopyAll"), CopyAll);
    settings->WriteBoolValue(QStringLiteral("LargestOnly"), LargestOnly);
    settings->WriteBoolValue(QStringLiteral("KeepFromFiles"), KeepFromFiles);
    settings->WriteBoolValue(QStringLiteral("ExtractedSameNames"), ExtractedSameNames);
    settings->WriteBoolValue(QStringLiteral("ScanMusicFiles"), ScanMusicFiles);
    settings->WriteBoolValue(QStringLiteral("ScanAlbumFolder"), ScanAlbumFolder);
    settings->WriteIntegerValue(QStringLiteral("MaxThreads"), MaxThreads);
    settings->WriteBoolValue(QStringLiteral("StoreImageCopyInAlbumDir"), StoreImageCopyInAlbumDir);
    settings->WriteBoolValue(QStringLiteral("SearchInternetOnlyIfNotFoundInAlbumFolder"),
                             SearchInternetOnlyIfNotFoundInAlbumFolder);
    settings->WriteBoolValue(QStringLiteral("CreateCopyInAlbumFolder"), CreateCopyInAlbumFolder);
    settings->WriteBoolValue(QStringLiteral("OverwriteImageInAlbumFolder"), OverwriteImageInAlbumFolder);
    // Held until the function returns, so that no other holder of the list's lock changes the
    // sites while they are being written.
    TXStringListLocker lock(*Sites);
    settings->WriteCheckedList(QStringLiteral("Sites"), *Sites, QLatin1Char(';'));
}

void TAlbumBitmaps::StopThreads()
{
    // The flag makes a second call, such as the destructor's after the window's own, skip the
    // search. The search object itself is kept, because Search() hands out a reference to it.
    if (search_ && !searchStopped_) {
        searchStopped_ = true;
        LogLine(QStringLiteral("Exiting image search threads"));
        LogLine(QStringLiteral("Closing image search http connections begin"));
        search_->StopThreads();
    }
    if (loadThread_) {
        LogLine(QStringLiteral("Closing image search http connections end"));
        LogLine(QStringLiteral("Exiting image load threads"));
    }
    TkxListThread::Shutdown(loadThread_);
    // The loads still queued will never run: their records must not stay loading.
    for (TPicInfoChange* change : inLoader_)
        change->Target->TakePendingLoad(change);
    // These changes are no longer pending in their records, so their bare pointers must not stay
    // here for a later call to follow.
    inLoader_.clear();
}

// Not a pure lookup: for artists and compilations it can rewrite the record's item and the index.
// Kind 0, kinds outside the table and items without a key give null.
TPicInfo* TAlbumBitmaps::FindRecord(TModelItem* item, int kind)
{
    if (kind <= 0 || kind >= kPictureKindCount)
        return nullptr;
    const QString key = TPicInfo::MakeKey(item, kind);
    if (key.isEmpty())
        return nullptr;
    auto found = records_[size_t(kind)].find(key);
    if (found == records_[size_t(kind)].end())
        return nullptr;
    TPicInfo* record = found->second.get();
    if ((kind == pkArtist || kind == pkCompilation) && record->Item != item) {
        // The old index entry is found through record->Item, so it has to go before Item changes.
        // If objects A and B share a key and B asks last, the record belongs to B: freeing A then
        // leaves it alone, freeing B removes it.
        unindexRecord(record);
        record->Item = item;
        byItem_.emplace(item, record);
    }
    return record;
}

TPicInfo* TAlbumBitmaps::GetRecord(TModelItem* item, int kind)
{
    if (TPicInfo* record = FindRecord(item, kind))
        return record;
    auto record = std::make_unique<TPicInfo>(item, 0, kind);
    // A record without a key could not be found again, so it is dropped here instead of being
    // entered.
    if (record->Key.isEmpty())
        return nullptr;
    return enterRecord(std::move(record));
}

// The key must not be in the kind's map yet. The emplace would keep the older record and the new
// one would be destroyed, leaving the index and the returned pointer dangling; GetRecord therefore
// looks first.
TPicInfo* TAlbumBitmaps::enterRecord(std::unique_ptr<TPicInfo> record)
{
    TPicInfo* entered = record.get();
    byItem_.emplace(entered->Item, entered);
    records_[size_t(entered->Kind)].emplace(entered->Key, std::move(record));
    return entered;
}

void TAlbumBitmaps::unindexRecord(TPicInfo* record)
{
    // An item can have one record per kind, so only the entry naming this very record may go. The
    // erase invalidates the iterator, which is why the loop ends there.
    auto [first, last] = byItem_.equal_range(record->Item);
    for (auto it = first; it != last; ++it) {
        if (it->second == record) {
            byItem_.erase(it);
            return;
        }
    }
}

void TAlbumBitmaps::ForgetItem(TModelItem* item)
{
    if (!item)
        return;
    TThreadLockHolder lock(*this);
    auto [first, last] = byItem_.equal_range(item);
    // The pointers are copied out first, because erasing the range ends the iterators while the
    // records still have to be processed.
    std::vector<TPicInfo*> records;
    for (auto it = first; it != last; ++it)
        records.push_back(it->second);
    byItem_.erase(first, last);
    for (TPicInfo* record : records) {
        // Its loads are no longer ours: the loader skips them and the window's notices of
        // finished ones are ignored.
        for (const auto& change : record->PendingLoads) {
            // Both sets hold bare pointers to changes the record owns, so they are cleaned before
            // PendingLoads is cleared and the changes are freed.
            inLoader_.erase(change.get());
            posted_.erase(change.get());
        }
        record->PendingLoads.clear();
        // Forced and without asking the window: the picture goes even if the item is still on
        // display.
        ReleaseRecord(record, true, false);
        const size_t kind = size_t(record->Kind);
        std::vector<TPicInfo*>& recent = RecentLists[kind];
        recent.erase(std::remove(recent.begin(), recent.end(), record), recent.end());
        if (AlbumRecord == record)
            AlbumRecord = nullptr;
        if (ArtistRecord == record)
            ArtistRecord = nullptr;
        auto found = records_[kind].find(record->Key);
        if (found != records_[kind].end() && found->second.get() == record) {
            // The record moves to forgotten_ before its map entry is erased, since erasing first
            // would destroy it. Its item is cleared because that object is about to vanish.
            record->Item = nullptr;
            forgotten_.push_back(std::move(found->second));
            records_[kind].erase(found);
        }
    }
    // Taken while the manager's lock is still held; code that needs both locks has to keep this
    // order to avoid a deadlock.
    TThreadLockHolder preload(PreloadLock);
    preloaded_.erase(item);
}

bool TAlbumBitmaps::HasPreloadedThumb(TModelItem* item)
{
    TThreadLockHolder lock(PreloadLock);
    // The answer can be outdated once the lock is released, so TakePreloadedThumb does its own
    // lookup and may still return null.
    return preloaded_.count(item) != 0;
}

void TAlbumBitmaps::SetPreloadedThumb(TModelItem* item, std::unique_ptr<TBitmap32> bitmap)
{
    TThreadLockHolder lock(PreloadLock);
    preloaded_[item] = std::move(bitmap);
}

std::unique_ptr<TBitmap32> TAlbumBitmaps::TakePreloadedThumb(TModelItem* item)
{
    TThreadLockHolder lock(PreloadLock);
    auto found = preloaded_.find(item);
    if (found == preloaded_.end())
        return nullptr;
    std::unique_ptr<TBitmap32> bitmap = std::move(found->second);
    preloaded_.erase(found);
    return bitmap;
}

bool TAlbumBitmaps::NeedsLoad(TModelItem* item, int kind)
{
    TPicInfo* record = FindRecord(item, kind);
    // A real picture in the record settles it; otherwise a thumbnail waiting in the preload map
    // still makes a load unnecessary.
    if (record && !record->Unloaded && !record->IsPlaceholder)
        return false;
    return !HasPreloadedThumb(item);
}

QString TAlbumBitmaps::GetRecordStatusText(TPicInfo* record, int kind)
{
    // A negative kind means the record's own; without a record it stays negative and skips the
    // album branch.
    const int k = kind < 0 && record ? record->Kind : kind;
    if (record && k == pkAlbum) {
        if (record->IsLoading())
            return QStringLiteral("loading...");
        TPicInfo* cover = FindRecord(record->Item, pkCover);
        // An album's text gives way to its cover record's while that search is in states 1 to 5.
        // In other states the album's own text is used.
        if (cover && cover->SearchState >= 1 && cover->SearchState <= 5)
            return cover->GetStatusText();
    }
    return ::GetStatusText(record);
}

QString TAlbumBitmaps::GetPictureStatusText(TModelItem* item, int kind)
{
    if (!item)
        return QStringLiteral("Nothing selected");
    auto* album = dynamic_cast<TAlbum*>(item);
    // Items that are not albums fail the cast and go on to the record's text; playlists get an
    // empty one.
    if (album && album->IsPlaylist())
        return QString();
    TThreadLockHolder lock(*this);
    return GetRecordStatusText(FindRecord(item, kind), kind);
}
