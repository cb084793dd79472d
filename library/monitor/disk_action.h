#pragma once

#include "platform/win/win_types.h"

#include <QString>

#include <cstdint>
#include <memory>

class TMP3Tag;
class TXStringList;

// One change on disk, as the disk monitor and the program itself report it to the theater
// window: posted as the internal result message (kind 10) with the object in lParam, which the
// window frees after handling.
class TDiskActionData {
public:
    enum Action : std::uint8_t { kUnknown = 0, kAdded = 1, kRemoved = 2, kModified = 3, kRenamed = 4 };
    // The change records the monitor hands on: added, removed, modified, and the two halves of
    // a rename (old name, then new name).
    enum NotifyAction : int {
        kNotifyAdded = 1,
        kNotifyRemoved = 2,
        kNotifyModified = 3,
        kNotifyOldName = 4,
        kNotifyNewName = 5
    };

    // action stored unchanged; fileHint 1 = a file, any other non-zero hint = a folder, 0 = a
    // file when the path has an extension. The media flags are set for files only.
    TDiskActionData(int action, int fileHint, const QString& path);
    ~TDiskActionData();
    TDiskActionData(const TDiskActionData&) = delete;
    TDiskActionData& operator=(const TDiskActionData&) = delete;

    // The item of a change record (actions 1..3 as they are, 4 and 5 as a rename). With
    // fileHint 0, added and modified paths are files unless they are existing folders, other
    // paths files when they are media files.
    static TDiskActionData* CreateFromNotify(int notifyAction, int fileHint, const QString& path);
    // nil for a modification of a file that is neither music nor picture and for a lone
    // new-name record; otherwise CreateFromNotify. The caller owns the result.
    static TDiskActionData* FromNotify(int notifyAction, const QString& path, int fileHint = 0);
    // For changes the program reports itself: nil for an added file that is neither music nor
    // picture, and for removals and modifications.
    static TDiskActionData* FromEvent(int action, const QString& path);
    // Completes a pending rename with its new-name record: true when the item is then to be
    // posted (a rename, or an addition or removal where the kind of file changed).
    static bool CompleteRename(TDiskActionData* item, int notifyAction, const QString& newPath);

    // "unknown", "added", "removed", "modified", "renamed"; "invalid" for any other value.
    static QString ActionName(int action);

    bool IsFolder() const { return !IsFile; }
    // The parent folder of a file, the path itself for a folder.
    QString GetFolder() const;
    // False only for a rename whose new path is still empty.
    bool IsComplete() const;

    bool Audio = false;
    bool NewAudio = false;
    bool Image = false;
    bool NewImage = false;
    std::uint8_t ActionCode = kUnknown;
    QString Path;
    QString NewPath;
    bool IsFile = false;
    int Kind = 0;  // Audio + 2 x Image
    // The file's tag, read by the theater's event scanner off the window thread; null until
    // then (and for a file without a usable tag).
    std::unique_ptr<TMP3Tag> Tag;
};

// Posts the item to the window as a disk action (the window takes it); frees it when there is
// no window or the post fails. May be called from any thread.
void PostDiskActionItem(win::HWND window, TDiskActionData* item);

// The program's own report of a change (the picture store reports the pictures it writes):
// FromEvent, posted when complete and a window is given, otherwise dropped.
void PostDiskAction(win::HWND window, int action, const QString& path);

// The pending actions (path -> TDiskActionData, owned by whoever takes them off) that the
// window works off on its directory-change timer, and the sorted paths whose next action the
// window ignores. Window thread only.
extern TXStringList* const gDiskActions;
extern TXStringList* const gIgnoredDiskPaths;
