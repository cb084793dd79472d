#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Foundation helpers the tag library needs before their unit has landed, reached through this
// one file so that switching to the foundation's own is a change of one line here.
// All functions may be called from any thread.
namespace tagbridge {

// Size and times of one file (the file finders' GetFileFindData); times are FILETIME values
// (100 ns since 1601-01-01). False when the path is not an existing regular file.
bool GetFileFindData(const QString& path, int64_t& size, uint64_t& creationTime, uint64_t& lastWriteTime);

// Lower-case name fragments of files that are never read: the start-up's gFileFilterList
// (foundation/environment.h), loaded from "FileFilter.txt". Until the start-up unit links
// cleanly into tools and tests, the tag library keeps this list of its own, filled by the same
// start-up step; read without a lock, so it is filled before the first tag read.
QStringList& FileFilterList();

}  // namespace tagbridge
