#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TBitmap32;
class TMemoryStream;

// One candidate picture of the web cover search or of a folder scan: its encoded bytes (once
// fetched), where they came from, and the small decoded picture and similarity thumbnail made
// from them. A pair belongs to one search on one thread.
class TStreamBitmapPair {
public:
    // A candidate with bytes; the stream becomes the pair's.
    TStreamBitmapPair(const QString& address, const QString& sourceTag, std::unique_ptr<TMemoryStream> stream,
                      const QString& fileName);
    // A candidate or query page known by its address alone (FromAddress set).
    TStreamBitmapPair(const QString& address, const QString& sourceTag);
    ~TStreamBitmapPair();
    TStreamBitmapPair(const TStreamBitmapPair&) = delete;
    TStreamBitmapPair& operator=(const TStreamBitmapPair&) = delete;

    // Appends an address-only pair per address.
    static void AddAddresses(std::vector<std::unique_ptr<TStreamBitmapPair>>& list,
                             const QStringList& addresses, const QString& sourceTag);

    // The CRC-32 of the bytes, computed once; 0 without bytes.
    quint32 GetCrc();
    // Decodes the bytes into Bitmap, at most 128 x 128; kept only when the picture's own width
    // and height are both at least 60. Failures give false and no bitmap (an exception logged).
    bool LoadImage();
    // Makes the 32-pixel similarity thumbnail of Bitmap; false without one.
    bool MakeSimilarityPicture();
    // The rank of the lower-case source tag among gPictureSourceTags; -1 when absent.
    int SourceIndex() const;
    // The address is a web address ("http..." in any case).
    bool IsWebAddress() const;
    void SetFileName(const QString& fileName) { FileName = fileName; }

    qint64 Size = 0;
    QString SourceTag;
    double Score = 0;
    std::unique_ptr<TMemoryStream> Stream;
    quint32 Crc = 0;
    std::unique_ptr<TBitmap32> Bitmap;
    QString Address;
    QString FileName;
    std::unique_ptr<TBitmap32> SimilarityPicture;
    bool FromAddress = false;
    QString PageText;
};
