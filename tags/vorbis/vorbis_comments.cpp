/*
 * Reads and writes Vorbis comment lists and turns their bytes into text. Parsing copies the vendor
 * and items undecoded, so building can write the same bytes back behind fresh lengths. Splitting
 * an item leaves its value as bytes too, and decoding is a separate step.
 */
#include "tags/vorbis/vorbis_comments.h"

#include "tags/toolkit/byte_cursor.h"

bool ParseVorbisComments(const uint8_t* data, size_t size, VorbisCommentList& list, size_t* consumed)
{
    ByteCursor in(data, size);
    const uint32_t vendorLength = in.U32LE();
    const uint8_t* vendor = in.Take(vendorLength);
    if (!vendor)
        return false;
    list.Vendor = QByteArray(reinterpret_cast<const char*>(vendor), int(vendorLength));
    const uint32_t count = in.U32LE();
    if (!in.Ok())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t length = in.U32LE();
        const uint8_t* item = in.Take(length);
        if (!item)
            return false;
        // Items are appended to those the list already holds, whereas the vendor is replaced.
        list.Items.emplace_back(reinterpret_cast<const char*>(item), int(length));
    }
    // Reached only after a full parse, so a failed one leaves *consumed untouched.
    if (consumed)
        *consumed = in.Pos();
    return true;
}

QByteArray BuildVorbisComments(const VorbisCommentList& list)
{
    QByteArray out;
    auto putLength = [&out](qsizetype n) {
        uint8_t b[4];
        WriteU32LE(b, static_cast<uint32_t>(n));
        out.append(reinterpret_cast<const char*>(b), 4);
    };
    putLength(list.Vendor.size());
    out.append(list.Vendor);
    putLength(qsizetype(list.Items.size()));
    for (const QByteArray& item : list.Items) {
        putLength(item.size());
        out.append(item);
    }
    return out;
}

bool SplitVorbisComment(const QByteArray& item, QByteArray& name, QByteArray& value)
{
    const qsizetype eq = item.indexOf('=');
    // An "=" at index 0 passes and gives an empty name; "A=b=c" gives "A" and "b=c".
    if (eq < 0)
        return false;
    name = item.left(eq).toUpper();
    value = item.mid(eq + 1);
    return true;
}

QString DecodeVorbisUtf8(const QByteArray& bytes)
{
    QString out;
    // The byte count is an upper bound: even four bytes yield just two UTF-16 units.
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uint8_t lead = p[i];
        int extra;
        char32_t cp;
        if (lead < 0x80) {
            extra = 0;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            break;
        }
        // i + extra is the sequence's last index; checking it here keeps the loop below inside the
        // buffer.
        if (i + extra >= n && extra > 0)
            break;
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                good = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (!good || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            break;
        // Above 0xFFFF a QChar is too small, so U+1F600 becomes D83D DE00.
        if (cp >= 0x10000) {
            out.append(QChar::highSurrogate(cp));
            out.append(QChar::lowSurrogate(cp));
        } else {
            out.append(QChar(static_cast<char16_t>(cp)));
        }
        i += extra + 1;
    }
    return out;
}
