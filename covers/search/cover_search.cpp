/*
 * Runs the queue of album searches and reports each outcome to the window. A job passes from
 * QueueSearch through the balancer's queue to DispatchSearchJob, which claims a slot in busy_ and
 * adds the job to that thread's own queue; SearchAlbumArt then runs it. Results travel back
 * through the job itself: SearchResult is set first, a message is posted, and AutoArtResult takes
 * the code out and counts it. The counters are atomics shared by all these threads, while the
 * settings are copied under a mutex.
 */
#include "covers/search/cover_search.h"

#include "covers/search/cover_screening.h"
#include "covers/store/front_picture_store.h"
#include "covers/store/full_image_manager.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/stream_base.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/log.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "platform/win/messages.h"

#include <QThread>

#include <algorithm>
#include <exception>

namespace {

constexpr int kThreadPollMs = 30;
constexpr int kPassPauseMs = 200;

void post(AutoArtSearchJob& job)
{
    const win::HWND window = NotifyWindow();
    if (window != 0)
        win::PostMessage(window, kResultMessage, kAutoArtMessageKind, reinterpret_cast<win::LPARAM>(&job));
}

// Copies the stream's content, so the result does not depend on the candidate staying alive. A
// candidate without a stream gives an empty array.
QByteArray bytesOf(TStreamBitmapPair& candidate)
{
    if (!candidate.Stream)
        return {};
    return QByteArray(candidate.Stream->Memory(), qsizetype(candidate.Stream->ContentSize()));
}

}  // namespace

TAutoArtSearch::TAutoArtSearch()
{
    balancer_ = TkxListThread::Create(
        true, false, TThreadPriority::tpNormal,
        [this](TkxListThread* thread, void* job, bool& ok) { DispatchSearchJob(thread, job, ok); });
    balancer_->SetName(QStringLiteral("AutoArtLoadBalancer"));
    for (int i = 0; i < kSearchThreads; ++i) {
        searchers_[size_t(i)] = TkxListThread::Create(
            true, false, TThreadPriority::tpLowest, [this, i](TkxListThread* thread, void* job, bool& ok) {
                SearchAlbumArt(thread, job, ok);
                // The slot is known here: the list of threads is not read from a search thread,
                // since StopThreads clears its entries while a last search may still run.
                busy_[size_t(i)] = false;
            });
        searchers_[size_t(i)]->SetName(QStringLiteral("AutoArtSearch") + QString::number(i));
    }
}

TAutoArtSearch::~TAutoArtSearch()
{
    StopThreads();
}

void TAutoArtSearch::StopThreads()
{
    // The balancer ends first, so that it cannot hand a job to a search thread that is being shut
    // down. The null checks let the destructor call this again after an explicit stop.
    if (balancer_)
        TkxListThread::Shutdown(balancer_);
    for (TkxListThread*& searcher : searchers_) {
        if (searcher)
            TkxListThread::Shutdown(searcher);
    }
}

void TAutoArtSearch::SetSettings(const TAutoArtSettings& settings)
{
    std::lock_guard lock(settingsMutex_);
    settings_ = settings;
}

TAutoArtSettings TAutoArtSearch::Settings() const
{
    std::lock_guard lock(settingsMutex_);
    return settings_;
}

int TAutoArtSearch::MaxThreads() const
{
    // A setting of 0 gives 1 and a setting of 20 gives 8, so the balancer's loop stays within
    // searchers_ and busy_.
    return std::clamp(Settings().MaxThreads, 1, kSearchThreads);
}

void TAutoArtSearch::QueueSearch(AutoArtSearchJob* job)
{
    // State and count are set before Add: once the job is in the queue, another thread may start
    // it and move the state to 2, which a later write here would undo.
    job->SearchState = 1;
    ++SearchesQueued;
    balancer_->Add(job, true);
}

void TAutoArtSearch::uncountQueued(int dropped)
{
    int queued = SearchesQueued.load();
    // On failure compare_exchange_weak reloads queued, so the new value is worked out again from
    // the current count. With 5 queued and 2 dropped it stores 3; with 1 queued and 2 dropped it
    // stores 0.
    while (!SearchesQueued.compare_exchange_weak(queued, std::max(0, queued - dropped))) {
    }
}

int TAutoArtSearch::ClearQueuedSearches()
{
    // Raising the counter tells a balancer that is waiting with a job in hand to give it up. That
    // job is in no queue, so the balancer uncounts it itself.
    ++clearings_;
    int dropped = balancer_ ? balancer_->Clear() : 0;
    for (size_t i = 0; i < searchers_.size(); ++i) {
        // A job handed to a thread and still in its queue made the thread busy; it is free again.
        if (searchers_[i] && searchers_[i]->Clear() > 0) {
            // One is enough here: a slot is claimed before a job is added, so a search thread's
            // queue holds at most one job.
            ++dropped;
            busy_[i] = false;
        }
    }
    uncountQueued(dropped);
    return dropped;
}

void TAutoArtSearch::DispatchSearchJob(TkxListThread* thread, void* job, bool& /*ok*/)
{
    const int clearings = clearings_;
    while (!CoverSearchClosing() && !thread->Terminated()) {
        if (clearings_ != clearings) {
            // Dropped with the queues: it no longer counts as queued.
            uncountQueued(1);
            return;
        }
        // Read anew on each pass, so a changed setting takes effect while a job waits. With a
        // limit of 3 and all three busy, a pass takes about 3 x 30 + 200 = 290 ms.
        const int count = MaxThreads();
        for (int i = 0; i < count; ++i) {
            TkxListThread* searcher = searchers_[size_t(i)];
            if (CoverSearchClosing() || !searcher || searcher->Terminated())
                break;
            // The exchange tests and claims the slot in one step. It is released by the thread's
            // own callback after the search, or by ClearQueuedSearches if the job never started.
            if (!busy_[size_t(i)].exchange(true)) {
                searcher->Add(job, true);
                return;
            }
            QThread::msleep(kThreadPollMs);
        }
        QThread::msleep(kPassPauseMs);
    }
}

void TAutoArtSearch::finish(AutoArtSearchJob& job, int result)
{
    // The result must be in place before the message goes out, because the window may handle the
    // message at once.
    job.SearchResult = result;
    post(job);
}

void TAutoArtSearch::SearchAlbumArt(TkxListThread* /*thread*/, void* item, bool& /*ok*/)
{
    auto& job = *static_cast<AutoArtSearchJob*>(item);
    if (SearchProcedure)
        SearchProcedure(job);
    else
        runSearch(job);
}

void TAutoArtSearch::runSearch(AutoArtSearchJob& searchJob)
{
    AutoArtSearchJob* job = &searchJob;
    TAlbum* album = job->SearchAlbum.get();
    // A playlist is searched without the folder test; another album needs its folder to exist.
    if (!album || (!album->IsPlaylist() && !DirectoryExistsW(album->Folder))) {
        finish(*job, kSearchNotFound);
        return;
    }
    const TAutoArtSettings settings = Settings();
    if (settings.ScanAlbumFolder && settings.SearchInternetOnlyIfNotFoundInAlbumFolder
        && TFullImageManager::FolderHasPictures(album->GetPictureFolder())) {
        // These early ends come before SearchesRunning is raised, so they go through finish and
        // leave that counter alone.
        finish(*job, kSearchPresent);
        return;
    }
    if (job->SkipIfStored && TFullImageManager::FolderHasPictures(album->GetImageStoreFolder())) {
        finish(*job, kSearchPresent);
        return;
    }
    job->SearchState = 2;
    ++SearchesRunning;
    // The start message normally carries no result. If the window handles it only after the search
    // has set one, AutoArtResult counts the result then and the end message finds nothing left.
    post(*job);

    TCandidateList kept;
    TCandidateList rejected;
    try {
        if (!CoverSearchClosing() && CollectAutoArtCandidates(kept, rejected, *album)
            && !CoverSearchClosing()) {
            // front() is valid because CollectAutoArtCandidates answers true only when kept is not
            // empty. Sorting puts the picture to be stored in first place.
            SortCandidates(kept);
            TStreamBitmapPair& best = *kept.front();
            const QByteArray bytes = bytesOf(best);
            // The store's own front chosen again is its source and target at once: it stays
            // where it is rather than being written over itself.
            const bool inPlace = SamePathW(best.Address, best.FileName);
            job->SearchResult
                = StoreFrontPicture(album, best.FileName, true, inPlace ? nullptr : &bytes, nullptr)
                ? kSearchFound
                : kSearchNotFound;
        } else {
            job->SearchResult = kSearchNotFound;
        }
        if (!kept.empty() || !rejected.empty()) {
            // Rejects are kept as well: a later search finds them in the vault instead of
            // downloading them again.
            rejected.insert(rejected.begin(), std::make_move_iterator(kept.begin()),
                            std::make_move_iterator(kept.end()));
            // After the move kept holds only null pointers; the pictures now belong to rejected,
            // with the former kept ones first.
            TFullImageManager::StoreAlbumImages(album, rejected);
        }
    } catch (const std::exception& e) {
        LogError(QStringLiteral("exception in 'SearchAlbumArt' ") + QString::fromUtf8(e.what()));
        job->SearchResult = kSearchNotFound;
    }
    // While closing, neither the running count nor the end message matters, since AutoArtResult
    // ignores messages from then on.
    if (CoverSearchClosing())
        return;
    --SearchesRunning;
    post(*job);
}

bool TAutoArtSearch::AutoArtResult(AutoArtSearchJob* job, bool /*shown*/)
{
    if (CoverSearchClosing() || !job)
        return false;
    // Reading and clearing in one step makes a second message for the same result answer false
    // instead of counting it twice.
    const int result = job->SearchResult.exchange(kSearchNothing);
    if (result == kSearchNothing)
        return false;
    if (job->SearchState < kSearchPresent)
        job->SearchState = result;
    if (result == kSearchFound)
        ++SearchesFound;
    else if (result == kSearchNotFound)
        ++SearchesNotFound;
    else
        ++SearchesPresent;
    return true;
}

int TAutoArtSearch::GetPendingSearchCount() const
{
    // With 10 queued, 2 present, 3 not found and 1 found, 4 are pending. The counters are read one
    // after another while other threads change them, hence the floor of 0.
    return std::max(0, SearchesQueued - SearchesPresent - SearchesNotFound - SearchesFound);
}
