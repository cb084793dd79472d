/*
 * Lists a folder completely when a search starts and then hands out the stored records one by one,
 * so later changes on disk do not show in an open search. FindFirstW splits the pattern and has
 * listFolder fill the handle, and FindNextW only moves an index through it. The filtered searches
 * wrap these two in findFirst and findNext, which share passesFilter. The records get their
 * attributes, times and sizes from statEntry, also when a single path is asked for.
 */
#include "foundation/files/find_search.h"
#include "platform/files/file_name_bytes.h"

#include "foundation/files/wide_paths.h"


#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

class TFindSearch {
public:
    std::vector<TWin32FindDataW> entries;
    // Index of the record FindNextW returns next; equal to the number of entries once the search
    // is used up.
    std::size_t next = 0;
};

void TFindClose::operator()(TFindSearch* search) const
{
    delete search;
}

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kEpochDelta = 11644473600LL;

// Shifts a Unix time to the 1601 epoch and counts it in 100 ns ticks: second 0 gives
// 116444736000000000, and 250 ns add 2 ticks. Times before 1601 would be negative and become 0.
std::uint64_t fileTime(std::int64_t seconds, std::uint32_t nanoseconds)
{
    const std::int64_t ticks = (seconds + kEpochDelta) * 10000000LL + nanoseconds / 100;
    return ticks > 0 ? static_cast<std::uint64_t>(ticks) : 0;
}

// Fills the record from the entry's status (links followed); false when it cannot be read.
bool statEntry(int dirFd, const char* name, TWin32FindDataW& data)
{
    struct statx sx {};
    // The name is resolved relative to dirFd, so no full path has to be built for each entry.
    // AT_STATX_DONT_SYNC accepts cached attributes, which spares a network file system a round
    // trip.
    if (::statx(dirFd, name, AT_STATX_DONT_SYNC, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    const bool folder = S_ISDIR(sx.stx_mode);
    std::uint32_t attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // This reflects the owner's write bit, not whether the current user can write. Folders are not
    // marked read-only.
    if (!folder && (sx.stx_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    data.dwFileAttributes = attributes;
    data.ftLastWriteTime = fileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    data.ftLastAccessTime = fileTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
    // Not every file system records a birth time; the returned mask tells whether the field was
    // filled, and otherwise the last write time stands in.
    data.ftCreationTime = (sx.stx_mask & STATX_BTIME) ? fileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec)
                                                      : data.ftLastWriteTime;
    const std::uint64_t size = folder ? 0 : sx.stx_size;
    // Split into two 32-bit halves that Size() joins again: 5368709120 bytes give high 1 and low
    // 1073741824.
    data.nFileSizeHigh = static_cast<std::uint32_t>(size >> 32);
    data.nFileSizeLow = static_cast<std::uint32_t>(size);
    return true;
}

bool isHiddenName(const QString& name)
{
    return name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String("..");
}

}  // namespace

// Matches greedily and remembers the last star; on a mismatch that star takes one more character
// and matching resumes behind it. For "aab" against "*ab", the star first takes nothing, "b" then
// fails against the second "a", the star grows to "a", and "ab" matches the rest.
bool MatchesFileMask(QStringView name, QStringView mask)
{
    // "*.*" needs this shortcut, since the loop below would demand a dot and miss a name such as
    // "README".
    if (mask == u"*" || mask == u"*.*")
        return true;
    qsizetype n = 0;
    qsizetype m = 0;
    qsizetype starMask = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (m < mask.size()
            && (mask[m] == QLatin1Char('?') || mask[m].toCaseFolded() == name[n].toCaseFolded())) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starMask = m++;
            starName = n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "abc" fits "abc*"; any other remainder of the mask is
    // a mismatch.
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

namespace {

bool lessByName(const TWin32FindDataW& a, const TWin32FindDataW& b)
{
    // The exact comparison breaks ties between names that differ only in case, so the order does
    // not depend on how the file system returns them.
    const int c = a.cFileName.compare(b.cFileName, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.cFileName < b.cFileName;
}

// The folder's entries matching mask, "." and ".." first, the rest sorted by name.
bool listFolder(const QString& folder, QStringView mask, std::vector<TWin32FindDataW>& out)
{
    const QByteArray path = EncodeFileNameBytes(folder.isEmpty() ? QStringLiteral(".") : folder);
    const int dirFd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    // On success the DIR owns dirFd and closedir closes it, so it is closed by hand only on
    // failure. It stays usable for statEntry until then.
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return false;
    }
    // The dot entries must pass the mask too: "*" lists them, "*.mp3" does not.
    for (const char* dot : {".", ".."}) {
        TWin32FindDataW data;
        data.cFileName = QString::fromLatin1(dot);
        if (MatchesFileMask(data.cFileName, mask) && statEntry(dirFd, dot, data))
            out.push_back(std::move(data));
    }
    // Sorting starts here, which keeps the dot entries in front whatever the other names are.
    const std::size_t firstNamed = out.size();
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        TWin32FindDataW data;
        data.cFileName = DecodeFileNameBytes(entry->d_name);
        if (!MatchesFileMask(data.cFileName, mask))
            continue;
        // A dangling link or an entry removed meanwhile is not listed.
        if (!statEntry(dirFd, entry->d_name, data))
            continue;
        // Must follow statEntry, which assigns the attributes afresh and would wipe the flag.
        if (isHiddenName(data.cFileName))
            data.dwFileAttributes |= FILE_ATTRIBUTE_HIDDEN;
        out.push_back(std::move(data));
    }
    ::closedir(dir);
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(firstNamed), out.end(), lessByName);
    return true;
}

// The accept callback comes last, so it is asked only about entries that passed every other test.
// A null patterns pointer means that there is no name list.
bool passesFilter(const QString& folder, const TWin32FindDataW& data, const QString* patterns,
                  const TFindCallbacks& callbacks, bool includeHidden)
{
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !includeHidden)
        return false;
    // Hidden is among the skipped attributes, so includeHidden lets hidden files through but not
    // hidden folders. The entries "." and ".." are not marked hidden and are not stopped here.
    if (data.IsFolder() && (data.dwFileAttributes & kSkippedFolderAttributes))
        return false;
    if (patterns != nullptr && !MatchesPatternList(data.cFileName, *patterns))
        return false;
    if (callbacks.accept && !callbacks.accept(folder, data, callbacks.userData))
        return false;
    return true;
}

bool findNext(const QString& folder, const TFindHandle& handle, const QString* patterns,
              TWin32FindDataW& data, const TFindCallbacks& callbacks, bool includeHidden)
{
    // When this returns false, data may still hold the last entry read, so callers must go by the
    // result.
    while (TWinExtW::FindNextW(handle, data)) {
        if (callbacks.progress && callbacks.progress(folder, data, callbacks.userData))
            return false;
        if (passesFilter(folder, data, patterns, callbacks, includeHidden))
            return true;
    }
    return false;
}

TFindHandle findFirst(const QString& folder, const QString& mask, const QString* patterns,
                      TWin32FindDataW& data, const TFindCallbacks& callbacks, bool includeHidden)
{
    // A standard exception from the listing or from a callback ends the search with the invalid
    // handle. Later steps, which call findNext directly, pass exceptions on to the caller.
    try {
        TFindHandle handle = TWinExtW::FindFirstW(JoinPath(folder, mask), data);
        if (!handle)
            return nullptr;
        const bool passed = passesFilter(folder, data, patterns, callbacks, includeHidden);
        if (callbacks.progress && callbacks.progress(passed ? folder : QString(), data, callbacks.userData))
            return nullptr;
        // If the first entry fails the filter, the search goes on with the same handle; when
        // nothing else passes, returning null destroys the handle and its listing.
        if (passed || findNext(folder, handle, patterns, data, callbacks, includeHidden))
            return handle;
        return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

TFindHandle TWinExtW::FindFirstW(const QString& pattern, TWin32FindDataW& data)
{
    data = TWin32FindDataW {};
    const qsizetype slash = pattern.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : (slash == 0 ? QStringLiteral("/") : pattern.left(slash));
    const QStringView mask = QStringView(pattern).mid(slash + 1);
    TFindHandle search(new TFindSearch);
    // A pattern ending in a slash has an empty mask and finds nothing. The mask is a view into
    // pattern, which outlives this call.
    if (mask.isEmpty() || !listFolder(folder, mask, search->entries) || search->entries.empty())
        return nullptr;
    data = search->entries[0];
    search->next = 1;
    return search;
}

bool TWinExtW::FindNextW(const TFindHandle& handle, TWin32FindDataW& data)
{
    // A null handle and a used-up search both give false and leave data as it was.
    if (!handle || handle->next >= handle->entries.size())
        return false;
    data = handle->entries[handle->next++];
    return true;
}

TFindHandle TWinExtW::FindFirstMatch(const QString& folder, const QString& patterns, TWin32FindDataW& data,
                                     const TFindCallbacks& callbacks, bool includeHidden)
{
    return findFirst(folder, QStringLiteral("*.*"), &patterns, data, callbacks, includeHidden);
}

bool TWinExtW::FindNextMatch(const QString& folder, const TFindHandle& handle, const QString& patterns,
                             TWin32FindDataW& data, const TFindCallbacks& callbacks, bool includeHidden)
{
    return findNext(folder, handle, &patterns, data, callbacks, includeHidden);
}

TFindHandle TWinExtW::FindFirstByMask(const QString& folder, const QString& mask, TWin32FindDataW& data,
                                      const TFindCallbacks& callbacks, bool includeHidden)
{
    return findFirst(folder, mask, nullptr, data, callbacks, includeHidden);
}

bool TWinExtW::FindNextByMask(const QString& folder, const TFindHandle& handle, TWin32FindDataW& data,
                              const TFindCallbacks& callbacks, bool includeHidden)
{
    return findNext(folder, handle, nullptr, data, callbacks, includeHidden);
}

bool TWinExtW::ListFolder(const QString& folder, std::vector<TWin32FindDataW>& entries)
{
    // listFolder appends, so records from an earlier call have to go first.
    entries.clear();
    return listFolder(folder, u"*", entries);
}

bool TWinExtW::GetFileFindData(const QString& path, TWin32FindDataW& data)
{
    data = TWin32FindDataW {};
    if (path.isEmpty())
        return false;
    // AT_FDCWD resolves a relative path against the current directory; an absolute path ignores
    // it.
    if (!statEntry(AT_FDCWD, EncodeFileNameBytes(path).constData(), data))
        return false;
    data.cFileName = ExtractFileNameW(path);
    if (isHiddenName(data.cFileName))
        data.dwFileAttributes |= FILE_ATTRIBUTE_HIDDEN;
    return true;
}
