/*
 * Runs a thread that reads a folder tree's kernel change records and posts the resulting disk
 * actions to a window. Install refuses unsuitable folders, opens the kernel object, starts the
 * thread and waits on started_, which Execute sets once the tree is watched or has failed. Execute
 * then loops, handing each read to its own tracker until termination or a read error. Uninstall
 * must set the termination flag before waking the reader.
 */
#include "library/monitor/disk_monitor_thread.h"

#include "foundation/files/file_operations.h"
#include "foundation/files/inotify_kernel.h"
#include "foundation/process/environment.h"
#include "foundation/text/log.h"
#include "library/monitor/disk_action.h"
#include "library/monitor/disk_change_tracker.h"
#include "platform/files/file_name_bytes.h"
#include "platform/win/messages.h"

#include <chrono>
#include <vector>

#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

constexpr int kStartWaitMs = 10000;
constexpr int kStopWaitMs = 3000;
constexpr long kBufferSize = 65536;
constexpr unsigned long kUdfMagic = 0x15013346;

// Atomic because the setter and the monitor threads share it; Execute reads it once, so a running
// monitor keeps its interval.
std::atomic<int> gUnwatchedRescanMs {60000};

std::int64_t nowMs()
{
    using namespace std::chrono;
    // The steady clock keeps the tracker's waits right when the system time is changed.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isOpticalDisc(const QString& folder)
{
    struct statfs info {};
    // A missing folder counts as not optical, so Install goes on to its own check and logs the
    // proper reason.
    if (::statfs(EncodeFileNameBytes(folder).constData(), &info) != 0)
        return false;
    const auto type = static_cast<unsigned long>(info.f_type);
    return type == ISOFS_SUPER_MAGIC || type == kUdfMagic;
}

}  // namespace

void TDiskMonitorThread::SetUnwatchedRescanInterval(int ms)
{
    gUnwatchedRescanMs = ms;
}

TDiskMonitorThread::TDiskMonitorThread(const QString& folder, win::HWND window,
                                       std::unique_ptr<TInotifyKernel> kernel)
    : TkxThread(true), folder_(folder), window_(window), kernel_(std::move(kernel))
{
    SetName(QStringLiteral("DiskMonitor"));
    SetPriority(TThreadPriority::tpHigher);
    Start();
}

TDiskMonitorThread::~TDiskMonitorThread() = default;

TDiskMonitorThread* TDiskMonitorThread::Install(const QString& folder, win::HWND window, bool force,
                                                QStringList& reconnectedDrives,
                                                std::unique_ptr<TInotifyKernel> kernel)
{
    Q_UNUSED(reconnectedDrives);
    if (!(force || gIsTheater) || folder.size() <= 1)
        return nullptr;
    if (isOpticalDisc(folder)) {
        LogLine(QStringLiteral("Change handler not installed for CD-ROM: ") + folder);
        return nullptr;
    }
    if (!IsFolderW(folder)) {
        LogError(QStringLiteral("Directory does not exists. Unable to install change handler for: ")
                 + folder);
        return nullptr;
    }
    LogLine(QStringLiteral("Installing change handler for: ") + folder);
    if (!kernel)
        kernel = std::make_unique<TLinuxInotify>();
    // Opened before the thread exists, so a failure here leaves no thread to end.
    if (!kernel->Open()) {
        LogError(QStringLiteral("Disc Monitor: Unable to create directory monitor: ") + folder);
        return nullptr;
    }
    auto* monitor = new TDiskMonitorThread(folder, window, std::move(kernel));
    monitor->Resume();
    if (!WaitForHandle([monitor] { return monitor->started_.load() != 0; }, kStartWaitMs, false))
        LogError(QStringLiteral("Disc monitoring anomaly during startup: (dwWait <> WAIT_OBJECT_0)"));
    // Only -1 is a refusal: after a timeout started_ may still be 0, and the monitor is returned
    // while it goes on starting.
    if (monitor->started_.load() < 0) {
        // Execute is returning but may still use the object, so the thread must end before the
        // delete.
        monitor->WaitFor(-1, false);
        delete monitor;
        LogError(QStringLiteral("Disc Monitor: Unable to create directory monitor: ") + folder);
        return nullptr;
    }
    return monitor;
}

void TDiskMonitorThread::Uninstall(TDiskMonitorThread* monitor)
{
    if (!monitor)
        return;
    monitor->Terminate();
    // The reader may be waiting without a limit and would not see the flag by itself.
    monitor->kernel_->Wake();
    if (monitor->WaitFor(kStopWaitMs, false)) {
        delete monitor;
        return;
    }
    LogError(QStringLiteral("Disc monitoring anomaly during shut down: (dwWait <> WAIT_OBJECT_0)"));
    if (!monitor->Orphan())
        delete monitor;
}

void TDiskMonitorThread::Execute()
{
    const win::HWND window = window_;
    TDiskChangeTracker tracker(
        *kernel_, EncodeFileNameBytes(folder_),
        [window](TDiskActionData* item) { PostDiskActionItem(window, item); }, gUnwatchedRescanMs.load());
    if (!tracker.WatchAll(nowMs())) {
        // Stored before the notification, so that a wait checking again finds the result.
        started_ = -1;
        win::NotifyServingWaits();
        return;
    }
    started_ = 1;
    win::NotifyServingWaits();
    std::vector<char> buffer(kBufferSize);
    while (!Terminated()) {
        const long got = kernel_->Read(buffer.data(), kBufferSize, tracker.WaitMs(nowMs()));
        // Termination may have come during the read, so its result is dropped.
        if (Terminated())
            break;
        if (got < 0) {
            LogError(QStringLiteral("Disc Monitor: reading changes failed, no longer watching: ") + folder_);
            // The thread ends here, but the object stays until Uninstall.
            break;
        }
        if (got == 0)
            tracker.Idle(nowMs());
        else
            tracker.HandleRecords(buffer.data(), got, nowMs());
    }
}
