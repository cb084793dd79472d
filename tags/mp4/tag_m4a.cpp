#include "tags/mp4/tag_m4a.h"

#include "foundation/text/formatting.h"
#include "tags/facade/tag_genres.h"
#include "tags/toolkit/byte_order.h"
#include "tags/toolkit/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int64_t kMinimumImage = 1024;
constexpr uint32_t kUtf8Text = 1;
constexpr int64_t kMaxMovieAtom = 64 * 1024 * 1024;
// Top-level atoms are read through a buffer of this size, and at most kMaxTopAtoms of them are
// walked looking for the movie atom (a real file has a handful).
constexpr int64_t kWalkBuffer = 64 * 1024;
constexpr int kMaxTopAtoms = 1024;

struct Atom {
    const unsigned char* Begin = nullptr;  // the atom's first byte (its size)
    const unsigned char* Body = nullptr;  // after the size and type fields
    const unsigned char* End = nullptr;
    char Type[4] = {};
};

// The atom at p, inside [p, limit); false when its header or size does not fit.
bool ReadAtom(const unsigned char* p, const unsigned char* limit, Atom& atom)
{
    if (limit - p < 8)
        return false;
    uint64_t size = tagbytes::BigEndian32(p);
    int64_t header = 8;
    if (size == 1) {
        if (limit - p < 16)
            return false;
        size = uint64_t(tagbytes::BigEndian32(p + 8)) << 32 | tagbytes::BigEndian32(p + 12);
        header = 16;
    } else if (size == 0) {
        size = uint64_t(limit - p);  // runs to the end of its parent
    }
    if (size < uint64_t(header) || size > uint64_t(limit - p))
        return false;
    atom.Begin = p;
    atom.Body = p + header;
    atom.End = p + size;
    std::memcpy(atom.Type, p + 4, 4);
    return true;
}

bool Is(const Atom& atom, const char* type)
{
    return std::memcmp(atom.Type, type, 4) == 0;
}

// The first child of the given type among the atoms of [p, limit).
bool FindChild(const unsigned char* p, const unsigned char* limit, const char* type, Atom& found)
{
    Atom atom;
    while (ReadAtom(p, limit, atom)) {
        if (Is(atom, type)) {
            found = atom;
            return true;
        }
        p = atom.End;
    }
    return false;
}

// Text of an item's value: UTF-8 when it holds more well-formed multi-byte pairs than broken
// ones, otherwise the 8-bit code page (older taggers wrote that).
QString ItemText(const unsigned char* p, const unsigned char* end)
{
    const unsigned char* stop = static_cast<const unsigned char*>(std::memchr(p, 0, size_t(end - p)));
    if (stop)
        end = stop;
    int good = 0, bad = 0;
    for (const unsigned char* q = p; q < end; ++q) {
        if (*q < 0xC0)
            continue;
        if (q + 1 < end && (q[1] & 0xC0) == 0x80)
            ++good;
        else
            ++bad;
    }
    const auto* chars = reinterpret_cast<const char*>(p);
    if (good > bad)
        return QString::fromUtf8(chars, end - p);
    return CodePageToWide(chars, static_cast<int>(end - p), 1252);
}

}  // namespace

int64_t TTagM4A::FindTagOffset(const unsigned char* start, const unsigned char* end)
{
    if (!start || !end || end - start < kMinimumImage)
        return -1;
    Atom moov, udta, meta;
    if (!FindChild(start, end, "moov", moov))
        return -1;
    if (FindChild(moov.Body, moov.End, "udta", udta) && FindChild(udta.Body, udta.End, "meta", meta))
        return meta.Begin - start;
    if (FindChild(moov.Body, moov.End, "meta", meta))
        return meta.Begin - start;
    return -1;
}

void TTagM4A::ReadMovieHeader(const unsigned char* start, const unsigned char* end)
{
    Atom moov, mvhd;
    if (!start || !end || !FindChild(start, end, "moov", moov)
        || !FindChild(moov.Body, moov.End, "mvhd", mvhd))
        return;
    const unsigned char* p = mvhd.Body;
    const int64_t length = mvhd.End - p;
    uint64_t timescale = 0, duration = 0;
    if (length >= 20 && p[0] == 0) {
        timescale = tagbytes::BigEndian32(p + 12);
        duration = tagbytes::BigEndian32(p + 16);
    } else if (length >= 32 && p[0] == 1) {
        timescale = tagbytes::BigEndian32(p + 20);
        duration = uint64_t(tagbytes::BigEndian32(p + 24)) << 32 | tagbytes::BigEndian32(p + 28);
    }
    if (timescale > 0)
        Duration = static_cast<uint32_t>(duration / timescale);
}

bool TTagM4A::ParseBuffer(const unsigned char* start, const unsigned char* end)
{
    ReadMovieHeader(start, end);
    const int64_t offset = FindTagOffset(start, end);
    if (offset < 0)
        return false;
    Atom meta;
    if (!ReadAtom(start + offset, end, meta))
        return false;
    // "meta" is a full atom (4 bytes of version and flags) in MP4 files; QuickTime writes it
    // without them.
    const unsigned char* children = meta.Body;
    Atom probe;
    if (!(ReadAtom(children, meta.End, probe) && (Is(probe, "hdlr") || Is(probe, "ilst"))))
        children += 4;
    Atom ilst;
    if (children > meta.End || !FindChild(children, meta.End, "ilst", ilst))
        return false;

    bool result = false;
    Atom item;
    for (const unsigned char* p = ilst.Body; ReadAtom(p, ilst.End, item); p = item.End) {
        Atom data;
        if (!FindChild(item.Body, item.End, "data", data) || data.End - data.Body < 8)
            continue;
        const uint32_t type = tagbytes::BigEndian32(data.Body) & 0xFFFFFF;
        const unsigned char* value = data.Body + 8;
        if (static_cast<unsigned char>(item.Type[0]) == 0xA9) {
            if (type != kUtf8Text)
                continue;
            result = true;
            const QString name = QString::fromLatin1(item.Type + 1, 3).toLower();
            const QString text = ItemText(value, data.End);
            if (text.isEmpty())
                continue;
            if (name == QLatin1String("nam"))
                Title = text;
            else if (name == QLatin1String("art"))
                Artist = text;
            else if (name == QLatin1String("alb"))
                Album = text;
            else if (name == QLatin1String("gen"))
                GenreText = text;
            else if (name == QLatin1String("day"))
                Year = text.trimmed();
            else if (name == QLatin1String("too") || name == QLatin1String("cmt"))
                Comment = text;
        } else if (Is(item, "trkn")) {
            if (data.End - value >= 4) {
                const int track = (value[2] << 8) | value[3];
                if (track > 0)
                    SetTrackNumber(track);
            }
        } else if (Is(item, "gnre")) {
            if (data.End - value >= 2) {
                const int number = (value[0] << 8) | value[1];
                if (number >= 1 && number <= kTagGenreCount)
                    GenreText = TagGenreName(number - 1);
            }
        }
    }
    return result;
}

bool TTagM4A::ReadFromStream(TByteStream& stream)
{
    Clear();
    const int64_t size = stream.Size();
    FileSize = static_cast<uint32_t>(size);
    int64_t at = 0;
    QByteArray buffer;
    int64_t bufferStart = 0;
    for (int atoms = 0; at + 8 <= size && atoms < kMaxTopAtoms; ++atoms) {
        if (at < bufferStart || at + 16 > bufferStart + buffer.size()) {
            buffer = stream.Read(at, kWalkBuffer);
            bufferStart = at;
        }
        const auto* head = reinterpret_cast<const unsigned char*>(buffer.constData()) + (at - bufferStart);
        const int64_t inHand = bufferStart + buffer.size() - at;
        if (inHand < 8)
            return false;
        uint64_t atomSize = tagbytes::BigEndian32(head);
        if (atomSize == 1) {
            if (inHand < 16)
                return false;
            atomSize = uint64_t(tagbytes::BigEndian32(head + 8)) << 32 | tagbytes::BigEndian32(head + 12);
        } else if (atomSize == 0) {
            atomSize = uint64_t(size - at);
        }
        if (atomSize < 8 || atomSize > uint64_t(size - at))
            return false;
        if (std::memcmp(head + 4, "moov", 4) == 0) {
            if (int64_t(atomSize) > kMaxMovieAtom)
                return false;
            // The movie atom alone, followed by a free atom up to the image's 1,024-byte floor and
            // the zero tail that parsers may look into.
            QByteArray image = stream.Read(at, int64_t(atomSize));
            if (image.size() != qsizetype(atomSize))
                return false;
            if (image.size() < kMinimumImage) {
                const qsizetype pad = std::max<qsizetype>(8, kMinimumImage - image.size());
                QByteArray free(pad, '\0');
                free[0] = char(pad >> 24);
                free[1] = char(pad >> 16);
                free[2] = char(pad >> 8);
                free[3] = char(pad);
                free.replace(4, 4, "free", 4);
                image.append(free);
            }
            const qsizetype end = image.size();
            image.append(4, '\0');
            const auto* p = reinterpret_cast<const unsigned char*>(image.constData());
            return ParseBuffer(p, p + end);
        }
        at += int64_t(atomSize);
    }
    return false;
}

TagTexts TTagM4A::Texts() const
{
    return TagTexts {Title, Artist, Album, Comment, Year, GenreText, TextToIntDef(TrackText, 0, true)};
}
