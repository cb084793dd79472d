/*
 * Writes one picture into the tags of a list of songs on a background worker. Queue stores each
 * song as a job in jobs_ and hands the worker a bare pointer to it; the handler then releases the
 * file from its deck, writes, restores the playback and removes the job. jobsLock_ guards jobs_,
 * which the queueing thread fills while the worker empties it.
 */
#include "theater/window/picture/save_image_to_tags.h"

#include "audio/audio_manager.h"
#include "foundation/threads/list_thread.h"
#include "tags/facade/mp3_tag.h"

#include <algorithm>
#include <exception>

bool TSaveImageToTags::WritePicture(const QString& fileName, const QString& imageFileName)
{
    return TMP3Tag::WritePictureAndLyrics(fileName, imageFileName, false, true, QString());
}

TSaveImageToTags::TSaveImageToTags(TSaveImageToTagsHost& host, TWriter writer)
    : host_(host), writer_(std::move(writer)), worker_(std::make_unique<TkxListThreadIF>())
{
    worker_->Name = QStringLiteral("thSaveImageToTag");
    worker_->Priority = TThreadPriority::tpLower;
    worker_->CreateSuspended = true;
    worker_->Synchronized = false;
    // The handler captures this, so the worker has to end before the members go; the destructor's
    // Stop sees to that.
    worker_->OnProcessItem = [this](TkxListThread* sender, void* item, bool& ok) {
        thSaveImageToTagProcessItem(sender, item, ok);
    };
}

TSaveImageToTags::~TSaveImageToTags()
{
    Stop();
}

void TSaveImageToTags::Queue(const QStringList& songFiles, const QString& imageFileName)
{
    if (imageFileName.isEmpty() || host_.Closing())
        return;
    for (const QString& file : songFiles) {
        // The pointer stays valid when jobs_ grows: the vector moves its unique_ptrs, not the jobs
        // they own.
        TSaveTagImageInfo* job = nullptr;
        {
            std::lock_guard lock(jobsLock_);
            jobs_.push_back(std::make_unique<TSaveTagImageInfo>(TSaveTagImageInfo {file, imageFileName}));
            job = jobs_.back().get();
        }
        started_ = true;
        worker_->GetThread()->Add(job, true);
    }
}

bool TSaveImageToTags::Idle()
{
    std::lock_guard lock(jobsLock_);
    return jobs_.empty();
}

void TSaveImageToTags::Stop()
{
    // The worker ends before the jobs are cleared, since its handler may still be reading one. The
    // lock is taken only afterwards, because a running handler needs it in forget to finish.
    if (started_)
        worker_->FreeThread();
    started_ = false;
    std::lock_guard lock(jobsLock_);
    jobs_.clear();
}

void TSaveImageToTags::forget(const TSaveTagImageInfo* job)
{
    std::lock_guard lock(jobsLock_);
    // Jobs are matched by address, so a song queued twice loses only the job that has run.
    std::erase_if(jobs_, [job](const auto& owned) { return owned.get() == job; });
}

void TSaveImageToTags::thSaveImageToTagProcessItem(TkxListThread* sender, void* item, bool& ok)
{
    ok = false;
    const auto* job = static_cast<const TSaveTagImageInfo*>(item);
    if (!host_.Closing()) {
        // Stays -1 when no deck holds the file or the suspension throws, and the restore is then
        // skipped. If the writer throws, deck is already set and the playback still comes back.
        int deck = -1;
        try {
            sender->Synchronize([&] { deck = host_.SuspendPlaybackOf(job->FileName); });
            writer_(job->FileName, job->ImageFileName);
        } catch (const std::exception&) {
            // One song's failure leaves the others to be written.
        }
        if (deck >= 0)
            sender->Synchronize([&] { host_.RestorePlaybackOf(deck, job->FileName); });
    }
    // Reached while closing and after a failure too, so Idle can become true. The job is destroyed
    // here and must not be used afterwards.
    forget(job);
}

int SuspendPlaybackOfFile(TAudioManager& engine, const QString& fileName)
{
    const int deck = engine.FindDeckOfFile(fileName);
    if (deck >= 0)
        engine.SuspendPlayback(deck);
    return deck;
}

void RestorePlaybackOfFile(TAudioManager& engine, int deck, const QString& fileName)
{
    if (engine.FindDeckOfFile(fileName) == deck)
        engine.RestorePlayback();
    else
        engine.DropSuspendedPlayback();
}
