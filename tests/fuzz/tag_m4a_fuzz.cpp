// Feeds arbitrary bytes to the MP4 metadata reader as the file image it parses.
#include "tags/mp4/tag_m4a.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> image(data, data + size);
    image.resize(size + 4, 0);  // the zero tail of TTrackFileInfo::ReadFromFile
    TTagM4A tag;
    tag.ParseBuffer(image.data(), image.data() + size);
    return 0;
}
