/*
 * Reads the metadata in the header of an ASF file, lets a caller edit it in memory and writes it
 * back. Both Open overloads end in readHeader, which splits the header into raw objects and parses
 * the attribute objects among them into one list. The getters and edit calls work on that list
 * alone, and nothing reaches the disk before Flush. Flush picks an object able to hold each
 * attribute, rebuilds the header around the untouched objects, and either overwrites a few bytes
 * or writes a whole new copy of the file. A header that could not be parsed completely stays
 * readable but is never written.
 */
#include "platform/wmf/asf_editor.h"

#include "platform/files/in_place_write.h"
#include "platform/files/named_file.h"
#include "platform/files/replacement_copy.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace wmf {

namespace {

using Guid = std::array<uint8_t, 16>;

// A GUID in its stored order (the first three groups little-endian) from its text form.
constexpr Guid MakeGuid(const char (&t)[37])
{
    // Setting bit 0x20 turns an upper-case letter into lower case, so 'C' and 'c' both give 12.
    // Characters are not validated, so the text must be a well-formed GUID.
    auto hex = [](char c) -> uint8_t { return uint8_t(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10); };
    auto byteAt = [&](int i) -> uint8_t { return uint8_t(hex(t[i]) << 4 | hex(t[i + 1])); };
    // The text 75B22630 at the front is stored as 30 26 B2 75. The two groups after it are
    // reversed in the same way, while the last two keep their order.
    return Guid {byteAt(6),  byteAt(4),  byteAt(2),  byteAt(0),  byteAt(11), byteAt(9),
                 byteAt(16), byteAt(14), byteAt(19), byteAt(21), byteAt(24), byteAt(26),
                 byteAt(28), byteAt(30), byteAt(32), byteAt(34)};
}

constexpr Guid kHeaderObject = MakeGuid("75B22630-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid kFileProperties = MakeGuid("8CABDCA1-A947-11CF-8EE4-00C00C205365");
constexpr Guid kStreamProperties = MakeGuid("B7DC0791-A9B7-11CF-8EE6-00C00C205365");
constexpr Guid kContentDescription = MakeGuid("75B22633-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid kExtendedContent = MakeGuid("D2D0A440-E307-11D2-97F0-00A0C95EA850");
constexpr Guid kHeaderExtension = MakeGuid("5FBF03B5-A92E-11CF-8EE3-00C00C205365");
constexpr Guid kHeaderExtensionReserved = MakeGuid("ABD3D211-A9BA-11CF-8EE6-00C00C205365");
constexpr Guid kMetadata = MakeGuid("C5F8CBEA-5BAF-4877-8467-AA8C44FA4CCA");
constexpr Guid kMetadataLibrary = MakeGuid("44231C94-9498-49D1-A141-1D134E457054");
constexpr Guid kPadding = MakeGuid("1806D474-CADF-4509-A4BA-9AABCB96AAE8");
constexpr Guid kAudioMedia = MakeGuid("F8699E40-5B4D-11CF-A8FD-00805F5C442B");

constexpr int64_t kObjectHeader = 24;  // GUID and 64-bit size
constexpr int64_t kTopHeader = 30;  // plus object count and two reserved bytes
// Headers carry tags and pictures; anything claiming more than this is not a header we edit.
constexpr int64_t kMaxHeaderSize = 256 * 1024 * 1024;
constexpr int64_t kPaddingAfterCopy = 4096;

// The order is that of the lengths and texts in the content description. ParseContent and
// BuildContent both use the index as the position, so the entries must not be reordered.
const char* const kContentNames[5] = {"Title", "Author", "Copyright", "Description", "Rating"};

}  // namespace

// The header as the editor holds it. MetadataEditor::Impl has members of these types, so they
// live in a named namespace rather than a file-local one.
namespace asf_header {

// The object an attribute is stored in. Derived ones are computed in readHeader from the file and
// stream properties: the edit calls refuse them and no rebuilt object contains them.
enum class Home { Derived, Content, Extended, Metadata, Library };

struct Stored {
    Attribute Attr;
    Home Where;
};

struct Object {
    Guid Id {};
    QByteArray Body;  // without the 24-byte object header
};

}  // namespace asf_header

namespace {

using asf_header::Home;
using asf_header::Object;
using asf_header::Stored;

// A count at the start of an object's body; 0 when the body is too short to hold it.
uint16_t LeadingCount(const QByteArray& body)
{
    return body.size() >= 2 ? qFromLittleEndian<uint16_t>(body.constData()) : 0;
}

// Appends a number in the stored (little-endian) order.
template <typename T>
void PutLe(QByteArray& out, T v)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(v, bytes);
    out.append(bytes, sizeof(T));
}
void PutGuid(QByteArray& out, const Guid& g)
{
    out.append(reinterpret_cast<const char*>(g.data()), 16);
}
QByteArray ObjectBytes(const Guid& id, const QByteArray& body)
{
    // The stored size includes the object's own 24-byte header, so a 10-byte body gives a size of
    // 34.
    QByteArray out;
    out.reserve(kObjectHeader + body.size());
    PutGuid(out, id);
    PutLe<uint64_t>(out, uint64_t(kObjectHeader + body.size()));
    out.append(body);
    return out;
}

// UTF-16LE bytes (with or without their terminating zero) as text, stopping at a zero.
QString Utf16Text(const char* p, qsizetype bytes)
{
    QString text;
    const qsizetype n = bytes / 2;
    text.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = qFromLittleEndian<uint16_t>(p + 2 * i);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

// Splits a list of objects; false when a size does not fit the bytes.
bool SplitObjects(const QByteArray& bytes, qsizetype from, std::vector<Object>& objects)
{
    qsizetype at = from;
    while (at < bytes.size()) {
        // A size is accepted only between 24 and the bytes that remain, so each round moves
        // forward and no body reaches past the end. With 70 bytes left, a size of 71 fails.
        // Objects split off before a failure stay in the vector, and the caller has to discard
        // them.
        if (bytes.size() - at < kObjectHeader)
            return false;
        const uint64_t size = qFromLittleEndian<uint64_t>(bytes.constData() + at + 16);
        if (size < uint64_t(kObjectHeader) || size > uint64_t(bytes.size() - at))
            return false;
        Object object;
        std::memcpy(object.Id.data(), bytes.constData() + at, 16);
        object.Body = bytes.mid(at + kObjectHeader, qsizetype(size) - kObjectHeader);
        objects.push_back(std::move(object));
        at += qsizetype(size);
    }
    return true;
}

constexpr uint16_t kLastStoredType = 6;  // GUID

AttributeType FromStoredType(uint16_t t)
{
    switch (t) {
    case 0:
        return AttributeType::String;
    case 1:
        return AttributeType::Binary;
    case 2:
        return AttributeType::Bool;
    case 3:
        return AttributeType::Dword;
    case 4:
        return AttributeType::Qword;
    case 5:
        return AttributeType::Word;
    // Covers the stored GUID type and also every unknown number. The parsers mark the header as
    // damaged for numbers above kLastStoredType, so an unknown type is never written back as a
    // GUID.
    default:
        return AttributeType::Guid;
    }
}

uint16_t ToStoredType(AttributeType t)
{
    switch (t) {
    case AttributeType::String:
        return 0;
    case AttributeType::Binary:
        return 1;
    case AttributeType::Bool:
        return 2;
    case AttributeType::Dword:
        return 3;
    case AttributeType::Qword:
        return 4;
    case AttributeType::Word:
        return 5;
    case AttributeType::Guid:
        return 6;
    }
    return 1;
}

// A value as stored in an object whose BOOLs are boolSize bytes wide, and back.
QByteArray NormalizedValue(AttributeType type, QByteArray value)
{
    // In memory a BOOL has 4 bytes whichever object it came from: 01 00 becomes 01 00 00 00. The
    // padding keeps the number because the low byte comes first.
    if (type == AttributeType::Bool) {
        value.resize(4, '\0');
    }
    return value;
}
QByteArray StoredValue(AttributeType type, const QByteArray& value, int boolSize)
{
    if (type == AttributeType::Bool) {
        // For a 2-byte BOOL the low half is kept, so 01 00 00 00 is stored as 01 00. Values of
        // other types pass through unchanged.
        QByteArray out = value.left(boolSize);
        out.resize(boolSize, '\0');
        return out;
    }
    return value;
}

// An exact, case-sensitive match: "Title" qualifies and "title" does not.
bool IsContentName(const QString& name)
{
    for (const char* n : kContentNames)
        if (name == QLatin1String(n))
            return true;
    return false;
}

}  // namespace

struct MetadataEditor::Impl {
    QString Path;
    bool IsOpen = false;
    // Size of the whole file at opening. Flush compares it with the file on disk and gives up if
    // they differ.
    int64_t FileSize = 0;
    // Size of the header on disk, including its first 30 bytes. It is the space a rewrite in place
    // has to fill exactly, and the offset at which the data to be copied begins.
    int64_t HeaderSize = 0;
    // Two bytes taken from the end of the top header and written back as they were read.
    uint8_t Reserved1 = 1, Reserved2 = 2;
    // The objects as read, including the old attribute objects and padding. Edits never touch
    // them: RebuildObjects takes the order and the unrelated bodies from here and the attributes
    // from the list below.
    std::vector<Object> Objects;
    std::vector<Stored> Attributes;
    // An object holding attributes did not parse whole, or holds a value of an unknown type:
    // rebuilding it would drop or change what could not be read, so such a header is never
    // written.
    bool Damaged = false;

    // Each is false when the object's entries run past its end.
    bool ParseContent(const QByteArray& body);
    bool ParseExtended(const QByteArray& body);
    bool ParseMetadata(const QByteArray& body, Home home);
    void AddDerived(const QString& name, AttributeType type, const QByteArray& value)
    {
        Attributes.push_back({Attribute {name, type, value, 0, 0}, Home::Derived});
    }
    std::vector<const Stored*> OfStream(uint16_t stream) const;
    QByteArray BuildHeader(int64_t targetSize, bool& fits) const;
    bool PlaceAll();
};

bool MetadataEditor::Impl::ParseContent(const QByteArray& body)
{
    if (body.size() < 10)
        return false;
    // Five 16-bit byte lengths take up the first 10 bytes and the texts follow without gaps. With
    // lengths 8 and 6 in front, the first text lies at 10 and the second at 18. Empty texts give
    // no attribute.
    qsizetype at = 10;
    for (int i = 0; i < 5; ++i) {
        const uint16_t length = qFromLittleEndian<uint16_t>(body.constData() + 2 * i);
        if (length > body.size() - at)
            return false;
        const QString text = Utf16Text(body.constData() + at, length);
        at += length;
        if (!text.isEmpty())
            Attributes.push_back({Attribute {QString::fromLatin1(kContentNames[i]), AttributeType::String,
                                             TextValue(text), 0, 0},
                                  Home::Content});
    }
    return true;
}

bool MetadataEditor::Impl::ParseExtended(const QByteArray& body)
{
    if (body.size() < 2)
        return false;
    const uint16_t count = LeadingCount(body);
    qsizetype at = 2;
    const char* p = body.constData();
    for (uint16_t i = 0; i < count; ++i) {
        if (body.size() - at < 2)
            return false;
        const uint16_t nameLength = qFromLittleEndian<uint16_t>(p + at);
        at += 2;
        // The 4 added bytes are the type and the value length behind the name, so this one check
        // covers the next three reads.
        if (body.size() - at < qsizetype(nameLength) + 4)
            return false;
        const QString name = Utf16Text(p + at, nameLength);
        at += nameLength;
        const uint16_t type = qFromLittleEndian<uint16_t>(p + at);
        const uint16_t valueLength = qFromLittleEndian<uint16_t>(p + at + 2);
        at += 4;
        if (body.size() - at < valueLength)
            return false;
        const AttributeType t = FromStoredType(type);
        // A type this editor cannot store back would come out of a rewrite as another type.
        Damaged = Damaged || type > kLastStoredType;
        // These entries record neither stream nor language, so both are 0. Entries added before a
        // later one fails stay in the list: they can be read, while the caller marks the header as
        // damaged.
        Attributes.push_back(
            {Attribute {name, t, NormalizedValue(t, body.mid(at, valueLength)), 0, 0}, Home::Extended});
        at += valueLength;
    }
    return true;
}

bool MetadataEditor::Impl::ParseMetadata(const QByteArray& body, Home home)
{
    if (body.size() < 2)
        return false;
    const uint16_t count = LeadingCount(body);
    qsizetype at = 2;
    const char* p = body.constData();
    for (uint16_t i = 0; i < count; ++i) {
        // Each entry starts with 12 fixed bytes: language, stream, name length and type of 2 bytes
        // each, then a 4-byte value length. Name and value follow.
        if (body.size() - at < 12)
            return false;
        const uint16_t language = qFromLittleEndian<uint16_t>(p + at);
        const uint16_t stream = qFromLittleEndian<uint16_t>(p + at + 2);
        const uint16_t nameLength = qFromLittleEndian<uint16_t>(p + at + 4);
        const uint16_t type = qFromLittleEndian<uint16_t>(p + at + 6);
        const uint32_t valueLength = qFromLittleEndian<uint32_t>(p + at + 8);
        at += 12;
        // The name is checked first, so the second difference cannot be negative. Comparing in 64
        // bits keeps a value length of 0x80000000 or more from turning negative.
        if (body.size() - at < qsizetype(nameLength) || body.size() - at - nameLength < qint64(valueLength))
            return false;
        const QString name = Utf16Text(p + at, nameLength);
        at += nameLength;
        const AttributeType t = FromStoredType(type);
        Damaged = Damaged || type > kLastStoredType;
        // The language counts only for the library. For the metadata object it is set to 0, since
        // PlaceAll would otherwise move the entry to the library because of it.
        Attributes.push_back({Attribute {name, t, NormalizedValue(t, body.mid(at, qsizetype(valueLength))),
                                         stream, home == Home::Library ? language : uint16_t(0)},
                              home});
        at += qsizetype(valueLength);
    }
    return true;
}

// Lists the attributes of one stream grouped by home, derived ones first, and in list order within
// a group. The indexes callers use refer to this order. The pointers lead into Attributes and
// become invalid when an element is added or removed.
std::vector<const Stored*> MetadataEditor::Impl::OfStream(uint16_t stream) const
{
    std::vector<const Stored*> out;
    for (Home h : {Home::Derived, Home::Content, Home::Extended, Home::Metadata, Home::Library})
        for (const Stored& s : Attributes)
            if (s.Where == h && s.Attr.Stream == stream)
                out.push_back(&s);
    return out;
}

// Moves every attribute to an object that can hold it; false when one fits nowhere.
bool MetadataEditor::Impl::PlaceAll()
{
    for (Stored& s : Attributes) {
        if (s.Where == Home::Derived)
            continue;
        // The name is stored with its terminating zero behind a 16-bit byte length. 32766
        // characters take 65534 bytes and pass, 32767 take 65536 and fail in whichever object they
        // are placed.
        const bool smallName = (s.Attr.Name.size() + 1) * 2 <= 0xFFFF;
        const bool smallValue = s.Attr.Value.size() <= 0xFFFF;
        // The tests run from the most restricted object to the least, so one pass can move an
        // attribute twice: a title of 70000 bytes goes from the content description to the
        // extended content and from there to the library, whose value length has 32 bits.
        if (s.Where == Home::Content) {
            if (!smallValue || s.Attr.Type != AttributeType::String)
                s.Where = Home::Extended;
        }
        if (s.Where == Home::Extended
            && (s.Attr.Stream != 0 || !smallValue || s.Attr.Type == AttributeType::Guid))
            s.Where = Home::Library;
        if (s.Where == Home::Metadata
            && (!smallValue || s.Attr.Type == AttributeType::Guid || s.Attr.Language != 0))
            s.Where = Home::Library;
        if (!smallName)
            return false;
    }
    return true;
}

namespace {

// The attribute objects of a rebuilt header: the content description's whole body (empty
// without one) and the entries of the other three with their counts.
struct AttributeObjects {
    QByteArray Content;
    QByteArray Extended, Metadata, Library;
    int ExtendedCount = 0, MetadataCount = 0, LibraryCount = 0;
};

// The objects of a header in writing order, each with its 24-byte object header.
struct ObjectList {
    QByteArray Bytes;
    uint32_t Count = 0;

    void Add(const Guid& id, const QByteArray& body)
    {
        Bytes.append(ObjectBytes(id, body));
        ++Count;
    }
};

// Keeps only the low 16 bits of the count. BuildHeader reports larger counts through `fits`, and
// Flush then drops the result.
QByteArray Counted(int count, const QByteArray& entries)
{
    QByteArray body;
    PutLe<uint16_t>(body, uint16_t(count));
    return body + entries;
}

// The content description holds its five texts in a fixed order, all lengths first.
QByteArray BuildContent(const std::vector<Stored>& attributes)
{
    QString texts[5];
    bool any = false;
    for (const Stored& s : attributes) {
        if (s.Where != Home::Content)
            continue;
        for (int i = 0; i < 5; ++i) {
            if (s.Attr.Name == QLatin1String(kContentNames[i])) {
                texts[i] = ValueText(s.Attr.Value);
                any = true;
            }
        }
    }
    QByteArray content;
    // An empty result means that no attribute belongs here, which RebuildObjects tells apart from
    // an object with five empty texts.
    if (!any)
        return content;
    QByteArray strings;
    for (const QString& t : texts) {
        // A non-empty text is stored with its terminating zero and the length includes it: "Abc"
        // takes 8 bytes. An empty one has length 0 and no bytes at all.
        const QByteArray v = t.isEmpty() ? QByteArray() : TextValue(t);
        PutLe<uint16_t>(content, uint16_t(v.size()));
        strings.append(v);
    }
    return content + strings;
}

// The extended content stores BOOLs in 4 bytes, the metadata objects in 2.
AttributeObjects BuildAttributeObjects(const std::vector<Stored>& attributes)
{
    AttributeObjects objects;
    objects.Content = BuildContent(attributes);
    for (const Stored& s : attributes) {
        const QByteArray name = TextValue(s.Attr.Name);
        // Attributes homed in the content description or derived match neither branch. The first
        // were handled by BuildContent, the others are not stored.
        if (s.Where == Home::Extended) {
            ++objects.ExtendedCount;
            const QByteArray value = StoredValue(s.Attr.Type, s.Attr.Value, 4);
            PutLe<uint16_t>(objects.Extended, uint16_t(name.size()));
            objects.Extended.append(name);
            PutLe<uint16_t>(objects.Extended, ToStoredType(s.Attr.Type));
            // The narrowing is sound because PlaceAll has moved every value above 65535 bytes to
            // the library, whose length field below has 32 bits. Flush must therefore call
            // PlaceAll before any header is built.
            PutLe<uint16_t>(objects.Extended, uint16_t(value.size()));
            objects.Extended.append(value);
        } else if (s.Where == Home::Metadata || s.Where == Home::Library) {
            QByteArray& out = s.Where == Home::Metadata ? objects.Metadata : objects.Library;
            ++(s.Where == Home::Metadata ? objects.MetadataCount : objects.LibraryCount);
            const QByteArray value = StoredValue(s.Attr.Type, s.Attr.Value, 2);
            PutLe<uint16_t>(out, s.Attr.Language);
            PutLe<uint16_t>(out, s.Attr.Stream);
            PutLe<uint16_t>(out, uint16_t(name.size()));
            PutLe<uint16_t>(out, ToStoredType(s.Attr.Type));
            PutLe<uint32_t>(out, uint32_t(value.size()));
            out.append(name);
            out.append(value);
        }
    }
    return objects;
}

// The header extension with its metadata objects replaced in place and every other nested
// object kept (padding dropped); a new one when oldBody is empty.
QByteArray BuildExtension(const QByteArray& oldBody, const AttributeObjects& attributes)
{
    std::vector<Object> nested;
    QByteArray head;
    // The fixed part is 22 bytes: 18 that are kept and a 4-byte size of the nested data, which is
    // written anew at the end.
    if (oldBody.size() >= 22) {
        head = oldBody.left(18);
        // The result needs no check here: readHeader made the same split and marked the header as
        // damaged if it failed, and Flush refuses such a header.
        SplitObjects(oldBody.left(22 + qsizetype(qFromLittleEndian<uint32_t>(oldBody.constData() + 18))), 22,
                     nested);
    } else {
        PutGuid(head, kHeaderExtensionReserved);
        PutLe<uint16_t>(head, 6);
    }
    const QByteArray metadata = Counted(attributes.MetadataCount, attributes.Metadata);
    const QByteArray library = Counted(attributes.LibraryCount, attributes.Library);
    QByteArray inner;
    bool wroteMeta = false, wroteLibrary = false;
    for (const Object& o : nested) {
        if (o.Id == kMetadata) {
            // When the last attribute of this kind has been deleted, the object is left out rather
            // than written with a count of 0.
            if (attributes.MetadataCount)
                inner.append(ObjectBytes(kMetadata, metadata));
            wroteMeta = true;
        } else if (o.Id == kMetadataLibrary) {
            if (attributes.LibraryCount)
                inner.append(ObjectBytes(kMetadataLibrary, library));
            wroteLibrary = true;
        } else if (o.Id != kPadding) {
            inner.append(ObjectBytes(o.Id, o.Body));
        }
    }
    if (!wroteMeta && attributes.MetadataCount)
        inner.append(ObjectBytes(kMetadata, metadata));
    if (!wroteLibrary && attributes.LibraryCount)
        inner.append(ObjectBytes(kMetadataLibrary, library));
    QByteArray body = head;
    // The size is known only after the nested objects have been assembled, so it follows them in
    // time although it precedes them in the body.
    PutLe<uint32_t>(body, uint32_t(inner.size()));
    return body + inner;
}

// The old header's objects in their order with the attribute objects rebuilt (each written
// once), then those attribute objects the old header lacked.
ObjectList RebuildObjects(const std::vector<Object>& old, const AttributeObjects& attributes)
{
    ObjectList list;
    bool wroteContent = false, wroteExtended = false, wroteExtension = false;
    for (const Object& o : old) {
        // Old padding is dropped because BuildHeader adds its own, sized for the new content.
        if (o.Id == kPadding)
            continue;
        if (o.Id == kContentDescription) {
            // If all five texts are gone the object keeps its place with ten zero bytes, that is
            // five lengths of 0.
            if (!wroteContent)
                list.Add(o.Id, attributes.Content.isEmpty() ? QByteArray(10, '\0') : attributes.Content);
            wroteContent = true;
        } else if (o.Id == kExtendedContent) {
            // Entries of a second object of this kind were parsed into the same list and go out
            // with the first, so writing it too would double them.
            if (!wroteExtended)
                list.Add(o.Id, Counted(attributes.ExtendedCount, attributes.Extended));
            wroteExtended = true;
        } else if (o.Id == kHeaderExtension && !wroteExtension) {
            list.Add(o.Id, BuildExtension(o.Body, attributes));
            wroteExtension = true;
        } else {
            // Objects the editor does not interpret, such as stream and file properties, are
            // carried over unchanged.
            list.Add(o.Id, o.Body);
        }
    }
    if (!wroteContent && !attributes.Content.isEmpty())
        list.Add(kContentDescription, attributes.Content);
    if (!wroteExtended && attributes.ExtendedCount)
        list.Add(kExtendedContent, Counted(attributes.ExtendedCount, attributes.Extended));
    if (!wroteExtension && (attributes.MetadataCount || attributes.LibraryCount))
        list.Add(kHeaderExtension, BuildExtension({}, attributes));
    return list;
}

}  // namespace

// With a positive `targetSize` the header must come out at exactly that size, and an empty array
// says it cannot. With 0 it takes the size it needs plus fresh padding. `fits` concerns only the
// entry counts and has to be checked separately.
QByteArray MetadataEditor::Impl::BuildHeader(int64_t targetSize, bool& fits) const
{
    const AttributeObjects attributes = BuildAttributeObjects(Attributes);
    fits = attributes.ExtendedCount <= 0xFFFF && attributes.MetadataCount <= 0xFFFF
        && attributes.LibraryCount <= 0xFFFF;
    ObjectList objects = RebuildObjects(Objects, attributes);

    // Padding takes up the rest of the old header's space when there is room for one.
    int64_t size = kTopHeader + objects.Bytes.size();
    if (targetSize > 0) {
        const int64_t room = targetSize - size;
        // Padding is itself an object and needs at least its 24-byte header. For a target of 5000,
        // content of 4900 bytes gets padding with a 76-byte body and content of 5000 gets none.
        // Content of 4990 leaves a gap of 10 that nothing can fill, so it fails just as content
        // that is too long does.
        if (room >= kObjectHeader) {
            objects.Add(kPadding, QByteArray(qsizetype(room - kObjectHeader), '\0'));
            size = targetSize;
        } else if (room != 0) {
            return {};
        }
    } else {
        objects.Add(kPadding, QByteArray(qsizetype(kPaddingAfterCopy), '\0'));
        // A grown header gets 4120 spare bytes, 24 of them the padding's own header, so that later
        // small edits can again keep the header's size.
        size += kObjectHeader + kPaddingAfterCopy;
    }
    QByteArray header;
    header.reserve(qsizetype(size));
    PutGuid(header, kHeaderObject);
    PutLe<uint64_t>(header, uint64_t(size));
    // Read after the padding was added, so the count includes it.
    PutLe<uint32_t>(header, objects.Count);
    header.append(char(Reserved1));
    header.append(char(Reserved2));
    header.append(objects.Bytes);
    return header;
}

// Text as an attribute stores it: UTF-16LE with a terminating zero. "Hi" becomes 48 00 69 00 00
// 00.
QByteArray TextValue(const QString& text)
{
    QByteArray out;
    out.reserve((text.size() + 1) * 2);
    for (QChar c : text)
        PutLe<uint16_t>(out, c.unicode());
    PutLe<uint16_t>(out, 0);
    return out;
}

QString ValueText(const QByteArray& value)
{
    return Utf16Text(value.constData(), value.size());
}

// Gives 0 for types that are not numbers and for values too short for their type, so 0 does not
// prove that a number was stored.
uint64_t ValueNumber(const Attribute& attribute)
{
    const QByteArray& v = attribute.Value;
    switch (attribute.Type) {
    case AttributeType::Word:
        return v.size() >= 2 ? qFromLittleEndian<uint16_t>(v.constData()) : 0;
    case AttributeType::Bool:
    case AttributeType::Dword:
        // A value of only 2 bytes is accepted as well and read as a 16-bit number.
        return v.size() >= 4 ? qFromLittleEndian<uint32_t>(v.constData())
                             : (v.size() >= 2 ? qFromLittleEndian<uint16_t>(v.constData()) : 0);
    case AttributeType::Qword:
        return v.size() >= 8 ? qFromLittleEndian<uint64_t>(v.constData()) : 0;
    default:
        return 0;
    }
}

bool ParsePictureValue(const QByteArray& value, Picture& picture)
{
    if (value.size() < 5)
        return false;
    const char* p = value.constData();
    // The value holds one type byte, the 4-byte length of the image data, two zero-terminated
    // UTF-16 texts and then the image. With the MIME type "image/png", which takes 20 bytes, the
    // description starts at 25. After a failure `picture` may be partly filled.
    picture.PictureType = uint8_t(p[0]);
    const uint32_t length = qFromLittleEndian<uint32_t>(p + 1);
    qsizetype at = 5;
    auto readText = [&](QString& text) {
        const qsizetype begin = at;
        // Moves by whole 16-bit units, so a zero byte inside a character, as in 69 00, does not
        // end the text. Running out of bytes before a zero unit is a failure.
        while (at + 1 < value.size() && (p[at] || p[at + 1]))
            at += 2;
        if (at + 1 >= value.size())
            return false;
        text = Utf16Text(p + begin, at - begin);
        at += 2;
        return true;
    };
    if (!readText(picture.MimeType) || !readText(picture.Description))
        return false;
    if (qint64(length) > value.size() - at)
        return false;
    picture.Data = value.mid(at, qsizetype(length));
    return true;
}

QByteArray BuildPictureValue(const Picture& picture)
{
    QByteArray out;
    out.append(char(picture.PictureType));
    PutLe<uint32_t>(out, uint32_t(picture.Data.size()));
    out.append(TextValue(picture.MimeType));
    out.append(TextValue(picture.Description));
    out.append(picture.Data);
    return out;
}

MetadataEditor::MetadataEditor() : d(std::make_unique<Impl>())
{}
MetadataEditor::~MetadataEditor() = default;

bool MetadataEditor::Open(const QString& path)
{
    // Closing first means that a failed opening leaves an empty, closed editor and not the
    // previous file's attributes.
    Close();
    QFile file;
    if (!OpenNamedFileForReading(file, path))
        return false;
    const auto readAt = [&file](std::int64_t offset, std::int64_t count) {
        return file.seek(offset) ? file.read(count) : QByteArray();
    };
    return readHeader(readAt, file.size(), path);
}

bool MetadataEditor::Open(int fd, const QString& path)
{
    Close();
    // Positional reads: the scan opens every song's header this way, and a file object over the
    // descriptor would ask the system for its state, seek and buffer on top of the two reads.
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return false;
    const auto readAt = [fd](std::int64_t offset, std::int64_t count) {
        // Loops because pread may deliver less than was asked for. An interrupted call is
        // repeated, while the end of the file or an error stops the loop. The bytes are then cut
        // to what arrived, and readHeader recognises a short result by its size.
        QByteArray bytes(qsizetype(count), Qt::Uninitialized);
        std::int64_t done = 0;
        while (done < count) {
            const ssize_t n = ::pread(fd, bytes.data() + done, size_t(count - done), off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        bytes.truncate(qsizetype(done));
        return bytes;
    };
    // The descriptor is neither closed nor moved and is not kept. Flush opens the file again
    // through `path`.
    return readHeader(readAt, st.st_size, path);
}

// Fills a fresh Impl, so the caller must have called Close: attributes are appended and would pile
// up otherwise. IsOpen is set only at the very end, which keeps AddAttribute and Flush from
// working after a failure.
bool MetadataEditor::readHeader(const ReadAt& readAt, std::int64_t size, const QString& path)
{
    d->FileSize = size;
    const QByteArray top = readAt(0, kTopHeader);
    if (top.size() < kTopHeader || std::memcmp(top.constData(), kHeaderObject.data(), 16) != 0)
        return false;
    const uint64_t headerSize = qFromLittleEndian<uint64_t>(top.constData() + 16);
    // The claimed size is checked before that many bytes are requested, so a damaged size cannot
    // cause a huge allocation.
    if (headerSize < uint64_t(kTopHeader) || headerSize > uint64_t(d->FileSize)
        || headerSize > uint64_t(kMaxHeaderSize))
        return false;
    d->HeaderSize = int64_t(headerSize);
    d->Reserved1 = uint8_t(top[28]);
    d->Reserved2 = uint8_t(top[29]);
    const QByteArray header = top + readAt(kTopHeader, d->HeaderSize - kTopHeader);
    if (header.size() != d->HeaderSize)
        return false;
    if (!SplitObjects(header, kTopHeader, d->Objects)) {
        d->Objects.clear();
        return false;
    }

    uint64_t duration = 0, fileSize = 0;
    uint32_t bitrate = 0, audioBitrate = 0;
    bool seekable = false, haveProperties = false;
    for (const Object& o : d->Objects) {
        const QByteArray& b = o.Body;
        if (o.Id == kFileProperties && b.size() >= 80) {
            haveProperties = true;
            fileSize = qFromLittleEndian<uint64_t>(b.constData() + 16);
            const uint64_t play = qFromLittleEndian<uint64_t>(b.constData() + 40);
            // The preroll is in milliseconds and the play duration in units of 100 ns, hence the
            // factor 10000. A play duration of 2430000000 with a preroll of 3000 gives 2400000000,
            // which is 240 seconds. A preroll longer than the play duration gives 0.
            const uint64_t preroll = qFromLittleEndian<uint64_t>(b.constData() + 56) * 10000;
            duration = play > preroll ? play - preroll : 0;
            seekable = (qFromLittleEndian<uint32_t>(b.constData() + 64) & 2) != 0;
            bitrate = qFromLittleEndian<uint32_t>(b.constData() + 76);
        } else if (o.Id == kStreamProperties && b.size() >= 54 + 16 && audioBitrate == 0
                   && std::memcmp(b.constData(), kAudioMedia.data(), 16) == 0) {
            // The audio format starts at byte 54 and has its average bytes per second at offset 8:
            // 16000 there gives 128000 bits per second. The first audio stream with a rate other
            // than 0 decides.
            audioBitrate = qFromLittleEndian<uint32_t>(b.constData() + 54 + 8) * 8;
        } else if (o.Id == kContentDescription) {
            // The parse call stands first so that it runs even when Damaged is already set. In the
            // other order the short circuit would skip it and the attributes would be missing.
            d->Damaged = !d->ParseContent(b) || d->Damaged;
        } else if (o.Id == kExtendedContent) {
            d->Damaged = !d->ParseExtended(b) || d->Damaged;
        } else if (o.Id == kHeaderExtension) {
            const uint32_t dataSize = b.size() >= 22 ? qFromLittleEndian<uint32_t>(b.constData() + 18) : 0;
            std::vector<Object> nested;
            // The nested data must lie inside the body and split cleanly. Otherwise the metadata
            // in it is unknown, and a rewrite would lose it.
            if (b.size() >= 22 && qint64(dataSize) <= b.size() - 22
                && SplitObjects(b.left(22 + qsizetype(dataSize)), 22, nested)) {
                for (const Object& n : nested) {
                    if (n.Id == kMetadata)
                        d->Damaged = !d->ParseMetadata(n.Body, Home::Metadata) || d->Damaged;
                    if (n.Id == kMetadataLibrary)
                        d->Damaged = !d->ParseMetadata(n.Body, Home::Library) || d->Damaged;
                }
            } else {
                d->Damaged = true;
            }
        }
    }
    // Duration, size and seekability come from the file properties, so a header without a usable
    // object of that kind is refused.
    if (!haveProperties) {
        d->Objects.clear();
        d->Attributes.clear();
        return false;
    }
    QByteArray v;
    PutLe<uint64_t>(v, duration);
    d->AddDerived(QStringLiteral("Duration"), AttributeType::Qword, v);
    v.clear();
    // The rate of the audio stream is preferred, and the rate of the whole file serves when no
    // audio stream gave one.
    PutLe<uint32_t>(v, audioBitrate ? audioBitrate : bitrate);
    d->AddDerived(QStringLiteral("Bitrate"), AttributeType::Dword, v);
    v.clear();
    PutLe<uint64_t>(v, fileSize ? fileSize : uint64_t(d->FileSize));
    d->AddDerived(QStringLiteral("FileSize"), AttributeType::Qword, v);
    v.clear();
    PutLe<uint32_t>(v, seekable ? 1 : 0);
    d->AddDerived(QStringLiteral("Seekable"), AttributeType::Bool, v);
    d->Path = path;
    d->IsOpen = true;
    return true;
}

void MetadataEditor::Close()
{
    // Drops edits that were not flushed and invalidates every attribute pointer handed out before.
    d = std::make_unique<Impl>();
}

int MetadataEditor::GetAttributeCount(uint16_t stream) const
{
    return int(d->OfStream(stream).size());
}

const Attribute* MetadataEditor::GetAttributeByIndex(uint16_t stream, int index) const
{
    const auto list = d->OfStream(stream);
    if (index < 0 || size_t(index) >= list.size())
        return nullptr;
    // The pointer leads to the element in the editor's list, not into the temporary one, so it
    // outlives this call. It is good until an attribute is added or deleted, or the editor is
    // closed or opened again.
    return &list[size_t(index)]->Attr;
}

const Attribute* MetadataEditor::FindAttribute(const QString& name) const
{
    // Searches all streams in list order and returns the first match. A stored attribute read from
    // the file comes before a derived one of the same name, while one added later comes after it.
    for (const Stored& s : d->Attributes)
        if (s.Attr.Name == name)
            return &s.Attr;
    return nullptr;
}

bool MetadataEditor::ModifyAttribute(const QString& name, AttributeType type, const QByteArray& value)
{
    for (Stored& s : d->Attributes) {
        if (s.Attr.Name != name)
            continue;
        if (s.Where == Home::Derived)
            return false;
        // Only type and value change here. Whether the attribute's object can still hold them is
        // settled by PlaceAll when Flush runs.
        s.Attr.Type = type;
        s.Attr.Value = NormalizedValue(type, value);
        return true;
    }
    return false;
}

bool MetadataEditor::ModifyAttributeAt(uint16_t stream, int index, AttributeType type,
                                       const QByteArray& value)
{
    const auto list = d->OfStream(stream);
    if (index < 0 || size_t(index) >= list.size())
        return false;
    // OfStream returns pointers to const, so the element is found again by address to get write
    // access. The index is the one GetAttributeByIndex takes.
    for (Stored& s : d->Attributes) {
        if (&s != list[size_t(index)])
            continue;
        if (s.Where == Home::Derived)
            return false;
        s.Attr.Type = type;
        s.Attr.Value = NormalizedValue(type, value);
        return true;
    }
    return false;
}

bool MetadataEditor::AddAttribute(uint16_t stream, const QString& name, AttributeType type,
                                  const QByteArray& value, uint16_t language)
{
    if (!d->IsOpen || name.isEmpty())
        return false;
    // A first choice that PlaceAll may revise. For the whole file, a string named "Title" goes to
    // the content description and one named "Genre" to the extended content, while a string for
    // stream 1 goes to the metadata object. Existing attributes of the same name are not replaced.
    Home home = Home::Extended;
    if (stream == 0 && type == AttributeType::String && IsContentName(name) && language == 0)
        home = Home::Content;
    else if (stream != 0)
        home = Home::Metadata;
    d->Attributes.push_back({Attribute {name, type, NormalizedValue(type, value), stream, language}, home});
    return true;
}

bool MetadataEditor::DeleteAttribute(const QString& name)
{
    const auto before = d->Attributes.size();
    // Removes every stored attribute of that name, in whatever stream, and leaves derived ones
    // alone.
    d->Attributes.erase(
        std::remove_if(d->Attributes.begin(), d->Attributes.end(),
                       [&](const Stored& s) { return s.Where != Home::Derived && s.Attr.Name == name; }),
        d->Attributes.end());
    return d->Attributes.size() != before;
}

bool MetadataEditor::Flush()
{
    if (!d->IsOpen || d->Damaged || !d->PlaceAll())
        return false;
    bool fits = false;
    // The first attempt keeps the old header size, so the data behind the header would not have to
    // move. An empty result leads to the larger header below.
    QByteArray header = d->BuildHeader(d->HeaderSize, fits);
    if (!fits)
        return false;
    if (!header.isEmpty()) {
        // Padding absorbed the change. In place only when the changed bytes lie in one page,
        // which a killed process writes whole or not at all; otherwise through a copy as well.
        QFile file;
        // Another size means that the file changed since it was opened, so the offsets and objects
        // held here may no longer match it.
        if (!OpenNamedFileForReading(file, d->Path) || file.size() != d->FileSize)
            return false;
        TChangedBytes changed;
        changed.Add(header, file.read(header.size()), 0);
        file.close();
        if (!changed.Any())
            return true;
        // File and header sizes stay the same on this path, so the recorded sizes remain correct
        // and the editor need not read the file again.
        if (changed.InOnePage())
            return WriteInPlaceSynced(d->Path, changed.First,
                                      header.mid(changed.First, changed.Last - changed.First + 1));
    } else {
        // The header grew.
        header = d->BuildHeader(0, fits);
    }
    // A header growing from 6000 to 10000 bytes turns a file of 5000000 bytes into one of 5004000.
    // If the header kept its size and only its changes span pages, the file size stays as it was.
    const int64_t newSize = d->FileSize - d->HeaderSize + header.size();
    // The file properties object records the file's size.
    for (qsizetype at = kTopHeader; at + kObjectHeader <= header.size();) {
        const uint64_t size = qFromLittleEndian<uint64_t>(header.constData() + at + 16);
        // The size field sits 16 bytes into the body and is 8 bytes long, so the object needs at
        // least 48 bytes. Replacing 8 bytes with 8 leaves all offsets as they were.
        if (std::memcmp(header.constData() + at, kFileProperties.data(), 16) == 0
            && size >= uint64_t(kObjectHeader + 24)) {
            QByteArray v;
            PutLe<uint64_t>(v, uint64_t(newSize));
            header.replace(at + kObjectHeader + 16, 8, v);
            break;
        }
        // A size below 24 would stall the walk or send it astray, so it ends here.
        if (size < uint64_t(kObjectHeader))
            break;
        at += qsizetype(size);
    }
    QFile in;
    if (!OpenNamedFileForReading(in, d->Path) || in.size() != d->FileSize || !in.seek(d->HeaderSize))
        return false;
    TReplacementCopy copy;
    QFile out;
    // DontCloseHandle leaves the descriptor to `copy`, which still has to commit after `out` is
    // closed.
    bool ok = copy.Open(d->Path)
        && out.open(copy.Handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
        && out.write(header) == header.size();
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk before the end of the file is a read error. Treating it as a failure
        // keeps a shortened copy from being committed.
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    // Flushing hands QFile's buffered bytes to the descriptor and reveals late write errors while
    // the commit can still be skipped.
    ok = ok && out.flush();
    out.close();
    in.close();
    if (!ok || !copy.Commit())
        return false;
    // Later flushes work on the new layout.
    const QString path = d->Path;
    // `path` has to be a copy: Open takes a reference and first calls Close, which destroys the
    // Impl that owns d->Path. Attribute pointers and indexes obtained before this flush must be
    // fetched again.
    return Open(path);
}

std::unique_ptr<MetadataEditor> WMCreateEditor()
{
    return std::make_unique<MetadataEditor>();
}

RuntimeVersion GetRuntimeVersion()
{
    return {9, 0, 0, 0};
}

}  // namespace wmf
