// Feeds arbitrary bytes, as a whole file, to the ape reader.
#include "tags/ape/ape_tag.h"
#include "tags/toolkit/byte_stream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryByteStream stream(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TAPETag tag;
    tag.ReadFromHandle(stream);
    (void)tag.GetValue(QStringLiteral("title"));
    return 0;
}
