/*
 * Exercises the picture services against real PNG files written into the fixture album's folder.
 * The tests go from listing files, through the hook by which the library asks for a first picture,
 * to a complete load by the manager, which finishes only while events are pumped. The services
 * object registers itself in globals for as long as it lives, so its lifetime matters to the
 * tests.
 */
#include "covers/pictures/cover_picture_services.h"
#include "foundation/files/wide_paths.h"
#include "library/model/cover_services.h"
#include "tests/covers/recording_theater.h"
#include "tests/support/event_pump.h"

#include <QImage>

namespace {

class CoverPictureServices : public MainPictureTest {
protected:
    QString writePicture(const QString& name, int side)
    {
        const QString path = JoinPath(album_.Folder, name);
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(0xff3366cc);
        image.save(path, "PNG");
        return path;
    }

    TCoverPictureServices services_;
};

TEST_F(CoverPictureServices, FileListsFollowTheManagersSettings)
{
    const QString shown = writePicture(QStringLiteral("folder.png"), 80);
    writePicture(QStringLiteral(".hidden.png"), 80);
    // The hidden file counts at first; each setting switched off below narrows the same query,
    // from two files to one and then to none.
    EXPECT_EQ(services_.PictureFileNameList(&album_, pkAlbum, -1).size(), 2);
    manager_->SearchHidden = false;
    EXPECT_EQ(services_.PictureFileNameList(&album_, pkAlbum, -1), QStringList {shown});
    manager_->ScanAlbumFolder = false;
    EXPECT_TRUE(services_.PictureFileNameList(&album_, pkAlbum, -1).isEmpty());
}

TEST_F(CoverPictureServices, TheLibraryAsksForFirstPicturesHere)
{
    const QString front = writePicture(QStringLiteral("Folder.PNG"), 80);
    writePicture(QStringLiteral("scan.png"), 90);
    // The call goes to the library's free function, which reaches the services through
    // gFirstPictureFileHook. Folder.PNG wins over scan.png despite its upper-case extension.
    EXPECT_EQ(GetFirstPictureFile(&album_, pkCover), front);
}

// A plain TEST is needed here: the fixture holds its own services_ member, which would be alive
// during the checks for cleared globals.
TEST(CoverPictureServicesLifetime, TheLibraryHookGoesWithTheServices)
{
    {
        const TCoverPictureServices services;
        EXPECT_TRUE(static_cast<bool>(gFirstPictureFileHook));
    }
    EXPECT_FALSE(static_cast<bool>(gFirstPictureFileHook));
    EXPECT_EQ(gPictureServices, nullptr);
}

TEST_F(CoverPictureServices, AFullLoadFindsTheAlbumFolderPictures)
{
    const QString front = writePicture(QStringLiteral("Folder.PNG"), 120);
    writePicture(QStringLiteral("back.png"), 100);
    TPicInfo* record = manager_->GetOrLoadImage(&album_, pkAlbum, nullptr, false);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(zv::test::pumpUntil([record] { return !record->IsLoading(); }, 10000));
    ASSERT_EQ(record->Count(), 2);
    EXPECT_EQ(record->FileNameAt(0), front);
    EXPECT_FALSE(record->IsPlaceholder);
}

TEST_F(CoverPictureServices, AFullLoadWithoutPicturesEndsInAPlaceholder)
{
    TPicInfo* record = manager_->GetOrLoadImage(&album_, pkAlbum, nullptr, false);
    ASSERT_TRUE(zv::test::pumpUntil([record] { return !record->IsLoading(); }, 10000));
    // A finished load without files still has one entry, with an empty file name, so index 0 stays
    // usable.
    EXPECT_EQ(record->Count(), 1);
    EXPECT_TRUE(record->FileNameAt(0).isEmpty());
    EXPECT_TRUE(record->IsPlaceholder);
}

TEST_F(CoverPictureServices, MosaicOfOwnedCovers)
{
    std::vector<std::unique_ptr<TBitmap32>> covers;
    for (int i = 0; i < 4; ++i) {
        covers.push_back(std::make_unique<TBitmap32>());
        covers.back()->SetSize(30, 30);
        covers.back()->Clear(0xff000000u | (0x40u * i));
    }
    const std::unique_ptr<TBitmap32> mosaic = services_.CreateCoverMosaic(std::move(covers), 60);
    EXPECT_EQ(mosaic->Width(), 60);
    // Four covers in 60 pixels give 30 pixel cells, so (45, 45) lies in the last one. Its blue is
    // 0x40 * 3 = 0xc0.
    EXPECT_EQ(mosaic->Pixel(45, 45), 0xff0000c0u);
}

}  // namespace
