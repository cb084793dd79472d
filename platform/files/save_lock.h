#pragma once

#include <QString>

// An advisory lock (flock) on a file for the whole of a save, so that two processes (or two
// threads) saving one file take turns: the second reads what the first wrote. The lock is taken
// on the real file (links resolved). A save that replaces the file by a new copy leaves a waiting
// locker holding a lock on the old file; Lock notices that the path now names another file and
// locks that one instead.
//
// The lock nests within a thread: a save that calls another save of the same file (a picture
// written after the text tag) takes it again without waiting on itself. One object per save,
// used by the thread that locked it.
class TFileSaveLock {
public:
    TFileSaveLock() = default;
    ~TFileSaveLock();
    TFileSaveLock(const TFileSaveLock&) = delete;
    TFileSaveLock& operator=(const TFileSaveLock&) = delete;

    // Waits for the lock of the regular file at `path`; false when it is no regular file or
    // cannot be opened.
    bool Lock(const QString& path);
    void Unlock();

private:
    QString target_;
    int fd_ = -1;
    bool nested_ = false;
};
