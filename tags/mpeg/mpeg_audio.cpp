/*
 * Reads the tags and audio properties of an MPEG audio file and merges the tag values into one
 * answer per field. ReadFromHandle loads the tags first, because the ID3v2 size sets where the
 * frame search starts and the end tags set where the audio stops. SearchBlock then looks for two
 * valid frame headers one computed frame length apart, and ReadVbrHeader takes the counts from the
 * first of those frames if it carries them. Bitrate, duration and texts are not stored: the
 * getters work them out from the fields on each call.
 */
#include "tags/mpeg/mpeg_audio.h"

#include "foundation/text/log.h"
#include "tags/toolkit/byte_cursor.h"
#include "tags/toolkit/byte_stream.h"

#include <cmath>
#include <cstring>
#include <exception>

namespace {

constexpr int64_t kBlockSize = 3458;
// The frame search gives up this far behind the ID3v2 tag: a tag whose size lies may leave a
// picture or junk before the audio, but a file without a frame pair this early is not read to
// its end (a 2 GB file would take seconds under the tag lock).
constexpr int64_t kSearchLimit = 4 * 1024 * 1024;
constexpr int64_t kSearchSpan = 1729;  // frame headers are looked for at offsets 0..1729
// A Xing/Info or VBRI header is only read when this much of it lies in the block.
constexpr int64_t kVbrHeaderSize = 18;

// [version bits][layer bits][bitrate index], kbit/s; version 1 and layer 0 are reserved.
constexpr uint16_t kBitrates[4][4][16]
    = {{// MPEG 2.5
        {},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0}},
       {},
       {// MPEG 2
        {},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0}},
       {// MPEG 1
        {},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}}};

// Hz by [version bits][sample rate index]. A 0 marks a reserved combination, so a rate has to be
// tested before it is used as a divisor.
constexpr int kMpegSampleRates[4][4]
    = {{11025, 12000, 8000, 0}, {0, 0, 0, 0}, {22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

// The bits do not follow the names: version bits 3 mean MPEG 1, and the layer bits count down, 3
// for layer I, 2 for layer II and 1 for layer III.
constexpr int kVersion1 = 3;
constexpr int kLayer1 = 3;
constexpr int kLayer2 = 2;

struct Header {
    uint8_t version, layer, bitrateIndex, sampleRateIndex, channelMode;
    bool padding;
};

// The shifts and masks keep each index inside the tables. The bytes FF FB 90 give version 3, layer
// bits 1, bitrate index 9 and sample rate index 0: MPEG 1 layer III, 128 kbit/s, 44,100 Hz.
Header Decode(const unsigned char* b)
{
    return {uint8_t((b[1] >> 3) & 3), uint8_t((b[1] >> 1) & 3), uint8_t(b[2] >> 4),
            uint8_t((b[2] >> 2) & 3), uint8_t(b[3] >> 6),       (b[2] & 2) != 0};
}

// Samples per frame divided by the 8 bits of a byte, so that bitrate over sample rate times this
// gives bytes: 144 belongs to frames of 1,152 samples, 72 to frames of 576. GetDuration multiplies
// by 8 to get the samples back.
int Coef(const Header& h)
{
    if (h.version == kVersion1)
        return h.layer == kLayer1 ? 48 : 144;
    return h.layer == kLayer1 ? 24 : h.layer == kLayer2 ? 144 : 72;
}

int PadSize(const Header& h)
{
    return h.padding ? (h.layer == kLayer1 ? 4 : 1) : 0;
}

// Bytes from one frame header to the next, or 0 for a reserved sample rate. The division rounds
// down before the padding is added: 144 * 128 * 1000 / 44100 gives 417, and 418 with padding.
int64_t FrameLength(const Header& h)
{
    const int rate = kMpegSampleRates[h.version][h.sampleRateIndex];
    const int bitrate = kBitrates[h.version][h.layer][h.bitrateIndex];
    if (rate == 0)
        return 0;
    return int64_t(Coef(h)) * bitrate * 1000 / rate + PadSize(h);
}

// Where a Xing or Info header starts, counted from the frame header: its 4 bytes plus the side
// information, which for MPEG 1 takes 32 bytes in stereo (36) and 17 in mono (21).
int SideInfoOffset(const Header& h)
{
    const bool mono = h.channelMode == 3;
    if (h.version == kVersion1)
        return mono ? 21 : 36;
    return mono ? 13 : 21;
}

// Which of the ID3 values a getter takes.
bool UseV2(const TID3v2& v2, const QString& text)
{
    return v2.Exists && !text.isEmpty();
}

}  // namespace

bool IsValidMpegHeader(const unsigned char* b)
{
    // Needs 4 readable bytes. Besides the 11 sync bits, this refuses the reserved version, layer,
    // sample rate and emphasis values and the bitrate indexes 0 and 15, whose table entries are 0
    // and would give no frame length.
    return b[0] == 0xFF && b[1] >= 0xE0 && ((b[1] >> 3) & 3) != 1 && ((b[1] >> 1) & 3) != 0 && b[2] < 0xF0
        && b[2] > 0x0F && ((b[2] >> 2) & 3) != 3 && (b[3] & 3) != 2;
}

TMPEGaudio::TMPEGaudio()
{
    ID3v2.KeepRawFrames = false;  // the texts are all this reader wants
}

void TMPEGaudio::ClearFrameData()
{
    // Version 1 and sample rate index 3 select zero entries in the tables, so SampleRate and the
    // table bitrate are 0 until a frame is found. The VBR fields are left alone here; ResetData
    // clears them.
    FrameFound = false;
    FramePosition = 0;
    FrameSize = 0;
    VersionID = 1;
    LayerID = 0;
    BitrateIndex = 0;
    SampleRateIndex = 3;
    Padding = false;
    ChannelMode = 4;
}

void TMPEGaudio::ResetData()
{
    *this = TMPEGaudio();
}

bool TMPEGaudio::ReadFromFile(const QString& fileName)
{
    ResetData();
    TFileByteStream stream;
    if (!stream.Open(fileName))
        return false;
    return ReadFromHandle(stream);
}

bool TMPEGaudio::SearchBlock(const unsigned char* block, int64_t length, int64_t& position)
{
    ClearFrameData();
    // Only the bytes that were read are searched: a short read leaves nothing stale behind.
    for (int64_t p = 0; p <= kSearchSpan && p + 4 <= length; ++p) {
        if (!IsValidMpegHeader(block + p))
            continue;
        const Header h = Decode(block + p);
        const int64_t frameLength = FrameLength(h);
        // The sync pattern also turns up by chance in other data, so a header counts only when
        // another valid one follows directly behind its frame. Both must lie in the block, which
        // the length test ensures before the second is read.
        if (frameLength <= 0 || p + frameLength + 4 > length || !IsValidMpegHeader(block + p + frameLength))
            continue;
        FrameFound = true;
        position = p;
        // Fits 16 bits: the longest frame the tables allow is 2,881 bytes (layer II, 160 kbit/s at
        // 8,000 Hz, padded).
        FrameSize = static_cast<uint16_t>(frameLength);
        VersionID = h.version;
        LayerID = h.layer;
        BitrateIndex = h.bitrateIndex;
        SampleRateIndex = h.sampleRateIndex;
        Padding = h.padding;
        ChannelMode = h.channelMode;
        const int64_t vbr = p + SideInfoOffset(h);
        if (vbr + kVbrHeaderSize <= length)
            ReadVbrHeader(block + vbr);
        return true;
    }
    return false;
}

void TMPEGaudio::ReadVbrHeader(const unsigned char* p)
{
    // 18 bytes cover the longer layout: VBRI takes 4 + 6 + 4 + 4, Xing and Info only 4 + 4 + 4 +
    // 4.
    ByteCursor in(p, size_t(kVbrHeaderSize));
    const uint8_t* id = in.Take(4);
    // LAME writes the same header as "Info" into constant-bitrate files; its counts give the
    // length of a file that was cut from a longer one.
    const bool info = std::memcmp(id, "Info", 4) == 0;
    if (info || std::memcmp(id, "Xing", 4) == 0) {
        in.Skip(4);  // flags
        VBRFrames = in.U32BE();
        VBRBytes = in.U32BE();
        VBRFound = in.Ok();
        VBRIsInfo = info;
    } else if (std::memcmp(id, "VBRI", 4) == 0) {
        // VBRI stores the byte count before the frame count, the reverse of Xing.
        in.Skip(6);  // version, delay, quality
        VBRBytes = in.U32BE();
        VBRFrames = in.U32BE();
        VBRFound = in.Ok();
    }
}

bool TMPEGaudio::ReadFromHandle(TByteStream& stream)
{
    ResetData();
    try {
        ID3v2.ReadFromHandle(stream);
        ID3v1.ReadFromHandle(stream);
        APE.ReadFromHandle(stream);
        FileSize = static_cast<uint32_t>(stream.Size());

        int64_t base = ID3v2.TagSize;
        unsigned char block[kBlockSize];
        int64_t position = 0;
        int64_t blockOffset = base;
        for (;;) {
            const int64_t got = stream.ReadAt(base, block, kBlockSize);
            blockOffset = base;
            // A short read means the end of the file. Without a match, full blocks reach the limit
            // after 1,213 reads (1,213 * 3,458 = 4,194,554 bytes).
            if (SearchBlock(block, got, position) || got < kBlockSize
                || base + got - ID3v2.TagSize >= kSearchLimit)
                break;
            base += got;
        }
        if (FrameFound) {
            FramePosition = static_cast<uint32_t>(blockOffset + position);
            AudioStart = FramePosition;
            // Tags at the end are not audio; counting them would lengthen the duration computed
            // from the bitrate. ID3v1 must have been read by now for its size to be known.
            AudioEnd = int64_t(stream.Size()) - ID3v1.EndTagsSize();
        } else {
            // Also drops the tags and the file size read above.
            ResetData();
        }
        return true;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("Exception in MPEG ReadFromFile: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

int TMPEGaudio::Coefficient() const
{
    return Coef(Header {VersionID, LayerID, BitrateIndex, SampleRateIndex, ChannelMode, Padding});
}

int TMPEGaudio::PaddingSize() const
{
    return PadSize(Header {VersionID, LayerID, BitrateIndex, SampleRateIndex, ChannelMode, Padding});
}

int TMPEGaudio::SampleRate() const
{
    return kMpegSampleRates[VersionID & 3][SampleRateIndex & 3];
}

uint16_t TMPEGaudio::GetBitrate() const
{
    const int rate = SampleRate();
    if (VBRFound && VBRFrames > 0 && rate > 0) {
        // Average bytes per frame turned back into a bitrate, the reverse of FrameLength:
        // 4,180,000 bytes in 10,000 unpadded frames are 418 each, and 418 * 44100 / 144 / 1000
        // rounds to 128.
        const double perFrame = double(VBRBytes) / double(VBRFrames) - PaddingSize();
        const double kbps = std::nearbyint(perFrame * rate / Coefficient() / 1000.0);
        // The counts come straight from the file, and a large byte count over few frames exceeds
        // 16 bits.
        return static_cast<uint16_t>(std::clamp(kbps, 0.0, 65535.0));
    }
    return kBitrates[VersionID & 3][LayerID & 3][BitrateIndex & 15];
}

double TMPEGaudio::GetDuration() const
{
    if (!FrameFound)
        return 0;
    const int rate = SampleRate();
    // Exact from the frame count: 10,000 frames of 144 * 8 samples at 44,100 Hz last about 261
    // seconds.
    if (VBRFound && VBRFrames > 0 && rate > 0)
        return double(Coefficient()) * VBRFrames * 8 / rate;
    const int bitrate = kBitrates[VersionID & 3][LayerID & 3][BitrateIndex & 15];
    if (bitrate == 0 || AudioEnd <= AudioStart)
        return 0;
    // One kbit/s is 1,000 bits per second, so 4,000,000 bytes at 128 kbit/s give 250 seconds.
    return double(AudioEnd - AudioStart) / bitrate / 1000.0 * 8;
}

namespace {

QString Pick(const TAPETag& ape, const char* key, const TID3v2& v2, const QString& v2Text,
             const QString& v1Text)
{
    if (ape.Exists) {
        const QString value = ape.GetValue(QString::fromLatin1(key));
        if (!value.isEmpty())
            return value;
    }
    return UseV2(v2, v2Text) ? v2Text : v1Text;
}

}  // namespace

QString TMPEGaudio::GetTitle() const
{
    return Pick(APE, "Title", ID3v2, ID3v2.Title, ID3v1.GetTitle());
}
QString TMPEGaudio::GetArtist() const
{
    return Pick(APE, "Artist", ID3v2, ID3v2.Artist, ID3v1.GetArtist());
}
QString TMPEGaudio::GetAlbum() const
{
    return Pick(APE, "Album", ID3v2, ID3v2.Album, ID3v1.GetAlbum());
}
QString TMPEGaudio::GetComment() const
{
    return Pick(APE, "Comment", ID3v2, ID3v2.Comment, ID3v1.GetComment());
}
QString TMPEGaudio::GetYear() const
{
    return Pick(APE, "Year", ID3v2, ID3v2.Year, ID3v1.Year);
}
QString TMPEGaudio::GetGenreText() const
{
    // An ID3v2 genre given as "(n)" is an index, not a text: it must not fall back to the ID3v1
    // name, or a file with both tags would show the older tag's genre.
    if (ID3v2.Exists && ID3v2.GenreText.isEmpty() && ID3v2.GenreIndex != 255
        && (!APE.Exists || APE.GetValue(QStringLiteral("Genre")).isEmpty()))
        return {};
    return Pick(APE, "Genre", ID3v2, ID3v2.GenreText, ID3v1.GetGenreName());
}

int TMPEGaudio::GetTrack() const
{
    if (APE.Exists) {
        const QString track = APE.GetValue(QStringLiteral("Track"));
        const qsizetype slash = track.indexOf(u'/');
        bool ok = false;
        // "5/12" gives 5. Text that is not a number, or a 0, falls through to the ID3v2 and then
        // the ID3v1 track.
        const int n = (slash >= 0 ? track.left(slash) : track).trimmed().toInt(&ok);
        if (ok && n != 0)
            return n;
    }
    if (ID3v2.Exists && ID3v2.Track != 0)
        return ID3v2.Track;
    return ID3v1.Track;
}

uint32_t TMPEGaudio::GetGenreIndex() const
{
    // 255 means that the ID3v2 tag holds no index. APE is not asked, as its genre is only read as
    // text.
    if (ID3v2.Exists && ID3v2.GenreIndex != 255)
        return ID3v2.GenreIndex;
    return ID3v1.GenreID;
}

TagTexts TMPEGaudio::Texts() const
{
    // The values are matched by position, so their order must follow the members of TagTexts.
    return TagTexts {GetTitle(), GetArtist(),    GetAlbum(), GetComment(),
                     GetYear(),  GetGenreText(), GetTrack(), GetGenreIndex()};
}
