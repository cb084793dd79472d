#include "platform/bass/decode/decoder.h"

#include "platform/bass/bass.h"
#include "platform/bass/decode/ffmpeg_module.h"
#include "platform/bass/decode/pcm_wav_decoder.h"
#include "platform/bass/decode/vorbis_decoder.h"

namespace bass::detail {

std::unique_ptr<Decoder> OpenDecoder(const QString& fileName, int& error)
{
    if (IsOggVorbis(fileName))
        return OpenVorbisDecoder(fileName, error);
    if (auto pcm = OpenPcmWavDecoder(fileName)) {
        error = BASS_OK;
        return pcm;
    }
    return OpenFfmpegDecoder(fileName, error);
}

}  // namespace bass::detail
