#pragma once

#include "drawing/blending.h"
#include "drawing/color32.h"
#include "drawing/resampler.h"
#include "platform/vcl/canvas.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <mutex>

class TPlusImage;
class TStream;

// The 32-bit bitmap every picture of the program lives in: Format_ARGB32 pixels (straight
// alpha, 0xAARRGGBB) with the settings that decide how it is drawn onto another bitmap, the
// information about the file it came from, and a deferred mode in which it holds only the
// encoded picture and decodes it when drawn.
//
// One thread owns a bitmap for changes. Drawing a bitmap onto others may happen from several
// threads at once (a shared deferred cover drawn by the window and a worker): the draw takes the
// bitmap's own lock, under which a deferred picture decodes or renders its cached copy.
class TBitmap32 {
public:
    TBitmap32();
    ~TBitmap32();
    TBitmap32(const TBitmap32&) = delete;
    TBitmap32& operator=(const TBitmap32&) = delete;

    // --- Size and pixels -------------------------------------------------------------------
    // The display size: of the pixels, or in deferred mode the size the picture is drawn at.
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }
    // New pixel memory of width x height, all transparent black (0); leaves deferred mode.
    // A size that cannot be allocated leaves the bitmap 0 x 0.
    void SetSize(int width, int height);
    void Clear(TColor32 color);
    // Releases a deferred picture (the shared ones only dropped), clears the source file name,
    // picture size, file size and fitted size, and sets the size to 0 x 0.
    void Empty();
    // Pixels, valid until the size changes. Null without pixel memory.
    TColor32* ScanLine(int y) { return reinterpret_cast<TColor32*>(image_.scanLine(y)); }
    const TColor32* ScanLine(int y) const
    {
        return reinterpret_cast<const TColor32*>(image_.constScanLine(y));
    }
    TColor32 Pixel(int x, int y) const { return ScanLine(y)[x]; }
    void SetPixel(int x, int y, TColor32 color) { ScanLine(y)[x] = color; }
    // The pixels as a picture Qt can paint on (null in deferred mode).
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    // A canvas over the pixels, with the bitmap's own font (text outputs draw through it).
    vcl::TCanvas& Canvas() { return canvas_; }
    // Takes over pixels (converted to Format_ARGB32) and leaves deferred mode.
    void SetImage(const QImage& image);
    // Pixels, size and drawing settings of `source` (a deferred source decodes at its display
    // size, which is why the source is not const); the picture information is not copied (see
    // CopyPictureInfo).
    void Assign(TBitmap32& source);

    // --- Drawing onto another bitmap ---------------------------------------------------------
    // Draws `srcRect` of this bitmap (its own pixels; picture pixels in deferred mode) into
    // `dstRect` of `target`, stretched with StretchFilter when the sizes differ, copied or
    // blended by DrawMode and MasterAlpha. Deferred bitmaps render their picture.
    void DrawTo(TBitmap32& target, const QRect& dstRect, const QRect& srcRect);
    void DrawTo(TBitmap32& target, const QRect& dstRect);
    void DrawTo(TBitmap32& target, int x, int y);

    TStretchFilter StretchFilter = sfNearest;
    TDrawMode DrawMode = dmOpaque;
    int MasterAlpha = 255;

    // --- Picture information ---------------------------------------------------------------
    // The file of the last successful LoadFromImageFile.
    QString SourceFileName;
    // The picture's size in its file, or once decoded with a margin that size less the margins.
    int PictureWidth = 0;
    int PictureHeight = 0;
    // Bytes of the file or stream last loaded.
    qint64 FileSize = 0;
    // Where a picture drawn fitted into this bitmap lies inside it; a fitted size of 0 stands
    // for the bitmap's own.
    int MarginLeft = 0;
    int MarginTop = 0;
    int FittedWidth = 0;
    int FittedHeight = 0;

    int GetFittedWidth() const { return FittedWidth != 0 ? FittedWidth : width_; }
    int GetFittedHeight() const { return FittedHeight != 0 ? FittedHeight : height_; }
    void CopyPictureInfo(const TBitmap32& source);

    // --- Deferred picture --------------------------------------------------------------------
    bool Deferred() const { return deferred_; }
    // The picture belongs to another bitmap whose deferred copy this is.
    bool SharedPicture() const { return sharedPicture_; }
    bool HasGdiImage() const { return gdiImage_ != nullptr; }
    // The kept picture and, through it, its encoded bytes (the image stream). Shared with
    // deferred copies; the pointer keeps it alive for as long as any copy draws it.
    const std::shared_ptr<const TPlusImage>& GdiImage() const { return gdiImage_; }
    // Makes this bitmap a deferred picture of display size width x height.
    void SetDeferred(std::shared_ptr<const TPlusImage> picture, int width, int height, bool shared);

    // --- Loading and saving (bitmap_loading.cpp) ----------------------------------------------
    // Reads a picture file and decodes it (or keeps it deferred). Failures are logged, never
    // raised; false leaves the bitmap empty. With no box (-1) and no margin the picture decodes
    // at its own size. Any thread, on a bitmap it owns.
    bool LoadFromImageFile(const QString& Path, int BoxW = -1, int Margin = 0, bool Deferred = false,
                           double MaxZoom = 2.0, double Tolerance = 0.0, int BoxH = -1);
    // Loads the whole content of `Stream` (from its start). The bitmap keeps its own shared
    // copy of the bytes when deferred, so the stream stays the caller's.
    bool LoadFromStream(TStream& Stream, bool Deferred, int Margin, double Tolerance, double MaxZoom,
                        int BoxH, int BoxW);
    // Decodes `Picture` into this bitmap's pixels, cropped by Margin and fitted (never enlarged
    // into the box; FitW x FitH forces a fit).
    bool LoadFromPlusImage(const TPlusImage& Picture, int BoxW, int Margin, int FitH, int FitW,
                           double Tolerance, double MaxZoom, int BoxH);
    // Encodes the pixels with the encoder of MimeType ("image/jpeg" at quality 90, transparent
    // pixels composited over white; "image/png", "image/bmp", ...) and writes them at the
    // stream's position. False, with nothing written, for one pixel or less or an unknown type.
    bool SaveToPlusStream(TStream& Stream, const QString& MimeType);
    // Writes a new file: a Windows bitmap for a ".bmp" name, JPEG at quality 90 otherwise.
    // Never overwrites: false when Path exists.
    bool SaveToJPEGFile(const QString& Path);

private:
    void drawPixels(TBitmap32& target, const QRect& dstRect, const QRect& srcRect);
    void drawDeferred(TBitmap32& target, const QRect& dstRect, const QRect& srcRect);
    bool renderInto(QImage& target, const QRect& targetRect, const QRect& srcRect);
    bool loadFromBytes(const QByteArray& bytes, bool deferred, int margin, double tolerance, double maxZoom,
                       int boxH, int boxW);

    QImage image_;
    vcl::TCanvas canvas_ {&image_};
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<const TPlusImage> gdiImage_;
    bool deferred_ = false;
    bool sharedPicture_ = false;
    // A deferred picture rendered at one small size, kept for repeated draws at that size.
    QImage cachedRendering_;
    // Recursive: a deferred draw resizes the bitmap it is drawing, which draws it again.
    std::recursive_mutex drawLock_;
};
