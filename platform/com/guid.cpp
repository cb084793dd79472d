/*
 * Converts identifiers between their binary form and the braced text, and defines the common
 * interface ids. Parsing is strict, so a text that is accepted yields exactly 32 hex digits;
 * MakeGUID builds on it for constants and ends the program on a bad one.
 */
#include "platform/com/guid.h"

#include <cstdlib>

namespace com {

QString StringFromGUID(const GUID& guid)
{
    QString text = QStringLiteral("{%1-%2-%3-")
                       .arg(guid.Data1, 8, 16, QLatin1Char('0'))
                       .arg(guid.Data2, 4, 16, QLatin1Char('0'))
                       .arg(guid.Data3, 4, 16, QLatin1Char('0'));
    // Data4 is written byte by byte in stored order, with the dash after its second byte; the
    // three fields before it are written as whole numbers.
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            text += QLatin1Char('-');
        text += QStringLiteral("%1").arg(guid.Data4[i], 2, 16, QLatin1Char('0'));
    }
    text += QLatin1Char('}');
    return text.toUpper();
}

std::optional<GUID> GUIDFromString(const QString& text)
{
    // {8-4-4-4-12}: 38 characters with dashes at fixed places.
    if (text.size() != 38 || text.front() != QLatin1Char('{') || text.back() != QLatin1Char('}'))
        return std::nullopt;
    QString hex;
    for (qsizetype i = 1; i < 37; ++i) {
        const QChar c = text.at(i);
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        // Fails both for a dash elsewhere and for another character where a dash belongs.
        if (dash != (c == QLatin1Char('-')))
            return std::nullopt;
        if (dash)
            continue;
        const char16_t u = c.unicode();
        // Checked by hand because toUInt would also take forms such as a sign or a 0x prefix.
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return std::nullopt;
        hex += c;
    }
    GUID guid;
    // The digits split at 8, 12 and 16; the last 16 make eight bytes of two digits each.
    guid.Data1 = hex.mid(0, 8).toUInt(nullptr, 16);
    guid.Data2 = std::uint16_t(hex.mid(8, 4).toUInt(nullptr, 16));
    guid.Data3 = std::uint16_t(hex.mid(12, 4).toUInt(nullptr, 16));
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = std::uint8_t(hex.mid(16 + 2 * i, 2).toUInt(nullptr, 16));
    return guid;
}

GUID MakeGUID(const char* text)
{
    const auto guid = GUIDFromString(QString::fromLatin1(text));
    if (!guid)
        std::abort();  // a constant of the program is misspelt
    return *guid;
}

const IID IID_NULL {};
const IID IID_IUnknown = MakeGUID("{00000000-0000-0000-C000-000000000046}");
const IID IID_IClassFactory = MakeGUID("{00000001-0000-0000-C000-000000000046}");
const IID IID_IDispatch = MakeGUID("{00020400-0000-0000-C000-000000000046}");
const IID IID_ISupportErrorInfo = MakeGUID("{DF0B3D60-548F-101B-8E65-08002B2BA10B}");

}  // namespace com
