// Embedding a picture and lyrics into a file, protected by a backup copy.
#include "drawing/bitmap32.h"
#include "foundation/files/digests.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/stream_base.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/log.h"
#include "platform/files/file_name_bytes.h"
#include "platform/files/named_file.h"
#include "platform/files/replacement_copy.h"
#include "platform/files/save_lock.h"
#include "platform/files/side_files.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"
#include "tags/pictures/embedded_pictures.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <memory>

#include <unistd.h>

namespace {

// Pictures larger than this are not put into tags (nor decoded for conversion).
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;
constexpr uint32_t kJpeg = 2;
constexpr uint32_t kPng = 3;

bool IsExtension(const QString& path, const char* extension)
{
    return QFileInfo(path).suffix().compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

// The picture file as it goes into the tag: its own bytes for JPEG (and PNG unless converting),
// otherwise decoded and encoded as JPEG. False when it cannot be had.
bool PreparePicture(const QString& pictureFile, bool convertToJpeg, TMemoryStream& stream, uint32_t& kind)
{
    if (FileSizeW(pictureFile) > kMaxPictureBytes) {
        LogError(QStringLiteral("Imagefile too large:") + pictureFile);
        return false;
    }
    const bool png = IsExtension(pictureFile, "png");
    if (IsExtension(pictureFile, "jpg") || IsExtension(pictureFile, "jpeg") || (png && !convertToJpeg)) {
        QFile file;
        if (!OpenNamedFileForReading(file, pictureFile))
            return false;
        const QByteArray bytes = file.readAll();
        stream.Write(bytes.constData(), bytes.size());
        kind = png ? kPng : kJpeg;
        return bytes.size() == file.size();
    }
    if (!convertToJpeg && !IsExtension(pictureFile, "bmp") && !IsExtension(pictureFile, "gif"))
        return false;
    TBitmap32 bitmap;
    kind = kJpeg;
    return bitmap.LoadFromImageFile(pictureFile)
        && bitmap.SaveToPlusStream(stream, QStringLiteral("image/jpeg"));
}

// Writes the whole file at `from` to the open descriptor `fd`.
bool CopyInto(const QString& from, int fd)
{
    QFile in;
    QFile out;
    if (!OpenNamedFileForReading(in, from)
        || !out.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return false;
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    return out.flush() && ok;
}

// The copy of the song kept while its picture is written: a hidden file of ours beside the real
// file (platform/files/side_files.h), private to the user, on the disk before the song is
// touched. It stays open, and so held, while the save runs; one that a killed save left behind is
// removed by the next picture save of the song. It is removed only when asked (after success, or
// once restored): a backup whose restore failed stays beside the song until that next save.
class SongBackup {
public:
    SongBackup() = default;
    ~SongBackup()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SongBackup(const SongBackup&) = delete;
    SongBackup& operator=(const SongBackup&) = delete;

    bool Make(const QString& mediaFile)
    {
        const QString real = CanonicalFileName(mediaFile);
        QByteArray path;
        if (real.isEmpty())
            return false;
        fd_ = CreateSideFile(EncodeFileNameBytes(real), SideFileKind::Backup, 0600, path);
        if (fd_ < 0)
            return false;
        path_ = DecodeFileNameBytes(path);
        if (!CopyInto(mediaFile, fd_) || ::fsync(fd_) != 0) {
            Remove();
            return false;
        }
        return true;
    }
    const QString& Path() const { return path_; }
    void Remove()
    {
        DeleteFileSafe(path_, true);
        path_.clear();
    }

private:
    QString path_;
    int fd_ = -1;
};

// Puts the backup's bytes back under the file's name, with the file's owner and mode.
bool Restore(const QString& mediaFile, SongBackup& backup)
{
    TReplacementCopy copy;
    if (!copy.Open(mediaFile) || !CopyInto(backup.Path(), copy.Handle()) || !copy.Commit())
        return false;
    backup.Remove();
    return true;
}

// The picture the file now holds as its front cover is the one written.
bool SamePicture(const QString& mediaFile, const TMemoryStream& picture)
{
    QByteArray stored;
    if (!ReadFrontCover(mediaFile, stored))
        return false;
    return CRC32OfBuffer(stored.constData(), stored.size())
        == CRC32OfBuffer(picture.Memory(), qsizetype(picture.ContentSize()));
}

}  // namespace

bool TMP3Tag::WritePictureAndLyrics(const QString& mediaFile, const QString& pictureFile, bool convertToJpeg,
                                    bool createID3v2, const QString& lyrics)
{
    try {
        if (!FileExistsW(mediaFile))
            return false;
        const bool withPicture = !pictureFile.isEmpty() && FileExistsW(pictureFile);
        if (!withPicture && lyrics.isEmpty())
            return false;
        const bool mp3 = IsExtension(mediaFile, "mp3");
        if (!mp3 && !IsExtension(mediaFile, "wma"))
            return false;
        TMemoryStream picture;
        uint32_t kind = 0;
        if (withPicture && !PreparePicture(pictureFile, convertToJpeg, picture, kind))
            return false;

        TFileSaveLock lock;
        if (!lock.Lock(mediaFile))
            return false;
        const std::unique_ptr<TMP3Tag> before(ReadTagFromPath(mediaFile, true));
        if (!before || !before->Valid || (!before->HasID3v2 && !createID3v2))
            return false;

        SongBackup backup;
        if (!backup.Make(mediaFile))
            return false;
        bool ok = true;
        if (!before->HasID3v2 && mp3) {
            // The new ID3v2 tag holds the tag's own fields, never guesses from the file name.
            const std::unique_ptr<TMP3Tag> own(ReadTagFromPath(mediaFile, false));
            ok = own && own->Valid;
            if (ok) {
                own->HasID3v2 = true;
                ok = own->SaveToFile();
            }
        }
        ok = ok && SavePictureWithChecksum(mediaFile, withPicture ? &picture : nullptr, kind, lyrics);
        if (ok) {
            const std::unique_ptr<TMP3Tag> after(ReadTagFromPath(mediaFile, true));
            ok = after && after->Valid && after->SameMainTags(*before)
                && (!withPicture || SamePicture(mediaFile, picture));
        }
        if (!ok) {
            // A write that failed before touching the file leaves nothing to restore.
            if (FileSizeW(mediaFile) == FileSizeW(backup.Path())
                && CRC32OfFile(mediaFile) == CRC32OfFile(backup.Path()))
                backup.Remove();
            else
                Restore(mediaFile, backup);
            return false;
        }
        backup.Remove();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
