#include "tags/mp4/tag_m4a.h"

#include "foundation/text/formatting.h"
#include "tags/facade/tag_genres.h"
#include "tags/toolkit/byte_cursor.h"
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

// An atom's header at the cursor: its size (a size field of 1 is followed by a 64-bit size; 0
// means the atom runs for the toEnd bytes left in its parent) and its type. Leaves the cursor at
// the atom's body; the cursor fails when the header is cut short.
uint64_t ReadAtomHeader(ByteCursor& in, uint64_t toEnd, char (&type)[4])
{
    uint64_t size = in.U32BE();
    if (const uint8_t* id = in.Take(4))
        std::memcpy(type, id, 4);
    if (size == 1)
        size = in.U64BE();
    else if (size == 0)
        size = toEnd;
    return size;
}

// The atom at p, inside [p, limit); false when its header or size does not fit.
bool ReadAtom(const unsigned char* p, const unsigned char* limit, Atom& atom)
{
    ByteCursor in(p, limit > p ? size_t(limit - p) : 0);
    const uint64_t size = ReadAtomHeader(in, in.Size(), atom.Type);
    if (!in.Ok() || size < in.Pos() || size > in.Size())
        return false;
    atom.Begin = p;
    atom.Body = in.Here();
    atom.End = p + size;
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
    ByteCursor in(mvhd.Body, size_t(mvhd.End - mvhd.Body));
    // Version 1 widens the creation and modification times and the duration to 64 bits.
    const uint8_t version = in.U8();
    if (version > 1)
        return;
    in.Skip(version == 1 ? 3 + 16 : 3 + 8);  // flags, creation and modification times
    const uint64_t timescale = in.U32BE();
    const uint64_t duration = version == 1 ? in.U64BE() : in.U32BE();
    if (in.Ok() && timescale > 0)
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
        if (!FindChild(item.Body, item.End, "data", data))
            continue;
        ByteCursor in(data.Body, size_t(data.End - data.Body));
        const uint32_t type = in.U32BE() & 0xFFFFFF;  // after a version byte
        in.Skip(4);  // locale
        if (!in.Ok())
            continue;
        const unsigned char* value = in.Here();
        if (static_cast<unsigned char>(item.Type[0]) == 0xA9) {
            if (type != kUtf8Text)
                continue;
            result = true;
            const QString name = QString::fromLatin1(item.Type + 1, 3).toLower();
            const QString text = ItemText(value, data.End);
            if (text.isEmpty())
                continue;
            if (name == QLatin1String("nam"))
                SetTitle(text);
            else if (name == QLatin1String("art"))
                SetArtist(text);
            else if (name == QLatin1String("alb"))
                SetAlbum(text);
            else if (name == QLatin1String("gen"))
                StoreGenreText(text);
            else if (name == QLatin1String("day"))
                SetYear(text.trimmed());
            else if (name == QLatin1String("too") || name == QLatin1String("cmt"))
                SetComment(text);
        } else if (Is(item, "trkn")) {
            in.Skip(2);
            const int track = in.U16BE();
            if (in.Ok() && track > 0)
                SetTrackNumber(track);
        } else if (Is(item, "gnre")) {
            const int number = in.U16BE();
            if (in.Ok() && number >= 1 && number <= kTagGenreCount)
                StoreGenreText(TagGenreName(number - 1));
        }
    }
    return result;
}

bool TTagM4A::ReadFromStream(TByteStream& stream)
{
    Clear();
    movieMissing_ = false;
    const int64_t size = stream.Size();
    FileSize = static_cast<uint32_t>(size);
    int64_t at = 0;
    QByteArray buffer;
    int64_t bufferStart = 0;
    int atoms = 0;
    for (; at + 8 <= size && atoms < kMaxTopAtoms; ++atoms) {
        if (at < bufferStart || at + 16 > bufferStart + buffer.size()) {
            buffer = stream.Read(at, kWalkBuffer);
            bufferStart = at;
        }
        const int64_t inHand = bufferStart + buffer.size() - at;
        ByteCursor head(buffer.constData() + (at - bufferStart), size_t(std::max<int64_t>(inHand, 0)));
        char type[4] = {};
        const uint64_t atomSize = ReadAtomHeader(head, uint64_t(size - at), type);
        if (!head.Ok() || atomSize < 8 || atomSize > uint64_t(size - at)) {
            movieMissing_ = atoms > 0;
            return false;
        }
        if (std::memcmp(type, "moov", 4) == 0) {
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
    movieMissing_ = atoms > 0;
    return false;
}

TagTexts TTagM4A::Texts() const
{
    return TagTexts {
        Title(), Artist(), Album(), Comment(), Year(), GenreText(), TextToIntDef(TrackText(), 0, true)};
}
