#include "tags/id3v2/id3v2_frame_conversion.h"

#include "foundation/text/log.h"
#include "tags/id3v2/id3v2_encoding.h"

#include <QList>

#include <algorithm>
#include <array>

namespace {

// Frames that only 2.4 defines; a 2.3 reader would not know them. TDRC stays: the frame table
// of this system writes it in 2.3 tags as well.
constexpr std::array<const char*, 16> kOnly24
    = {"ASPI", "EQU2", "RVA2", "SEEK", "SIGN", "TDEN", "TDOR", "TDRL",
       "TDTG", "TIPL", "TMCL", "TMOO", "TPRO", "TSOA", "TSOP", "TSST"};

// 2.4 format flags.
constexpr uint8_t kGrouping24 = 0x40;
constexpr uint8_t kCompressed24 = 0x08;
constexpr uint8_t kEncrypted24 = 0x04;
constexpr uint8_t kUnsynchronised24 = 0x02;
constexpr uint8_t kLengthIndicator24 = 0x01;
constexpr uint8_t kGrouping23 = 0x20;

void LogDropped(const QByteArray& id, const char* reason)
{
    LogWarning(QStringLiteral("ID3v2 frame dropped converting 2.4 to 2.3: ") + QString::fromLatin1(id)
               + QStringLiteral(" (") + QString::fromLatin1(reason) + QLatin1Char(')'));
}

// The layout of the strings in a frame that carries a text encoding: how many bytes of plain
// fields come first (language, picture type), which strings are encoded and which are Latin-1.
enum class Part { Encoded, Latin1, Fixed1, Fixed3, Rest, EncodedList };

// The layouts this writer can re-encode; empty for a frame it cannot.
QList<Part> LayoutOf(const QByteArray& id)
{
    if (id == "TXXX")
        return {Part::Encoded, Part::EncodedList};
    if (id.startsWith('T'))
        return {Part::EncodedList};
    if (id == "COMM" || id == "USLT")
        return {Part::Fixed3, Part::Encoded, Part::EncodedList};
    if (id == "WXXX")
        return {Part::Encoded, Part::Rest};
    if (id == "APIC")
        return {Part::Latin1, Part::Fixed1, Part::Encoded, Part::Rest};
    return {};
}

// Frames whose first data byte is a text encoding (of those 2.3 knows); the others carry none.
bool HasEncodingByte(const QByteArray& id)
{
    static const QList<QByteArray> kOthers = {"GEOB", "SYLT", "USER", "OWNE", "COMR", "IPLS"};
    return !LayoutOf(id).isEmpty() || kOthers.contains(id);
}

// Re-encodes the strings of `data` (encoding byte first) from encoding 2 or 3 into encoding 1.
bool Reencode(const QByteArray& id, const QByteArray& data, QByteArray& out)
{
    const QList<Part> layout = LayoutOf(id);
    if (layout.isEmpty() || data.isEmpty())
        return false;
    const auto encoding = static_cast<uint8_t>(data[0]);
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + 1;
    int64_t n = data.size() - 1;
    out = QByteArray(1, '\1');
    const auto take = [&](int64_t count) {
        out.append(reinterpret_cast<const char*>(p), static_cast<qsizetype>(count));
        p += count;
        n -= count;
    };
    const auto encoded = [&] {
        const auto [length, after] = Id3v2TerminatedLength(encoding, p, n);
        out += Id3v2Utf16Text(Id3v2DecodeText(encoding, p, length));
        const bool terminated = after > length;
        p += after;
        n -= after;
        return terminated;
    };
    for (const Part part : layout) {
        switch (part) {
        case Part::Fixed1:
        case Part::Fixed3: {
            const int64_t count = part == Part::Fixed1 ? 1 : 3;
            if (n < count)
                return false;
            take(count);
            break;
        }
        case Part::Latin1: {
            const int64_t after = Id3v2TerminatedLength(0, p, n).second;
            take(after);
            break;
        }
        case Part::Encoded:
            if (encoded())
                out += Id3v2Terminator(1);
            break;
        case Part::EncodedList:
            while (n > 0) {
                const bool terminated = encoded();
                if (terminated && n > 0)
                    out += Id3v2Terminator(1);
            }
            break;
        case Part::Rest:
            take(n);
            break;
        }
    }
    return true;
}

}  // namespace

bool ConvertFrameTo23(const QByteArray& id, uint8_t statusFlags, uint8_t formatFlags, const QByteArray& data,
                      bool tagUnsynchronised, Id3v2KeptFrame& out)
{
    if (std::any_of(kOnly24.begin(), kOnly24.end(), [&](const char* only) { return id == only; })) {
        LogDropped(id, "no such frame in 2.3");
        return false;
    }
    if (formatFlags & (kCompressed24 | kEncrypted24)) {
        LogDropped(id, "compressed or encrypted");
        return false;
    }
    // Behind the header come, in flag order, the group byte and the data length indicator.
    qsizetype skip = 0;
    QByteArray group;
    if (formatFlags & kGrouping24) {
        group = data.left(1);
        skip = 1;
    }
    if (formatFlags & kLengthIndicator24)
        skip += 4;
    if (data.size() < skip) {
        LogDropped(id, "shorter than its flags say");
        return false;
    }
    QByteArray body = data.mid(skip);
    if ((formatFlags & kUnsynchronised24) || tagUnsynchronised)
        body = Id3v2Deunsynchronise(body);
    if (HasEncodingByte(id) && !body.isEmpty() && (body[0] == '\2' || body[0] == '\3')) {
        QByteArray converted;
        if (!Reencode(id, body, converted)) {
            LogDropped(id, "text encoding 2.3 lacks");
            return false;
        }
        body = converted;
    }
    out.Id = id;
    // 2.4 keeps the status flags one bit lower than 2.3.
    out.StatusFlags = uint8_t((statusFlags & 0x70) << 1);
    out.FormatFlags = group.isEmpty() ? 0 : kGrouping23;
    out.Data = group + body;
    return true;
}
