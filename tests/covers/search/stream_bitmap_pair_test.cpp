/*
 * Checks candidate cover pictures from the moment they are held as bytes in memory to their place
 * in an album's vault. A small helper wraps picture bytes in a stream and a pair, and the first
 * tests ask that pair for its decoded bitmap, CRC and source number. The last test hands three
 * loaded and scored candidates to the image manager and looks at the files left on disk. It needs
 * a images folder of its own, so its fixture swaps the global one and puts it back afterwards.
 */
#include "covers/search/stream_bitmap_pair.h"
#include "covers/store/full_image_manager.h"
#include "drawing/bitmap32.h"
#include "foundation/files/digests.h"
#include "foundation/files/stream_base.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "tests/covers/cover_test_files.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using zv::test::readFile;

using covers_test::pictureBytes;

// The pair takes over the stream, which is handed on just as the write left it, without a seek
// back to the start.
std::unique_ptr<TStreamBitmapPair> candidate(const QByteArray& bytes, const char* address, const char* tag)
{
    auto stream = std::make_unique<TMemoryStream>();
    stream->Write(bytes.constData(), bytes.size());
    return std::make_unique<TStreamBitmapPair>(QString::fromUtf8(address), QString::fromUtf8(tag),
                                               std::move(stream), QString());
}

TEST(StreamBitmapPair, LoadImageNeedsSixtyPixelsEachWay)
{
    // One short side is enough to refuse a picture: 59 pixels miss the limit by one although the
    // other side has 400. No bitmap is left behind then, which is why MakeSimilarityPicture fails
    // for this pair below.
    auto narrow = candidate(pictureBytes(59, 400, 0xff102030), "http://h/a.png", "google");
    EXPECT_FALSE(narrow->LoadImage());
    EXPECT_EQ(narrow->Bitmap, nullptr);
    auto wide = candidate(pictureBytes(400, 200, 0xff102030), "http://h/b.png", "google");
    ASSERT_TRUE(wide->LoadImage());
    // PictureWidth keeps the width of the source, 400, while the bitmap itself is held at 128
    // pixels or less.
    EXPECT_EQ(wide->Bitmap->PictureWidth, 400);
    EXPECT_LE(wide->Bitmap->Width(), 128);
    EXPECT_TRUE(wide->MakeSimilarityPicture());
    EXPECT_FALSE(narrow->MakeSimilarityPicture());
}

TEST(StreamBitmapPair, CrcSourceAndAddress)
{
    // A picture of 10x10 is too small for LoadImage, but the CRC is taken from the raw bytes and
    // needs no decoding. The pair reports the bitwise complement of what CRC32OfBuffer returns.
    const QByteArray bytes = pictureBytes(10, 10, 0xff405060);
    auto pair = candidate(bytes, "HTTP://h/a.png", "Amazon");
    EXPECT_EQ(pair->GetCrc(), ~CRC32OfBuffer(bytes.constData(), bytes.size()));
    EXPECT_EQ(pair->SourceIndex(), 7);
    EXPECT_TRUE(pair->IsWebAddress());
    // Without a stream there are no bytes to sum, so the CRC is 0.
    TStreamBitmapPair file(QStringLiteral("/music/a/folder.jpg"), QStringLiteral("musicfile"));
    EXPECT_EQ(file.SourceIndex(), -1);
    EXPECT_FALSE(file.IsWebAddress());
    EXPECT_EQ(file.GetCrc(), 0u);
    EXPECT_TRUE(file.FromAddress);
}

TEST(StreamBitmapPair, AddAddresses)
{
    std::vector<std::unique_ptr<TStreamBitmapPair>> list;
    TStreamBitmapPair::AddAddresses(list, {QStringLiteral("http://a/1"), QStringLiteral("http://a/2")},
                                    QStringLiteral("discogs"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->Address, QStringLiteral("http://a/2"));
    EXPECT_EQ(list[1]->SourceTag, QStringLiteral("discogs"));
    EXPECT_TRUE(list[0]->FromAddress);
}

class StoreAlbumImages : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = gImagesDir;
        TFullImageManager::SetFolder(zv::test::TempEnv::root() + QStringLiteral("/candidates/Images"));
        album_.Artist = QStringLiteral("Kraftwerk");
        album_.Title = QStringLiteral("Computer World");
        vault_ = TFullImageManager::VaultFolder(&album_);
    }
    void TearDown() override { gImagesDir = saved_; }

    QString saved_;
    TAlbum album_;
    QString vault_;
};

TEST_F(StoreAlbumImages, NewBytesRenamedCopiesAndRejectedOnes)
{
    std::vector<std::unique_ptr<TStreamBitmapPair>> candidates;
    candidates.push_back(candidate(pictureBytes(300, 300, 0xff111111), "http://h/new.png", "discogs"));
    candidates.push_back(candidate(pictureBytes(200, 200, 0xff222222), "http://h/known.jpg", "wiki"));
    candidates.push_back(candidate(pictureBytes(100, 100, 0xff333333), "http://h/rejected.gif", "amazon"));
    for (auto& c : candidates) {
        ASSERT_TRUE(c->LoadImage());
        // Stored names carry the score as a rounded percentage: 0.876 becomes the 88 expected
        // below.
        c->Score = 0.876;
    }
    // Both prepared names hold a candidate's real CRC but zeros for score and size, so a renamed
    // file can be told from an untouched one.
    const QString known
        = JoinPath(vault_, QStringLiteral("3-0-0x0-%1-1-2-.jpg").arg(candidates[1]->GetCrc()));
    const QString rejected
        = JoinPath(vault_, QStringLiteral("deleted/7-0-0x0-%1-1-2-.gif").arg(candidates[2]->GetCrc()));
    // Creates the vault on the way to its subfolder; QFile would not make missing folders when
    // opening a file.
    QDir().mkpath(vault_ + QStringLiteral("/deleted"));
    for (const QString& path : {known, rejected}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(candidates[path == known ? 1 : 2]->Stream->Memory(),
                candidates[path == known ? 1 : 2]->Stream->Size());
    }
    TFullImageManager::StoreAlbumImages(&album_, candidates);

    const QString fresh
        = JoinPath(vault_,
                   TFullImageManager::MakePairFileName(QStringLiteral("http://h/new.png"), 4,
                                                       candidates[0]->GetCrc(), 300, 300, 88));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_FALSE(QFile::exists(known));
    EXPECT_TRUE(
        QFile::exists(JoinPath(vault_,
                               TFullImageManager::MakePairFileName(QStringLiteral("http://h/known.jpg"), 3,
                                                                   candidates[1]->GetCrc(), 200, 200, 88))));
    // The rejected picture stays where it was and gets no new copy: the vault itself holds just
    // the fresh file and the renamed one, as QDir::Files leaves the subfolder out of the count.
    EXPECT_TRUE(QFile::exists(rejected));
    EXPECT_EQ(QDir(vault_).entryList(QDir::Files).size(), 2);
}

}  // namespace
