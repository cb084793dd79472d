/*
 * Converts file names between bytes and QString. Decoding walks the bytes, takes valid UTF-8 runs
 * whole and maps each byte outside them to a code unit in U+DC80..U+DCFF; encoding turns code
 * units of that range into single bytes and the runs between them into UTF-8. CanonicalFileName
 * encodes a path for realpath and decodes what comes back.
 */
#include "platform/files/file_name_bytes.h"

#include <climits>
#include <cstdlib>

namespace {
// A stray byte b (0x80..0xFF) stands in the text as U+DC00 + b, a lone low surrogate that no
// valid UTF-8 text can hold.
constexpr char16_t kEscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at `pos`, 0 when the byte there starts none.
qsizetype validSequenceLength(const QByteArray& bytes, qsizetype pos)
{
    const auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t minimum = 0;
    char32_t value = 0;
    // Leads 0xC0 and 0xC1 could only begin overlong forms and those above 0xF4 only values past
    // U+10FFFF, so no branch takes them, nor a continuation byte in lead position.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end counts as invalid, which also keeps byteAt within bounds
    // below.
    if (pos + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        const unsigned char next = byteAt(pos + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 << 6 | 0x29 =
        // 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // E0 80 80 has value 0, below 0x800, and is refused as overlong. ED B2 80 would give U+DC80,
    // the very code unit that stands for a stray byte 0x80.
    return value < minimum || value > 0x10FFFF || surrogate ? 0 : length;
}
}  // namespace

QString DecodeFileNameBytes(const QByteArray& bytes)
{
    // Valid runs are decoded whole; a name without stray bytes (nearly every one) is a single
    // decoding into a single allocation.
    QString name;
    qsizetype runStart = 0;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const qsizetype length = validSequenceLength(bytes, pos);
        if (length > 0) {
            pos += length;
            continue;
        }
        if (name.isNull())
            name.reserve(bytes.size());
        name.append(QString::fromUtf8(bytes.constData() + runStart, pos - runStart));
        name.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[pos]))));
        // Steps over the stray byte alone, so the byte after it is tried as a new lead.
        runStart = ++pos;
    }
    // runStart leaves 0 only after a stray byte, so here the whole name was valid.
    if (runStart == 0)
        return QString::fromUtf8(bytes);
    name.append(QString::fromUtf8(bytes.constData() + runStart, pos - runStart));
    return name;
}

QByteArray EncodeFileNameBytes(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool escaped = c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
        if (!escaped)
            continue;
        bytes.append(QStringView(name).mid(start, i - start).toUtf8());
        bytes.append(static_cast<char>(c - kEscapeBase));
        start = i + 1;
    }
    bytes.append(QStringView(name).mid(start).toUtf8());
    return bytes;
}

QString CanonicalFileName(const QString& path)
{
    const QByteArray native = EncodeFileNameBytes(path);
    if (native.isEmpty())
        return QString();
    char resolved[PATH_MAX];
    if (!::realpath(native.constData(), resolved))
        return QString();
    return DecodeFileNameBytes(QByteArray(resolved));
}
