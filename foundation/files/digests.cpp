#include "foundation/files/digests.h"

#include "foundation/files/file_operations.h"
#include "foundation/files/streams.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>

#include <array>
#include <cstring>
#include <exception>

#include <zlib.h>

namespace {

// Eight derived tables let the loop take eight bytes per step ("slicing by 8"); the first
// is the classic byte table. The result is the same as the byte-at-a-time step.
using CrcTables = std::array<std::array<quint32, 256>, 8>;

constexpr CrcTables makeTables()
{
    CrcTables t {};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        t[0][i] = c;
    }
    for (int s = 1; s < 8; ++s)
        for (quint32 i = 0; i < 256; ++i)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    return t;
}

constexpr CrcTables kTables = makeTables();
static_assert(kTables[0][1] == 0x77073096u && kTables[0][255] == 0x2D02EF8Du);

// From this length on zlib's braided loop is the faster (2.7x on a whole file); below it, its
// set-up costs more than the tables' whole run over a name or a key.
constexpr qsizetype kZlibFrom = 512;

// MD5 is fed in pieces of at most this size; the pieces do not change the digest.
constexpr qsizetype kMd5Piece = 16384;

}  // namespace

void CRC32Update(const void* buffer, qsizetype length, quint32& value)
{
    if (length >= kZlibFrom) {
        // zlib's CRC-32 inverts the register before and after each run; ours keeps it as it is.
        value = ~quint32(crc32_z(~value, static_cast<const Bytef*>(buffer), std::size_t(length)));
        return;
    }
    const auto* p = static_cast<const unsigned char*>(buffer);
    quint32 c = value;
    while (length >= 8) {
        quint32 lo;
        quint32 hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
            lo = qFromLittleEndian(lo);
            hi = qFromLittleEndian(hi);
        }
        lo ^= c;
        c = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF]
            ^ kTables[4][lo >> 24] ^ kTables[3][hi & 0xFF] ^ kTables[2][(hi >> 8) & 0xFF]
            ^ kTables[1][(hi >> 16) & 0xFF] ^ kTables[0][hi >> 24];
        p += 8;
        length -= 8;
    }
    while (length-- > 0)
        c = kTables[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    value = c;
}

quint32 CRC32OfBuffer(const void* buffer, qsizetype length)
{
    quint32 value = 0;
    if (length > 0)
        CRC32Update(buffer, length, value);
    return value;
}

quint32 CRC32OfString(const QByteArray& text)
{
    return CRC32OfBuffer(text.constData(), text.size());
}

QString CRC32Text(const QByteArray& text, bool lowerFirst)
{
    if (!lowerFirst)
        return QString::number(CRC32OfString(text));
    QByteArray lowered = text;
    for (char& ch : lowered) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return QString::number(CRC32OfString(lowered));
}

quint32 CRC32OfStream(const TMemoryStream* stream)
{
    if (!stream || stream->ContentSize() == 0)
        return 0;
    return ~CRC32OfBuffer(stream->Memory(), stream->ContentSize());
}

void TryCRC32OfFile(const QString& path, quint32& value, bool& failed)
{
    value = 0;
    failed = false;
    try {
        if (!FileExistsW(path)) {
            failed = true;
            return;
        }
        TMemoryStreamW stream;
        stream.LoadFromFileW(path);
        value = CRC32OfStream(&stream);
    } catch (const std::exception&) {
        value = 0;
        failed = true;
    }
}

quint32 CRC32OfFile(const QString& path)
{
    quint32 value = 0;
    bool failed = false;
    TryCRC32OfFile(path, value, failed);
    return failed ? 0 : value;
}

QString MD5HexOfBuffer(const void* buffer, qsizetype length)
{
    QCryptographicHash md5(QCryptographicHash::Md5);
    const char* p = static_cast<const char*>(buffer);
    while (length > 0) {
        const qsizetype n = std::min(length, kMd5Piece);
        md5.addData(QByteArrayView(p, n));
        p += n;
        length -= n;
    }
    return QString::fromLatin1(md5.result().toHex().toUpper());
}

QString MD5HexOfString(const QByteArray& text)
{
    return MD5HexOfBuffer(text.constData(), text.size());
}
