#include "tags/aac/aac_file.h"

#include "tags/toolkit/byte_stream.h"


#include <cmath>
#include <cstring>

namespace {

const uint32_t kSampleRates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                   16000, 12000, 11025, 8000,  0,     0,     0,     0};

const uint16_t kAC3Bitrates[19] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                   192, 224, 256, 320, 384, 448, 512, 576, 640};

constexpr int kAdtsMinFrame = 7;  // a frame shorter than its own header ends the walk
constexpr int64_t kWindow = 256 * 1024;

// Bits of the stream read through a window that slides along it, so that a VBR stream is
// walked frame by frame to its end without holding the whole file.
class BitWindow {
public:
  explicit BitWindow(TByteStream& stream) : stream_(stream), size_(stream.Size()) {}

  // Up to 25 bits at a bit position, big-endian; bytes past the end read as 0.
  uint32_t ReadBits(uint64_t bit, int count) {
    const int64_t byte = int64_t(bit / 8);
    if (byte < start_ || byte + 4 > start_ + window_.size()) {
      start_ = byte;
      window_ = stream_.Read(byte, kWindow);
    }
    const auto* p = reinterpret_cast<const uint8_t*>(window_.constData()) + (byte - start_);
    const int64_t have = window_.size() - (byte - start_);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | (i < have ? p[i] : 0);
    v <<= bit % 8;
    return v >> (32 - count);
  }
  int64_t Size() const { return size_; }

private:
  TByteStream& stream_;
  int64_t size_;
  QByteArray window_;
  int64_t start_ = -1;
};

}  // namespace

void TAACfile::ResetData() {
  FileSize = 0;
  HeaderType = kHeaderUnknown;
  SampleRate = 0;
  Bitrate = 0;
  BitrateType = 0;
  FrameCount = 0;
  ID3v2Size = 0;
}

double TAACfile::GetDuration() const {
  if (Bitrate == 0) return 0.0;
  return double(int64_t(FileSize) - ID3v2Size) * 8.0 / Bitrate;
}

bool TAACfile::ReadFromFile(const QString& fileName) {
  TFileByteStream file;
  if (!file.Open(fileName)) {
    ResetData();
    return false;
  }
  return ReadFromStream(file);
}

bool TAACfile::ReadFromStream(TByteStream& stream) {
  ResetData();
  ID3v1.Clear();
  ID3v2.Clear();
  APE.Clear();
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
  BitWindow bits(stream);
  if (HeaderType == kHeaderADIF) {
    uint64_t b = start * 8;
    b += bits.ReadBits(b + 32, 1) ? 107 : 35;
    BitrateType = bits.ReadBits(b, 1) ? kBitrateVariable : kBitrateConstant;
    Bitrate = bits.ReadBits(b + 1, 23);
  } else if (HeaderType == kHeaderADTS) {
    uint64_t bytes = 0;
    uint32_t frames = 0;
    for (;;) {
      const uint64_t pos = (start + bytes) * 8;
      ++frames;
      if (bits.ReadBits(pos, 12) != 0xFFF) break;
      SampleRate = kSampleRates[bits.ReadBits(pos + 18, 4)];
      // The frame length follows the copyright bits at bit 30 in MPEG-2 and MPEG-4 ADTS
      // alike; only drafts of MPEG-4 ADTS had two more (emphasis) bits, which no encoder of
      // today writes.
      const uint64_t lengthAt = pos + 30;
      const uint32_t length = bits.ReadBits(lengthAt, 13);
      BitrateType = bits.ReadBits(lengthAt + 13, 11) == 0x7FF ? kBitrateVariable
                                                                     : kBitrateConstant;
      if (length < kAdtsMinFrame) break;
      bytes += length;
      if (BitrateType != kBitrateVariable || start + bytes >= size) break;
    }
    FrameCount = frames;
    Bitrate = static_cast<uint32_t>(
        std::nearbyint(SampleRate * (double(bytes) * 8.0 / 1024.0 / frames)));
  }
  return true;
}

bool TAC3::ReadFromFile(const QString& fileName) {
  FileSize = 0;
  Valid = false;
  SampleRate = 0;
  Bitrate = 0;
  Duration = 0;
  TFileByteStream file;
  if (!file.Open(fileName)) return false;
  const QByteArray head = file.Read(0, 6);
  if (head.size() < 6) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(head.constData());
  if (b[0] != 0x0B || b[1] != 0x77) return false;
  const uint8_t c = b[4];
  static const uint32_t kRates[4] = {48000, 44100, 32000, 0};
  const unsigned code = (c & 0x3F) >> 1;
  // Codes beyond the published table, and E-AC-3 (bsid above 10), are not AC-3 frames.
  if (code >= 19 || (b[5] >> 3) > 10) return false;
  SampleRate = kRates[c >> 6];
  Bitrate = kAC3Bitrates[code];
  FileSize = uint64_t(file.Size());
  Valid = true;
  Duration = double(FileSize) * 8.0 / 1000.0 / Bitrate;
  return true;
}
