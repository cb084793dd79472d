// Feeds arbitrary bytes to the FLAC reader as a whole file.
#include "tags/flac/flac_file.h"
#include "tags/toolkit/byte_stream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryByteStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TFLACfile flac;
    if (flac.ReadFromStream(stream))
        flac.GetDuration();
    return 0;
}
