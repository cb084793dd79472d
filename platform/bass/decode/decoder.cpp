#include "platform/bass/decode/decoder.h"

#include "platform/bass/bass.h"
#include "platform/bass/decode/ffmpeg_module.h"
#include "platform/bass/decode/pcm_wav_decoder.h"
#include "platform/bass/decode/vorbis_decoder.h"
#include "platform/files/file_name_bytes.h"
#include "platform/files/regular_file.h"

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bass::detail {

namespace {

// Picks the decoder of the regular file open on fd (which this takes).
std::unique_ptr<Decoder> openOwned(const QString& fileName, int fd, qint64 size, int& error)
{
    // Only a file that starts with an Ogg page can be Ogg Vorbis; a plain PCM WAV keeps this
    // descriptor, so the library's scan opens such a file once here.
    char magic[4] = {};
    if (::pread(fd, magic, sizeof magic, 0) == qint64(sizeof magic) && std::memcmp(magic, "OggS", 4) == 0) {
        ::close(fd);
        if (IsOggVorbis(fileName))
            return OpenVorbisDecoder(fileName, error);
        return OpenFfmpegDecoder(fileName, error);
    }
    if (auto pcm = OpenPcmWavDecoder(fd, size)) {
        error = BASS_OK;
        return pcm;
    }
    ::close(fd);
    return OpenFfmpegDecoder(fileName, error);
}

}  // namespace

std::unique_ptr<Decoder> OpenDecoder(const QString& fileName, int& error)
{
    // The decoders open the file by name; a pipe or device named like a song would block them
    // for good, so only a regular file gets that far.
    qint64 size = 0;
    const int fd = OpenRegularFile(EncodeFileNameBytes(fileName), O_RDONLY, 0666, &size);
    if (fd < 0) {
        error = BASS_ERROR_FILEOPEN;
        return nullptr;
    }
    return openOwned(fileName, fd, size, error);
}

std::unique_ptr<Decoder> OpenDecoder(const QString& fileName, int fd, int& error)
{
    struct stat st {};
    const int own
        = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (own < 0) {
        error = BASS_ERROR_FILEOPEN;
        return nullptr;
    }
    return openOwned(fileName, own, st.st_size, error);
}

}  // namespace bass::detail
