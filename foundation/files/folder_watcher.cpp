/*
 * Translates raw inotify records into folder changes. Watch opens the kernel interface on first
 * need and files each folder under its watch descriptor; Pump reads records, finds their folder
 * through that map and reports them. A folder leaves the map through Unwatch, UnwatchAll or a Gone
 * report, and records still queued for it are then dropped because their descriptor is no longer
 * found.
 */
#include "foundation/files/folder_watcher.h"

#include "platform/files/file_name_bytes.h"

#include <cstring>
#include <vector>

#include <sys/inotify.h>

namespace {

// IN_CLOSE_WRITE reports a file once its writer closes it instead of at every write. IN_ONLYDIR
// makes adding a watch fail for a path that is not a folder.
constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
    | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr long kBufferSize = 64 * 1024;

}  // namespace

TFolderWatcher::TFolderWatcher(std::unique_ptr<TInotifyKernel> kernel)
    : kernel_(kernel ? std::move(kernel) : std::make_unique<TLinuxInotify>())
{}

TFolderWatcher::~TFolderWatcher() = default;

bool TFolderWatcher::Watch(const QString& folder)
{
    if (IsWatched(folder))
        return true;
    // A failed Open is tried again by the next Watch, since open_ then stays false.
    if (!open_)
        open_ = kernel_->Open();
    if (!open_)
        return false;
    const int watch = kernel_->AddWatch(EncodeFileNameBytes(folder), kMask);
    if (watch < 0)
        return false;
    // The kernel gives a folder watched under two names one descriptor; the later name wins.
    folders_[watch] = folder;
    return true;
}

void TFolderWatcher::Unwatch(const QString& folder)
{
    for (auto it = folders_.begin(); it != folders_.end(); ++it) {
        if (it->second == folder) {
            kernel_->RemoveWatch(it->first);
            // The iterator is dead after this, hence the return. Nothing is missed, because Watch
            // does not enter the same folder string twice.
            folders_.erase(it);
            return;
        }
    }
}

void TFolderWatcher::UnwatchAll()
{
    for (const auto& [watch, folder] : folders_)
        kernel_->RemoveWatch(watch);
    folders_.clear();
}

bool TFolderWatcher::IsWatched(const QString& folder) const
{
    for (const auto& entry : folders_) {
        if (entry.second == folder)
            return true;
    }
    return false;
}

int TFolderWatcher::Pump(int timeoutMs, const std::function<void(const TFolderChange&)>& report)
{
    // With nothing to watch this returns at once, without waiting for timeoutMs.
    if (!open_ || folders_.empty())
        return 0;
    std::vector<char> buffer(kBufferSize);
    int reported = 0;
    int wait = timeoutMs;
    for (;;) {
        // A time-out, a wake-up and a failure all end the pump; changes already reported still
        // count in the result.
        const long got = kernel_->Read(buffer.data(), kBufferSize, wait);
        if (got <= 0)
            return reported;
        wait = 0;  // read on only while records are already there
        long offset = 0;
        while (offset + long(sizeof(inotify_event)) <= got) {
            inotify_event header {};
            // Copied out because a record in a char buffer need not be aligned for the struct.
            std::memcpy(&header, buffer.data() + offset, sizeof header);
            const char* nameStart = buffer.data() + offset + sizeof(inotify_event);
            offset += long(sizeof(inotify_event)) + long(header.len);
            const auto folder = folders_.find(header.wd);
            if (folder == folders_.end())
                continue;
            TFolderChange change;
            change.Folder = folder->second;
            change.IsFolder = (header.mask & IN_ISDIR) != 0;
            // The length includes padding zeros, so the name ends at the first zero: "a.mp3"
            // arrives with a length of 16, five characters and eleven zeros.
            if (header.len > 0)
                change.Name
                    = DecodeFileNameBytes(QByteArray(nameStart, int(::strnlen(nameStart, header.len))));
            if (header.mask & (IN_CREATE | IN_MOVED_TO))
                change.Kind = TFolderChange::Added;
            else if (header.mask & (IN_DELETE | IN_MOVED_FROM))
                change.Kind = TFolderChange::Removed;
            else if (header.mask & (IN_CLOSE_WRITE | IN_ATTRIB))
                change.Kind = TFolderChange::Modified;
            else if (header.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                change.Kind = TFolderChange::Gone;
            else
                continue;  // an unmount: the Gone record follows
            if (change.Kind == TFolderChange::Modified && change.Name.isEmpty())
                continue;  // the watched folder's own attributes
            if (change.Kind == TFolderChange::Gone) {
                // The kernel drops the watch of a deleted folder itself (IN_IGNORED follows).
                if (header.mask & IN_IGNORED)
                    folders_.erase(folder);
                else if (header.mask & IN_DELETE_SELF)
                    continue;
                else {
                    // The kernel keeps watching a moved folder, so the watch is removed here.
                    // Erasing the entry also makes the IN_IGNORED that follows the removal
                    // unknown, so Gone is reported once. A deleted folder is reported at its
                    // IN_IGNORED instead.
                    kernel_->RemoveWatch(folder->first);
                    folders_.erase(folder);
                }
            }
            // The map is searched afresh for each record, so folders that report adds or removes
            // count from the next record on.
            report(change);
            ++reported;
        }
    }
}
