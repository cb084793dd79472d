#pragma once

#include "tags/toolkit/byte_stream.h"

#include <QByteArray>

// A bounded region [begin, end) of a stream for parsers that walk it piece by piece: the first
// `headChunk` bytes are read at once, anything beyond is read on demand, so a large block that
// a parser skips (a picture) is never copied. Every request is checked against the region.
class TByteWindow {
public:
    TByteWindow(TByteStream& stream, int64_t begin, int64_t end, int64_t headChunk);
    // A window over bytes already in memory (for example undone of an encoding); positions
    // count from `begin` as for a stream window.
    TByteWindow(QByteArray bytes, int64_t begin);

    int64_t Begin() const { return begin_; }
    int64_t End() const { return end_; }

    // The `length` bytes at stream position `pos`, or null when they lie outside the region or
    // cannot be read. The pointer is valid until the next call.
    const unsigned char* Get(int64_t pos, int64_t length);

private:
    TByteStream* stream_ = nullptr;
    int64_t begin_ = 0;
    int64_t end_ = 0;
    QByteArray head_;
    QByteArray scratch_;
};
