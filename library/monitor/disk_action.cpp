/*
 * Turns raw change records and the program's own reports into disk action items, and hands them to
 * a window. FromNotify and FromEvent filter out changes of no interest and return an item the
 * caller owns. A rename takes two steps: the old-name record makes an incomplete item, and
 * CompleteRename adds the new path and may turn it into an addition or a removal. The media flags
 * depend on IsFile, so they are computed again whenever that is decided anew.
 */
#include "library/monitor/disk_action.h"

#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/string_list.h"
#include "foundation/threads/list_thread.h"
#include "platform/win/owned_post.h"
#include "tags/facade/mp3_tag.h"

#include <memory>

namespace {

constexpr win::WPARAM kDiskActionKind = 10;

bool hasExtension(const QString& path)
{
    return !ExtractExtWithDot(path).isEmpty();
}

void setMediaFlags(TDiskActionData& item)
{
    // IsFile is tested first, so a folder named like a song keeps Kind 0.
    item.Audio = item.IsFile && IsAudioFile(item.Path);
    item.Image = item.IsFile && IsImageFile(item.Path);
    item.Kind = int(item.Audio) + 2 * int(item.Image);
}

TXStringList* makeIgnoredList()
{
    static TXStringList list;
    list.SetSorted(true);
    return &list;
}

TXStringList* makeActionList()
{
    static TXStringList list;
    return &list;
}

}  // namespace

TXStringList* const gDiskActions = makeActionList();
TXStringList* const gIgnoredDiskPaths = makeIgnoredList();

TDiskActionData::TDiskActionData(int action, int fileHint, const QString& path)
    : ActionCode(std::uint8_t(action)), Path(ExpandLongPath(path))
{
    // With hint 0 only the spelling decides and the disk is not asked: "/m/a.flac" counts as a
    // file, "/m/New" as a folder.
    IsFile = fileHint == 1 || (fileHint == 0 && hasExtension(path));
    setMediaFlags(*this);
}

TDiskActionData::~TDiskActionData() = default;

TDiskActionData* TDiskActionData::CreateFromNotify(int notifyAction, int fileHint, const QString& path)
{
    int action = kUnknown;
    if (notifyAction >= kNotifyAdded && notifyAction <= kNotifyModified)
        action = notifyAction;
    else if (notifyAction == kNotifyOldName || notifyAction == kNotifyNewName)
        action = kRenamed;
    // The hint 1 is provisional: IsFile is settled below, and the flags then follow it.
    auto* item = new TDiskActionData(action, 1, path);
    if (fileHint != 0)
        item->IsFile = fileHint == 1;
    else if (action == kAdded || action == kModified)
        item->IsFile = !IsFolderW(path);
    else
        item->IsFile = IsAudioFile(path) || IsImageFile(path);
    // A removed or renamed path may no longer exist, so with hint 0 its name alone decided above.
    setMediaFlags(*item);
    return item;
}

TDiskActionData* TDiskActionData::FromNotify(int notifyAction, const QString& path, int fileHint)
{
    if (notifyAction == kNotifyNewName)
        return nullptr;
    if (notifyAction == kNotifyModified && !IsAudioFile(path) && !IsImageFile(path))
        return nullptr;
    return CreateFromNotify(notifyAction, fileHint, path);
}

TDiskActionData* TDiskActionData::FromEvent(int action, const QString& path)
{
    if (action == kRemoved || action == kModified)
        return nullptr;
    auto* item = new TDiskActionData(action, 0, path);
    // The kind is known only once the item is built, so an unwanted file is dropped afterwards.
    if (action == kAdded && item->IsFile && item->Kind == 0) {
        delete item;
        return nullptr;
    }
    return item;
}

bool TDiskActionData::CompleteRename(TDiskActionData* item, int notifyAction, const QString& newPath)
{
    if (!item || notifyAction != kNotifyNewName)
        return false;
    item->NewPath = ExpandLongPath(newPath);
    if (item->NewPath.isEmpty())
        return false;
    item->NewAudio = IsAudioFile(item->NewPath);
    item->NewImage = IsImageFile(item->NewPath);
    if (item->NewAudio || item->NewImage)
        item->IsFile = true;
    const int newKind = int(item->NewAudio) + 2 * int(item->NewImage);
    // An equal kind stays a rename, also 0 to 0, as for a folder with a plain name.
    if (newKind == item->Kind)
        return true;
    // "a.mp3" renamed to "a.bak" goes from kind 1 to 0: it is reported as removed, under the old
    // path.
    if (item->Kind != 0 && newKind == 0) {
        item->ActionCode = kRemoved;
        return true;
    }
    if (item->Kind != 0)
        return false;
    // "a.part" renamed to "a.mp3" goes from kind 0 to 1: to the library it is a new file, so Path
    // becomes the new name.
    item->ActionCode = kAdded;
    item->Kind = newKind;
    item->Audio = item->NewAudio;
    item->Image = item->NewImage;
    item->Path = item->NewPath;
    return true;
}

QString TDiskActionData::ActionName(int action)
{
    switch (action) {
    case kUnknown:
        return QStringLiteral("unknown");
    case kAdded:
        return QStringLiteral("added");
    case kRemoved:
        return QStringLiteral("removed");
    case kModified:
        return QStringLiteral("modified");
    case kRenamed:
        return QStringLiteral("renamed");
    default:
        return QStringLiteral("invalid");
    }
}

QString TDiskActionData::GetFolder() const
{
    return IsFile ? ExtractFileDirW(Path) : Path;
}

bool TDiskActionData::IsComplete() const
{
    return ActionCode != kRenamed || !NewPath.isEmpty();
}

void PostDiskActionItem(win::HWND window, TDiskActionData* item)
{
    if (!item)
        return;
    // Owned, so an event still queued when the window goes is freed with its message; a refused
    // post has freed it already.
    if (window != 0)
        win::PostOwnedMessage(window, kResultMessage, kDiskActionKind,
                              std::unique_ptr<TDiskActionData>(item));
    else
        delete item;
}

void PostDiskAction(win::HWND window, int action, const QString& path)
{
    TDiskActionData* item = TDiskActionData::FromEvent(action, path);
    // A rename reported this way has no new path, so it is incomplete and is freed.
    if (item && item->IsComplete() && window != 0)
        PostDiskActionItem(window, item);
    else
        delete item;
}
