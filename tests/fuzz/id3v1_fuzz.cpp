// Feeds arbitrary bytes, as a whole file, to the id3v1 reader.
#include "tags/id3v1/id3v1_tag.h"
#include "tags/toolkit/byte_stream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryByteStream stream(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TID3v1 tag;
    tag.ReadFromHandle(stream);
    (void)tag.GetTitle();
    (void)tag.EndTagsSize();
    return 0;
}
