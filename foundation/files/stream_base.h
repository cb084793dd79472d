#pragma once

#include <QString>

#include <cstddef>
#include <stdexcept>

// The byte streams every reader and writer of files works through: an abstract stream with
// the usual Read/Write/Seek/SetSize slots, and a growing memory stream. Tag readers take a
// `TStream&`, so tests can hand them a `TMemoryStream` built in memory.
// A stream object is used by one thread at a time.

// Errors raised by streams. All derive from std::exception, so handlers that catch ordinary
// errors catch these as well; the message is UTF-8 in what().
class EStreamError : public std::runtime_error {
public:
    explicit EStreamError(const QString& message);
    QString Message() const;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
// A failed system call; the message is the system's error text.
class EOSError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

enum class TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Ends the stream at `size` bytes (grows or cuts).
    virtual void SetSize(qint64 size) = 0;
    // Reads up to `count` bytes; returns how many were read (0 at the end or on failure).
    virtual qint64 Read(void* buffer, qint64 count) = 0;
    // Writes up to `count` bytes; returns how many were written.
    virtual qint64 Write(const void* buffer, qint64 count) = 0;
    // Moves the position; returns the new position (-1 when the move failed).
    virtual qint64 Seek(qint64 offset, TSeekOrigin origin) = 0;

    qint64 Position();
    void SetPosition(qint64 position);
    // The size found by seeking to the end; the position is kept.
    virtual qint64 Size();

    // Read/Write that raise EReadError ("Stream read error") or EWriteError ("Stream write
    // error") unless the whole count is transferred.
    void ReadBuffer(void* buffer, qint64 count);
    void WriteBuffer(const void* buffer, qint64 count);

    // Copies `count` bytes from `source`'s position on; count 0 copies the whole source from
    // its start. Returns the bytes copied; raises EReadError/EWriteError when short.
    qint64 CopyFrom(TStream& source, qint64 count);
};

// Memory stream: the content is one block that grows in steps of 8,192 bytes.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;

    void SetSize(qint64 size) override;
    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Size() override { return fSize; }

    // The content (fSize bytes); null while the capacity is 0. Valid until the stream grows.
    char* Memory() { return fMemory; }
    const char* Memory() const { return fMemory; }
    qint64 Capacity() const { return fCapacity; }
    qint64 ContentSize() const { return fSize; }

    // Empties the stream and releases its memory.
    void Clear();
    // Replaces the content with the whole of `source` (from its start); position 0.
    void LoadFromStream(TStream& source);
    // Writes the whole content to `dest` at its position.
    void SaveToStream(TStream& dest);

protected:
    // Resizes the block for `newCapacity` bytes (rounded up to a multiple of 8,192 above 0)
    // and returns the capacity it now has; raises EStreamError "Out of memory while
    // expanding memory stream" when the memory cannot be had.
    virtual qint64 Realloc(qint64 newCapacity);

private:
    void SetCapacity(qint64 newCapacity);

    char* fMemory = nullptr;
    qint64 fSize = 0;
    qint64 fPosition = 0;
    qint64 fCapacity = 0;
};
