// Feeds arbitrary bytes to the AAC header reader (with its ID3 and APE tags) as a whole file.
#include "tags/aac/aac_file.h"
#include "tags/toolkit/byte_stream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryByteStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TAACfile aac;
    if (aac.ReadFromStream(stream))
        aac.GetDuration();
    return 0;
}
