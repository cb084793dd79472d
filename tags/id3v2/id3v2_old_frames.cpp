#include "tags/id3v2/id3v2_old_frames.h"

#include "foundation/text/log.h"
#include "tags/id3v2/id3v2_encoding.h"
#include "tags/id3v2/id3v2_frame_conversion.h"
#include "tags/id3v2/id3v2_tag.h"
#include "tags/toolkit/byte_cursor.h"
#include "tags/toolkit/id3v2_skip.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr uint8_t kUnsynchronisedTag = 0x80;
constexpr uint8_t kExtendedHeader = 0x40;
constexpr uint8_t kCompressed22 = 0x40;
// 2.3 format flags of a frame whose data this system cannot decode.
constexpr uint8_t kCompressedOrEncrypted23 = 0xC0;

// Position of the first frame: behind the header and an extended header.
int64_t FirstFramePos(const QByteArray& body, uint8_t version, uint8_t flags)
{
    if (version < 3 || !(flags & kExtendedHeader))
        return 10;
    ByteCursor in(body.constData(), size_t(body.size()));
    in.Seek(10);
    // 2.3 counts the size without its own four bytes, 2.4 with them.
    const int64_t size = version == 3 ? 4 + int64_t(in.U32BE()) : int64_t(in.U32SynchSafe());
    return in.Ok() ? 10 + size : body.size();
}

// Frames of the de-unsynchronised body, converted for the target version; with plain24 the
// frames of a 2.4 tag as stored, false when one of them has format flags.
bool ReadFrames(const QByteArray& body, uint8_t flags, Id3v2OldTag& tag, bool plain24 = false)
{
    const bool v22 = tag.Version == 2;
    const int64_t headerLength = v22 ? 6 : 10;
    int64_t pos = FirstFramePos(body, tag.Version, flags);
    while (pos + headerLength <= body.size()) {
        const auto* h = reinterpret_cast<const unsigned char*>(body.constData()) + pos;
        if (h[0] < 'A' || h[0] > 'Z')
            break;  // padding
        ByteCursor in(h, size_t(headerLength));
        in.Skip(v22 ? 3 : 4);
        const int64_t size = v22 ? in.U24BE() : tag.Version == 3 ? in.U32BE() : in.U32SynchSafe();
        if (size > body.size() - pos - headerLength)
            break;  // claims more than the tag holds; nothing behind it can be trusted
        const QByteArray id(reinterpret_cast<const char*>(h), v22 ? 3 : 4);
        const QByteArray data = body.mid(pos + headerLength, size);
        pos += headerLength + size;

        Id3v2KeptFrame frame;
        if (tag.Version == 4 && plain24) {
            if (h[9] != 0)
                return false;
            tag.Frames.push_back({id, h[8], 0, data});
            continue;
        }
        if (tag.Version == 4) {
            if (ConvertFrameTo23(id, h[8], h[9], data, flags & kUnsynchronisedTag, frame))
                tag.Frames.push_back(frame);
            continue;
        }
        if (tag.Version == 3 && (h[9] & kCompressedOrEncrypted23) && TID3v2::FrameIndex(h, false) != 0)
            continue;  // a text this system reads cannot be read from it, so it is not kept either
        frame.Id = id;
        frame.StatusFlags = v22 ? 0 : h[8];
        frame.FormatFlags = v22 ? 0 : h[9];
        frame.Data = data;
        tag.Frames.push_back(frame);
    }
    return true;
}

// A 2.2 tag becomes 2.3 when every frame has a 2.3 id in the frame table.
void ConvertFrom22(Id3v2OldTag& tag)
{
    const bool convertible = std::all_of(tag.Frames.begin(), tag.Frames.end(), [](const Id3v2KeptFrame& f) {
        return TID3v2::FrameIndex(reinterpret_cast<const unsigned char*>(f.Id.constData()), true) != 0;
    });
    if (!convertible) {
        tag.TargetVersion = 2;
        return;
    }
    for (Id3v2KeptFrame& frame : tag.Frames)
        frame.Id = TID3v2::FrameId(
                       TID3v2::FrameIndex(reinterpret_cast<const unsigned char*>(frame.Id.constData()), true),
                       false)
                       .toLatin1();
}

}  // namespace

bool ReadOldTag(TByteStream& file, Id3v2OldTag& tag, bool keepPlain24)
{
    tag = Id3v2OldTag();
    unsigned char header[10];
    if (!file.ReadExact(0, header, 10))
        return false;  // a file shorter than a header is no audio file to write
    if (std::memcmp(header, "ID3", 3) != 0)
        return true;
    tag.Exists = true;
    tag.Version = header[3];
    const uint8_t flags = header[5];
    tag.TotalSize = int64_t(Id3v2PrefixLength(header, sizeof header, uint64_t(file.Size())));
    if (tag.Version < 2 || tag.Version > 4 || tag.TotalSize == 0
        || (tag.Version == 2 && (flags & kCompressed22))) {
        LogWarning(QStringLiteral("ID3v2 tag not written: the file's tag cannot be read"));
        return false;
    }
    QByteArray body = file.Read(0, int64_t(Id3v2BodyEnd(header)));
    if (body.size() != int64_t(Id3v2BodyEnd(header)))
        return false;
    // Unsynchronisation of 2.2/2.3 covers the whole tag; 2.4 marks it frame by frame.
    if (tag.Version < 4 && (flags & kUnsynchronisedTag))
        body = body.left(10) + Id3v2Deunsynchronise(body.mid(10));
    if (tag.Version == 4 && keepPlain24 && flags == 0) {
        Id3v2OldTag plain = tag;
        plain.TargetVersion = 4;
        if (ReadFrames(body, flags, plain, true)) {
            tag = std::move(plain);
            return true;
        }
    }
    ReadFrames(body, flags, tag);
    if (tag.Version == 2)
        ConvertFrom22(tag);
    return true;
}
