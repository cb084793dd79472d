#pragma once

#include <QByteArray>
#include <QString>

class TStream;

// The encoded bytes of one picture while a loader decodes it. A file, or a stream other than a
// memory stream, is read into a block its thread reuses, so a run of pictures (a folder of
// covers made into thumbnails) neither allocates nor touches fresh pages for each; a memory
// stream is read in place. Create and use on one thread.
//
// Bytes() may be held past this object (a deferred picture keeps them): the block then stays
// with the holder, and the thread's next load takes a fresh one. A loader that keeps the bytes
// should keep OwnedCopy() instead, so no reused block of a larger size stays behind with it.
class TPictureBytes {
public:
    TPictureBytes() = default;
    ~TPictureBytes();
    TPictureBytes(const TPictureBytes&) = delete;
    TPictureBytes& operator=(const TPictureBytes&) = delete;

    // Reads the whole file (as far as it reads); false, with no bytes, when it cannot be opened.
    // The path is opened by its exact bytes (platform/files/file_name_bytes.h), so a name that
    // is not valid UTF-8 reads too; anything but a regular file is refused.
    bool ReadFile(const QString& path);
    // Takes the whole content of the stream from its start (the stream's position moves to its
    // end). A memory stream's content is not copied: it must not change while this object is
    // used. Raises what the stream raises.
    void ReadStream(TStream& stream);

    const QByteArray& Bytes() const { return bytes_; }
    // The bytes in a block of their own, exactly their size.
    QByteArray OwnedCopy() const;

private:
    // The thread's block, resized to `size` bytes (taken out of the thread's keeping while used).
    void takeThreadBlock(qint64 size);

    QByteArray bytes_;
    bool threadBlock_ = false;
};
