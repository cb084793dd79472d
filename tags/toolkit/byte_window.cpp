/*
 * Hands out checked pieces of a region, from the head chunk where it holds them whole, else by a
 * fresh read into scratch_.
 */
#include "tags/toolkit/byte_window.h"

TByteWindow::TByteWindow(TByteStream& stream, int64_t begin, int64_t end, int64_t headChunk)
    : stream_(&stream), begin_(begin), end_(std::min(end, stream.Size()))
{
    if (begin_ < 0)
        begin_ = 0;
    if (end_ < begin_)
        end_ = begin_;
    head_ = stream.Read(begin_, std::min(end_ - begin_, headChunk));
}

TByteWindow::TByteWindow(QByteArray bytes, int64_t begin)
    : begin_(begin), end_(begin + bytes.size()), head_(std::move(bytes))
{}

const unsigned char* TByteWindow::Get(int64_t pos, int64_t length)
{
    // Comparing length with end_ - pos avoids the overflow that pos + length could have.
    if (pos < begin_ || length < 0 || pos > end_ || length > end_ - pos)
        return nullptr;
    const int64_t offset = pos - begin_;
    // A piece that straddles the head's end is read whole, to stay contiguous: with a 100-byte
    // head, 20 bytes at offset 90 go to the stream.
    if (offset + length <= head_.size())
        return reinterpret_cast<const unsigned char*>(head_.constData() + offset);
    if (!stream_)
        return nullptr;
    scratch_ = stream_->Read(pos, length);
    return scratch_.size() == length ? reinterpret_cast<const unsigned char*>(scratch_.constData()) : nullptr;
}
