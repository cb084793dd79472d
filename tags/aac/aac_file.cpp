#include "tags/aac/aac_file.h"

#include "tags/toolkit/byte_cursor.h"
#include "tags/toolkit/byte_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const uint32_t kAdtsSampleRates[16]
    = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 0, 0, 0, 0};

const uint16_t kAC3Bitrates[19]
    = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};

constexpr int kAdtsMinFrame = 7;  // a frame shorter than its own header ends the walk
constexpr int64_t kWindow = 256 * 1024;

// Bytes of the stream read through a window that slides along it, so that a VBR stream is
// walked frame by frame to its end without holding the whole file.
class ByteWindow {
public:
    explicit ByteWindow(TByteStream& stream) : stream_(stream), size_(stream.Size()) {}

    // The n (at most 8) bytes at a position; bytes past the end read as 0.
    const uint8_t* Bytes(int64_t byte, int n)
    {
        if (byte < start_ || byte + n > start_ + have_) {
            if (buffer_.isEmpty())
                buffer_.resize(kWindow);
            start_ = byte;
            have_ = std::max<int64_t>(0, stream_.ReadAt(byte, buffer_.data(), kWindow));
        }
        const int64_t at = byte - start_;
        if (at + n <= have_)
            return reinterpret_cast<const uint8_t*>(buffer_.constData()) + at;
        std::memset(tail_, 0, sizeof tail_);
        if (at < have_)
            std::memcpy(tail_, buffer_.constData() + at, size_t(have_ - at));
        return tail_;
    }

    // Up to 25 bits at a bit position, big-endian.
    uint32_t ReadBits(uint64_t bit, int count)
    {
        ByteCursor in(Bytes(int64_t(bit / 8), 4), 4);
        uint32_t v = in.U32BE();
        v <<= bit % 8;
        return v >> (32 - count);
    }

private:
    TByteStream& stream_;
    int64_t size_;
    QByteArray buffer_;
    int64_t start_ = -1;
    int64_t have_ = 0;
    uint8_t tail_[8] = {};
};

}  // namespace

void TAACfile::ResetData()
{
    *this = TAACfile();
}

double TAACfile::GetDuration() const
{
    if (Bitrate == 0)
        return 0.0;
    return double(int64_t(FileSize) - ID3v2Size) * 8.0 / Bitrate;
}

bool TAACfile::ReadFromFile(const QString& fileName)
{
    TFileByteStream file;
    if (!file.Open(fileName)) {
        ResetData();
        return false;
    }
    return ReadFromStream(file);
}

bool TAACfile::ReadFromStream(TByteStream& stream)
{
    ResetData();
    const uint64_t size = uint64_t(stream.Size());
    FileSize = static_cast<uint32_t>(size);
    ID3v2.KeepRawFrames = false;
    if (!ID3v2.ReadFromHandle(stream) || !ID3v1.ReadFromHandle(stream) || !APE.ReadFromHandle(stream))
        return false;
    ID3v2Size = ID3v2.Exists ? ID3v2.TagSize : 0;
    const uint64_t start = ID3v2Size;
    const QByteArray first = stream.Read(int64_t(start), 4);
    if (first.size() == 4) {
        const auto* p = reinterpret_cast<const uint8_t*>(first.constData());
        if (std::memcmp(p, "ADIF", 4) == 0)
            HeaderType = kHeaderADIF;
        else if (p[0] == 0xFF && (p[1] & 0xF6) == 0xF0)
            HeaderType = kHeaderADTS;
    }
    ByteWindow bits(stream);
    if (HeaderType == kHeaderADIF) {
        uint64_t b = start * 8;
        b += bits.ReadBits(b + 32, 1) ? 107 : 35;
        BitrateType = bits.ReadBits(b, 1) ? kBitrateVariable : kBitrateConstant;
        Bitrate = bits.ReadBits(b + 1, 23);
    } else if (HeaderType == kHeaderADTS) {
        uint64_t bytes = 0;
        uint32_t frames = 0;
        for (;;) {
            // The fixed ADTS header: sync (12 bits), id, layer, protection, profile (2), sampling
            // index (4), private, channels (3), original, home, two copyright bits, frame length
            // (13), buffer fullness (11). The length sits at bit 30 in MPEG-2 and MPEG-4 ADTS alike;
            // only drafts of MPEG-4 ADTS had two more (emphasis) bits, which no encoder writes.
            ByteCursor h(bits.Bytes(int64_t(start + bytes), kAdtsMinFrame), kAdtsMinFrame);
            const uint16_t sync = h.U16BE();
            const uint8_t rateByte = h.U8();
            const uint32_t rest = h.U32BE();
            ++frames;
            if ((sync & 0xFFF0) != 0xFFF0)
                break;
            SampleRate = kAdtsSampleRates[(rateByte >> 2) & 0x0F];
            const uint32_t length = (rest >> 13) & 0x1FFF;
            const uint32_t fullness = (rest >> 2) & 0x7FF;
            BitrateType = fullness == 0x7FF ? kBitrateVariable : kBitrateConstant;
            if (length < kAdtsMinFrame)
                break;
            bytes += length;
            if (BitrateType != kBitrateVariable || start + bytes >= size)
                break;
        }
        FrameCount = frames;
        Bitrate = static_cast<uint32_t>(std::nearbyint(SampleRate * (double(bytes) * 8.0 / 1024.0 / frames)));
    }
    return true;
}

bool TAC3::ReadFromFile(const QString& fileName)
{
    FileSize = 0;
    Valid = false;
    SampleRate = 0;
    Bitrate = 0;
    Duration = 0;
    TFileByteStream file;
    return file.Open(fileName) && ReadFromStream(file);
}

bool TAC3::ReadFromStream(TByteStream& file)
{
    FileSize = 0;
    Valid = false;
    SampleRate = 0;
    Bitrate = 0;
    Duration = 0;
    const QByteArray head = file.Read(0, 6);
    if (head.size() < 6)
        return false;
    const auto* b = reinterpret_cast<const uint8_t*>(head.constData());
    if (b[0] != 0x0B || b[1] != 0x77)
        return false;
    const uint8_t c = b[4];
    static const uint32_t kRates[4] = {48000, 44100, 32000, 0};
    const unsigned code = (c & 0x3F) >> 1;
    // Codes beyond the published table, and E-AC-3 (bsid above 10), are not AC-3 frames.
    if (code >= 19 || (b[5] >> 3) > 10)
        return false;
    SampleRate = kRates[c >> 6];
    Bitrate = kAC3Bitrates[code];
    FileSize = uint64_t(file.Size());
    Valid = true;
    Duration = double(FileSize) * 8.0 / 1000.0 / Bitrate;
    return true;
}
