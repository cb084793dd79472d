#pragma once

#include "foundation/threads/list_thread.h"
#include "studio/rows/row_services.h"
#include "tags/toolkit/track_file_info.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>

// Identifying files by their sound: a chain of workers finds the files of a folder tree,
// fingerprints them, asks the services who they are, and hands each result to the window thread,
// which lists it and marks the file's row. Records travel the chain as owned pointers and end on
// the window thread; only it touches rows, found by their exact path.
//
// The counters are atomics: the finder and the window thread both add to "queued", each worker
// to its own, and the statistics read them all.

// The window's side of the batch panel.
class TBatchIdentificationHost {
public:
    virtual ~TBatchIdentificationHost() = default;
    // A result, for the top of "Identified" or "Unidentified".
    virtual void AddIdentified(const TTrackFileInfoQuery& record) = 0;
    virtual void AddUnidentified(const TTrackFileInfoQuery& record) = 0;
    virtual bool OnEditTagsTab() const = 0;
    // The row at index changed its marks: refreshed keeping user values and repainted.
    virtual void RefreshRow(int index) = 0;
    virtual void ShowFocusedItem() = 0;
};

// The work done on each record, on the workers' threads. The program's are TMetaBrainz's
// ComputeFingerprint and IdentifyTrack; a benchmark or a test may count or time them.
struct TBatchServices {
    std::function<bool(TTrackFileInfoQuery&)> Fingerprint;
    std::function<bool(TTrackFileInfoQuery&)> Identify;
};
TBatchServices MetaBrainzBatchServices();

struct TBatchCounters {
    std::atomic<int> Found {0};
    std::atomic<int> CompleteInfo {0};
    std::atomic<int> Queued {0};
    std::atomic<int> Fingerprinted {0};
    std::atomic<int> Identified {0};
    std::atomic<int> Unknown {0};
    std::atomic<int64_t> TotalTime {0};  // fingerprinting, in units of 10 ms
};

class TBatchIdentification {
public:
    // The host and the rows are not owned and must outlive the object.
    TBatchIdentification(TBatchIdentificationHost& host, const TRowListView& rows,
                         TBatchServices services = MetaBrainzBatchServices());
    // Cancels the queues and ends the workers; records still on the way are freed.
    ~TBatchIdentification();

    // "Identify File(s)": the selected rows that are not pending and are audio files, the first
    // selected to be worked on first.
    void IdentifyRows();
    // The batch panel's folder button: every audio file of the tree whose tag lacks an artist or
    // a title.
    void IdentifyFolder(const QString& folder);

    // The statistics labels.
    QString StatisticsText() const;
    QString TimeText() const;
    // Any worker has items queued or in hand.
    bool IsBusy();

    const TBatchCounters& Counters() const { return counters_; }
    // The results so far, by path (main thread).
    const QHash<QString, std::shared_ptr<const TTrackFileInfoQuery>>& Results() const { return results_; }

private:
    TTrackFileInfoQuery* NewRecord();
    std::unique_ptr<TTrackFileInfoQuery> TakeRecord(void* item);
    void FindFiles(TkxListThread* sender, void* item);
    void Fingerprint(void* item);
    void Identify(void* item);
    void ShowResult(void* item);

    TBatchIdentificationHost& host_;
    const TRowListView& rows_;
    const TBatchServices services_;
    TBatchCounters counters_;
    QHash<QString, std::shared_ptr<const TTrackFileInfoQuery>> results_;

    // Every record on the way, so that a close can free what the workers dropped.
    std::mutex liveMutex_;
    std::unordered_set<TTrackFileInfoQuery*> live_;

    TkxListThreadIF thBatchIDFindFiles;
    TkxListThreadIF thBatchIDFingerprint;
    TkxListThreadIF thBatchIDQueryID;
    TkxListThreadIF thBatchIDDisplayResult;
};
