#include "drawing/jpeg_codec.h"

#include "platform/runtime/runtime_library.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

// libjpeg reports fatal errors through error_exit, which must not return. C++ exceptions may
// not cross its C frames, so every libjpeg call sequence sits in a plain function that catches
// the error with setjmp and holds no object with a destructor across it.
namespace {

// libjpeg is opened at the first picture that needs it: a start shows none of its own. The
// library opened must be the one the headers describe (its structures' sizes are checked).
static_assert(JPEG_LIB_VERSION == 62, "the headers are not those of libjpeg.so.62");

struct TJpegCalls {
    decltype(&::jpeg_std_error) StdError = nullptr;
    decltype(&::jpeg_CreateDecompress) CreateDecompress = nullptr;
    decltype(&::jpeg_CreateCompress) CreateCompress = nullptr;
    decltype(&::jpeg_destroy_decompress) DestroyDecompress = nullptr;
    decltype(&::jpeg_destroy_compress) DestroyCompress = nullptr;
    decltype(&::jpeg_mem_src) MemSrc = nullptr;
    decltype(&::jpeg_mem_dest) MemDest = nullptr;
    decltype(&::jpeg_read_header) ReadHeader = nullptr;
    decltype(&::jpeg_calc_output_dimensions) CalcOutputDimensions = nullptr;
    decltype(&::jpeg_start_decompress) StartDecompress = nullptr;
    decltype(&::jpeg_read_scanlines) ReadScanlines = nullptr;
    decltype(&::jpeg_finish_decompress) FinishDecompress = nullptr;
    decltype(&::jpeg_set_defaults) SetDefaults = nullptr;
    decltype(&::jpeg_set_quality) SetQuality = nullptr;
    decltype(&::jpeg_start_compress) StartCompress = nullptr;
    decltype(&::jpeg_write_scanlines) WriteScanlines = nullptr;
    decltype(&::jpeg_finish_compress) FinishCompress = nullptr;
};

// The bound library, or nullptr when it cannot be had (said in the log once): no JPEG picture
// is then read or written.
const TJpegCalls* Jpeg()
{
    return BoundCalls<TJpegCalls>(
        "libjpeg.so.62", "Reading and writing JPEG pictures", [](TRuntimeLibrary& library, TJpegCalls& c) {
            return library.Bind("jpeg_std_error", c.StdError)
                && library.Bind("jpeg_CreateDecompress", c.CreateDecompress)
                && library.Bind("jpeg_CreateCompress", c.CreateCompress)
                && library.Bind("jpeg_destroy_decompress", c.DestroyDecompress)
                && library.Bind("jpeg_destroy_compress", c.DestroyCompress)
                && library.Bind("jpeg_mem_src", c.MemSrc) && library.Bind("jpeg_mem_dest", c.MemDest)
                && library.Bind("jpeg_read_header", c.ReadHeader)
                && library.Bind("jpeg_calc_output_dimensions", c.CalcOutputDimensions)
                && library.Bind("jpeg_start_decompress", c.StartDecompress)
                && library.Bind("jpeg_read_scanlines", c.ReadScanlines)
                && library.Bind("jpeg_finish_decompress", c.FinishDecompress)
                && library.Bind("jpeg_set_defaults", c.SetDefaults)
                && library.Bind("jpeg_set_quality", c.SetQuality)
                && library.Bind("jpeg_start_compress", c.StartCompress)
                && library.Bind("jpeg_write_scanlines", c.WriteScanlines)
                && library.Bind("jpeg_finish_compress", c.FinishCompress);
        });
}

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

void initErrors(const TJpegCalls& jpeg, ErrorManager& errors)
{
    jpeg.StdError(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.output_message = outputMessage;
}

// Picks the DCT scale and fills the output dimensions; header already read.
void chooseScale(const TJpegCalls& jpeg, jpeg_decompress_struct& info, int minWidth, int minHeight)
{
    info.scale_denom = 8;
    const unsigned firstNum = (minWidth <= 0 && minHeight <= 0) ? 8 : 1;
    for (unsigned num = firstNum; num <= 8; ++num) {
        info.scale_num = num;
        jpeg.CalcOutputDimensions(&info);
        if (int(info.output_width) >= minWidth && int(info.output_height) >= minHeight) {
            return;
        }
    }
}

bool readHeader(const TJpegCalls& jpeg, const QByteArray& bytes, TJpegHeader& header)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = &errors.base;
    initErrors(jpeg, errors);
    if (setjmp(errors.jump)) {
        jpeg.DestroyDecompress(&info);
        return false;
    }
    jpeg.CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg.MemSrc(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                static_cast<unsigned long>(bytes.size()));
    jpeg.ReadHeader(&info, TRUE);
    header.width = int(info.image_width);
    header.height = int(info.image_height);
    header.rgbDecodable = info.jpeg_color_space != JCS_CMYK && info.jpeg_color_space != JCS_YCCK;
    jpeg.DestroyDecompress(&info);
    return true;
}

// Decodes into `pixels`, a picture of exactly `size` that the caller made.
bool decodeInto(const TJpegCalls& jpeg, const QByteArray& bytes, int minWidth, int minHeight, QImage* pixels)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = &errors.base;
    initErrors(jpeg, errors);
    if (setjmp(errors.jump)) {
        jpeg.DestroyDecompress(&info);
        return false;
    }
    jpeg.CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg.MemSrc(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                static_cast<unsigned long>(bytes.size()));
    jpeg.ReadHeader(&info, TRUE);
    chooseScale(jpeg, info, minWidth, minHeight);
    // In memory a Format_ARGB32 pixel is blue, green, red, alpha on this little-endian system.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg.StartDecompress(&info);
    if (int(info.output_width) != pixels->width() || int(info.output_height) != pixels->height()) {
        jpeg.DestroyDecompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels->scanLine(int(info.output_scanline));
        jpeg.ReadScanlines(&info, &row, 1);
    }
    jpeg.FinishDecompress(&info);
    jpeg.DestroyDecompress(&info);
    return true;
}

struct Destination {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool encodeInto(const TJpegCalls& jpeg, const QImage* image, int quality, Destination* out)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = &errors.base;
    initErrors(jpeg, errors);
    if (setjmp(errors.jump)) {
        jpeg.DestroyCompress(&info);
        return false;
    }
    jpeg.CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg.MemDest(&info, &out->buffer, &out->size);
    info.image_width = JDIMENSION(image->width());
    info.image_height = JDIMENSION(image->height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg.SetDefaults(&info);
    jpeg.SetQuality(&info, quality, TRUE);
    jpeg.StartCompress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, though the compressor only reads.
        JSAMPROW row = const_cast<uchar*>(image->constScanLine(int(info.next_scanline)));
        jpeg.WriteScanlines(&info, &row, 1);
    }
    jpeg.FinishCompress(&info);
    jpeg.DestroyCompress(&info);
    return true;
}

}  // namespace

bool ReadJpegHeader(const QByteArray& bytes, TJpegHeader& header)
{
    const TJpegCalls* jpeg = bytes.isEmpty() ? nullptr : Jpeg();
    return jpeg && readHeader(*jpeg, bytes, header) && header.width > 0 && header.height > 0;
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
    // The header was read, so the library is there.
    if (pixels.isNull() || !decodeInto(*Jpeg(), bytes, minWidth, minHeight, &pixels)) {
        return {};
    }
    return pixels;
}

QByteArray EncodeJpeg(const QImage& image, int quality)
{
    const TJpegCalls* jpeg = image.isNull() ? nullptr : Jpeg();
    if (!jpeg) {
        return {};
    }
    const QImage pixels = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    Destination out;
    const bool encoded = encodeInto(*jpeg, &pixels, quality, &out);
    QByteArray bytes;
    if (encoded) {
        bytes = QByteArray(reinterpret_cast<const char*>(out.buffer), qsizetype(out.size));
    }
    std::free(out.buffer);
    return bytes;
}
