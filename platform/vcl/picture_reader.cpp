#include "platform/vcl/picture_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

struct TSignature {
    QByteArray head;
    const char* format;
};

// A reader over `bytes`: with the format named and no guessing when `format` is set, else Qt's
// own guessing. The buffer reads from a shallow copy, so the caller's bytes stay untouched.
class TReader {
public:
    TReader(const QByteArray& bytes, const QByteArray& format) : data_(bytes), buffer_(&data_)
    {
        buffer_.open(QIODevice::ReadOnly);
        reader_.setDevice(&buffer_);
        if (!format.isEmpty()) {
            reader_.setFormat(format);
            reader_.setAutoDetectImageFormat(false);
        }
        reader_.setAutoTransform(false);
    }
    QImageReader& operator*() { return reader_; }
    QImageReader* operator->() { return &reader_; }

private:
    QByteArray data_;
    QBuffer buffer_;
    QImageReader reader_;
};

// Runs `read` on a reader of the named format first and on Qt's guessing reader when that
// gives nothing (`isValid` false) or the format has no name.
template <typename Result, typename Read, typename IsValid>
Result readNamedFirst(const QByteArray& bytes, Read read, IsValid isValid)
{
    const QByteArray format = PictureFormatOf(bytes);
    if (!format.isEmpty()) {
        TReader named(bytes, format);
        Result result = read(*named);
        if (isValid(result))
            return result;
    }
    TReader guessing(bytes, QByteArray());
    return read(*guessing);
}

}  // namespace

QByteArray PictureFormatOf(const QByteArray& head)
{
    static const TSignature signatures[] = {
        {QByteArray::fromHex("FFD8FF"), "jpeg"},
        {QByteArray::fromHex("89504E470D0A1A0A"), "png"},
        {QByteArray("BM"), "bmp"},
        {QByteArray("GIF"), "gif"},
        {QByteArray::fromHex("49492A"), "tiff"},
    };
    for (const TSignature& signature : signatures) {
        if (head.startsWith(signature.head))
            return signature.format;
    }
    return {};
}

QSize ReadPictureSize(const QByteArray& bytes)
{
    return readNamedFirst<QSize>(
        bytes, [](QImageReader& reader) { return reader.size(); },
        [](const QSize& size) { return size.isValid(); });
}

QImage ReadPicture(const QByteArray& bytes)
{
    return readNamedFirst<QImage>(
        bytes, [](QImageReader& reader) { return reader.read(); },
        [](const QImage& image) { return !image.isNull(); });
}

QImage ReadPictureFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ReadPicture(file.readAll());
}
