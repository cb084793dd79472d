/*
 * Lists, searches and sums the contents of a folder or its tree by patterns, attributes and depth.
 * The public methods are thin: they pick an appender or pack the callbacks and hand over to a
 * helper in the unnamed namespace, which reads the listings through TWinExtW. A tree walk shares
 * one WalkedFolders made at its start, and a folder that Enter refuses contributes nothing, so one
 * met twice is handled once. Callbacks travel down unchanged, but how far a stop reaches differs
 * from helper to helper.
 */
#include "foundation/files/file_finder.h"

#include "foundation/files/walked_folders.h"
#include "foundation/files/wide_paths.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Every bit of the mask must be set: mask 0x3 refuses attributes 0x1, while mask 0 accepts any
// entry.
bool hasAll(const TWin32FindDataW& data, std::uint32_t mask)
{
    return (data.dwFileAttributes & mask) == mask;
}

// The subfolders of a folder that may be walked, in listing order, from a plain listing that
// reaches no callback.
QStringList walkableSubfolders(const QString& folder, bool includeHidden)
{
    QStringList names;
    TWin32FindDataW data;
    // A folder that cannot be listed gives an empty result, just like one without subfolders, so a
    // walk passes over it silently.
    TFindHandle handle = TWinExtW::FindFirstW(JoinPath(folder, QStringLiteral("*")), data);
    if (!handle)
        return names;
    do {
        // Dot entries must go, or the walk would turn back into this folder or its parent.
        // kSkippedFolderAttributes bars a folder even when includeHidden is set.
        if (data.IsFolder() && !data.IsDotEntry() && !(data.dwFileAttributes & kSkippedFolderAttributes)
            && (includeHidden || !(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)))
            names.append(data.cFileName);
    } while (TWinExtW::FindNextW(handle, data));
    return names;
}

// Appends the folder's listed files through append(folder, record); the shared body of the
// ListPaths and ListNames families.
using Appender = std::function<void(const QString& folder, const TWin32FindDataW& data)>;

// A non-null patterns selects the Match calls; null selects the ByMask calls with the single mask.
// Without a list nothing is appended or counted, yet the entries are still read, so the callbacks
// hear them.
int listFiles(const QString& folder, const QString* patterns, const QString& mask, bool hasList,
              const Appender& append, std::uint32_t attributeMask, int maxCount, bool includeHidden,
              const TFindCallbacks& callbacks)
{
    TWin32FindDataW data;
    TFindHandle handle = patterns != nullptr
        ? TWinExtW::FindFirstMatch(folder, *patterns, data, callbacks, includeHidden)
        : TWinExtW::FindFirstByMask(folder, mask, data, callbacks, includeHidden);
    int count = 0;
    while (handle) {
        if (!data.IsFolder() && !data.IsDotEntry() && hasAll(data, attributeMask) && hasList) {
            append(folder, data);
            ++count;
            // A maxCount below 1 means no limit. The test stands before the next fetch, so with
            // maxCount 2 nothing more is read after the second append.
            if (maxCount >= 1 && count >= maxCount)
                break;
        }
        const bool more = patterns != nullptr
            ? TWinExtW::FindNextMatch(folder, handle, *patterns, data, callbacks, includeHidden)
            : TWinExtW::FindNextByMask(folder, handle, data, callbacks, includeHidden);
        if (!more)
            break;
    }
    return count;
}

// The lambda keeps the bare pointer, so the list must outlive it. A null list is acceptable only
// because listFiles never calls append when hasList is false.
Appender pathAppender(std::vector<TFilePath>* list, bool keepFolder)
{
    return [list, keepFolder](const QString& folder, const TWin32FindDataW& data) {
        list->push_back(keepFolder ? TFilePath::CreateInFolder(folder, data)
                                   : TFilePath::CreateFromFind(data));
    };
}

Appender nameAppender(QStringList* list, bool keepFolder)
{
    return [list, keepFolder](const QString& folder, const TWin32FindDataW& data) {
        list->append(keepFolder ? JoinPath(folder, data.cFileName) : data.cFileName);
    };
}

// Both depths drop by one per level, and files are listed once minDepth is 0 or less. With
// minDepth 1 and maxDepth 1 the start folder is only passed through; its subfolders arrive with 0
// and 0, list their files and stop. maxCount goes down unchanged and listFiles counts afresh, so
// it limits each folder, not the sum: three folders under maxCount 2 can give 6.
int listTree(const QString& start, const QString& patterns, bool hasList, const Appender& append,
             std::uint32_t attributeMask, int maxCount, bool includeHidden, int maxDepth, int minDepth,
             const TFindCallbacks& callbacks, WalkedFolders& walk)
{
    const QString folder = IncludeTrailingSlashW(start);
    if (!walk.Enter(folder))
        return 0;
    int count = 0;
    const bool wantsFolders = (attributeMask & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (minDepth <= 0 && (!wantsFolders || maxDepth <= 0))
        count += listFiles(folder, &patterns, QString(), hasList, append, attributeMask, maxCount,
                           includeHidden, callbacks);
    if (maxDepth <= 0)
        return count;
    TWin32FindDataW data;
    // A separate listing with a bare "*" finds the subfolders whatever the patterns say. It stays
    // open while the loop below recurses.
    TFindHandle handle = TWinExtW::FindFirstW(folder + QLatin1Char('*'), data);
    if (!handle)
        return count;
    // Only the first entry (".") reaches the callbacks: the folder scanner counts folders by it.
    const bool passed = !callbacks.accept || callbacks.accept(folder, data, callbacks.userData);
    // A true answer ends only this branch: the count so far goes back and the caller's loop
    // continues with the next sibling. An entry refused by accept is reported with an empty folder
    // name but does not stop the descent.
    if (callbacks.progress && callbacks.progress(passed ? folder : QString(), data, callbacks.userData))
        return count;
    do {
        if (data.IsFolder() && !data.IsDotEntry() && !(data.dwFileAttributes & kSkippedFolderAttributes)
            && (includeHidden || !(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)))
            count += listTree(folder + data.cFileName, patterns, hasList, append, attributeMask, maxCount,
                              includeHidden, maxDepth - 1, minDepth - 1, callbacks, walk);
    } while (TWinExtW::FindNextW(handle, data));
    return count;
}

QString firstFile(const QString& folder, const QString& patterns, bool keepFolder,
                  std::uint32_t attributeMask, TWin32FindDataW* out, const TFindCallbacks& callbacks)
{
    TWin32FindDataW data;
    QString found;
    // The final true asks for hidden files as well, so a hidden file can be the result here.
    if (TFindHandle handle = TWinExtW::FindFirstMatch(folder, patterns, data, callbacks, true)) {
        do {
            if (!data.IsFolder() && hasAll(data, attributeMask)) {
                found = keepFolder ? JoinPath(folder, data.cFileName) : data.cFileName;
                break;
            }
        } while (TWinExtW::FindNextMatch(folder, handle, patterns, data, callbacks, true));
    }
    // The record is handed out even when nothing matched, so only the empty return value tells
    // that no file was found.
    if (out != nullptr)
        *out = data;
    return found;
}

// State of one SearchTree call. The reference fields point at the caller's arguments, so an object
// must not outlive that call; aborted and walk are shared by all levels of the recursion.
struct TreeSearch {
    const QString& patterns;
    bool keepFolder;
    std::uint32_t attributeMask;
    bool includeHidden;
    const TFindPathCallback& pathCallback;
    const TFindPathCallback& abortCallback;
    const TFindCallbacks& callbacks;
    bool aborted = false;
    WalkedFolders walk {};

    bool abortAsked()
    {
        // Once set, aborted stays set and the callback is not asked again, so every level above
        // unwinds on the same answer.
        aborted = aborted || (abortCallback && abortCallback(QString(), callbacks.userData));
        return aborted;
    }

    // Returns the first accepted entry, a folder's own matches before those of its subfolders.
    // With minDepth 1 and maxDepth 2 the start folder is skipped, its subfolders get 0 and 1, and
    // the next level gets 0 and 0: searched, but not descended from.
    QString search(const QString& start, int minDepth, int maxDepth)
    {
        const QString folder = IncludeTrailingSlashW(start);
        if (!walk.Enter(folder))
            return {};
        TWin32FindDataW data;
        TFindHandle handle = TWinExtW::FindFirstMatch(folder, patterns, data, callbacks, true);
        // Asked once per folder even if nothing matched, so a long walk through folders without
        // matches can still be cancelled.
        if (abortAsked())
            return {};
        if (minDepth <= 0 && handle) {
            do {
                // Folders are not excluded here, unlike in firstFile, so a subfolder whose name
                // matches can be the result.
                if (!data.IsDotEntry() && hasAll(data, attributeMask)) {
                    const QString path = JoinPath(folder, data.cFileName);
                    // The callback gets the full path even when keepFolder is false. A refusal
                    // moves on to the next match in the same folder.
                    if (!pathCallback || pathCallback(path, callbacks.userData))
                        return keepFolder ? path : data.cFileName;
                }
                if (abortAsked())
                    return {};
            } while (TWinExtW::FindNextMatch(folder, handle, patterns, data, callbacks, true));
        }
        // Closes this listing before the descent; otherwise each level of the recursion would hold
        // one open.
        handle.reset();
        if (maxDepth <= 0)
            return {};
        for (const QString& sub : walkableSubfolders(folder, includeHidden)) {
            const QString found = search(folder + sub, std::max(0, minDepth - 1), maxDepth - 1);
            // An empty result is ambiguous: nothing found below, or cancelled. The abort tests
            // tell the two apart and keep a cancelled search from going on to the next sibling.
            if (!found.isEmpty() || aborted || abortAsked())
                return found;
        }
        return {};
    }
};

// Returns false only when fileCallback asked to stop by returning true. A folder refused by Enter
// gives true, so that its siblings are still visited.
bool forEachFile(const QString& start, const QString& patterns, bool includeHidden,
                 const TFindProgressEvent& fileCallback, const TFindCallbacks& callbacks, WalkedFolders& walk)
{
    const QString folder = IncludeTrailingSlashW(start);
    if (!walk.Enter(folder))
        return true;
    TWin32FindDataW data;
    if (TFindHandle handle = TWinExtW::FindFirstMatch(folder, patterns, data, callbacks, includeHidden)) {
        do {
            if (!data.IsFolder()
                && !(data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY))
                && fileCallback && fileCallback(folder, data, callbacks.userData))
                return false;
        } while (TWinExtW::FindNextMatch(folder, handle, patterns, data, callbacks, includeHidden));
    }
    // Hidden subfolders are walked whatever includeHidden says; that flag reaches only the match
    // calls above.
    for (const QString& sub : walkableSubfolders(folder, true)) {
        // Passing false upwards ends the whole walk, not just this branch as progress does in
        // listTree.
        if (!forEachFile(folder + sub, patterns, includeHidden, fileCallback, callbacks, walk))
            return false;
    }
    return true;
}

// False when the progress callback stopped the sum.
bool sumInto(const QString& folder, std::uint64_t& total, bool recurse, const TFindProgressEvent& progress,
             void* userData, WalkedFolders& walk)
{
    // Folders that were entered before or cannot be listed add nothing and return true, so the sum
    // goes on with the rest.
    if (!walk.Enter(folder))
        return true;
    TWin32FindDataW data;
    TFindHandle handle = TWinExtW::FindFirstW(JoinPath(folder, QStringLiteral("*.*")), data);
    if (!handle)
        return true;
    QStringList subfolders;
    do {
        // In a do-while loop, continue jumps to the condition, so the next entry is still fetched.
        if (data.IsDotEntry())
            continue;
        total += data.Size();
        // Subfolders whose names start with a dot are not descended into. The others are only
        // noted here and summed after the listing is closed.
        if (recurse && data.IsFolder() && !data.cFileName.startsWith(QLatin1Char('.')))
            subfolders.append(data.cFileName);
    } while (TWinExtW::FindNextW(handle, data));
    handle.reset();
    for (const QString& sub : subfolders) {
        if (!sumInto(JoinPath(folder, sub), total, recurse, progress, userData, walk))
            return false;
        // Progress is asked after each finished subfolder, deepest first, with an empty name and a
        // blank record: for a/b it hears b's end, then a's. True stops the sum at every level.
        TWin32FindDataW none;
        if (progress && progress(QString(), none, userData))
            return false;
    }
    return true;
}

}  // namespace

QString TFileFinderW::FindFirstFile(const QString& folder, const QString& patterns, bool keepFolder,
                                    TWin32FindDataW* data, const TFindCallbacks& callbacks)
{
    if (folder.isEmpty())
        return {};
    // The mask 0 lets files with any attributes through. The empty-folder exit above leaves the
    // caller's record untouched.
    return firstFile(folder, patterns, keepFolder, 0, data, callbacks);
}

QString TFileFinderW::FindFirstInTree(const QString& folder, const QString& patterns, bool recurse, int depth,
                                      const TFindPathCallback& pathCallback, bool firstListed,
                                      bool keepFolder, std::uint32_t attributeMask, bool includeHidden,
                                      const TFindCallbacks& callbacks)
{
    if (folder.isEmpty())
        return {};
    const auto result = [&](const QString& path) { return keepFolder ? path : ExtractFileNameW(path); };
    // Without recurse, pathCallback is not consulted: the first match in the folder is the answer.
    if (!recurse) {
        const QString found = firstFile(folder, patterns, true, attributeMask, nullptr, callbacks);
        return found.isEmpty() ? QString() : result(found);
    }
    WalkedFolders walk;
    // The first accepted file of the folder, else of its subfolders; a folder entered before
    // holds none.
    const std::function<QString(const QString&, int)> search = [&](const QString& at, int levels) -> QString {
        if (!walk.Enter(at))
            return {};
        // The full path is requested regardless of keepFolder, because pathCallback needs it; the
        // result lambda strips it at the end. Only the first match of each folder is offered, and
        // a refusal leads on to the subfolders, not to the next file here.
        const QString found = firstFile(at, patterns, true, attributeMask, nullptr, callbacks);
        if (!found.isEmpty() && (!pathCallback || pathCallback(found, callbacks.userData)))
            return found;
        // With depth 0 only the start folder is searched; with depth 1 its direct subfolders are
        // too.
        if (levels <= 0)
            return {};
        for (const QString& sub : walkableSubfolders(at, includeHidden)) {
            const QString below = search(JoinPath(at, sub), levels - 1);
            // With firstListed each level enters only its first walkable subfolder and returns
            // whatever that gives, even nothing.
            if (!below.isEmpty() || firstListed)
                return below;
        }
        return {};
    };
    const QString found = search(folder, depth);
    return found.isEmpty() ? QString() : result(found);
}

QString TFileFinderW::SearchTree(const QString& folder, const QString& patterns, bool keepFolder,
                                 std::uint32_t attributeMask, int minDepth, int maxDepth, bool includeHidden,
                                 const TFindPathCallback& pathCallback,
                                 const TFindPathCallback& abortCallback, const TFindCallbacks& callbacks)
{
    if (folder.isEmpty())
        return {};
    // The values are matched to the fields by position, so reordering either side must be done on
    // both; aborted and walk take their defaults.
    TreeSearch search {patterns,     keepFolder,    attributeMask, includeHidden,
                       pathCallback, abortCallback, callbacks};
    return search.search(folder, minDepth, maxDepth);
}

int TFileFinderW::CountFiles(const QString& folder, const QString& patterns, std::uint32_t attributeMask,
                             int minDepth, int maxDepth, bool includeHidden, const TFindCallbacks& callbacks)
{
    ListPathsInTree(folder, patterns, nullptr, attributeMask, false, 0, includeHidden, maxDepth, minDepth,
                    callbacks);
    return 0;
}

int TFileFinderW::ListPaths(const QString& folder, const QString& patterns, std::vector<TFilePath>* list,
                            std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden,
                            const TFindCallbacks& callbacks)
{
    return listFiles(folder, &patterns, QString(), list != nullptr, pathAppender(list, keepFolder),
                     attributeMask, maxCount, includeHidden, callbacks);
}

int TFileFinderW::ListNames(const QString& folder, const QString& patterns, QStringList* list,
                            std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden,
                            const TFindCallbacks& callbacks)
{
    return listFiles(folder, &patterns, QString(), list != nullptr, nameAppender(list, keepFolder),
                     attributeMask, maxCount, includeHidden, callbacks);
}

int TFileFinderW::ListNamesByMask(const QString& folder, const QString& mask, QStringList* list,
                                  std::uint32_t attributeMask, bool keepFolder, int maxCount,
                                  bool includeHidden, const TFindCallbacks& callbacks)
{
    return listFiles(folder, nullptr, mask, list != nullptr, nameAppender(list, keepFolder), attributeMask,
                     maxCount, includeHidden, callbacks);
}

int TFileFinderW::ListPathsInTree(const QString& folder, const QString& patterns,
                                  std::vector<TFilePath>* list, std::uint32_t attributeMask, bool keepFolder,
                                  int maxCount, bool includeHidden, int maxDepth, int minDepth,
                                  const TFindCallbacks& callbacks)
{
    // A new WalkedFolders for each call: a shared one would make a second listing of the same tree
    // come back empty.
    WalkedFolders walk;
    return listTree(folder, patterns, list != nullptr, pathAppender(list, keepFolder), attributeMask,
                    maxCount, includeHidden, maxDepth, minDepth, callbacks, walk);
}

int TFileFinderW::ListNamesInTree(const QString& folder, const QString& patterns, QStringList* list,
                                  std::uint32_t attributeMask, bool keepFolder, int maxCount,
                                  bool includeHidden, int maxDepth, int minDepth,
                                  const TFindCallbacks& callbacks)
{
    WalkedFolders walk;
    return listTree(folder, patterns, list != nullptr, nameAppender(list, keepFolder), attributeMask,
                    maxCount, includeHidden, maxDepth, minDepth, callbacks, walk);
}

bool TFileFinderW::ForEachFile(const QString& folder, const QString& patterns, bool includeHidden,
                               const TFindProgressEvent& fileCallback, const TFindAcceptEvent& accept,
                               void* userData)
{
    WalkedFolders walk;
    // The empty first member leaves just accept and userData for the match calls; fileCallback
    // travels separately because it alone can stop the walk.
    return forEachFile(folder, patterns, includeHidden, fileCallback, TFindCallbacks {{}, accept, userData},
                       walk);
}

// The TFileFinder methods forward to TFileFinderW and leave its callbacks argument at the default.
QString TFileFinder::FindFirstInTree(const QString& folder, const QString& patterns, bool recurse, int depth,
                                     const TFindPathCallback& pathCallback, bool firstListed, bool keepFolder,
                                     std::uint32_t attributeMask, bool includeHidden)
{
    return TFileFinderW::FindFirstInTree(folder, patterns, recurse, depth, pathCallback, firstListed,
                                         keepFolder, attributeMask, includeHidden);
}

QString TFileFinder::SearchTree(const QString& folder, const QString& patterns, bool keepFolder,
                                std::uint32_t attributeMask, int minDepth, int maxDepth, bool includeHidden,
                                const TFindPathCallback& pathCallback, const TFindPathCallback& abortCallback)
{
    return TFileFinderW::SearchTree(folder, patterns, keepFolder, attributeMask, minDepth, maxDepth,
                                    includeHidden, pathCallback, abortCallback);
}

int TFileFinder::ListPaths(const QString& folder, const QString& patterns, std::vector<TFilePath>* list,
                           std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden)
{
    return TFileFinderW::ListPaths(folder, patterns, list, attributeMask, keepFolder, maxCount,
                                   includeHidden);
}

int TFileFinder::ListNames(const QString& folder, const QString& patterns, QStringList* list,
                           std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden)
{
    return TFileFinderW::ListNames(folder, patterns, list, attributeMask, keepFolder, maxCount,
                                   includeHidden);
}

int TFileFinder::CountFiles(const QString& folder, const QString& patterns, std::vector<TFilePath>* list,
                            std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden,
                            int maxDepth, int minDepth)
{
    // The result is the number of paths appended to the list over the whole tree. maxDepth comes
    // before minDepth here, the reverse of SearchTree; both are int, so a swap would compile.
    return TFileFinderW::ListPathsInTree(folder, patterns, list, attributeMask, keepFolder, maxCount,
                                         includeHidden, maxDepth, minDepth);
}

bool TFileFinder::IsFolderEmpty(const QString& folder)
{
    TWin32FindDataW data;
    TFindHandle handle = TWinExtW::FindFirstW(JoinPath(folder, QStringLiteral("*")), data);
    // A folder that cannot be listed also counts as empty, so true does not prove that the folder
    // exists.
    if (!handle)
        return true;
    do {
        // Hidden entries and subfolders count as content, even if those subfolders are empty
        // themselves.
        if (!data.IsDotEntry())
            return false;
    } while (TWinExtW::FindNextW(handle, data));
    return true;
}

void SumFolderSize(const QString& folder, std::uint64_t& total, bool recurse,
                   const TFindProgressEvent& progress, void* userData)
{
    total = 0;
    WalkedFolders walk;
    // The stop result is dropped: after a cancelled walk total holds the partial sum, and only the
    // progress callback knows that it was cut short.
    sumInto(folder, total, recurse, progress, userData, walk);
}
