#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A bounds-checked parsing position over bytes already read from a TByteStream. Every read past the end
// returns 0 and marks the cursor failed, so a parser can read a whole structure and test
// Ok() once instead of checking each field. The cursor never owns the bytes.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    ByteCursor(const char* data, size_t size) : data_(reinterpret_cast<const uint8_t*>(data)), size_(size) {}

    bool Ok() const { return ok_; }
    size_t Pos() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return pos_ <= size_ ? size_ - pos_ : 0; }
    const uint8_t* Here() const { return data_ + pos_; }

    // True and advances when n bytes are left; otherwise fails without moving.
    bool Skip(uint64_t n)
    {
        if (!ok_ || n > Remaining()) {
            ok_ = false;
            return false;
        }
        pos_ += static_cast<size_t>(n);
        return true;
    }
    bool Seek(size_t pos)
    {
        if (!ok_ || pos > size_) {
            ok_ = false;
            return false;
        }
        pos_ = pos;
        return true;
    }
    // Points at the next n bytes and advances over them; nullptr (and failed) when short.
    const uint8_t* Take(uint64_t n)
    {
        const uint8_t* p = Here();
        return Skip(n) ? p : nullptr;
    }

    uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
    uint16_t U16LE() { return static_cast<uint16_t>(Le(2)); }
    uint32_t U32LE() { return static_cast<uint32_t>(Le(4)); }
    uint64_t U64LE() { return Le(8); }
    uint16_t U16BE() { return static_cast<uint16_t>(Be(2)); }
    uint32_t U24BE() { return static_cast<uint32_t>(Be(3)); }
    uint32_t U32BE() { return static_cast<uint32_t>(Be(4)); }
    uint64_t U64BE() { return Be(8); }

private:
    uint64_t Le(int n)
    {
        const uint8_t* p = Take(n);
        if (!p)
            return 0;
        uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | p[i];
        return v;
    }
    uint64_t Be(int n)
    {
        const uint8_t* p = Take(n);
        if (!p)
            return 0;
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

inline void WriteU32LE(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
