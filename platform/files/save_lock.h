#pragma once

#include <QString>

// An advisory lock (flock) for the whole of a save of a file, so that two processes (or two
// threads) saving one file take turns and the second reads what the first wrote. The lock is
// held on the folder of the real file (links resolved), not on the file itself: a save may
// replace the file by a new copy, and a lock on the old file would not keep another saver off
// the new one. Saves of other files in the same folder wait as well.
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

    // Waits for the lock of the regular file at `path`; false when it is no regular file or its
    // folder cannot be opened.
    bool Lock(const QString& path);
    void Unlock();

private:
    QString folder_;
    int fd_ = -1;
};
