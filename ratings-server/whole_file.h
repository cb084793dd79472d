#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

// A file written whole or not at all. The bytes go to a new temporary file in the target's
// folder; Commit() flushes it to the disk and only then puts it in the target's place, so a
// full disk, a failing write or a crash leaves the target as it was. A WholeFile that is not
// committed removes its temporary file when destroyed. One thread uses an object.
class WholeFile {
public:
    // A target that is a symbolic link is written through: the file it points to is replaced.
    explicit WholeFile(const QString& target);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Creates the temporary file; false when the folder takes none.
    bool Open();
    // False once any write has failed; later writes are then ignored.
    bool Write(const char* data, std::size_t size);
    // Flushes the file to the disk and renames it over the target, which takes the old file's
    // permissions. False, leaving the target untouched, when any step failed.
    bool CommitReplacing();
    // As CommitReplacing, but never replaces an existing target: true also when another
    // process created the target first (the file there is then that process's).
    bool CommitCreating();

private:
    bool flushAndClose();
    void discard();

    QByteArray target_;
    QByteArray temp_;
    int fd_ = -1;
    bool ok_ = true;
};
