#pragma once

#include <QtEndian>

#include <cstdint>

// Numbers as tag formats store them, on Qt's byte-order helpers (the ones platform/ uses too).
// Callers pass pointers to at least as many bytes as the number occupies; the bounds are
// checked by the caller against the buffer it holds (ByteCursor does it for a whole parse).
namespace tagbytes {

inline uint32_t BigEndian32(const unsigned char* p)
{
    return qFromBigEndian<uint32_t>(p);
}

inline uint32_t BigEndian24(const unsigned char* p)
{
    return uint32_t(qFromBigEndian<uint16_t>(p)) << 8 | p[2];
}

inline uint32_t LittleEndian32(const unsigned char* p)
{
    return qFromLittleEndian<uint32_t>(p);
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
