/*
 * Builds three tiny pictures in memory: two decoded from hex text, one put together from a text
 * header and raw pixel bytes.
 */
#include "tests/platform/vcl/pictures/picture_samples.h"

namespace picture_samples {

QByteArray redPng3x2()
{
    return QByteArray::fromHex(
        "89504e470d0a1a0a0000000d49484452000000030000000208020000001216f14d0000001049444154789c63f8cf"
        "c000410c70160041d205fb87f0b9480000000049454e44ae426082");
}

QByteArray gif2x2()
{
    return QByteArray::fromHex("474946383961020002008000"
                               "00ff000000000021f904000000"
                               "00002c00000000020002000002028451003b");
}

QByteArray greenPpm2x2()
{
    QByteArray bytes("P6\n2 2\n255\n");
    // The length is passed because the pixel starts with a zero byte, where a plain C string would
    // end.
    for (int i = 0; i < 4; ++i)
        bytes.append("\x00\xff\x00", 3);
    return bytes;
}

}  // namespace picture_samples
