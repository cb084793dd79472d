#pragma once

#include <QString>

// A complete new version of a file, written beside it and put in its place only once whole:
// for writers that rebuild a file (the tag writers). The copy is made in the real file's folder
// (a path through symbolic links names the file they lead to, and that file is replaced, not
// the link), under a name of the form ".<file name>~zv<six letters or digits>" created
// exclusively, never through an existing name or link, with the file's owner and permissions
// from the start. A file whose owner the copy cannot be given is not replaced (Open fails), nor,
// unless the caller allows it, a file with several hard links: the user's files keep their
// names together, while the program's own stores may part from a stray second name. Copies of
// that form left by an interrupted write of the same file are removed when the next copy is
// opened (platform/files/side_files.h; never one a running writer holds). A copy that is not
// committed is removed with the object.
//
// One object per write, used by one thread.
class TReplacementCopy {
public:
    TReplacementCopy() = default;
    ~TReplacementCopy();
    TReplacementCopy(const TReplacementCopy&) = delete;
    TReplacementCopy& operator=(const TReplacementCopy&) = delete;

    enum class HardLinks { Refuse, Part };

    // Creates the copy for the regular file at `path`; false when that is not a regular file
    // or the copy cannot be created.
    bool Open(const QString& path, HardLinks links = HardLinks::Refuse);

    // The open copy's descriptor (written by the caller; closed by Commit or the destructor).
    int Handle() const { return fd_; }
    // The file the copy will replace: `path` with every link resolved.
    const QString& Target() const { return target_; }

    // Puts the bytes on the disk, renames the copy over the target and syncs the folder. False
    // (and the copy removed, the target untouched) when that fails.
    bool Commit();

private:
    void Discard();

    QString target_;
    QString copy_;
    int fd_ = -1;
};
