#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The one byte source every tag reader reads through: positional reads of a file or of bytes in
// memory (tests and fuzzers), never past the end. Readers check every size they take from the
// data against Size() and against what they have in hand before they use it, and never allocate
// what a file merely claims.
//
// A stream object is used by one thread at a time.
class TByteStream {
public:
    virtual ~TByteStream() = default;

    // Total length in bytes.
    virtual int64_t Size() const = 0;

    // Copies up to `count` bytes starting at `offset` into `dest`; returns how many were copied:
    // fewer near the end, 0 at or past the end, for a negative offset or count, and on a read
    // error.
    virtual int64_t ReadAt(int64_t offset, void* dest, int64_t count) = 0;

    // True when all `count` bytes at `offset` arrived.
    bool ReadExact(int64_t offset, void* dest, int64_t count);

    // The bytes at `offset`, at most `count` of them (clamped to what the stream holds).
    QByteArray Read(int64_t offset, int64_t count);
};

// A stream over bytes in memory; it keeps its own (shared, copy-on-write) copy of them.
class TMemoryByteStream : public TByteStream {
public:
    explicit TMemoryByteStream(QByteArray bytes);
    int64_t Size() const override;
    int64_t ReadAt(int64_t offset, void* dest, int64_t count) override;

private:
    QByteArray mBytes;
};

// A read-only stream over a file, read with positional reads (no shared file position), so a
// reader can jump between the head and the tail of a file without reading what lies between.
class TFileByteStream : public TByteStream {
public:
    TFileByteStream() = default;
    ~TFileByteStream() override;
    TFileByteStream(const TFileByteStream&) = delete;
    TFileByteStream& operator=(const TFileByteStream&) = delete;

    // Opens `path` for reading; false when it is missing, not a regular file, or unreadable.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return mFd >= 0; }
    // The open descriptor (-1 when closed), for a reader that must hand the file on without
    // opening it again; it stays the stream's.
    int Handle() const { return mFd; }

    int64_t Size() const override;
    int64_t ReadAt(int64_t offset, void* dest, int64_t count) override;

private:
    int mFd = -1;
    int64_t mSize = 0;
};
