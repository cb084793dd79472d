// Feeds arbitrary bytes, as a whole file, to the mpeg reader.
#include "tags/mpeg/mpeg_audio.h"
#include "tags/toolkit/byte_stream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryByteStream stream(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TMPEGaudio mpeg;
    mpeg.ReadFromHandle(stream);
    (void)mpeg.GetDuration();
    (void)mpeg.GetBitrate();
    (void)mpeg.GetTitle();
    (void)mpeg.GetTrack();
    return 0;
}
