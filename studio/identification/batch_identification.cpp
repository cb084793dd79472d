/*
 * Passes records through four list threads: a folder becomes files, a file gets a fingerprint, the
 * fingerprint is looked up, and the outcome is shown. Selected rows enter at the second step, a
 * folder at the first. A failed print or lookup doesn't drop its record; the failure is noted in
 * it and it travels on to the last step, which can then clear the row's pending mark. The window
 * thread and the finder both create records, so the set of live ones has a mutex.
 */
#include "studio/identification/batch_identification.h"

#include "foundation/files/file_finder.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/formatting.h"
#include "online/identify/musicbrainz.h"
#include "studio/rows/file_row.h"
#include "tags/facade/audio_types.h"
#include "tags/facade/tag_reading.h"

#include <QElapsedTimer>

#include <cmath>
#include <exception>
#include <mutex>

#include <malloc.h>

namespace batchidentification {

constexpr int kTreeDepth = 100;

// A print decodes 135 s of a file into one block of some 24 MB, and libofa works on copies of
// it of up to twice that; all are freed when the file is done. By default the allocator hands
// blocks of that size back to the system at each free, so every file pays for faulting tens of
// MB in anew, which on a loaded machine took longer than decoding and printing together. Blocks
// up to 32 MB (the most the allocator takes) come from its heap instead, and up to 128 MB of
// freed heap stays with the process for the next file.
void KeepPrintBlocks()
{
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
    });
}

}  // namespace batchidentification

// As the constructor's default argument this runs before that object starts any work, so the
// allocator is set up ahead of its first print. Services passed in by a caller leave the allocator
// as it is.
TBatchServices MetaBrainzBatchServices()
{
    batchidentification::KeepPrintBlocks();
    return {[](TTrackFileInfoQuery& record) { return TMetaBrainz::ComputeFingerprint(record) != nullptr; },
            [](TTrackFileInfoQuery& record) { return TMetaBrainz::IdentifyTrack(record); }};
}

TBatchIdentification::TBatchIdentification(TBatchIdentificationHost& host, const TRowListView& rows,
                                           TBatchServices services)
    : host_(host), rows_(rows), services_(std::move(services))
{
    thBatchIDFindFiles.Name = QStringLiteral("thBatchIDFindFiles");
    thBatchIDFindFiles.Priority = TThreadPriority::tpLower;
    // FindFiles frees its item and ShowResult takes it over, so both handlers set ok to false. The
    // two steps between only borrow the record and leave ok alone.
    thBatchIDFindFiles.OnProcessItem = [this](TkxListThread* sender, void* item, bool& ok) {
        FindFiles(sender, item);
        ok = false;
    };
    thBatchIDFingerprint.Name = QStringLiteral("thBatchIDFingerprint");
    thBatchIDFingerprint.Priority = TThreadPriority::tpLowest;
    thBatchIDFingerprint.ResultThread = &thBatchIDQueryID;
    thBatchIDFingerprint.OnProcessItem = [this](TkxListThread*, void* item, bool&) { Fingerprint(item); };
    thBatchIDQueryID.Name = QStringLiteral("thBatchIDQueryID");
    thBatchIDQueryID.Priority = TThreadPriority::tpLower;
    thBatchIDQueryID.ResultThread = &thBatchIDDisplayResult;
    thBatchIDQueryID.OnProcessItem = [this](TkxListThread*, void* item, bool&) { Identify(item); };
    thBatchIDDisplayResult.Name = QStringLiteral("thBatchIDDisplayResult");
    thBatchIDDisplayResult.Priority = TThreadPriority::tpIdle;
    // ShowResult touches rows and results_ without a lock, which holds only while it runs on the
    // window thread.
    thBatchIDDisplayResult.Synchronized = true;
    thBatchIDDisplayResult.OnProcessItem = [this](TkxListThread*, void* item, bool& ok) {
        ShowResult(item);
        ok = false;
    };
}

// The workers end before leftover records are deleted, so none is freed while a step still uses
// it. The mutex is taken only then, because FindFiles may need it to finish its current file.
TBatchIdentification::~TBatchIdentification()
{
    for (TkxListThreadIF* worker :
         {&thBatchIDFindFiles, &thBatchIDFingerprint, &thBatchIDQueryID, &thBatchIDDisplayResult})
        worker->FreeThread();
    std::lock_guard lock(liveMutex_);
    for (TTrackFileInfoQuery* record : live_)
        delete record;
}

TTrackFileInfoQuery* TBatchIdentification::NewRecord()
{
    auto* record = new TTrackFileInfoQuery();
    std::lock_guard lock(liveMutex_);
    live_.insert(record);
    return record;
}

// Moves ownership from live_ to the caller. Call it once per item: a freed record still in live_
// would be deleted again by the destructor.
std::unique_ptr<TTrackFileInfoQuery> TBatchIdentification::TakeRecord(void* item)
{
    auto* record = static_cast<TTrackFileInfoQuery*>(item);
    std::lock_guard lock(liveMutex_);
    live_.erase(record);
    return std::unique_ptr<TTrackFileInfoQuery>(record);
}

void TBatchIdentification::IdentifyRows()
{
    TkxListThread* worker = thBatchIDFingerprint.GetThread();
    worker->Lock();
    // Going backwards while adding at the front keeps list order: with rows 2, 5 and 7 selected, 7
    // goes in first and 2 ends up foremost. The pending mark, removed in ShowResult, keeps a row
    // from being queued twice.
    for (int i = rows_.Count() - 1; i >= 0; --i) {
        TFileRow& row = rows_.Row(i);
        if (!rows_.IsSelected(i) || row.HasBits(kFingerprintPendingBit)
            || !IsSupportedAudioFile(row.FullPath))
            continue;
        TTrackFileInfoQuery* record = NewRecord();
        record->SetFullPath(row.FullPath);
        record->ArtistHint = row.Texts[kColArtist];
        record->AlbumHint = row.Texts[kColAlbum];
        row.State |= kFingerprintPendingBit;
        worker->AddFirst(record);
        ++counters_.Queued;
        host_.RefreshRow(i);
    }
    worker->Unlock();
}

void TBatchIdentification::IdentifyFolder(const QString& folder)
{
    TTrackFileInfoQuery* record = NewRecord();
    record->SetFullPath(folder);
    thBatchIDFindFiles.GetThread()->Add(record, true);
}

void TBatchIdentification::FindFiles(TkxListThread* sender, void* item)
{
    const std::unique_ptr<TTrackFileInfoQuery> folder = TakeRecord(item);
    std::vector<TFilePath> files;
    TFileFinder::CountFiles(folder->FullPath(), gAudioPatterns, &files, 0, true, 0, false,
                            batchidentification::kTreeDepth, 0);
    for (const TFilePath& file : files) {
        if (sender->Cancelling())
            return;
        const QString path = file.GetFullPath();
        const std::unique_ptr<TMP3Tag> tag(ReadTagFromPath(path, false));
        ++counters_.Found;
        // Only a tag with both artist and title spares the file. One with just an artist is queued
        // with that as a hint; a null tag is queued with no hints.
        if (tag != nullptr && !tag->Artist().isEmpty() && !tag->Title().isEmpty()) {
            ++counters_.CompleteInfo;
            continue;
        }
        TTrackFileInfoQuery* record = NewRecord();
        record->SetFullPath(path);
        if (tag != nullptr) {
            record->ArtistHint = tag->Artist();
            record->AlbumHint = tag->Album();
            record->TrackHint = tag->TrackText();
            record->TitleHint = tag->Title();
        }
        // Counted before the handover, since the worker may finish the record at once and queued
        // minus fingerprinted would drop below zero. After Add the record must not be touched
        // here.
        ++counters_.Queued;
        thBatchIDFingerprint.GetThread()->Add(record, true);
    }
}

void TBatchIdentification::Fingerprint(void* item)
{
    auto& record = *static_cast<TTrackFileInfoQuery*>(item);
    QElapsedTimer timer;
    timer.start();
    bool made = false;
    try {
        made = services_.Fingerprint(record);
    } catch (const std::exception&) {
        made = false;
    }
    // A record without a fingerprint still goes on, so that its row loses the pending mark.
    if (!made)
        record.Fingerprint.clear();
    ++counters_.Fingerprinted;
    // Milliseconds become units of 10 ms, rounded down for each file: 1234 ms adds 123. Failed
    // prints count too, in time and in number.
    counters_.TotalTime += timer.elapsed() / 10;
}

void TBatchIdentification::Identify(void* item)
{
    auto& record = *static_cast<TTrackFileInfoQuery*>(item);
    bool found = false;
    // With no fingerprint there is nothing to ask, so the record counts as unknown without a
    // request.
    if (!record.Fingerprint.isEmpty()) {
        try {
            found = services_.Identify(record);
        } catch (const std::exception&) {
            found = false;
        }
    }
    record.Identified = found;
    ++(found ? counters_.Identified : counters_.Unknown);
}

void TBatchIdentification::ShowResult(void* item)
{
    std::shared_ptr<const TTrackFileInfoQuery> record = TakeRecord(item);
    if (record->Identified)
        host_.AddIdentified(*record);
    else
        host_.AddUnidentified(*record);
    // A newer result for the same path replaces the older one. Stored before the tab check, so
    // Results() has the outcome even when no row gets marked.
    results_.insert(record->FullPath(), record);
    if (!host_.OnEditTagsTab())
        return;
    for (int i = 0; i < rows_.Count(); ++i) {
        TFileRow& row = rows_.Row(i);
        if (row.FullPath != record->FullPath())
            continue;
        // Both outcome marks go first, so a repeated run can turn an identified row into an
        // unidentified one or back.
        row.State &= ~(kFingerprintPendingBit | kIdentifiedBit | kNotIdentifiedBit);
        row.State |= record->Identified ? kIdentifiedBit : kNotIdentifiedBit;
        host_.RefreshRow(i);
        host_.ShowFocusedItem();
        break;
    }
}

QString TBatchIdentification::StatisticsText() const
{
    const int queued = counters_.Queued;
    const int fingerprinted = counters_.Fingerprinted;
    return QStringLiteral(
               "Files Found: %1  Complete Info: %2  Queued: %3  Fingerprinted: %4  Identified: %5  "
               "Unknown: %6")
        .arg(counters_.Found.load())
        .arg(counters_.CompleteInfo.load())
        .arg(queued - fingerprinted)
        .arg(fingerprinted)
        .arg(counters_.Identified.load())
        .arg(counters_.Unknown.load());
}

QString TBatchIdentification::TimeText() const
{
    const int fingerprinted = counters_.Fingerprinted;
    if (fingerprinted == 0)
        return QStringLiteral("waiting for 1st identification");
    // Hundredths of a second become seconds: 600 units over 4 files give 1.5 s each, and with 10
    // queued the 6 left make 9 s.
    const double average = static_cast<double>(counters_.TotalTime.load()) / fingerprinted / 100.0;
    const int remaining = static_cast<int>(std::lround(average * (counters_.Queued - fingerprinted)));
    return QStringLiteral("Av. Time: %1 s  Time Remaining: %2")
        .arg(average, 0, 'f', 6)
        .arg(FormatDuration(remaining, false, true, false));
}

bool TBatchIdentification::IsBusy()
{
    for (TkxListThreadIF* worker :
         {&thBatchIDFindFiles, &thBatchIDFingerprint, &thBatchIDQueryID, &thBatchIDDisplayResult}) {
        TkxListThread* thread = worker->GetThread();
        // The item in hand is checked as well, so a worker with an empty queue still counts as
        // busy until it finishes.
        if (!thread->IsEmpty() || thread->CurrentItem() != nullptr)
            return true;
    }
    return false;
}
