/*
 * Recognises Ogg Vorbis files and decodes them to interleaved 16-bit PCM through library functions
 * bound at run time. The probe and the decoder share one table of bound calls and one set of stdio
 * callbacks. Ownership of the FILE passes to the library only when its open or test call succeeds;
 * until then the code here closes it. A decoder is handed out only after its Open succeeded, so
 * Read and Seek can rely on a valid format and length.
 */
#include "platform/bass/decode/vorbis_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vorbis/vorbisfile.h>

#include "platform/bass/bass.h"
#include "platform/files/file_name_bytes.h"
#include "platform/runtime/runtime_library.h"

namespace bass::detail {
namespace {

// libvorbisfile (with libvorbis and libogg) is opened at the first Ogg file: a start opens none.
struct TVorbisFileCalls {
    // decltype takes just the types from the header, so these members create no link-time
    // dependency on the library.
    decltype(&::ov_open_callbacks) OpenCallbacks = nullptr;
    decltype(&::ov_test_callbacks) TestCallbacks = nullptr;
    decltype(&::ov_clear) Clear = nullptr;
    decltype(&::ov_info) Info = nullptr;
    decltype(&::ov_seekable) Seekable = nullptr;
    decltype(&::ov_pcm_total) PcmTotal = nullptr;
    decltype(&::ov_read) Read = nullptr;
    decltype(&::ov_pcm_seek) PcmSeek = nullptr;
};

// The bound library, or nullptr when it cannot be had (said in the log once): no file is then
// taken for Ogg Vorbis.
const TVorbisFileCalls* VorbisFile()
{
    return BoundCalls<TVorbisFileCalls>(
        "libvorbisfile.so.3", "Decoding Ogg Vorbis", [](TRuntimeLibrary& library, TVorbisFileCalls& c) {
            // The chain stops at the first name that fails to bind, and the result is then false.
            return library.Bind("ov_open_callbacks", c.OpenCallbacks)
                && library.Bind("ov_test_callbacks", c.TestCallbacks) && library.Bind("ov_clear", c.Clear)
                && library.Bind("ov_info", c.Info) && library.Bind("ov_seekable", c.Seekable)
                && library.Bind("ov_pcm_total", c.PcmTotal) && library.Bind("ov_read", c.Read)
                && library.Bind("ov_pcm_seek", c.PcmSeek);
        });
}

std::FILE* OpenFile(const QString& fileName)
{
    return std::fopen(EncodeFileNameBytes(fileName).constData(), "rb");
}

int SeekFile(void* file, ogg_int64_t offset, int whence)
{
    return fseeko(static_cast<std::FILE*>(file), offset, whence);
}

long TellFile(void* file)
{
    // The callback type returns long, so the ftello result is narrowed to it.
    return static_cast<long>(ftello(static_cast<std::FILE*>(file)));
}

size_t ReadFile(void* ptr, size_t size, size_t count, void* file)
{
    return std::fread(ptr, size, count, static_cast<std::FILE*>(file));
}

// The library closes the file with ov_clear.
int CloseFile(void* file)
{
    return std::fclose(static_cast<std::FILE*>(file));
}

// Positional: the struct's order is read, seek, close, tell.
constexpr ov_callbacks kCallbacks {ReadFile, SeekFile, CloseFile, TellFile};

// Made only where the library is bound.
class VorbisDecoder final : public Decoder {
public:
    explicit VorbisDecoder(const TVorbisFileCalls& ov) : ov_(ov) {}
    ~VorbisDecoder() override
    {
        if (open_)
            ov_.Clear(&file_);
    }

    int Open(const QString& fileName)
    {
        std::FILE* f = OpenFile(fileName);
        if (!f)
            return BASS_ERROR_FILEOPEN;
        if (ov_.OpenCallbacks(f, &file_, nullptr, 0, kCallbacks) != 0) {
            // A failed open leaves the FILE with the caller, and open_ is still false, so the
            // destructor will not close it.
            std::fclose(f);
            return BASS_ERROR_FILEFORM;
        }
        // Set before the checks below, so that a file refused by them is still cleared, and its
        // FILE closed, by the destructor.
        open_ = true;
        const vorbis_info* info = ov_.Info(&file_, 0);
        if (!info || info->rate <= 0 || info->channels <= 0 || info->channels > 8 || !ov_.Seekable(&file_))
            return BASS_ERROR_FILEFORM;
        pcm_.rate = static_cast<std::uint32_t>(info->rate);
        pcm_.channels = static_cast<std::uint32_t>(info->channels);
        // Must agree with the word size of 2 passed to the library in Read.
        pcm_.bytesPerSample = 2;
        // Link -1 asks for the total over all chained streams; an error comes back negative and is
        // refused below.
        length_ = ov_.PcmTotal(&file_, -1);
        if (length_ <= 0)
            return BASS_ERROR_FILEFORM;
        return BASS_OK;
    }

    PcmFormat Format() const override { return pcm_; }
    std::uint32_t Type() const override { return BASS_CTYPE_STREAM_OGG; }
    std::int64_t LengthFrames() const override { return length_; }

    std::int64_t Read(std::uint8_t* out, std::int64_t frames) override
    {
        const std::int64_t frameBytes = pcm_.FrameBytes();
        std::int64_t done = 0;
        while (done < frames) {
            // The cap keeps the byte count within int: for stereo, 1 << 20 bytes is at most 262144
            // frames a call, and the loop fetches the rest.
            const std::int64_t wanted = std::min<std::int64_t>((frames - done) * frameBytes, 1 << 20);
            int section = 0;
            // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
            const long got = ov_.Read(&file_, reinterpret_cast<char*>(out + done * frameBytes),
                                      static_cast<int>(wanted), 0, 2, 1, &section);
            if (got == OV_HOLE)
                continue;  // a lost page: the decoder resynchronises on the next one
            // Frames already decoded are returned first; -1 is given only when there are none.
            if (got < 0)
                return done > 0 ? done : -1;
            if (got == 0)
                break;
            // Checked before done grows, so a block in another format is left out of the count
            // though its bytes are already in out.
            const vorbis_info* info = ov_.Info(&file_, section);
            if (!info || info->channels != static_cast<int>(pcm_.channels)
                || info->rate != static_cast<long>(pcm_.rate))
                break;  // a chained stream in another format ends the sound here
            done += got / frameBytes;
        }
        return done;
    }

    bool Seek(std::int64_t frame) override
    {
        // A frame equal to length_ is accepted: it is the end of the sound.
        if (frame < 0 || frame > length_)
            return false;
        return ov_.PcmSeek(&file_, frame) == 0;
    }

private:
    const TVorbisFileCalls& ov_;
    OggVorbis_File file_ {};
    bool open_ = false;
    PcmFormat pcm_;
    std::int64_t length_ = 0;
};

}  // namespace

bool IsOggVorbis(const QString& fileName)
{
    const TVorbisFileCalls* ov = VorbisFile();
    // Without the library f stays null, so ov is not used below.
    std::FILE* f = ov ? OpenFile(fileName) : nullptr;
    if (!f)
        return false;
    // Only an Ogg page may start the file: the library would otherwise search the whole file
    // for one.
    char magic[4] = {};
    // The rewind matters: the test must read the first page from its start, not from byte 4.
    if (std::fread(magic, 1, 4, f) != 4 || std::memcmp(magic, "OggS", 4) != 0
        || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return false;
    }
    OggVorbis_File probe {};
    const bool vorbis = ov->TestCallbacks(f, &probe, nullptr, 0, kCallbacks) == 0;
    // Clear also closes f through CloseFile, so closing it here is right only after a failed test.
    if (vorbis)
        ov->Clear(&probe);
    else
        std::fclose(f);
    return vorbis;
}

std::unique_ptr<Decoder> OpenVorbisDecoder(const QString& fileName, int& error)
{
    const TVorbisFileCalls* ov = VorbisFile();
    if (!ov) {
        error = BASS_ERROR_FILEFORM;
        return nullptr;
    }
    auto decoder = std::make_unique<VorbisDecoder>(*ov);
    error = decoder->Open(fileName);
    if (error != BASS_OK)
        return nullptr;
    return decoder;
}

}  // namespace bass::detail
