#pragma once

#include "foundation/threads/worker_thread.h"
#include "platform/win/win_types.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class TInotifyKernel;

// A folder monitor: a thread that watches one folder tree through inotify (see
// disk_change_tracker.h for what it reports and how) and posts each relevant change as a
// TDiskActionData to the window (the internal result message, kind 10). The folder scanner
// installs one per start directory and one on the picture folder. Install and Uninstall run
// on the window thread.
class TDiskMonitorThread : public TkxThread {
public:
    // The monitor, or nil (each refusal logged): nothing unless force is set or the program
    // runs as the theater; nothing for a folder of one character or less, on an optical disc,
    // or missing. Waits up to 10 s for the thread to watch the whole tree. The caller ends the
    // monitor with Uninstall. A kernel given is used instead of the system's inotify (tests
    // inject faults through it). reconnectedDrives is kept for the callers: there are no
    // network drives to reconnect here.
    static TDiskMonitorThread* Install(const QString& folder, win::HWND window, bool force,
                                       QStringList& reconnectedDrives,
                                       std::unique_ptr<TInotifyKernel> kernel = nullptr);
    // Ends the monitor and frees it (a thread that does not end within 3 s frees itself later).
    static void Uninstall(TDiskMonitorThread* monitor);

    // How often folders the watch limit left unwatched are rescanned; applies to monitors
    // installed afterwards (60 s unless set).
    static void SetUnwatchedRescanInterval(int ms);

    ~TDiskMonitorThread() override;
    QString Folder() const { return folder_; }

protected:
    void Execute() override;

private:
    TDiskMonitorThread(const QString& folder, win::HWND window, std::unique_ptr<TInotifyKernel> kernel);

    QString folder_;
    win::HWND window_;
    std::unique_ptr<TInotifyKernel> kernel_;
    // 0 while starting, 1 when the tree is watched, -1 when it could not be.
    std::atomic<int> started_ {0};
};
