#pragma once

#include "foundation/files/find_search.h"

#include <QString>

#include <cstdint>

// One listed entry as the finders hand it out: folder, name, times and size.
class TFilePath {
public:
    QString Folder;  // may be empty
    QString Name;
    std::uint64_t CreationTime = 0;  // 100 ns since 1601-01-01
    std::uint64_t LastWriteTime = 0;
    std::uint64_t Size = 0;

    TFilePath() = default;
    // Folder empty; name, times and size from the record.
    static TFilePath CreateFromFind(const TWin32FindDataW& data);
    static TFilePath CreateInFolder(const QString& folder, const TWin32FindDataW& data);
    // With split: SplitPath into folder and name (a bare name gives both empty); else the
    // whole path as the name. Times and size zero.
    static TFilePath CreateFromPath(const QString& path, bool split);
    // Both longer than 2 characters, the folder shorter and the start of the path, followed
    // there by a separator. Paths are compared exactly (names differing in case are distinct).
    static bool IsInFolder(const QString& folder, const QString& path);

    QString GetName() const { return Name; }
    // The folder with a trailing "/" ("/" for an empty folder).
    QString GetFolder() const;
    QString GetFullPath() const;
    void SetFullPath(const QString& path);
    bool HasTrailingSlash() const;
};

// -1, 0 or 1 by the last-write times: sorts oldest first.
int CompareFilePathsByWriteTime(const TFilePath& a, const TFilePath& b);
