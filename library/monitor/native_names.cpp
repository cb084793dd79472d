/*
 * Converts file names between raw bytes and QString without loss. The decoder asks
 * validSequenceLength at each position and either takes a whole UTF-8 character or escapes one
 * byte as a lone low surrogate. The encoder copies the text between escapes as UTF-8 and turns
 * each escape back into its byte.
 */
#include "library/monitor/native_names.h"


namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at bytes[i], 0 when none starts there.
int validSequenceLength(const QByteArray& bytes, qsizetype i)
{
    const auto byteAt = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byteAt(i);
    int length = 0;
    char32_t minimum = 0;
    char32_t value = 0;
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is invalid.
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byteAt(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // Overlong forms are refused: C0 AF gives 0x2F, below 0x80, and would come back as one byte.
    // So are surrogates: ED B2 80 would decode to U+DC80, which the encoder takes for the byte 80.
    return value < minimum || value > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

QString DecodeNativeName(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int length = validSequenceLength(bytes, i);
        if (length == 0) {
            name.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[i]))));
            // Only one byte is skipped, so a valid character right after it is still found.
            ++i;
            continue;
        }
        name.append(QString::fromUtf8(bytes.constData() + i, length));
        i += length;
    }
    return name;
}

QByteArray EncodeNativeName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        if (end > start)
            bytes.append(QStringView(name).mid(start, end - start).toUtf8());
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool escaped = c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
        // After a high surrogate this is half of a real character: U+1F480 is D83D DC80 and must
        // stay whole.
        const bool paired = i > 0 && QChar::isHighSurrogate(name[i - 1].unicode());
        if (!escaped || paired)
            continue;
        flush(i);
        bytes.append(char(c - kEscapeBase));
        start = i + 1;
    }
    flush(name.size());
    return bytes;
}
