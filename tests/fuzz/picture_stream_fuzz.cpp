// Feeds arbitrary bytes as a picture in a stream to the 32-bit bitmap, decoded at its own size
// and fitted into a 90-pixel box: no input may crash, and a boxed picture never comes out
// larger than its box.
#include "drawing/bitmap32.h"
#include "foundation/files/stream_base.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream stream;
    stream.WriteBuffer(data, qint64(size));

    TBitmap32 full;
    full.LoadFromStream(stream, false, 0, 0.0, 2.0, -1, -1);

    TBitmap32 boxed;
    if (boxed.LoadFromStream(stream, false, 0, 0.0, 2.0, 90, 90)
        && (boxed.Width() > 90 || boxed.Height() > 90))
        std::abort();
    return 0;
}
