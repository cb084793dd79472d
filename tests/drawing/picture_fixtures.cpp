/*
 * Makes small test pictures in memory, as raw images or as encoded bytes, and measures how much
 * memory a piece of work needs. The encoders that Qt lacks are written by hand, byte by byte, so
 * field order and byte order must follow the GIF and PNG formats exactly. The memory measurement
 * works only on a system with a /proc folder and depends on its order of steps: reset the peak,
 * read the starting size, run the work, read the peak.
 */
#include "tests/drawing/picture_fixtures.h"

#include "tests/support/files.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <zlib.h>

QImage solidPicture(int width, int height, TColor32 color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QByteArray encodePicture(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QByteArray gifPicture(int width, int height, TColor32 color)
{
    QByteArray gif("GIF89a");
    // GIF stores its numbers low byte first, so 300 becomes 0x2C, 0x01; values above 65535 do not
    // fit.
    auto add16 = [&gif](int value) {
        gif.append(char(value & 0xFF));
        gif.append(char(value >> 8));
    };
    add16(width);
    add16(height);
    gif.append(char(0x81));  // global colour table of 4 entries (2 bits)
    gif.append(2, '\0');
    gif.append(char(RedComponent(color)));
    gif.append(char(GreenComponent(color)));
    gif.append(char(BlueComponent(color)));
    // The colour given takes entry 0; these nine bytes fill the other three entries with black.
    gif.append(9, '\0');
    gif.append(',');
    add16(0);
    add16(0);
    add16(width);
    add16(height);
    gif.append('\0');
    gif.append(char(2));  // minimum code size
    // With a minimum code size of 2, codes 0 to 3 are the colours, so clear and end are 4 and 5,
    // and codes start at 3 bits.
    constexpr int kClear = 4;
    constexpr int kEnd = 5;
    QByteArray data;
    quint32 bits = 0;
    int bitCount = 0;
    // Packs codes from the lowest bit up. Codes 4, 0, 0 make nine bits: the byte 0x04 goes out and
    // one bit waits.
    auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    // The second pixel after a clear adds table entry 6. A third would add entry 7 and make the
    // decoder go on to 4-bit codes, so the table is cleared first.
    for (int i = 0; i < width * height; ++i) {
        if (i % 2 == 0) {
            put(kClear);
        }
        put(0);
    }
    put(kEnd);
    if (bitCount > 0) {
        data.append(char(bits & 0xFF));
    }
    // Each block begins with its length in one byte, hence at most 255 bytes of data.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append('\0');
    gif.append(';');
    return gif;
}

QString writePictureFile(const QString& name, const QByteArray& bytes)
{
    return zv::test::writeFile(QStringLiteral("pictures/") + name, bytes);
}

namespace {

// The length counts the data alone, while the checksum covers the type and the data. The type must
// have four characters.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk;
    uchar length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    chunk.append(reinterpret_cast<const char*>(length), 4);
    const QByteArray body = QByteArray(type, 4) + data;
    chunk.append(body);
    uchar crc[4];
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), crc);
    chunk.append(reinterpret_cast<const char*>(crc), 4);
    return chunk;
}

}  // namespace

QByteArray pngHeaderOnly(int width, int height)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8;  // bit depth
    header[9] = 6;  // RGBA
    const QByteArray emptyBlock = QByteArray::fromHex("789c030000000001");
    return QByteArray::fromHex("89504E470D0A1A0A") + pngChunk("IHDR", header) + pngChunk("IDAT", emptyBlock)
        + pngChunk("IEND", {});
}

namespace {

// Gives the number that follows the key, or -1 when the file or the key is not found. The key
// includes its colon, so a longer name with the same beginning does not match.
qint64 statusValueKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

}  // namespace

qint64 peakMemoryGrowth(const std::function<void()>& work)
{
    // Writing 5 to clear_refs sets the peak (VmHWM) back to the current resident size.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) {
        return -1;
    }
    // QFile buffers what is written, so closing it is what hands the 5 over; this must come before
    // the starting size is read.
    clear.close();
    const qint64 before = statusValueKb("VmRSS:");
    work();
    const qint64 peak = statusValueKb("VmHWM:");
    if (before < 0 || peak < 0) {
        return -1;
    }
    // Both values are in units of 1024 bytes: a rise from 5000 to 5100 gives 102400.
    return (peak - before) * 1024;
}
