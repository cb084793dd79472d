#include "ratings-server/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;

}  // namespace

WholeFile::WholeFile(const QString& target)
{
    const QFileInfo info(target);
    target_ = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : target);
}

WholeFile::~WholeFile()
{
    discard();
}

bool WholeFile::Open()
{
    // The temporary name lies beside the target, so the final rename never crosses a file
    // system; 0666 lets the umask decide the permissions of a new file, as for any other.
    for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
        temp_ = target_ + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0)
        temp_.clear();
    ok_ = fd_ >= 0;
    return ok_;
}

bool WholeFile::Write(const char* data, std::size_t size)
{
    while (ok_ && size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            ok_ = false;
            break;
        }
        data += written;
        size -= std::size_t(written);
    }
    return ok_;
}

bool WholeFile::flushAndClose()
{
    if (fd_ < 0)
        return false;
    ok_ = ok_ && ::fsync(fd_) == 0;
    // close() reports the errors of file systems that write only then (NFS).
    ok_ = ::close(fd_) == 0 && ok_;
    fd_ = -1;
    return ok_;
}

bool WholeFile::CommitReplacing()
{
    struct stat old {};
    if (fd_ >= 0 && ::stat(target_.constData(), &old) == 0)
        ok_ = ok_ && ::fchmod(fd_, old.st_mode & 07777) == 0;
    if (!flushAndClose() || ::rename(temp_.constData(), target_.constData()) != 0) {
        discard();
        return false;
    }
    temp_.clear();
    return true;
}

bool WholeFile::CommitCreating()
{
    // The rename fails with EEXIST instead of replacing a file that appeared meanwhile, and the
    // target never exists without its whole content.
    if (!flushAndClose()) {
        discard();
        return false;
    }
    if (::renameat2(AT_FDCWD, temp_.constData(), AT_FDCWD, target_.constData(), RENAME_NOREPLACE) == 0) {
        temp_.clear();
        return true;
    }
    const bool taken = errno == EEXIST;
    discard();
    return taken;
}

void WholeFile::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty())
        ::unlink(temp_.constData());
    temp_.clear();
}
