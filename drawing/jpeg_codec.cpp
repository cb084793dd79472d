#include "drawing/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

// libjpeg reports fatal errors through error_exit, which must not return. C++ exceptions may
// not cross its C frames, so every libjpeg call sequence sits in a plain function that catches
// the error with setjmp and holds no object with a destructor across it.
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void errorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Damaged data is shown as far as it decodes; its warnings are not worth a log line.
void outputMessage(j_common_ptr)
{}

void initErrors(ErrorManager& errors)
{
    jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.output_message = outputMessage;
}

// Picks the DCT scale and fills the output dimensions; header already read.
void chooseScale(jpeg_decompress_struct& info, int minWidth, int minHeight)
{
    info.scale_denom = 8;
    const unsigned firstNum = (minWidth <= 0 && minHeight <= 0) ? 8 : 1;
    for (unsigned num = firstNum; num <= 8; ++num) {
        info.scale_num = num;
        jpeg_calc_output_dimensions(&info);
        if (int(info.output_width) >= minWidth && int(info.output_height) >= minHeight) {
            return;
        }
    }
}

bool readHeader(const QByteArray& bytes, TJpegHeader& header)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = &errors.base;
    initErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    header.width = int(info.image_width);
    header.height = int(info.image_height);
    header.rgbDecodable = info.jpeg_color_space != JCS_CMYK && info.jpeg_color_space != JCS_YCCK;
    jpeg_destroy_decompress(&info);
    return true;
}

// Decodes into `pixels`, a picture of exactly `size` that the caller made.
bool decodeInto(const QByteArray& bytes, int minWidth, int minHeight, QImage* pixels)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = &errors.base;
    initErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    chooseScale(info, minWidth, minHeight);
    // In memory a Format_ARGB32 pixel is blue, green, red, alpha on this little-endian system.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    if (int(info.output_width) != pixels->width() || int(info.output_height) != pixels->height()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

struct Destination {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool encodeInto(const QImage* image, int quality, Destination* out)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = &errors.base;
    initErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out->buffer, &out->size);
    info.image_width = JDIMENSION(image->width());
    info.image_height = JDIMENSION(image->height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, though the compressor only reads.
        JSAMPROW row = const_cast<uchar*>(image->constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool ReadJpegHeader(const QByteArray& bytes, TJpegHeader& header)
{
    return !bytes.isEmpty() && readHeader(bytes, header) && header.width > 0 && header.height > 0;
}

QSize JpegDecodeSize(const TJpegHeader& header, int minWidth, int minHeight)
{
    // libjpeg scales each side to ceil(size x n / 8).
    for (int num = (minWidth <= 0 && minHeight <= 0) ? 8 : 1; num <= 8; ++num) {
        const int width = (header.width * num + 7) / 8;
        const int height = (header.height * num + 7) / 8;
        if (width >= minWidth && height >= minHeight) {
            return {width, height};
        }
    }
    return {header.width, header.height};
}

QImage DecodeJpeg(const QByteArray& bytes, int minWidth, int minHeight)
{
    TJpegHeader header;
    if (!ReadJpegHeader(bytes, header) || !header.rgbDecodable) {
        return {};
    }
    QImage pixels(JpegDecodeSize(header, minWidth, minHeight), QImage::Format_ARGB32);
    if (pixels.isNull() || !decodeInto(bytes, minWidth, minHeight, &pixels)) {
        return {};
    }
    return pixels;
}

QByteArray EncodeJpeg(const QImage& image, int quality)
{
    if (image.isNull()) {
        return {};
    }
    const QImage pixels = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    Destination out;
    const bool encoded = encodeInto(&pixels, quality, &out);
    QByteArray bytes;
    if (encoded) {
        bytes = QByteArray(reinterpret_cast<const char*>(out.buffer), qsizetype(out.size));
    }
    std::free(out.buffer);
    return bytes;
}
