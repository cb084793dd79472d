#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

// Byte builders for tag fixtures, shared by the tag tests.
namespace tagfix {

// A (key, value) pair of a Lyrics3 field or an APE item.
struct Item {
    QByteArray key;
    QByteArray value;
};

QByteArray BigEndian32(uint32_t v);
QByteArray LittleEndian32(uint32_t v);
QByteArray SynchSafe32(uint32_t v);
inline QByteArray Be32(uint32_t v)
{
    return BigEndian32(v);
}

// An ID3v2 tag: header of `version` with `flags`, then `body` (frames, padding).
QByteArray Id3v2Tag(int version, const QByteArray& body, uint8_t flags = 0);
// A 2.3 (plain size) or 2.4 (synch-safe size) frame, or a 2.2 frame for version 2.
QByteArray Id3v2Frame(int version, const char* id, const QByteArray& data, uint8_t flags2 = 0);
// A text frame's data: the encoding byte followed by the text bytes.
QByteArray TextData(uint8_t encoding, const QByteArray& text);

// One frame of a written tag: id, the two flag bytes (0 in 2.2) and the data.
struct Frame {
    QByteArray id;
    uint8_t flags1 = 0;
    uint8_t flags2 = 0;
    QByteArray data;
};

// The frames of the 2.2 or 2.3 tag at the start of `file` (plain sizes, no unsynchronisation:
// as this system writes them), up to the padding.
std::vector<Frame> WrittenFrames(const QByteArray& file);
// The length of the ID3v2 tag at the start of `file` (header included), 0 without one.
int64_t TagLength(const QByteArray& file);

// A 128-byte ID3v1 record (texts cut or zero-padded; track 0 makes a 1.0 record).
QByteArray Id3v1Record(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                       const QByteArray& year, const QByteArray& comment, uint8_t track, uint8_t genre);

// A Lyrics3 v2 block from (id, value) fields.
QByteArray Lyrics3Block(std::initializer_list<Item> fields);

// An APEv2 tag (items and footer, no header).
QByteArray ApeTag(std::initializer_list<Item> items);

// `count` MPEG frames of one header (4 header bytes, zero filler to the frame length).
// MPEG-1 Layer III 128 kbit/s 44,100 Hz stereo is FF FB 90 00 (417 bytes a frame).
QByteArray MpegFrames(uint32_t header, int count, int frameLength);
inline constexpr uint32_t kMpeg1L3_128_44k = 0xFFFB9000;
inline constexpr int kFrame128 = 417;
// About 40 KB of those frames: 2.5 s at 128 kbit/s.
inline QByteArray Frames(int count = 96)
{
    return MpegFrames(kMpeg1L3_128_44k, count, kFrame128);
}
// The first frame of `header` carrying a Xing (or "VBRI") header `sideInfoOffset` bytes after
// the frame start.
QByteArray XingFrame(uint32_t header, int frameLength, int sideInfoOffset, uint32_t frames, uint32_t bytes,
                     bool vbri = false);

}  // namespace tagfix
