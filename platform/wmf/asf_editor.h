#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The metadata editor of the Windows Media Format runtime, as the tag library uses it, over our
// own reader and writer of the ASF header object. Attributes of the whole file live on stream 0;
// they come from the content description object (Title, Author, Copyright, Description,
// Rating), the extended content description object, and the metadata and metadata library
// objects of the header extension. The file and stream properties objects add the read-only
// audio facts "Duration" (100 ns units, preroll excluded), "Bitrate" (bit/s), "FileSize" and
// "Seekable". Every other header object is kept byte for byte when the header is written.
//
// An editor is used by one thread at a time; separate editors may work on separate files.
namespace wmf {

enum class AttributeType : uint16_t { Dword, String, Binary, Bool, Qword, Word, Guid };

struct Attribute {
    QString Name;
    AttributeType Type = AttributeType::String;
    // The value as the runtime hands it out: little-endian numbers (a BOOL is 4 bytes), texts in
    // UTF-16LE with their terminating zero, binary values as stored.
    QByteArray Value;
    uint16_t Stream = 0;
    uint16_t Language = 0;
};

// A text value in its stored form (UTF-16LE with a terminating zero) and back.
QByteArray TextValue(const QString& text);
QString ValueText(const QByteArray& value);
// The number of a Dword, Qword, Word or Bool value (0 when too short).
uint64_t ValueNumber(const Attribute& attribute);

// The "WM/Picture" value: picture type, data length, MIME type, description and data.
struct Picture {
    QString MimeType;
    uint8_t PictureType = 3;  // front cover
    QString Description;
    QByteArray Data;
};
bool ParsePictureValue(const QByteArray& value, Picture& picture);
QByteArray BuildPictureValue(const Picture& picture);

class MetadataEditor {
public:
    MetadataEditor();
    ~MetadataEditor();
    MetadataEditor(const MetadataEditor&) = delete;
    MetadataEditor& operator=(const MetadataEditor&) = delete;

    // Reads the header object of the file. False when the file cannot be opened or does not
    // start with a well-formed ASF header object (every size is checked against the file).
    bool Open(const QString& path);
    // The same over a descriptor already open on the file at `path`, read from the file's
    // start, so that a reader that holds the file open does not open it again. The descriptor
    // stays the caller's; Flush writes to `path`.
    bool Open(int fd, const QString& path);
    void Close();

    // Attributes of one stream (0: the whole file), in a stable order.
    int GetAttributeCount(uint16_t stream) const;
    const Attribute* GetAttributeByIndex(uint16_t stream, int index) const;
    // The first attribute of that name in any stream (names compared as stored), or nullptr.
    const Attribute* FindAttribute(const QString& name) const;

    // Changes the value (and type) of the named attribute, in whatever stream it lives; false
    // when there is none or it is one of the read-only audio facts.
    bool ModifyAttribute(const QString& name, AttributeType type, const QByteArray& value);
    // Changes the value (and type) of the attribute at `index` of a stream (as
    // GetAttributeByIndex counts); false for no such attribute or a read-only audio fact.
    bool ModifyAttributeAt(uint16_t stream, int index, AttributeType type, const QByteArray& value);
    // Adds an attribute to a stream.
    bool AddAttribute(uint16_t stream, const QString& name, AttributeType type, const QByteArray& value,
                      uint16_t language = 0);
    // Removes every attribute of that name; false when there was none.
    bool DeleteAttribute(const QString& name);

    // Writes the changed header. When it fits the old header's space (padding absorbs the
    // difference) and every changed byte lies in one page of memory, it is written in place
    // (platform/files/in_place_write.h); otherwise the file is copied with the new header
    // (TReplacementCopy: beside the real file, with its permissions), and the copy replaces the
    // file once complete. A file reached through links is written where it lies. A header whose
    // attribute objects did not parse whole, or hold a value of an unknown type, is never
    // written. On false the file is unchanged.
    bool Flush();

private:
    // The bytes of the file at an offset, at most a count of them (fewer at its end).
    using ReadAt = std::function<QByteArray(std::int64_t offset, std::int64_t count)>;
    bool readHeader(const ReadAt& readAt, std::int64_t size, const QString& path);

    struct Impl;
    std::unique_ptr<Impl> d;
};

// The editor factory of the runtime (WMCreateEditor); never fails here.
std::unique_ptr<MetadataEditor> WMCreateEditor();

// The version of the runtime this layer stands in for: 9.0.0.0 (the tag and audio code ask
// for 9 or later).
struct RuntimeVersion {
    int Major, Minor, Release, Build;
};
RuntimeVersion GetRuntimeVersion();

}  // namespace wmf
