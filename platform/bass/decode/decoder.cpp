#include "platform/bass/decode/decoder.h"

#include "platform/bass/bass.h"
#include "platform/bass/decode/ffmpeg_module.h"
#include "platform/bass/decode/pcm_wav_decoder.h"
#include "platform/bass/decode/vorbis_decoder.h"
#include "platform/files/file_name_bytes.h"
#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace bass::detail {

std::unique_ptr<Decoder> OpenDecoder(const QString& fileName, int& error)
{
    // The decoders open the file by name; a pipe or device named like a song would block them
    // for good, so only a regular file gets that far.
    const int probe = OpenRegularFile(EncodeFileNameBytes(fileName), O_RDONLY);
    if (probe < 0) {
        error = BASS_ERROR_FILEOPEN;
        return nullptr;
    }
    ::close(probe);
    if (IsOggVorbis(fileName))
        return OpenVorbisDecoder(fileName, error);
    if (auto pcm = OpenPcmWavDecoder(fileName)) {
        error = BASS_OK;
        return pcm;
    }
    return OpenFfmpegDecoder(fileName, error);
}

}  // namespace bass::detail
