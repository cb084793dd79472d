#pragma once

#include "foundation/files/file_handles.h"
#include "foundation/files/stream_base.h"

#include <QString>

// Streams that open files by UTF-16 name, so that every file name works, whatever its
// characters. A stream object is used by one thread at a time.

// A stream over a system file handle, which it does not own.
class THandleStream : public TStream {
public:
    explicit THandleStream(THandle handle);

    // Seeks to `size` and ends the file there; raises EOSError when the system refuses.
    void SetSize(qint64 size) override;
    // The bytes read; 0 when the system read fails.
    qint64 Read(void* buffer, qint64 count) override;
    // The bytes written; 0 when the system write fails.
    qint64 Write(const void* buffer, qint64 count) override;
    // The new position as the system reports it (-1 when the move fails).
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    // The file's size as the system reports it; the position is not touched.
    qint64 Size() override;

    THandle Handle() const { return fHandle; }

protected:
    THandle fHandle;
};

// A file stream that owns its handle and closes it when destroyed.
class TFileStreamW : public THandleStream {
public:
    // mode fmCreate: creates or truncates the file (CreateFileForWriteW), raising
    // EFCreateError "Cannot create file <path>" on failure. Any other mode opens an existing
    // file (OpenFileW), raising EFOpenError "Cannot open file <path>".
    TFileStreamW(const QString& path, quint32 mode);
    ~TFileStreamW() override;
};

// A memory stream that loads from and saves to a file by UTF-16 name.
class TMemoryStreamW : public TMemoryStream {
public:
    // Replaces the content with the file's (opened for reading, others may read); true on
    // success. An ordinary error is logged as "Exception +<message> while trying to load
    // stream:<path>" and gives false, the content left as it was.
    bool LoadFromFileW(const QString& path);
    // Writes the whole content to a new file (fmCreate); errors are logged the same way
    // (" while trying to save stream:") and give false.
    bool SaveToFileW(const QString& path);
};
