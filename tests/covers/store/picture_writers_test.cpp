#include "covers/manager/pic_info.h"
#include "covers/store/front_picture_store.h"
#include "covers/store/full_image_manager.h"
#include "covers/store/thumbnails.h"
#include "drawing/bitmap32.h"
#include "foundation/files/file_operations.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "platform/files/file_name_bytes.h"
#include "platform/files/named_file.h"
#include "tests/covers/cover_test_files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

using covers_test::pictureBytes;

// Pictures written under a folder whose name is not valid UTF-8 (a Latin-1 "é", as the folders of
// an old collection often are): each writer a user reaches puts its file under the folder's exact
// bytes, where the readers find it again.
class PictureWritersInALatin1Folder : public testing::Test {
protected:
    void SetUp() override
    {
        savedImages_ = gImagesDir;
        savedThumbs_ = gThumbsDir;
        const QString base = zv::test::TempEnv::root() + QStringLiteral("/writers");
        folder_ = base + QStringLiteral("/Olive Caf") + QChar(0xDCE9);
        ASSERT_TRUE(ForceDirectoriesW(folder_));
        // The folder on the disk is the Latin-1 name itself, not a UTF-8 stand-in for it.
        ASSERT_TRUE(std::filesystem::is_directory(QFile::encodeName(base).toStdString() + "/Olive Caf\xe9"));
        TFullImageManager::SetFolder(folder_ + QStringLiteral("/Images"));
        gThumbsDir = folder_ + QStringLiteral("/thumbs");
        ASSERT_TRUE(ForceDirectoriesW(gThumbsDir));
        album_.Artist = QStringLiteral("Olive");
        album_.Title = QStringLiteral("Café");
        album_.Folder = folder_;
    }
    void TearDown() override
    {
        gImagesDir = savedImages_;
        gThumbsDir = savedThumbs_;
    }

    static QByteArray readBack(const QString& path)
    {
        QFile file;
        return OpenNamedFileForReading(file, path) ? file.readAll() : QByteArray();
    }
    // The one file a folder holds, by its bytes (Qt cannot list such a folder).
    static QString onlyFileIn(const QString& folder)
    {
        QString found;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(EncodeFileNameBytes(folder).toStdString(), error)) {
            if (entry.is_regular_file())
                found = found.isEmpty()
                    ? DecodeFileNameBytes(QByteArray::fromStdString(entry.path().string()))
                    : QStringLiteral("several files");
        }
        return found;
    }

    QString savedImages_;
    QString savedThumbs_;
    QString folder_;
    TAlbum album_;
};

TEST_F(PictureWritersInALatin1Folder, EachWriterPutsItsPictureWhereItIsReadBack)
{
    // A cover found on the web (or pasted) becomes the album's front.
    const QByteArray web = pictureBytes(64, 64, "JPG", qRgb(120, 130, 30));
    ASSERT_TRUE(
        StoreFrontPicture(&album_, QStringLiteral("http://covers.example/front.jpg"), true, &web, nullptr));
    EXPECT_EQ(readBack(TFullImageManager::FrontPicturePath(&album_, QStringLiteral(".jpg"), 2)), web);

    // A picture of a web search kept in the album's vault.
    const QByteArray kept = pictureBytes(32, 48, qRgb(10, 200, 10));
    const QString vault = TFullImageManager::VaultFolder(&album_);
    ASSERT_TRUE(
        TFullImageManager::StoreImage(kept, vault, 3, QStringLiteral("http://covers.example/back.png")));
    EXPECT_EQ(readBack(onlyFileIn(vault)), kept);

    // The browser's thumbnail of the cover, and a playlist's mosaic.
    TBitmap32 picture;
    picture.SetSize(400, 300);
    picture.Clear(0xFFC00000u);
    TPicInfo record(&album_, 0, pkCover);
    ASSERT_TRUE(SaveThumbnail(record, picture));
    const QImage thumbnail = QImage::fromData(readBack(album_.GetThumbnailPath()));
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_GT(qRed(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2)), 150);

    const QString mosaic = folder_ + QStringLiteral("/mix.bmp");
    ASSERT_TRUE(SaveCompilationPicture(picture, mosaic));
    EXPECT_EQ(QImage::fromData(readBack(mosaic)).size(), QSize(400, 300));
}

}  // namespace
