/*
 * Reads plain PCM WAV files without a codec. ReadLayout walks the chunks once to find the format
 * and where the samples lie, and PcmWavDecoder then turns frame numbers into file offsets from
 * that layout. Reads name their offset explicitly, so the descriptor's own position plays no part
 * and a seek only changes a number. A file that does not fit gives nullptr, while a successful
 * open hands the descriptor to the decoder, which closes it.
 */
#include "platform/bass/decode/pcm_wav_decoder.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/bass/bass.h"
#include "platform/files/file_name_bytes.h"

namespace bass::detail {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
// Chunks walked before the data chunk; a header with more is left to the general decoder.
constexpr int kMaxChunks = 64;

std::uint32_t Le32(const std::uint8_t* p)
{
    // Each byte is widened before its shift, as a top byte of 128 or more shifted by 24 would not
    // fit a signed int.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
        | std::uint32_t(p[3]) << 24;
}

std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// All count bytes at offset, or false.
bool ReadExact(int fd, std::int64_t offset, void* dest, std::int64_t count)
{
    auto* out = static_cast<std::uint8_t*>(dest);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n
            = ::pread(fd, out + done, static_cast<size_t>(count - done), static_cast<off_t>(offset + done));
        // A signal may interrupt the call before it has read anything; that is no error, so the
        // same read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // The end of the file counts as failure here, since a header part is of use only when
        // complete.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

struct WavLayout {
    PcmFormat pcm;
    std::int64_t dataOffset = 0;
    std::int64_t frames = 0;
};

// The "fmt " and "data" chunks of a RIFF WAVE file of 8-bit or 16-bit PCM.
bool ReadLayout(int fd, std::int64_t fileSize, WavLayout& layout)
{
    std::uint8_t riff[12];
    if (!ReadExact(fd, 0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0
        || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    std::uint32_t blockAlign = 0;
    std::int64_t pos = 12;
    // The loop needs room for a whole 8-byte chunk header; 64-bit positions keep large chunk sizes
    // from overflowing.
    for (int i = 0; i < kMaxChunks && pos + 8 <= fileSize; ++i) {
        std::uint8_t chunk[8];
        if (!ReadExact(fd, pos, chunk, sizeof chunk))
            return false;
        const std::uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::uint8_t fmt[16];
            // A second format chunk is refused, as is one too short for the 16 bytes read. Longer
            // ones are fine: their extra bytes are skipped with the chunk.
            if (haveFormat || size < sizeof fmt || !ReadExact(fd, pos + 8, fmt, sizeof fmt))
                return false;
            const std::uint16_t tag = Le16(fmt);
            const std::uint32_t channels = Le16(fmt + 2);
            const std::uint32_t rate = Le32(fmt + 4);
            blockAlign = Le16(fmt + 12);
            const std::uint32_t bits = Le16(fmt + 14);
            // The block alignment must match the packed sample size, 2 * 16 / 8 = 4 for 16-bit
            // stereo, because all later offsets count in such frames. The check also keeps
            // blockAlign from being 0 in the division below.
            if (tag != kFormatPcm || (bits != 8 && bits != 16) || channels < 1 || channels > 8 || rate == 0
                || rate > 0x7fffffff || blockAlign != channels * bits / 8)
                return false;
            layout.pcm.rate = rate;
            layout.pcm.channels = channels;
            layout.pcm.bytesPerSample = bits / 8;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk before its format, or one whose size the writer never filled in
            // (0 or all ones: "up to the end of the file"), is the general decoder's.
            if (!haveFormat || size == 0 || size == 0xFFFFFFFFu)
                return false;
            layout.dataOffset = pos + 8;
            // A truncated file holds less than its header claims: the length is what is there.
            const std::int64_t bytes = std::min<std::int64_t>(size, fileSize - layout.dataOffset);
            // A partial last frame is dropped: with data at 44 in a file of 1001 bytes, 957 bytes
            // are left, which make 239 frames of 4 bytes.
            layout.frames = bytes / blockAlign;
            return layout.frames > 0;
        }
        // Chunks are padded to an even length.
        pos += 8 + std::int64_t(size) + (size & 1);
    }
    return false;
}

// Owns the descriptor from construction on. Position and length are counted in frames.
class PcmWavDecoder final : public Decoder {
public:
    PcmWavDecoder(int fd, const WavLayout& layout) : fd_(fd), layout_(layout), length_(layout.frames) {}
    ~PcmWavDecoder() override { ::close(fd_); }
    PcmWavDecoder(const PcmWavDecoder&) = delete;
    PcmWavDecoder& operator=(const PcmWavDecoder&) = delete;

    PcmFormat Format() const override { return layout_.pcm; }
    std::uint32_t Type() const override { return BASS_CTYPE_STREAM_WAV; }
    std::uint32_t SourceBits() const override { return layout_.pcm.bytesPerSample * 8; }
    std::int64_t LengthFrames() const override { return length_.load(); }

    std::int64_t Read(std::uint8_t* out, std::int64_t frames) override
    {
        const std::int64_t frameBytes = layout_.pcm.FrameBytes();
        // Limits the request to what is left, and turns a negative one into 0.
        const std::int64_t wanted = std::max<std::int64_t>(std::min(frames, length_.load() - pos_), 0);
        const std::int64_t offset = layout_.dataOffset + pos_ * frameBytes;
        std::int64_t got = 0;
        while (got < wanted * frameBytes) {
            const ssize_t n = ::pread(fd_, out + got, static_cast<size_t>(wanted * frameBytes - got),
                                      static_cast<off_t>(offset + got));
            // pread may deliver less than asked, so the loop goes on until the request is filled,
            // the file ends or a read fails.
            if (n < 0 && errno == EINTR)
                continue;
            // pos_ has not moved yet, so a failed read leaves the position where it was.
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            got += n;
        }
        // Only whole frames count; the bytes of a cut-off frame are not reported to the caller.
        const std::int64_t done = got / frameBytes;
        // The file shrank since it was opened: the sound ends where its bytes do.
        if (done < wanted)
            length_ = pos_ + done;
        // WAV samples are little-endian, so a big-endian machine must swap the two bytes of each
        // 16-bit sample.
        if constexpr (std::endian::native == std::endian::big) {
            if (layout_.pcm.bytesPerSample == 2) {
                for (std::int64_t i = 0; i < done * frameBytes; i += 2)
                    std::swap(out[i], out[i + 1]);
            }
        }
        pos_ += done;
        return done;
    }

    bool Seek(std::int64_t frame) override
    {
        // The length itself is a valid target: the next Read then returns 0 frames.
        if (frame < 0 || frame > length_.load())
            return false;
        pos_ = frame;
        return true;
    }

private:
    int fd_;
    WavLayout layout_;
    std::atomic<std::int64_t> length_;  // read without the channel's lock
    std::int64_t pos_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> OpenPcmWavDecoder(const QString& fileName)
{
    const QByteArray native = EncodeFileNameBytes(fileName);
    if (native.isEmpty())
        return nullptr;
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    std::unique_ptr<Decoder> decoder;
    // Only a regular file has a size that the chunk walk can rely on.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        decoder = OpenPcmWavDecoder(fd, st.st_size);
    // Without a decoder the descriptor is still owned here and has to be closed.
    if (!decoder)
        ::close(fd);
    return decoder;
}

std::unique_ptr<Decoder> OpenPcmWavDecoder(int fd, std::int64_t size)
{
    WavLayout layout;
    // Failing before the decoder exists leaves the descriptor open for the caller.
    if (!ReadLayout(fd, size, layout))
        return nullptr;
    return std::make_unique<PcmWavDecoder>(fd, layout);
}

}  // namespace bass::detail
