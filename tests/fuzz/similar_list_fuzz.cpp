// Feeds arbitrary bytes as a reply of the similar-artists service and as a cache file to the
// list parser, and checks that a reply judged worth caching always yields entries.
#include "online/http/url_helpers.h"
#include "online/services/similar_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<TSimilarEntry> entries = ParseSimilarList(ReplyLines(reply));
    if (HasSimilarEntry(reply) && entries.isEmpty())
        std::abort();
    return 0;
}
