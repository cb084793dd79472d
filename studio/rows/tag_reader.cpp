/*
 * Finds a row's tag by the cheapest route first: on the row, in the cache, then from the file,
 * either at once or through two chained workers. A queued job passes from GetRowTag to ReadJob on
 * the reader thread and then to HandOver on the main thread. The queues carry bare pointers while
 * jobs_ owns the jobs, and jobs_ has no lock because only the main thread touches it.
 */
#include "studio/rows/tag_reader.h"

#include "studio/rows/file_row.h"
#include "tags/facade/audio_types.h"

struct TStudioTagReader::TJob {
    uint64_t RowId = 0;
    QString Path;
    std::unique_ptr<TMP3Tag> Tag;  // written by the reader thread before it passes the job on
};

TStudioTagReader::TStudioTagReader(TReadTag read, TTagRead onRead)
    : read_(std::move(read)), onRead_(std::move(onRead))
{
    display_.Synchronized = true;
    display_.Name = QStringLiteral("StudioTagDisplay");
    display_.OnProcessItem = [this](TkxListThread*, void* item, bool&) { HandOver(item); };
    reader_.Name = QStringLiteral("StudioTagReader");
    // Finished items move on to display_, whose Synchronized setting brings HandOver to the main
    // thread.
    reader_.ResultThread = &display_;
    reader_.OnProcessItem = [this](TkxListThread*, void* item, bool&) { ReadJob(item); };
}

TStudioTagReader::~TStudioTagReader()
{
    // The reader ends first because it feeds display_; the jobs go last, once neither queue can
    // still point at one.
    reader_.FreeThread();
    display_.FreeThread();
    jobs_.clear();
}

std::unique_ptr<TMP3Tag> TStudioTagReader::ReadTagFile(const QString& path)
{
    auto tag = std::make_unique<TMP3Tag>();
    tag->LoadFromFile(path);
    return tag;
}

TMP3Tag* TStudioTagReader::GetRowTag(TFileRow& row, bool createNow, bool resume, bool& queued)
{
    queued = false;
    if (row.Tag)
        return row.Tag.get();
    if (std::unique_ptr<TMP3Tag> cached = cache_.Take(TagCacheKey(row))) {
        row.Tag = std::move(cached);
        return row.Tag.get();
    }
    if (!IsSupportedAudioFile(row.FullPath))
        return nullptr;
    if (createNow) {
        row.Tag = read_(row.FullPath);
        return row.Tag.get();
    }
    auto job = std::make_unique<TJob>();
    job->RowId = row.Id;
    job->Path = row.FullPath;
    // Taken before the move empties job: the pointer is both the map key and the queue item.
    TJob* item = job.get();
    jobs_.emplace(item, std::move(job));
    reader_.GetThread()->Add(item, resume);
    queued = true;
    return nullptr;
}

void TStudioTagReader::Resume()
{
    reader_.GetThread()->SetSuspended(false);
}

bool TStudioTagReader::AttachTag(TFileRow* row, std::unique_ptr<TMP3Tag> tag)
{
    if (row == nullptr || row->Tag || !tag)
        return false;
    row->Tag = std::move(tag);
    return true;
}

void TStudioTagReader::CacheRowTag(TFileRow& row)
{
    cache_.Put(TagCacheKey(row), std::move(row.Tag));
}

void TStudioTagReader::ReadJob(void* item)
{
    auto* job = static_cast<TJob*>(item);
    job->Tag = read_(job->Path);
}

void TStudioTagReader::HandOver(void* item)
{
    const auto found = jobs_.find(static_cast<TJob*>(item));
    if (found == jobs_.end())
        return;
    // The job leaves the map before the callback, so onRead_ can queue more rows without
    // disturbing found.
    std::unique_ptr<TJob> job = std::move(found->second);
    jobs_.erase(found);
    if (onRead_)
        onRead_(job->RowId, std::move(job->Tag));
}

int TStudioTagReader::ReaderQueueCount()
{
    return reader_.GetThread()->GetCount();
}

int TStudioTagReader::DisplayQueueCount()
{
    return display_.GetThread()->GetCount();
}

void TStudioTagReader::CancelAndWait()
{
    reader_.CancelAndWait(true);
    display_.CancelAndWait(true);
    jobs_.clear();
}
