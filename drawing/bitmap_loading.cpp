/*
 * Brings encoded pictures into a bitmap, writes bitmaps out again, and offers helpers that size or
 * copy them. File and stream loads gather the bytes and meet in loadFromBytes, which checks them,
 * opens the picture and either keeps it deferred or hands it to LoadFromPlusImage to crop, fit and
 * decode. loadFromBytes starts with Empty and calls it again on failure, so whatever describes the
 * loaded picture has to be set after that first call. The savers encode in memory first, so a
 * failed encode writes nothing to the stream.
 */
#include "drawing/bitmap_loading.h"

#include "drawing/bitmap_sizes.h"
#include "drawing/jpeg_codec.h"
#include "drawing/picture_bytes.h"
#include "drawing/plus_image.h"
#include "foundation/files/stream_base.h"
#include "foundation/text/log.h"
#include "platform/files/named_file.h"
#include "platform/vcl/picture_reader.h"

#include <QBuffer>
#include <QImageWriter>

#include <exception>
#include <stdexcept>

namespace {

// Smaller input is refused before its header is looked at.
constexpr qint64 kMinimumPictureBytes = 50;
constexpr int kJpegQuality = 90;
// JPEG has no alpha: transparent pixels are stored as they look on white.
constexpr TColor32 kJpegBackground = kWhite32;

QString exceptionText(const std::exception& e)
{
    return QString::fromLocal8Bit(e.what());
}

// Hex of at most eight leading bytes for the log, without padding: FF D8 FF E0 00 10 gives
// "ffd8ffe0010". The uchar cast keeps bytes from 0x80 up from turning negative where char is
// signed.
QString headerHex(const QByteArray& bytes)
{
    QString text;
    for (int i = 0; i < 8 && i < bytes.size(); ++i) {
        text += QString::number(uchar(bytes[i]), 16);
    }
    return text;
}

// Encodes the pixels as MimeType; empty when no encoder has that type.
QByteArray encodePicture(const QImage& pixels, const QString& mimeType)
{
    if (mimeType == QStringLiteral("image/jpeg")) {
        return EncodeJpeg(FlattenOnColor(pixels, kJpegBackground), kJpegQuality);
    }
    const QList<QByteArray> types = QImageWriter::supportedMimeTypes();
    if (!types.contains(mimeType.toLatin1())) {
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray());
    // A MIME type can belong to several Qt formats; the first one listed is used.
    const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(mimeType.toLatin1());
    writer.setFormat(formats.isEmpty() ? QByteArray() : formats.first());
    if (!writer.write(pixels)) {
        return {};
    }
    return bytes;
}

}  // namespace

bool TBitmap32::LoadFromImageFile(const QString& Path, int BoxW, int Margin, bool Deferred, double MaxZoom,
                                  double Tolerance, int BoxH)
{
    Empty();
    bool loaded = false;
    try {
        TPictureBytes file;
        if (file.ReadFile(Path)) {
            if (file.Bytes().size() < kMinimumPictureBytes) {
                LogError(QStringLiteral("Imagefile too small:") + Path);
            } else {
                // A deferred picture still needs its bytes after `file` is destroyed, so it gets
                // an owned copy. An immediate decode finishes while `file` is alive and can use
                // the bytes in place.
                loaded = loadFromBytes(Deferred ? file.OwnedCopy() : file.Bytes(), Deferred, Margin,
                                       Tolerance, MaxZoom, BoxH, BoxW);
            }
        }
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception in LoadFromImageFile: ") + Path);
        loaded = false;
    }
    if (loaded) {
        // Set only now, because the Empty inside loadFromBytes clears the name.
        SourceFileName = Path;
    } else {
        LogWarning(QStringLiteral("failed to load image: ") + Path);
        Empty();
    }
    return loaded;
}

bool TBitmap32::LoadFromStream(TStream& Stream, bool Deferred, int Margin, double Tolerance, double MaxZoom,
                               int BoxH, int BoxW)
{
    Empty();
    TPictureBytes bytes;
    try {
        // A stream too small to hold a picture is not read; the byte checks refuse it.
        if (Stream.Size() >= kMinimumPictureBytes) {
            bytes.ReadStream(Stream);
        }
    } catch (const std::exception& e) {
        LogError(QStringLiteral("exception in LoadFromStream: ") + exceptionText(e));
        LogWarning(QStringLiteral("failed to load image from stream!"));
        // The bitmap is still empty from the call at the top, so nothing has to be undone.
        return false;
    }
    // A deferred picture outlives the call, and the stream stays the caller's.
    return loadFromBytes(Deferred ? bytes.OwnedCopy() : bytes.Bytes(), Deferred, Margin, Tolerance, MaxZoom,
                         BoxH, BoxW);
}

// The part of LoadFromStream after the bytes are in memory (LoadFromImageFile joins here).
bool TBitmap32::loadFromBytes(const QByteArray& bytes, bool deferred, int margin, double tolerance,
                              double maxZoom, int boxH, int boxW)
{
    Empty();
    bool loaded = false;
    try {
        // The lambda lets each check leave early while every failure shares the warning and the
        // Empty below.
        loaded = [&] {
            if (bytes.size() < kMinimumPictureBytes) {
                LogError(QStringLiteral("Stream too small"));
                return false;
            }
            // The loaders accept the formats named by their first bytes.
            if (PictureFormatOf(bytes).isEmpty()) {
                LogError(QStringLiteral("Invalid image stream header:") + headerHex(bytes));
                return false;
            }
            FileSize = bytes.size();
            std::shared_ptr<const TPlusImage> picture = TPlusImage::Open(bytes);
            if (!picture) {
                LogError(QStringLiteral("Error creating image file:"));
                return false;
            }
            PictureWidth = picture->Width();
            PictureHeight = picture->Height();
            // The reported size is enough to refuse the picture before pixel memory is allocated.
            // LoadFromPlusImage repeats the test on what is left after the margin is cut.
            if (PictureWidth <= 4 || PictureHeight <= 4) {
                return false;
            }
            if (!deferred) {
                return LoadFromPlusImage(*picture, boxW, margin, 0, 0, tolerance, maxZoom, boxH);
            }
            // Without a full box the display size is the picture's own. With one, FitSize may also
            // enlarge, whereas the decode above uses the box only for a picture that exceeds it:
            // 100 x 100 in a 500 x 500 box with maxZoom 2 and tolerance 0 is shown at 200 x 200.
            int width = PictureWidth;
            int height = PictureHeight;
            if (boxW > 0 && boxH > 0) {
                int offsetX = 0;
                int offsetY = 0;
                FitSize(PictureWidth, PictureHeight, boxW, boxH, tolerance, maxZoom, width, height, offsetX,
                        offsetY);
            }
            SetDeferred(std::move(picture), width, height, false);
            return true;
        }();
    } catch (const std::exception& e) {
        LogError(QStringLiteral("exception in LoadFromStream: ") + exceptionText(e));
        loaded = false;
    }
    if (!loaded) {
        LogWarning(QStringLiteral("failed to load image from stream!"));
        Empty();
    }
    return loaded;
}

bool TBitmap32::LoadFromPlusImage(const TPlusImage& Picture, int BoxW, int Margin, int FitH, int FitW,
                                  double Tolerance, double MaxZoom, int BoxH)
{
    try {
        // A margin of 10 on a 100 x 80 picture leaves 80 x 60, read from (10, 10) by DrawInto
        // below. Clamping at 0 makes a margin larger than the picture fail the size test.
        int width = std::max(0, Picture.Width() - 2 * Margin);
        int height = std::max(0, Picture.Height() - 2 * Margin);
        if (width < 5 || height < 5) {
            LogError(QStringLiteral("Image too small1"));
            return false;
        }
        PictureWidth = width;
        PictureHeight = height;
        int offsetX = 0;
        int offsetY = 0;
        // A forced fit goes first and may enlarge up to MaxZoom. The box is used only when a side
        // exceeds it; with neither, the cropped size stands.
        if (FitW > 0 && FitH > 0) {
            FitSize(PictureWidth, PictureHeight, FitW, FitH, Tolerance, MaxZoom, width, height, offsetX,
                    offsetY);
        } else if (BoxW > 0 && BoxH > 0 && (width > BoxW || height > BoxH)) {
            FitSize(PictureWidth, PictureHeight, BoxW, BoxH, Tolerance, MaxZoom, width, height, offsetX,
                    offsetY);
        }
        // Fitting can flatten a long picture: 1000 x 20 into 100 x 100 with Tolerance 0 gives 100
        // x 2, which is refused here.
        if (width < 4 || height < 4) {
            LogError(QStringLiteral("image too small2"));
            return false;
        }
        // The product is taken in 64 bits because two int sides can overflow an int. Testing
        // before SetSize means that an excessive size is not allocated.
        if (qint64(width) * height > kMaxPicturePixels) {
            LogError(QStringLiteral("image too big"));
            return false;
        }
        SetSize(width, height);
        // SetSize signals a failed allocation by leaving no pixels, so this must be tested before
        // drawing.
        if (Image().isNull()) {
            LogError(QStringLiteral("out of memory for bitmap32"));
            return false;
        }
        return Picture.DrawInto(
            Image(), QRect(0, 0, width, height),
            QRectF(Margin, Margin, Picture.Width() - 2 * Margin, Picture.Height() - 2 * Margin));
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception in LoadFromPlusImage"));
    }
    return false;
}

bool TBitmap32::SaveToPlusStream(TStream& Stream, const QString& MimeType)
{
    // A deferred bitmap has a size but no pixels, so the null test refuses it as well.
    if (qint64(width_) * height_ <= 1 || image_.isNull()) {
        return false;
    }
    try {
        const QByteArray bytes = encodePicture(image_, MimeType);
        if (bytes.isEmpty()) {
            return false;
        }
        Stream.WriteBuffer(bytes.constData(), bytes.size());
        return true;
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception in SaveToPlusStream"));
    }
    return false;
}

bool TBitmap32::SaveToJPEGFile(const QString& Path)
{
    if (qint64(width_) * height_ <= 1 || image_.isNull()) {
        return false;
    }
    if (Path.toLower().endsWith(QStringLiteral(".bmp"))) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image_.save(&buffer, "BMP");
        return WriteNewNamedFile(Path, bytes);
    }
    try {
        const QByteArray bytes = EncodeJpeg(FlattenOnColor(image_, kJpegBackground), kJpegQuality);
        // An empty encoding stops here, before WriteNewNamedFile could create an empty file.
        return !bytes.isEmpty() && WriteNewNamedFile(Path, bytes);
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception in SaveToJPEGFile: ") + Path);
    }
    return false;
}

// FileSize is set as soon as the bytes are read, so it can hold the real size even when the answer
// is false. Width and Height are written only once the picture has opened.
bool GetImageFileInfo(const QString& Path, qint64& Width, qint64& Height, qint64& FileSize)
{
    try {
        // The size of what was read: the name is opened by its bytes, which QFileInfo cannot do.
        FileSize = 0;
        TPictureBytes file;
        if (!file.ReadFile(Path)) {
            return false;
        }
        FileSize = file.Bytes().size();
        if (FileSize == 0) {
            return false;
        }
        const std::shared_ptr<const TPlusImage> picture = TPlusImage::Open(file.Bytes());
        if (!picture) {
            return false;
        }
        Width = picture->Width();
        Height = picture->Height();
        return true;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("exception (") + exceptionText(e) + QStringLiteral(") getting image info:")
                 + Path);
    }
    return false;
}

std::unique_ptr<TBitmap32> LoadSizedImage(const QString& Path, int BoxW, int BoxH, int Margin, int MinW,
                                          int MinH, bool Deferred, TStretchFilter StretchFilter,
                                          double MaxZoom, double Tolerance)
{
    auto bitmap = std::make_unique<TBitmap32>();
    // The minimums apply to the size after fitting, not the size in the file: 1000 x 500 loaded
    // into 200 x 200 with Tolerance 0 becomes 200 x 100 and fails a MinH of 120. The fixed 2.0
    // limits this load; the caller's MaxZoom counts only in the resize below.
    if (!bitmap->LoadFromImageFile(Path, BoxW, Margin, Deferred, 2.0, Tolerance, BoxH)
        || bitmap->Width() < MinW || bitmap->Height() < MinH) {
        return nullptr;
    }
    if (bitmap->Deferred()) {
        return bitmap;
    }
    // The margin is 0 because decoding has already cut it off. A null answer means that the loaded
    // bitmap is itself the result.
    std::unique_ptr<TBitmap32> resized
        = ResizeToBox(*bitmap, BoxW, BoxH, 0, StretchFilter, MaxZoom, Tolerance);
    // The moves are required: a conditional over two named unique_ptrs would otherwise try to copy
    // one.
    return resized ? std::move(resized) : std::move(bitmap);
}

std::unique_ptr<TBitmap32> CopyBitmap(TBitmap32& Source, bool KeepDeferred)
{
    auto copy = std::make_unique<TBitmap32>();
    if (KeepDeferred && Source.HasGdiImage()) {
        // Marked as shared, the picture still counts as the source's, and emptying the copy merely
        // drops its reference.
        copy->SetDeferred(Source.GdiImage(), Source.Width(), Source.Height(), true);
        copy->CopyPictureInfo(Source);
    } else {
        // Assign leaves out the picture information, so only the deferred branch carries it over.
        copy->Assign(Source);
    }
    return copy;
}

void SaveGraphicAsBitmap(const QImage& Graphic, TStream& Stream)
{
    try {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The tests stop at the first failure, and the throw sends each of them to the one log
        // entry below.
        if (Graphic.isNull() || !buffer.open(QIODevice::WriteOnly) || !Graphic.save(&buffer, "BMP"))
            throw std::runtime_error("bitmap not written");
        Stream.WriteBuffer(bytes.constData(), bytes.size());
    } catch (const std::exception&) {
        LogError(QStringLiteral("Bitmap: Error saving from stream"));
    }
}
