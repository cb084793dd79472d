#pragma once

#include "foundation/text/thread_lock.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TBitmap32;

// One decoded picture of a file and kind, shared by every record that shows it. Its picture is
// replaced as a whole when the file changes: a holder takes the current picture for each
// draw, keeps it alive for that draw, and never sees pixels change under it.
class TPooledPicture {
public:
    // The current picture (empty when none); takes the pool's lock for the moment of the copy.
    std::shared_ptr<const TBitmap32> Picture() const;
    const QString& FileName() const { return fileName_; }

private:
    friend class TImagePool;
    TPooledPicture(TThreadLock& lock, const QString& fileName) : lock_(lock), fileName_(fileName) {}

    TThreadLock& lock_;
    QString fileName_;
    std::shared_ptr<const TBitmap32> picture_;
    int refCount_ = 1;
    bool stale_ = false;
};

// The decoded pictures of the cover art manager, once per file and picture kind (1 to 7), kept
// while any record holds them. Keys are the file name as given and the kind: names compare
// exactly, as two names differing in case are two files here. Every operation may be called
// from any thread; decoding runs outside the lock, and a decode that finishes after another
// gives its picture to the entry the first one made.
class TImagePool : private TThreadLock {
public:
    TImagePool() = default;
    ~TImagePool() override;

    // The shared picture of the file and kind, its holder count raised; decodes the file when
    // the pool has none or its entry is stale. Kinds 2 and 3 keep the size they decode at
    // (fitted into width x height, at most `zoom` enlarged); the others are fitted onto an
    // opaque black picture of that size. A picture narrower or lower than minSize, or one that
    // does not decode, gives null (logged; a stale entry's file is reported through
    // OnFileFailed so that the records showing it load again). With width or height 0 only
    // an existing fresh entry is returned.
    TPooledPicture* GetImage(const QString& fileName, int kind, int margin, int minSize, double zoom,
                             int width, int height);
    // Gives a picture back; the last holder's release removes the entry.
    void Release(TPooledPicture* picture, int kind);
    // Release for every picture of the list under one hold of the lock; the list is emptied.
    void ReleaseList(std::vector<TPooledPicture*>& pictures, int kind);
    // The file changed: the next GetImage decodes it again and replaces the picture.
    void Invalidate(TPooledPicture* picture, int kind);
    // Moves the entry to the key of the new file name (the entry's file name follows).
    bool Rename(TPooledPicture* picture, const QString& newFileName, int kind);
    // Holders of the entry of file and kind; 0 when there is none.
    int HolderCount(const QString& fileName, int kind);

    // Told of a file whose picture could not be decoded again (the cover art manager's
    // FileModified). Set before the threads start.
    std::function<void(const QString& fileName)> OnFileFailed;

private:
    std::map<QString, std::unique_ptr<TPooledPicture>> entries_;
};

// The process's pool, alive from the program's start to its end.
extern TImagePool* gImagePool;
