#pragma once

#include <QString>

// An advisory lock (flock) for the whole of a save of a file, so that two processes (or two
// threads) saving one file take turns and the second reads what the first wrote. The lock is
// held on the real file (links resolved). A save may replace the file by a new copy while a
// second saver waits on the old one; the waiter, once it has the lock, finds that the name now
// leads to another file and locks that one instead. The saver that replaces the file keeps the
// new one locked from the moment it takes the name (TakeOverReplacement), so no other saver
// slips in before the save ends. Saves of other files, in the same folder too, do not wait for
// each other.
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

    // A writer of this thread has put a new file in the place of `target` (a real file path,
    // as Lock resolves it) through `fd`, which holds an exclusive flock on it. When this thread
    // holds the save lock of `target`, the lock takes `fd` over and keeps it (closing it when
    // the save ends) and true is returned; otherwise false and the caller keeps it.
    static bool TakeOverReplacement(const QString& target, int fd);

private:
    QString target_;
};
