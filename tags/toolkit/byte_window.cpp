#include "tags/toolkit/byte_window.h"

TByteWindow::TByteWindow(TByteStream& stream, int64_t begin, int64_t end, int64_t headChunk)
    : mStream(&stream), mBegin(begin), mEnd(std::min(end, stream.Size()))
{
    if (mBegin < 0)
        mBegin = 0;
    if (mEnd < mBegin)
        mEnd = mBegin;
    mHead = stream.Read(mBegin, std::min(mEnd - mBegin, headChunk));
}

TByteWindow::TByteWindow(QByteArray bytes, int64_t begin)
    : mBegin(begin), mEnd(begin + bytes.size()), mHead(std::move(bytes))
{}

const unsigned char* TByteWindow::Get(int64_t pos, int64_t length)
{
    if (pos < mBegin || length < 0 || pos > mEnd || length > mEnd - pos)
        return nullptr;
    const int64_t offset = pos - mBegin;
    if (offset + length <= mHead.size())
        return reinterpret_cast<const unsigned char*>(mHead.constData() + offset);
    if (!mStream)
        return nullptr;
    mScratch = mStream->Read(pos, length);
    return mScratch.size() == length ? reinterpret_cast<const unsigned char*>(mScratch.constData()) : nullptr;
}
