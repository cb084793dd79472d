#include "platform/files/replacement_copy.h"

#include "platform/files/file_name_bytes.h"
#include "platform/files/save_lock.h"
#include "platform/files/side_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TReplacementCopy::~TReplacementCopy()
{
    Discard();
}

bool TReplacementCopy::Open(const QString& path, HardLinks links)
{
    Discard();
    target_ = CanonicalFileName(path);
    const QByteArray target = EncodeFileNameBytes(target_);
    struct stat st {};
    if (target_.isEmpty() || ::stat(target.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A copy renamed over one name of a file with several would part it from its other names.
    if (st.st_nlink > 1 && links == HardLinks::Refuse)
        return false;
    QByteArray copy;
    fd_ = CreateSideFile(target, SideFileKind::Replacement, st.st_mode & 07777, copy);
    if (fd_ < 0)
        return false;
    copy_ = DecodeFileNameBytes(copy);
    // The copy must carry the file's own owner and mode (the creation mode passed the umask;
    // set-id bits need the owner first). A file whose owner we cannot give the copy is not
    // replaced.
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0 || ::fchmod(fd_, st.st_mode & 07777) != 0) {
        Discard();
        return false;
    }
    return true;
}

bool TReplacementCopy::Commit()
{
    if (fd_ < 0)
        return false;
    // The copy replaces the file only once its bytes are on the disk, so a crash right after
    // the rename cannot leave an empty file in its place.
    // The copy stays open (and so held) until it has its final name, so that another writer
    // never takes it for a stale one.
    bool ok = ::fsync(fd_) == 0 || errno == EINVAL;
    const QByteArray target = EncodeFileNameBytes(target_);
    ok = ok && ::rename(EncodeFileNameBytes(copy_).constData(), target.constData()) == 0;
    if (!ok) {
        Discard();
        return false;
    }
    // A save that holds the file's save lock keeps the new file locked through the copy's own
    // descriptor until the save ends.
    if (!TFileSaveLock::TakeOverReplacement(target_, fd_))
        ::close(fd_);
    fd_ = -1;
    copy_.clear();
    // The rename itself reaches the disk with the folder.
    const int folder
        = ::open(target.left(target.lastIndexOf('/') + 1).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void TReplacementCopy::Discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!copy_.isEmpty())
        ::unlink(EncodeFileNameBytes(copy_).constData());
    copy_.clear();
}
