#pragma once

#include "tags/toolkit/track_file_info.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

// The fingerprint lookup cache: every acoustic identification, keyed by the audio checksum of
// the record (TTrackFileInfoQuery::AudioChecksum), saved as the text file "MusicDNS.mpc":
// a first line "1.0", then one line per record of 14 fields, each followed by 0x1E.
//
// The cache owns the records it holds. It locks itself, so the studio's window thread and its
// fingerprint worker may use it at once; lookups hand out copies for the same reason.
class TTrackDNSInfoDB {
public:
    TTrackDNSInfoDB() = default;
    TTrackDNSInfoDB(const TTrackDNSInfoDB&) = delete;
    TTrackDNSInfoDB& operator=(const TTrackDNSInfoDB&) = delete;

    // Writes every record with a checksum, a path and a fingerprint, in checksum order, to a
    // temporary file that then replaces the old one; false when that fails (the old file stays).
    // Line breaks and the separators 0x1E and 0x1F inside texts are written as blanks.
    bool SaveToFile(const QString& fileName) const;

    // Adds the records of the file (its first line is skipped, whatever it holds); records
    // without duration, checksum or fingerprint are dropped. False for a missing or empty file.
    bool LoadFromFile(const QString& fileName);

    // Stores the record under its checksum and returns the one it displaces (now the caller's),
    // or null.
    std::unique_ptr<TTrackFileInfoQuery> Put(std::unique_ptr<TTrackFileInfoQuery> record);

    // A copy of the record stored under the checksum, or null.
    std::unique_ptr<TTrackFileInfoQuery> FindByKey(uint64_t checksum) const;

    // A copy of the first record, in checksum order, whose FullPath is the name. Paths are
    // compared exactly: on this system two names that differ in case are two files.
    std::unique_ptr<TTrackFileInfoQuery> FindByFileName(const QString& fileName) const;

    int Count() const;

private:
    mutable std::mutex lock_;
    // Ordered as the stored form: signed 64-bit checksums, ascending.
    std::map<int64_t, std::unique_ptr<TTrackFileInfoQuery>> records_;
};
