// Streams of audio files: a decoder behind a channel.

#include <QString>

#include "platform/bass/bass.h"
#include "platform/bass/decode/channel.h"
#include "platform/bass/decode/errors.h"
#include "platform/bass/decode/handles.h"
#include "platform/bass/decode/playback_host.h"
#include "platform/files/file_name_bytes.h"

namespace bass {
namespace detail {
namespace {

// Counts in bytes towards the channel and in frames towards the decoder; each override converts
// between the two.
class FileStream final : public Channel {
public:
    // The base is built before decoder_, so the format and type are read while the parameter still
    // owns the decoder.
    FileStream(std::unique_ptr<Decoder> decoder, DWORD flags)
        : Channel(decoder->Format(), flags, decoder->Type()), decoder_(std::move(decoder))
    {}

    DWORD SourceBits() const override { return decoder_->SourceBits(); }
    std::optional<QWORD> Length() const override
    {
        return static_cast<QWORD>(decoder_->LengthFrames()) * Format().FrameBytes();
    }

protected:
    DWORD ReadSource(std::uint8_t* buffer, DWORD length, bool& ended, bool& failed) override
    {
        const DWORD frameBytes = Format().FrameBytes();
        // A rest shorter than a frame is not filled: 10 bytes of 4-byte frames ask for 2 frames
        // and return 8 bytes.
        const std::int64_t frames = length / frameBytes;
        const std::int64_t got = decoder_->Read(buffer, frames);
        if (got < 0) {
            failed = true;
            ended = true;
            return 0;
        }
        // The decoder fills every request until its sound ends.
        if (got < frames)
            ended = true;
        return static_cast<DWORD>(got) * frameBytes;
    }

    bool SeekSource(QWORD pos) override
    {
        // A position inside a frame is rounded down to that frame's start.
        return decoder_->Seek(static_cast<std::int64_t>(pos / Format().FrameBytes()));
    }

private:
    std::unique_ptr<Decoder> decoder_;
};

}  // namespace
}  // namespace detail

using namespace detail;

namespace {

// The stream of a file named as BASS_StreamCreateFile takes it, opened by name or, with a
// descriptor (not -1), through that.
HSTREAM createFileStream(const void* file, int fd, DWORD flags)
{
    if (!file)
        return Fail(BASS_ERROR_FILEOPEN, HSTREAM {0});
    const bool decode = (flags & BASS_STREAM_DECODE) != 0;
    // A decode-only stream needs no output device, so it can be created without a playback host.
    PlaybackHost* host = decode ? nullptr : CurrentPlaybackHost();
    if (!decode && !host)
        return Fail(BASS_ERROR_INIT, HSTREAM {0});
    // The flag decides how the untyped pointer is read: as zero-terminated UTF-16, or as the file
    // name's native bytes.
    const QString name = (flags & BASS_UNICODE) != 0
        ? QString::fromUtf16(static_cast<const char16_t*>(file))
        : DecodeFileNameBytes(QByteArray(static_cast<const char*>(file)));
    if (name.isEmpty())
        return Fail(BASS_ERROR_FILEOPEN, HSTREAM {0});
    int error = BASS_OK;
    std::unique_ptr<Decoder> decoder = fd >= 0 ? OpenDecoder(name, fd, error) : OpenDecoder(name, error);
    if (!decoder)
        return Fail(error, HSTREAM {0});
    // BASS_UNICODE describes only the file argument, so it is not kept among the channel's flags.
    auto channel = std::make_shared<FileStream>(std::move(decoder), flags & ~DWORD {BASS_UNICODE});
    // This must come before AddChannel, which puts a channel in the mixed set only if it already
    // has its playback.
    if (host)
        channel->CreatePlayback(host->BufferBytes(channel->Format()));
    SetError(BASS_OK);
    return AddChannel(channel);
}

}  // namespace

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags)
{
    // Only whole files named by path are taken; memory sources and parts of files are refused.
    if (mem || offset != 0 || length != 0)
        return Fail(BASS_ERROR_NOTAVAIL, HSTREAM {0});
    return createFileStream(file, -1, flags);
}

HSTREAM BASS_StreamCreateFileHandle(int fd, const void* file, DWORD flags)
{
    // A negative descriptor must stop here, since createFileStream would take it as a request to
    // open by name.
    if (fd < 0)
        return Fail(BASS_ERROR_FILEOPEN, HSTREAM {0});
    return createFileStream(file, fd, flags);
}

}  // namespace bass
