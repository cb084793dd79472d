#include "tags/audio/audio_probes.h"

#include <QFileInfo>
#include <cmath>

#include "foundation/files/file_operations.h"
#include "platform/bass/bass.h"

using namespace bass;

namespace {

constexpr DWORD kLengthProbeFlags = 0x200000;  // decode only
constexpr DWORD kPrefixFlags = 0x220000;  // decode only, scanning the whole file for an exact length
constexpr DWORD kFailed = ~DWORD {0};
constexpr qsizetype kSmallestPrefix = 10000;

// Frees the stream on every path out.
class StreamGuard {
public:
    explicit StreamGuard(HSTREAM stream) : stream_(stream) {}
    ~StreamGuard()
    {
        if (stream_ != 0)
            BASS_StreamFree(stream_);
    }
    StreamGuard(const StreamGuard&) = delete;
    StreamGuard& operator=(const StreamGuard&) = delete;
    HSTREAM Get() const { return stream_; }

private:
    HSTREAM stream_;
};

HSTREAM OpenDecoder(const QString& fileName, DWORD flags)
{
    // The system's 8-bit ("ANSI") file names are UTF-8 here, as the library takes them.
    const QByteArray name = fileName.toUtf8();
    return BASS_StreamCreateFile(false, name.constData(), 0, 0, flags);
}

// Length and bitrate of an open stream (freed on return) of a file of fileSizeOf() bytes.
template <typename FileSize>
bool probeStream(HSTREAM handle, FileSize fileSizeOf, std::int32_t& seconds, std::int32_t& bitrate)
{
    seconds = 0;
    bitrate = 0;
    const StreamGuard stream(handle);
    if (stream.Get() == 0)
        return false;
    const QWORD length = BASS_ChannelGetLength(stream.Get());
    if (length == ~QWORD {0})
        return false;
    const double lengthSeconds = BASS_ChannelBytes2Seconds(stream.Get(), length);
    return LengthAndBitrate(lengthSeconds, fileSizeOf(), seconds, bitrate);
}

}  // namespace

bool LengthAndBitrate(double lengthSeconds, std::int64_t fileSize, std::int32_t& seconds,
                      std::int32_t& bitrate)
{
    seconds = 0;
    bitrate = 0;
    // A length past the counter's range (a header claiming hours of one sample a second) is no
    // length.
    if (!(lengthSeconds < 2147483647.0))
        return false;
    // Rounded in single precision, as the sound library's length has always been taken.
    const auto wholeSeconds = static_cast<std::int32_t>(std::trunc(static_cast<float>(lengthSeconds) + 0.5f));
    // A zero length would divide by zero: the probe fails instead.
    if (wholeSeconds <= 0)
        return false;
    seconds = wholeSeconds;
    bitrate
        = static_cast<std::int32_t>(std::trunc(static_cast<double>(fileSize) / wholeSeconds / 128.0 + 0.5));
    return true;
}

bool ProbeLengthAndBitrate(const QString& fileName, std::int32_t& seconds, std::int32_t& bitrate)
{
    seconds = 0;
    bitrate = 0;
    if (fileName.isEmpty())
        return false;
    return probeStream(
        OpenDecoder(fileName, kLengthProbeFlags), [&] { return GetFileSize64(fileName); }, seconds, bitrate);
}

bool ProbeLengthAndBitrate(const QString& fileName, int fd, std::int64_t fileSize, std::int32_t& seconds,
                           std::int32_t& bitrate)
{
    seconds = 0;
    bitrate = 0;
    if (fileName.isEmpty() || fd < 0)
        return false;
    const QByteArray name = fileName.toUtf8();
    return probeStream(
        BASS_StreamCreateFileHandle(fd, name.constData(), kLengthProbeFlags), [&] { return fileSize; },
        seconds, bitrate);
}

QByteArray DecodeAudioPrefix(const QString& fileName, int seconds, int& bitsPerSample, int& prefixMs,
                             int& bytesRead, int& durationMs, int& channels, int& sampleRate)
{
    bitsPerSample = prefixMs = bytesRead = durationMs = channels = sampleRate = 0;
    if (!QFileInfo(fileName).isFile())
        return {};
    const StreamGuard stream(OpenDecoder(fileName, kPrefixFlags));
    if (stream.Get() == 0)
        return {};
    BASS_CHANNELINFO info {};  // all 24 bytes zero, as the library expects
    if (!BASS_ChannelGetInfo(stream.Get(), &info))
        return {};
    bitsPerSample = (info.flags & BASS_SAMPLE_8BITS) != 0 ? 8 : 16;
    channels = static_cast<int>(info.chans);
    sampleRate = static_cast<int>(info.freq);
    const QWORD length = BASS_ChannelGetLength(stream.Get());
    if (length == ~QWORD {0})
        return {};
    const float lengthSeconds = static_cast<float>(BASS_ChannelBytes2Seconds(stream.Get(), length));
    durationMs = static_cast<int>(std::trunc(lengthSeconds * 1000.0f));
    const float prefix = std::min(static_cast<float>(seconds), lengthSeconds);
    prefixMs = static_cast<int>(std::trunc(prefix * 1000.0f));
    const QWORD wanted = BASS_ChannelSeconds2Bytes(stream.Get(), std::trunc(prefix));
    if (wanted == ~QWORD {0} || wanted < QWORD {kSmallestPrefix} || wanted > QWORD {0x7fffffff})
        return {};
    QByteArray block(static_cast<qsizetype>(wanted), Qt::Uninitialized);
    const DWORD got = BASS_ChannelGetData(stream.Get(), block.data(), static_cast<DWORD>(wanted));
    if (got == kFailed)
        return {};
    bytesRead = static_cast<int>(got);
    block.resize(static_cast<qsizetype>(got));
    return block;
}
