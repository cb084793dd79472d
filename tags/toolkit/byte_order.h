#pragma once

#include <cstdint>

// Numbers as tag formats store them. Callers pass pointers to at least as many bytes as the
// number occupies; the bounds are checked by the caller against the buffer it holds.
namespace tagbytes {

inline uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline uint32_t BigEndian24(const unsigned char* p)
{
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
}

inline uint32_t LittleEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Four 7-bit groups, most significant first (ID3v2 sizes); the top bit of each byte is ignored.
inline uint32_t SynchSafe32(const unsigned char* p)
{
    return (uint32_t(p[0] & 0x7F) << 21) | (uint32_t(p[1] & 0x7F) << 14) | (uint32_t(p[2] & 0x7F) << 7)
        | uint32_t(p[3] & 0x7F);
}

inline const unsigned char* Bytes(const char* p)
{
    return reinterpret_cast<const unsigned char*>(p);
}

}  // namespace tagbytes
