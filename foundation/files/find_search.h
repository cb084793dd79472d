#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Single filtered steps over a directory listing: the ground of every directory walk.
//
// A listing holds "." and ".." first, then the folder's entries sorted by name ignoring case
// (the order the callers rely on: the folder scanner recognises each folder by its "."
// entry). Names starting with "." are hidden. Symbolic links are followed. The steps keep no
// state between calls and may run on any thread; callbacks run on the calling thread.

inline constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x2;
inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr std::uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr std::uint32_t FILE_ATTRIBUTE_TEMPORARY = 0x100;

// A folder with any of these is never returned by the filtered steps nor walked into.
inline constexpr std::uint32_t kSkippedFolderAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY;

// The wildcard match of the searches: "*" any run, "?" any one character, case ignored; "*"
// and "*.*" match every name.
bool MatchesFileMask(QStringView name, QStringView mask);

// One listed entry. Times are 100 ns counts since 1601-01-01; folders have size 0.
struct TWin32FindDataW {
    std::uint32_t dwFileAttributes = 0;
    std::uint64_t ftCreationTime = 0;
    std::uint64_t ftLastAccessTime = 0;
    std::uint64_t ftLastWriteTime = 0;
    std::uint32_t nFileSizeHigh = 0;
    std::uint32_t nFileSizeLow = 0;
    QString cFileName;
    QString cAlternateFileName;  // no short names here: always empty

    std::uint64_t Size() const { return (std::uint64_t(nFileSizeHigh) << 32) | nFileSizeLow; }
    bool IsFolder() const { return (dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool IsDotEntry() const { return cFileName == QLatin1String(".") || cFileName == QLatin1String(".."); }
};

// Progress: true asks the search to stop. Accept: true accepts the entry. Path callback:
// accepts a found full path; called with an empty path it asks whether to abort (true).
using TFindProgressEvent
    = std::function<bool(const QString& folder, const TWin32FindDataW& data, void* userData)>;
using TFindAcceptEvent
    = std::function<bool(const QString& folder, const TWin32FindDataW& data, void* userData)>;
using TFindPathCallback = std::function<bool(const QString& path, void* userData)>;

// The callbacks a search hands to its steps; unset ones are skipped. userData is the
// caller's and handed back to every call.
struct TFindCallbacks {
    TFindProgressEvent progress;
    TFindAcceptEvent accept;
    void* userData = nullptr;
};

// An open search; null is the invalid handle. Destroying it closes the search.
class TFindSearch;
struct TFindClose {
    void operator()(TFindSearch* search) const;
};
using TFindHandle = std::unique_ptr<TFindSearch, TFindClose>;

class TWinExtW {
public:
    // Starts a search for folder/mask ("*" and "?" wildcards, case ignored; "*.*" lists
    // everything). The invalid handle, and a cleared record, when the folder cannot be read
    // or nothing matches.
    static TFindHandle FindFirstW(const QString& pattern, TWin32FindDataW& data);
    static bool FindNextW(const TFindHandle& handle, TWin32FindDataW& data);

    // A search of the whole folder positioned on the first entry that passes the filter
    // (hidden ones only with includeHidden; no folder with a skipped attribute; the name in
    // the pattern list; accepted by the accept callback). The first entry is reported to the
    // progress callback after filtering (with an empty folder when it did not pass), every
    // later one before; a true from it stops the search (invalid handle / false).
    static TFindHandle FindFirstMatch(const QString& folder, const QString& patterns, TWin32FindDataW& data,
                                      const TFindCallbacks& callbacks, bool includeHidden);
    static bool FindNextMatch(const QString& folder, const TFindHandle& handle, const QString& patterns,
                              TWin32FindDataW& data, const TFindCallbacks& callbacks, bool includeHidden);
    // The same over folder/mask, without a pattern list.
    static TFindHandle FindFirstByMask(const QString& folder, const QString& mask, TWin32FindDataW& data,
                                       const TFindCallbacks& callbacks, bool includeHidden);
    static bool FindNextByMask(const QString& folder, const TFindHandle& handle, TWin32FindDataW& data,
                               const TFindCallbacks& callbacks, bool includeHidden);

    // The record of one path; false when it does not exist.
    static bool GetFileFindData(const QString& path, TWin32FindDataW& data);
    // Every entry of the folder as FindFirstW and FindNextW give them for folder/"*" ("." and
    // ".." first, the rest by name), for a walk that takes a folder's files and subfolders from
    // one listing. False when the folder cannot be read.
    static bool ListFolder(const QString& folder, std::vector<TWin32FindDataW>& entries);
};
