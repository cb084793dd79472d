#pragma once

// TFolderWatcher: the changes of the entries of a few folders (not their sub-folders), for
// views that show a folder and follow it item by item. It reads inotify (TInotifyKernel) only
// when pumped, so its owner decides the thread and the moment: the views pump it from a window
// timer, tests pump it with a time-out in place of a sleep. One thread uses an instance.

#include "foundation/files/inotify_kernel.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

struct TFolderChange {
    enum TKind {
        Added,  // made, or moved in (a rename reports Removed for the old name, then Added)
        Removed,  // deleted, or moved out
        Modified,  // written and closed, or its attributes changed
        Gone,  // the watched folder itself was deleted or moved away
    };
    TKind Kind = Added;
    QString Folder;  // the watched folder, as it was given to Watch
    QString Name;  // the entry's name, its bytes kept; empty for Gone
    bool IsFolder = false;
};

class TFolderWatcher {
public:
    // Without a kernel the system's inotify is used.
    explicit TFolderWatcher(std::unique_ptr<TInotifyKernel> kernel = nullptr);
    ~TFolderWatcher();
    TFolderWatcher(const TFolderWatcher&) = delete;
    TFolderWatcher& operator=(const TFolderWatcher&) = delete;

    // Starts watching the folder (once per folder); false when it cannot be watched.
    bool Watch(const QString& folder);
    void Unwatch(const QString& folder);
    void UnwatchAll();
    bool IsWatched(const QString& folder) const;

    // Waits up to timeoutMs (0: not at all) for the first records, then reports every change
    // read, in the kernel's order, to report. Returns the number of changes reported.
    int Pump(int timeoutMs, const std::function<void(const TFolderChange&)>& report);

private:
    std::unique_ptr<TInotifyKernel> kernel_;
    bool open_ = false;
    std::map<int, QString> folders_;  // watch descriptor -> folder
};
