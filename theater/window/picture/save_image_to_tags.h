#pragma once

// The worker that saves an album's picture into the tags of the album's audio files
// (thSaveImageToTag, lower priority): one job per song. A song that a deck of the engine holds
// is released for the write and reopened afterwards at its position, playing or paused as it
// was; the engine is only ever called on the window thread (the worker hands those two steps
// to it and waits, and every wait of the window thread serves them). The tag layer writes
// through a backup, so a failed write leaves the file as it was; a failed job is skipped and
// the next one runs. Nothing runs once the program closes.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TAudioManager;
class TkxListThread;
class TkxListThreadIF;

// One job: the song's file and the picture file.
struct TSaveTagImageInfo {
    QString FileName;
    QString ImageFileName;
};

class TSaveImageToTagsHost {
public:
    virtual ~TSaveImageToTagsHost() = default;

    virtual bool Closing() const = 0;
    // Window thread. When a deck holds the file, its playback is suspended (the file released)
    // and the deck returned; else -1.
    virtual int SuspendPlaybackOf(const QString& fileName) = 0;
    // Window thread. The playback suspended on that deck comes back, reopened at its position,
    // only while the deck still holds the file; otherwise the deck keeps what it has now.
    virtual void RestorePlaybackOf(int deck, const QString& fileName) = 0;
};

class TSaveImageToTags {
public:
    // Writes the picture into the file's tag; true on success.
    using TWriter = std::function<bool(const QString& fileName, const QString& imageFileName)>;
    // The program's writer: the picture as the front cover, no lyrics, an ID3v2 tag made when
    // an MP3 has none.
    static bool WritePicture(const QString& fileName, const QString& imageFileName);

    explicit TSaveImageToTags(TSaveImageToTagsHost& host, TWriter writer = &WritePicture);
    // Stop.
    ~TSaveImageToTags();
    TSaveImageToTags(const TSaveImageToTags&) = delete;
    TSaveImageToTags& operator=(const TSaveImageToTags&) = delete;

    // Queues a job for each song (nothing without a picture or while closing).
    void Queue(const QStringList& songFiles, const QString& imageFileName);
    // No job waits or runs.
    bool Idle();
    // Ends the worker; the jobs not yet run are dropped.
    void Stop();

    // The item handler (worker thread).
    void thSaveImageToTagProcessItem(TkxListThread* sender, void* item, bool& ok);

private:
    void forget(const TSaveTagImageInfo* job);

    TSaveImageToTagsHost& host_;
    TWriter writer_;
    std::unique_ptr<TkxListThreadIF> worker_;
    // The jobs queued or in hand, owned here: the worker's queue only points at them, and a
    // queue emptied by Stop would otherwise lose them.
    std::mutex jobsLock_;
    std::vector<std::unique_ptr<TSaveTagImageInfo>> jobs_;
    bool started_ = false;
};

// The two engine steps of the window's host. Suspending: the deck that holds the file (-1:
// none) has its playback suspended. Restoring: the file is reopened as it was only while that
// deck still holds it; else the deck keeps what the user chose meanwhile.
int SuspendPlaybackOfFile(TAudioManager& engine, const QString& fileName);
void RestorePlaybackOfFile(TAudioManager& engine, int deck, const QString& fileName);
