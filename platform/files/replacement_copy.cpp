#include "platform/files/replacement_copy.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMark[] = "~zv";
constexpr int kRandomLength = 6;
// Keeps the copy's name within the 255 bytes a folder entry may have.
constexpr qsizetype kNameBytes = 200;

// ".<file name>~zv", the file name cut to kNameBytes.
QByteArray CopyPrefix(const QString& target)
{
    return '.' + QFile::encodeName(QFileInfo(target).fileName()).left(kNameBytes) + kMark;
}

bool IsCopyOf(const char* entry, const QByteArray& prefix)
{
    const QByteArray name(entry);
    if (!name.startsWith(prefix) || name.size() != prefix.size() + kRandomLength)
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// Removes what an earlier write of the same file left behind (links too, never what they
// point at).
void RemoveStaleCopies(const QByteArray& folder, const QByteArray& prefix)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir))
        if (IsCopyOf(entry->d_name, prefix))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    ::closedir(dir);
}

QByteArray RandomPart()
{
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray part(kRandomLength, '0');
    for (char& c : part)
        c = kDigits[QRandomGenerator::global()->bounded(36)];
    return part;
}

}  // namespace

TReplacementCopy::~TReplacementCopy()
{
    Discard();
}

bool TReplacementCopy::Open(const QString& path, HardLinks links)
{
    Discard();
    target_ = QFileInfo(path).canonicalFilePath();
    struct stat st {};
    if (target_.isEmpty() || ::stat(QFile::encodeName(target_).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A copy renamed over one name of a file with several would part it from its other names.
    if (st.st_nlink > 1 && links == HardLinks::Refuse)
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(target_).path());
    const QByteArray prefix = CopyPrefix(target_);
    RemoveStaleCopies(folder, prefix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = folder + '/' + prefix + RandomPart();
        fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     st.st_mode & 07777);
        if (fd_ >= 0) {
            copy_ = QFile::decodeName(name);
            // The copy must carry the file's own owner and mode (the creation mode passed the
            // umask; set-id bits need the owner first). A file whose owner we cannot give the
            // copy is not replaced.
            if (::fchown(fd_, st.st_uid, st.st_gid) != 0 || ::fchmod(fd_, st.st_mode & 07777) != 0) {
                Discard();
                return false;
            }
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool TReplacementCopy::Commit()
{
    if (fd_ < 0)
        return false;
    // The copy replaces the file only once its bytes are on the disk, so a crash right after
    // the rename cannot leave an empty file in its place.
    bool ok = ::fsync(fd_) == 0 || errno == EINVAL;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    ok = ok && ::rename(QFile::encodeName(copy_).constData(), QFile::encodeName(target_).constData()) == 0;
    if (!ok) {
        Discard();
        return false;
    }
    copy_.clear();
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(QFile::encodeName(QFileInfo(target_).path()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        ::unlink(QFile::encodeName(copy_).constData());
    copy_.clear();
}
