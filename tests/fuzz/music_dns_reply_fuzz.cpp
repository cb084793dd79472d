// Feeds arbitrary bytes as the fingerprint service's answer to a PUID lookup.
#include "online/identify/music_dns_reply.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ParsePuidReply(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
