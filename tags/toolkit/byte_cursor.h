#pragma once

#include <QtEndian>

#include <cstddef>
#include <cstdint>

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

    uint8_t U8() { return Take(1) ? data_[pos_ - 1] : 0; }
    uint16_t U16LE() { return Le<uint16_t>(); }
    uint32_t U32LE() { return Le<uint32_t>(); }
    uint64_t U64LE() { return Le<uint64_t>(); }
    uint16_t U16BE() { return Be<uint16_t>(); }
    uint32_t U24BE()
    {
        const uint8_t* p = Take(3);
        return p ? uint32_t(qFromBigEndian<uint16_t>(p)) << 8 | p[2] : 0;
    }
    uint32_t U32BE() { return Be<uint32_t>(); }
    uint64_t U64BE() { return Be<uint64_t>(); }
    // Four 7-bit groups, most significant first (ID3v2 sizes); the top bit of each byte is ignored.
    uint32_t U32SynchSafe()
    {
        const uint8_t* p = Take(4);
        return p ? (uint32_t(p[0] & 0x7F) << 21) | (uint32_t(p[1] & 0x7F) << 14)
                | (uint32_t(p[2] & 0x7F) << 7) | uint32_t(p[3] & 0x7F)
                 : 0;
    }

private:
    template <typename T>
    T Le()
    {
        const uint8_t* p = Take(sizeof(T));
        return p ? qFromLittleEndian<T>(p) : T(0);
    }
    template <typename T>
    T Be()
    {
        const uint8_t* p = Take(sizeof(T));
        return p ? qFromBigEndian<T>(p) : T(0);
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

inline void WriteU32LE(uint8_t* p, uint32_t v)
{
    qToLittleEndian<uint32_t>(v, p);
}
