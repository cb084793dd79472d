#pragma once

#include "foundation/threads/list_thread.h"
#include "studio/rows/tag_cache.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

class TFileRow;

// The tags of the file list's rows: from the cache of rows that left the list, read at once, or
// queued for a reader thread that hands each tag to the main thread. The reader never sees a
// row: it gets the row's id and path and returns a new tag object; the main thread attaches it
// only when the row is still listed and has none (the list may have dropped or re-read it in the
// meantime). All members are for the main thread; the read function runs on the reader thread
// too and must be reentrant.

class TStudioTagReader {
public:
    // Reads the tags of a file into a new record (never null; an unreadable file gives a record
    // with its path and empty values).
    using TReadTag = std::function<std::unique_ptr<TMP3Tag>(const QString& path)>;
    // A queued row's tag, on the main thread.
    using TTagRead = std::function<void(uint64_t rowId, std::unique_ptr<TMP3Tag> tag)>;

    TStudioTagReader(TReadTag read, TTagRead onRead);
    // Ends both stages; tags not handed over yet are freed.
    ~TStudioTagReader();
    TStudioTagReader(const TStudioTagReader&) = delete;
    TStudioTagReader& operator=(const TStudioTagReader&) = delete;

    // The facade's reading: TMP3Tag::LoadFromFile.
    static std::unique_ptr<TMP3Tag> ReadTagFile(const QString& path);

    // The row's tag: its own, else the cached one of its file (which moves into the row), else
    // null for a file that is not a supported audio file; otherwise read now (createNow), or
    // queued for the reader (queued set; with resume the reader starts at once) and null.
    TMP3Tag* GetRowTag(TFileRow& row, bool createNow, bool resume, bool& queued);
    // Starts the reader on what was queued.
    void Resume();
    // Attaches a handed-over tag to `row` (null when the row is gone) when it has none; else
    // the tag is freed. True when attached.
    static bool AttachTag(TFileRow* row, std::unique_ptr<TMP3Tag> tag);

    // A row leaves the list (not by Refresh All): its tag goes into the cache.
    void CacheRowTag(TFileRow& row);
    // Refresh All: nothing cached is used again.
    void ClearCache() { cache_.Clear(); }
    int CachedCount() const { return cache_.Count(); }

    // Rows waiting for the reader, and read rows waiting to be handed over.
    int ReaderQueueCount();
    int DisplayQueueCount();
    // Cancels both stages and waits for them; queued rows are dropped (their tags not read or
    // not handed over). Serves the main thread's events while it waits.
    void CancelAndWait();

private:
    struct TJob;
    void ReadJob(void* item);
    void HandOver(void* item);

    TReadTag read_;
    TTagRead onRead_;
    TTagCache cache_;
    // Every job not handed over yet; the main thread frees a job only when it is handed over or
    // both stages are idle, so the reader never touches a freed job.
    std::unordered_map<TJob*, std::unique_ptr<TJob>> jobs_;
    TkxListThreadIF reader_;
    TkxListThreadIF display_;
};
