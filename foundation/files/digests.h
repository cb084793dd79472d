#pragma once

#include <QByteArray>
#include <QString>

class TMemoryStream;

// CRC-32 and MD5 digests. Pure functions, safe on any thread.
//
// CRC-32 comes in two forms that must never be mixed, both on the reflected IEEE table
// (polynomial 0xEDB88320) and both started from 0 (not from all ones as the published
// CRC-32 is):
// - the register form (no final inversion) names things: album keys, thumbnail and cache
//   file names. Stored names depend on its exact values ("abc" gives 3395655888).
// - the inverted form (final inversion) compares file and picture contents ("abc" gives
//   899311407).

// Runs the CRC over `length` bytes, updating `value` in place; no inversion before or after.
void CRC32Update(const void* buffer, qsizetype length, quint32& value);

// Register form of the bytes.
quint32 CRC32OfBuffer(const void* buffer, qsizetype length);
// Register form of the string's bytes; 0 for an empty string.
quint32 CRC32OfString(const QByteArray& text);
// Decimal text of the register form (unsigned, no padding); with `lowerFirst` the ASCII
// letters A-Z are lowered before hashing, every other byte is kept. "0" for an empty string.
QString CRC32Text(const QByteArray& text, bool lowerFirst);

// Inverted form over the stream's whole content, whatever its position (which is kept);
// 0 for no stream or an empty one.
quint32 CRC32OfStream(const TMemoryStream* stream);
// Inverted form of the whole file; 0 when the file is missing, empty or unreadable. Never raises.
quint32 CRC32OfFile(const QString& path);
// The worker behind CRC32OfFile: `failed` is set when the file is missing or an error is
// raised (value 0 then).
void TryCRC32OfFile(const QString& path, quint32& value, bool& failed);

// RFC 1321 digest as 32 upper-case hexadecimal digits, first byte first.
QString MD5HexOfBuffer(const void* buffer, qsizetype length);
QString MD5HexOfString(const QByteArray& text);
