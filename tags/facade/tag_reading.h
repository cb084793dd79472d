#pragma once

#include <QString>

#include <cstdint>

class TMP3Tag;
struct TWin32FindDataW;

// The reading functions the folder scanner, the library model, the studio and the cover and
// lyrics code call for every file. All tag reading in the process is serialised: these hold
// the read lock around creating, loading and finishing a record. Any thread; nothing raises.

// A new record owned by the caller, or null: for files under 30,000 bytes, in a system folder,
// or whose name (unless exactly 12 characters long) contains a line of the file-filter list
// (logged as "TagRead ignored: " and the path), and for files without usable data. With
// `useFileName`, missing track, title and artist come from the file and folder names.
// `size` and the two FILETIME values come from the caller's directory listing.
TMP3Tag* ReadTagFromFile(const QString& path, bool useFileName, uint64_t creationTime, int64_t size,
                         uint64_t lastWriteTime);

// True for the files ReadTagFromFile ignores: under 30,000 bytes, in a system folder, or named
// by a line of the file-filter list (see above).
bool IsIgnoredTagFile(const QString& path, int64_t size);

// ReadTagFromFile with the creation time, the low 32 bits of the size and the last-write time
// of a directory-listing record.
TMP3Tag* ReadTagFromFindData(const QString& path, bool useFileName, const TWin32FindDataW& findData);

// Null for an "http:" path; a new empty record (not null) for a missing file; otherwise
// ReadTagFromFile with the file's own size and times.
TMP3Tag* ReadTagFromPath(const QString& path, bool useFileName);
