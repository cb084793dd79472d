#pragma once

#include "covers/search/auto_art_search_job.h"
#include "covers/search/cover_search_list.h"

#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class TAlbum;
class TkxListThread;

// The automatic cover search: for one album it gathers candidate pictures from the album's
// picture folder, its store folder, its music files and the five web services, screens and
// ranks them (cover_screening.h), saves the best as the album's stored "front" picture, keeps
// every candidate in the album's vault, and tells the notify window how the search went.
//
// The cover art manager owns one TAutoArtSearch (with its threads) and its settings; it queues
// the jobs of its picture records. A balancer thread hands each queued job, in order, to one
// of eight search threads as soon as one is idle, so that at most MaxThreads searches run.

// The kind (wParam) of the result message a search posts at its start and at its end, with
// the job as lParam; the window hands the job to AutoArtResult and frees nothing of it.
inline constexpr int kAutoArtMessageKind = 7;

// The settings of section "AutoArt" the search reads (the manager loads and saves them all).
struct TAutoArtSettings {
    bool ScanAlbumFolder = true;
    bool SearchInternetOnlyIfNotFoundInAlbumFolder = false;
    bool ScanMusicFiles = true;
    bool SearchInternet = true;
    bool SearchHidden = false;
    int MaxThreads = 3;
};

class TAutoArtSearch {
public:
    // Starts the balancer ("AutoArtLoadBalancer", normal priority) and the eight search threads
    // ("AutoArtSearch0" to "AutoArtSearch7", lowest priority), all waiting for work.
    TAutoArtSearch();
    // StopThreads.
    ~TAutoArtSearch();
    TAutoArtSearch(const TAutoArtSearch&) = delete;
    TAutoArtSearch& operator=(const TAutoArtSearch&) = delete;

    // Window thread: ends the threads (a search in hand ends at its next step once the program
    // is closing). Jobs still queued are dropped; they stay their records'.
    void StopThreads();

    void SetSettings(const TAutoArtSettings& settings);
    TAutoArtSettings Settings() const;
    // "MaxThreads" as the balancer reads it: within 1..8.
    int MaxThreads() const;

    // Queues the record's search (state 1). The job must live until its search has ended and
    // its last message has been handled.
    void QueueSearch(AutoArtSearchJob* job);
    // Window thread: drops the searches still waiting for a thread (a search in hand goes on)
    // and takes them out of the queued count; how many were dropped.
    int ClearQueuedSearches();

    // Balancer thread: hands the job to the first idle search thread among the first
    // MaxThreads, polling until one is idle or the program closes.
    void DispatchSearchJob(TkxListThread* thread, void* job, bool& ok);
    // Search thread: runs one search (its thread then marks itself idle).
    void SearchAlbumArt(TkxListThread* thread, void* job, bool& ok);
    // What a search thread runs for a job; the search itself unless a test puts a stand-in here
    // before anything is queued.
    std::function<void(AutoArtSearchJob& job)> SearchProcedure;
    // Fills the kept and rejected lists of one search; true when a candidate was kept.
    bool CollectAutoArtCandidates(TCandidateList& kept, TCandidateList& rejected, TAlbum& album);

    // Window thread, for each result message: counts the job's result code once (and makes it
    // the record's state unless the record has moved past it), clears it and answers true, so
    // the window refreshes its status. False when there was nothing to count or the program is
    // closing. `shown` (whether the window just redrew the album) changes nothing: the
    // record's state change is what makes its pictures load again.
    bool AutoArtResult(AutoArtSearchJob* job, bool shown);
    // Searches queued and not yet counted as ended.
    int GetPendingSearchCount() const;

    // Written by the search threads and the window thread, read by the window's status.
    std::atomic<int> SearchesQueued {0};
    std::atomic<int> SearchesRunning {0};
    std::atomic<int> SearchesPresent {0};
    std::atomic<int> SearchesFound {0};
    std::atomic<int> SearchesNotFound {0};

private:
    void finish(AutoArtSearchJob& job, int result);
    // Takes dropped searches out of the queued count, never below 0.
    void uncountQueued(int dropped);
    void runSearch(AutoArtSearchJob& job);

    // A search thread counts as busy from the moment a job is handed to it until its search
    // has ended: its queue alone cannot tell, as the thread takes the job off it first.

    static constexpr int kSearchThreads = 8;
    mutable std::mutex settingsMutex_;
    TAutoArtSettings settings_;
    TkxListThread* balancer_ = nullptr;
    std::array<TkxListThread*, kSearchThreads> searchers_ {};
    std::array<std::atomic<bool>, kSearchThreads> busy_ {};
    // Counts the clearings of the queues, so the balancer drops the job it holds while it waits
    // for a free thread when the queues are cleared meanwhile.
    std::atomic<int> clearings_ {0};
};

// Adds the first maxCount picture files of the folder (in picture order; hidden ones with
// includeHidden) of more than 50 bytes as candidates with their bytes, named "front" with
// their extension in the album's store folder. Answers how many were added.
int CollectFolderPictures(const TAlbum& album, TCandidateList& list, const QString& folder, int maxCount,
                          const QString& tag, bool includeHidden);
// Adds the pictures embedded in the album's music files, named by the front-cover template.
int ExtractImages(const TAlbum& album, TCandidateList& list);
// Renames a picture; a file already at newPath is kept under a "(n)" name first. True when
// newPath exists afterwards (at once when the paths differ only in case).
bool RenamePictureFile(const QString& oldPath, const QString& newPath);
