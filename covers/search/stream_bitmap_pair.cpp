/*
 * Keeps one candidate picture and derives from its bytes, on request, a CRC-32, a small decoded
 * bitmap and a similarity thumbnail. The order of calls matters: LoadImage reads Stream, and
 * MakeSimilarityPicture needs the Bitmap that LoadImage leaves behind. A pair made from an address
 * alone has no bytes, so its CRC is 0 and LoadImage answers false until Stream is filled.
 */
#include "covers/search/stream_bitmap_pair.h"

#include "covers/store/picture_sources.h"
#include "drawing/bitmap32.h"
#include "drawing/picture_similarity.h"
#include "foundation/files/digests.h"
#include "foundation/files/stream_base.h"
#include "foundation/text/log.h"

#include <exception>

namespace {

constexpr int kDecodedBox = 128;
constexpr int kSmallestPairSide = 60;
constexpr int kPairSimilaritySize = 32;

}  // namespace

TStreamBitmapPair::TStreamBitmapPair(const QString& address, const QString& sourceTag,
                                     std::unique_ptr<TMemoryStream> stream, const QString& fileName)
    : SourceTag(sourceTag), Stream(std::move(stream)), Address(address), FileName(fileName)
{}

TStreamBitmapPair::TStreamBitmapPair(const QString& address, const QString& sourceTag)
    : SourceTag(sourceTag), Address(address), FromAddress(true)
{}

TStreamBitmapPair::~TStreamBitmapPair() = default;

void TStreamBitmapPair::AddAddresses(std::vector<std::unique_ptr<TStreamBitmapPair>>& list,
                                     const QStringList& addresses, const QString& sourceTag)
{
    for (const QString& address : addresses)
        list.push_back(std::make_unique<TStreamBitmapPair>(address, sourceTag));
}

quint32 TStreamBitmapPair::GetCrc()
{
    // Zero also stands for "not computed yet". Once another value is kept, replacing Stream does
    // not change it.
    if (Crc == 0 && Stream)
        Crc = CRC32OfStream(Stream.get());
    return Crc;
}

bool TStreamBitmapPair::LoadImage()
{
    // The old bitmap goes first, so a false answer never leaves the picture of earlier bytes
    // behind.
    Bitmap.reset();
    if (!Stream)
        return false;
    try {
        auto bitmap = std::make_unique<TBitmap32>();
        if (!bitmap->LoadFromStream(*Stream, false, 0, 0.0, 1.0, kDecodedBox, kDecodedBox))
            return false;
        if (bitmap->PictureWidth < kSmallestPairSide || bitmap->PictureHeight < kSmallestPairSide)
            return false;
        Bitmap = std::move(bitmap);
        return true;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("exception in TStreamBitmapPair.LoadImage ") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TStreamBitmapPair::MakeSimilarityPicture()
{
    if (!Bitmap)
        return false;
    try {
        SimilarityPicture = CreateForSimilarity(*Bitmap, kPairSimilaritySize);
        return SimilarityPicture != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

int TStreamBitmapPair::SourceIndex() const
{
    // Only the pair's own tag is lowered here, so an entry of the list must be in lower case to be
    // found.
    return gPictureSourceTags.indexOf(SourceTag.toLower());
}

bool TStreamBitmapPair::IsWebAddress() const
{
    return Address.startsWith(QStringLiteral("http"), Qt::CaseInsensitive);
}
