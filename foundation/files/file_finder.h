#pragma once

#include "foundation/files/file_path.h"
#include "foundation/files/find_search.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Searches, lists and tree walks over the filtered steps of TWinExtW. Every operation hands
// the caller's callbacks (progress, accept, user data) to the steps; nothing is kept between
// calls and nothing is raised: a folder that cannot be read yields an empty result. Callbacks
// run on the calling thread; any thread may call.
//
// Lists are the caller's: entries are appended, never cleared. A null list walks only for
// the sake of the callbacks.
class TFileFinderW {
public:
    // The first entry of the folder that passes the filter and is not a folder (hidden ones
    // included): its full path with keepFolder, else its name; empty when none. The record of
    // the last entry seen goes to *data when given.
    static QString FindFirstFile(const QString& folder, const QString& patterns, bool keepFolder,
                                 TWin32FindDataW* data = nullptr, const TFindCallbacks& callbacks = {});

    // FindFirstFile; with recurse, a file the path callback rejects (or none) sends the search
    // into the subfolders, in listing order, up to depth levels down (only into the first
    // listed subfolder of each level with firstListed). Files found below come as full paths
    // when keepFolder is set, else as names. Only files with every bit of attributeMask count.
    static QString FindFirstInTree(const QString& folder, const QString& patterns, bool recurse, int depth,
                                   const TFindPathCallback& pathCallback, bool firstListed, bool keepFolder,
                                   std::uint32_t attributeMask, bool includeHidden,
                                   const TFindCallbacks& callbacks = {});

    // The first entry, depth first, below minDepth and down to maxDepth levels, that passes
    // the filter, has every bit of attributeMask, is not "." or ".." and is accepted by the
    // path callback. abortCallback (called with an empty path) may stop the search.
    static QString SearchTree(const QString& folder, const QString& patterns, bool keepFolder,
                              std::uint32_t attributeMask, int minDepth, int maxDepth, bool includeHidden,
                              const TFindPathCallback& pathCallback, const TFindPathCallback& abortCallback,
                              const TFindCallbacks& callbacks = {});

    // ListPathsInTree without a list: walks for the callbacks only; always 0.
    static int CountFiles(const QString& folder, const QString& patterns, std::uint32_t attributeMask,
                          int minDepth, int maxDepth, bool includeHidden,
                          const TFindCallbacks& callbacks = {});

    // Appends every file of the folder (never a folder, "." or "..") that passes the filter
    // and has every bit of attributeMask; at most maxCount when it is 1 or more. Returns how
    // many were appended.
    static int ListPaths(const QString& folder, const QString& patterns, std::vector<TFilePath>* list,
                         std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden,
                         const TFindCallbacks& callbacks = {});
    // The same appending names, or full paths with keepFolder.
    static int ListNames(const QString& folder, const QString& patterns, QStringList* list,
                         std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden,
                         const TFindCallbacks& callbacks = {});
    static int ListNamesByMask(const QString& folder, const QString& mask, QStringList* list,
                               std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden,
                               const TFindCallbacks& callbacks = {});

    // ListPaths over the tree: each folder's own files when minDepth has run out, then its
    // subfolders in listing order down to maxDepth levels. The first entry of each subfolder
    // enumeration (".") goes through the accept and progress callbacks. Returns the count.
    static int ListPathsInTree(const QString& folder, const QString& patterns, std::vector<TFilePath>* list,
                               std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden,
                               int maxDepth, int minDepth, const TFindCallbacks& callbacks = {});
    static int ListNamesInTree(const QString& folder, const QString& patterns, QStringList* list,
                               std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden,
                               int maxDepth, int minDepth, const TFindCallbacks& callbacks = {});

    // Calls fileCallback (folder with a trailing "/", record, user data) for every matching
    // file of the tree that is neither hidden nor temporary, until it returns true. True when
    // the whole tree was visited.
    static bool ForEachFile(const QString& folder, const QString& patterns, bool includeHidden,
                            const TFindProgressEvent& fileCallback, const TFindAcceptEvent& accept = {},
                            void* userData = nullptr);
};

// The same searches without callbacks.
class TFileFinder {
public:
    static QString FindFirstInTree(const QString& folder, const QString& patterns, bool recurse, int depth,
                                   const TFindPathCallback& pathCallback, bool firstListed, bool keepFolder,
                                   std::uint32_t attributeMask, bool includeHidden);
    static QString SearchTree(const QString& folder, const QString& patterns, bool keepFolder,
                              std::uint32_t attributeMask, int minDepth, int maxDepth, bool includeHidden,
                              const TFindPathCallback& pathCallback, const TFindPathCallback& abortCallback);
    static int ListPaths(const QString& folder, const QString& patterns, std::vector<TFilePath>* list,
                         std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden);
    static int ListNames(const QString& folder, const QString& patterns, QStringList* list,
                         std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden);
    // ListPathsInTree without callbacks; returns the number of appended entries.
    static int CountFiles(const QString& folder, const QString& patterns, std::vector<TFilePath>* list,
                          std::uint32_t attributeMask, bool keepFolder, int maxCount, bool includeHidden,
                          int maxDepth, int minDepth);
    // True when the folder cannot be searched or holds nothing but "." and "..".
    static bool IsFolderEmpty(const QString& folder);
};

// The total size of every entry of the folder (hidden ones included) and, with recurse, of
// every subfolder whose name does not start with "."; after each subfolder the progress
// callback is called with an empty folder and may stop the sum (what was summed is kept).
void SumFolderSize(const QString& folder, std::uint64_t& total, bool recurse,
                   const TFindProgressEvent& progress = {}, void* userData = nullptr);
