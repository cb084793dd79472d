// Feeds arbitrary bytes to the Ogg Vorbis reader as a whole file.
#include "tags/ogg/ogg_vorbis.h"
#include "tags/toolkit/byte_stream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryByteStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TOggVorbis ogg;
    if (ogg.ReadFromStream(stream)) {
        ogg.GetDuration();
        ogg.GetBitrate();
    }
    return 0;
}
