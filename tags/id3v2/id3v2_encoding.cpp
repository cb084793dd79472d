/*
 * Decodes and encodes ID3v2 texts and undoes unsynchronisation. Id3v2TerminatedLength finds where
 * a string ends; Id3v2DecodeText relies on it to stop at the first terminator, and a caller with
 * several strings in a row uses its second value to reach the next one. The functions keep no
 * state, lengths are in bytes, and p points behind the frame's encoding byte.
 */
#include "tags/id3v2/id3v2_encoding.h"

#include "foundation/text/formatting.h"

#include <cstring>

QByteArray Id3v2Deunsynchronise(const unsigned char* p, int64_t n)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(n));
    for (int64_t i = 0; i < n; ++i) {
        out.append(char(p[i]));
        // One zero goes for each FF, so FF 00 00 becomes FF 00; an FF in the last place is kept.
        if (p[i] == 0xFF && i + 1 < n && p[i + 1] == 0x00)
            ++i;
    }
    return out;
}

QByteArray Id3v2Deunsynchronise(const QByteArray& bytes)
{
    return Id3v2Deunsynchronise(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

bool Id3v2IsWideEncoding(uint8_t encoding)
{
    return encoding == 1 || encoding == 2;
}

std::pair<int64_t, int64_t> Id3v2TerminatedLength(uint8_t encoding, const unsigned char* p, int64_t n)
{
    if (Id3v2IsWideEncoding(encoding)) {
        // Stepping by whole units keeps the two zeros in 01 00 00 41 from passing for a
        // terminator.
        for (int64_t i = 0; i + 1 < n; i += 2)
            if (p[i] == 0 && p[i + 1] == 0)
                return {i, i + 2};
        // Without a terminator an odd last byte is not text but is still consumed: n = 5 gives {4,
        // 5}.
        return {n & ~int64_t(1), n};
    }
    const void* zero = n > 0 ? std::memchr(p, 0, static_cast<size_t>(n)) : nullptr;
    if (!zero)
        return {n, n};
    const int64_t at = static_cast<const unsigned char*>(zero) - p;
    return {at, at + 1};
}

QString Id3v2DecodeText(uint8_t encoding, const unsigned char* p, int64_t n)
{
    const int64_t length = Id3v2TerminatedLength(encoding, p, n).first;
    switch (encoding) {
    case 1:
    case 2: {
        bool littleEndian = false;
        int64_t start = 0;
        // Encoding 1 without a mark is read as big-endian, like encoding 2.
        if (encoding == 1 && length >= 2) {
            if (p[0] == 0xFF && p[1] == 0xFE) {
                littleEndian = true;
                start = 2;
            } else if (p[0] == 0xFE && p[1] == 0xFF) {
                start = 2;
            }
        }
        const int64_t units = (length - start) / 2;
        QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
        QChar* out = text.data();
        const unsigned char* q = p + start;
        for (int64_t i = 0; i < units; ++i, q += 2)
            out[i] = QChar(littleEndian ? char16_t(q[0] | (q[1] << 8)) : char16_t((q[0] << 8) | q[1]));
        return text;
    }
    case 3:
        return QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<qsizetype>(length));
    default:
        return CodePageToWide(reinterpret_cast<const char*>(p), static_cast<int>(length), CP_WINDOWS1252);
    }
}

QByteArray Id3v2Utf16Text(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(2 + 2 * text.size());
    bytes.append(char(0xFE)).append(char(0xFF));
    for (const QChar c : text)
        bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return bytes;
}

uint8_t Id3v2EncodeText(const QString& text, QByteArray& bytes)
{
    bytes = WideToCodePage(text, CP_WINDOWS1252);
    // The round trip catches characters the code page lacks; a NUL also forces UTF-16, since a
    // single zero byte would end the text early.
    if (CodePageToWide(bytes, CP_WINDOWS1252) == text && !bytes.contains('\0'))
        return 0;
    bytes = Id3v2Utf16Text(text);
    return 1;
}

QByteArray Id3v2Terminator(uint8_t encoding)
{
    return QByteArray(Id3v2IsWideEncoding(encoding) ? 2 : 1, '\0');
}
