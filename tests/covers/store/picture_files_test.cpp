/*
 * Checks which picture files are found for an album, a song or a compilation, and in what order.
 * Files of chosen names and sizes are placed in the album's folder, its store, its vault, the
 * artist's folder or the thumbnails folder, and the resulting list is compared with the paths put
 * there. The number passed with the album selects the kind of picture, and with it the places
 * searched and how many files may come back. Listing a plain folder and matching cover template
 * names are tested separately, the latter on names alone.
 */
#include "covers/store/full_image_manager.h"
#include "covers/store/picture_files.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_texts.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "tags/facade/mp3_tag.h"
#include "tests/covers/cover_test_files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Makes the folder if needed and writes a file of the given size, filled with one character.
// Nobody can decode such a file; tests choose the size because order may depend on it. The path
// returned is built like those in the lists, so both can be compared directly.
QString put(const QString& folder, const QString& name, int size, char fill = 'x')
{
    QDir().mkpath(folder);
    const QString path = JoinPath(folder, name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(size, fill));
    return path;
}

using covers_test::names;

// Gives each test an album with an existing music folder, plus image and thumbnail folders of its
// own.
class PictureFiles : public testing::Test {
protected:
    // Both globals are saved before they are changed, and the store and vault paths are asked for
    // only after the new images folder and the album's texts are in place. A parameterised test
    // has a name ending in a slash and its index, so each case gets its own subfolder.
    void SetUp() override
    {
        savedImages_ = gImagesDir;
        savedThumbs_ = gThumbsDir;
        root_ = zv::test::TempEnv::root() + QStringLiteral("/files-")
            + QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
        TFullImageManager::SetFolder(root_ + QStringLiteral("/Images"));
        gThumbsDir = root_ + QStringLiteral("/Thumbs");
        album_.Artist = QStringLiteral("Queen");
        album_.Title = QStringLiteral("Jazz");
        album_.Folder = root_ + QStringLiteral("/music/Jazz");
        QDir().mkpath(album_.Folder);
        store_ = TFullImageManager::AlbumStoreFolder(&album_);
        vault_ = TFullImageManager::VaultFolder(&album_);
    }
    void TearDown() override
    {
        gImagesDir = savedImages_;
        gThumbsDir = savedThumbs_;
    }

    QString savedImages_;
    QString savedThumbs_;
    QString root_;
    TAlbum album_;
    QString store_;
    QString vault_;
    // Left at its defaults, with which pictures in the album's folder are found; a test that needs
    // other values makes its own settings.
    TPictureFileSettings settings_;
};

TEST(PictureExtensions, TheFiveMasksWithoutTheirStar)
{
    // The order of the extensions is compared too, not just their presence.
    EXPECT_EQ(ImageExtensionList(),
              (QStringList {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".bmp"),
                            QStringLiteral(".png"), QStringLiteral(".gif")}));
}

// A max of 0 means no limit. The fields stand in another order than the arguments of the listing
// functions, which take max before hidden.
struct ListingCase {
    bool hidden;
    int max;
    int expected;
};

class PictureListing : public PictureFiles, public testing::WithParamInterface<ListingCase> {};

TEST_P(PictureListing, PicturesOfTheFolderOnly)
{
    const QString folder = root_ + QStringLiteral("/listing");
    put(folder, QStringLiteral("a.jpg"), 3);
    // An upper case extension counts as well, so the folder holds three pictures including the
    // hidden one. The text file and the picture in the subfolder must not appear.
    put(folder, QStringLiteral("B.PNG"), 3);
    put(folder, QStringLiteral(".hidden.gif"), 3);
    put(folder, QStringLiteral("notes.txt"), 3);
    put(folder + QStringLiteral("/sub"), QStringLiteral("c.jpg"), 3);
    std::vector<TFilePath> files;
    QStringList paths;
    // Both functions have to agree on the count: one fills file records, the other plain paths.
    EXPECT_EQ(ListPictureFiles(folder, files, GetParam().max, GetParam().hidden), GetParam().expected);
    EXPECT_EQ(ListPictureNames(folder, paths, GetParam().max, GetParam().hidden), GetParam().expected);
    for (const QString& path : paths)
        EXPECT_EQ(ExtractFileDirW(path), folder);
}

// In turn: no limit gives all 3, leaving out hidden files gives 2, a limit of 1 stops after one,
// and a limit of 50 is never reached.
INSTANTIATE_TEST_SUITE_P(Cases, PictureListing,
                         testing::Values(ListingCase {true, 0, 3}, ListingCase {false, 0, 2},
                                         ListingCase {true, 1, 1}, ListingCase {true, 50, 3}));

TEST_F(PictureFiles, FolderJpgInTheAlbumFolderIsTheCover)
{
    // With 900 bytes this is by far the largest file, yet the 10 byte Folder.JPG wins for both
    // kinds, because its name counts more than size. The name is matched regardless of case and
    // returned as it is on disk.
    put(album_.Folder, QStringLiteral("artwork.jpg"), 900);
    const QString folder = put(album_.Folder, QStringLiteral("Folder.JPG"), 10);
    put(album_.Folder, QStringLiteral("back-Queen-Jazz.jpg"), 500);
    for (int kind : {1, 5}) {
        EXPECT_EQ(PictureFileNameList(&album_, kind, -1, settings_), QStringList {folder}) << kind;
        EXPECT_EQ(FirstPictureFile(&album_, kind, settings_), folder) << kind;
    }
}

TEST_F(PictureFiles, AlbumPicturesInOrderThenTheVault)
{
    put(album_.Folder, QStringLiteral("scan.jpg"), 20);
    put(album_.Folder, QStringLiteral("folder.jpg"), 10);
    put(album_.Folder, QStringLiteral("Back-Queen-Jazz.jpg"), 30);
    // Twelve vault pictures grow from 100x100 to 111x111, in file size as well. Only ten are
    // taken, which with the three album pictures makes 13.
    for (int i = 0; i < 12; ++i)
        put(vault_, QStringLiteral("4-80-%1x%1-%2-7-.jpg").arg(100 + i).arg(i + 1), 100 + i);
    const QStringList paths = PictureFileNameList(&album_, 2, -1, settings_);
    ASSERT_EQ(paths.size(), 13);
    // Names decide here, not sizes: folder.jpg comes first with 10 bytes, then the back cover with
    // 30, then scan.jpg with 20, which follows no template.
    EXPECT_EQ(names(paths.mid(0, 3)),
              (QStringList {QStringLiteral("folder.jpg"), QStringLiteral("Back-Queen-Jazz.jpg"),
                            QStringLiteral("scan.jpg")}));
    // The largest vault picture first.
    EXPECT_EQ(ExtractFileNameW(paths[3]), QStringLiteral("4-80-111x111-12-7-.jpg"));
    EXPECT_TRUE(TFullImageManager::IsVaultPath(paths.last(), false));
}

TEST_F(PictureFiles, AStoredFrontTurnsToTheStoreFolder)
{
    put(album_.Folder, QStringLiteral("folder.jpg"), 10);
    const QString front = put(store_, QStringLiteral("front.png"), 10);
    const QString other = put(store_, QStringLiteral("other.jpg"), 50);
    // Once the store has a front, the album's folder is left out altogether, so folder.jpg is
    // missing. The front leads although the other file is five times its size.
    EXPECT_EQ(PictureFileNameList(&album_, 2, -1, settings_), (QStringList {front, other}));
}

TEST_F(PictureFiles, WithoutTheAlbumFolderOnlyTheStoreCounts)
{
    put(album_.Folder, QStringLiteral("folder.jpg"), 10);
    const QString stored = put(store_, QStringLiteral("cover.jpg"), 10);
    // In each round one of the two settings is on and the other off. Either one being off is
    // enough to leave folder.jpg out and take the stored cover.
    for (bool scan : {false, true}) {
        TPictureFileSettings settings;
        settings.ScanAlbumFolder = scan;
        settings.SearchInternetOnlyIfNotFoundInAlbumFolder = !scan;
        EXPECT_EQ(PictureFileNameList(&album_, 1, -1, settings), QStringList {stored}) << scan;
    }
}

TEST_F(PictureFiles, ListLimits)
{
    // Every file has another size, so no two of them have equal content.
    for (int i = 0; i < 40; ++i)
        put(album_.Folder, QStringLiteral("p%1.jpg").arg(i), 10 + i);
    // With -1 all 40 files come back, but a limit of 100 is cut to 30, so a large number is not
    // the same as no limit. Kind 5 gives a single picture whatever is there.
    EXPECT_EQ(PictureFileNameList(&album_, 2, -1, settings_).size(), 40);
    EXPECT_EQ(PictureFileNameList(&album_, 2, 100, settings_).size(), 30);
    EXPECT_EQ(PictureFileNameList(&album_, 2, 4, settings_).size(), 4);
    EXPECT_EQ(PictureFileNameList(&album_, 5, -1, settings_).size(), 1);
}

TEST_F(PictureFiles, NothingWithoutAnAlbum)
{
    QStringList paths;
    // A null album yields 0 and leaves the list empty instead of failing.
    EXPECT_EQ(CollectPictureFiles(nullptr, 2, paths, -1, settings_), 0);
    EXPECT_TRUE(paths.isEmpty());
}

TEST_F(PictureFiles, PlaylistPictureBesideTheFolder)
{
    EXPECT_TRUE(PictureFileNameList(&album_, 4, -1, settings_).isEmpty());
    // The picture lies in the parent folder and is called like the album's folder, not inside it.
    const QString picture = put(root_ + QStringLiteral("/music"), QStringLiteral("Jazz.jpg"), 10);
    EXPECT_EQ(PictureFileNameList(&album_, 4, -1, settings_), QStringList {picture});
}

TEST_F(PictureFiles, MosaicTakesMemberThumbnailsElseTheirStoreInMemberOrder)
{
    TAlbum withStore;
    withStore.Artist = QStringLiteral("Blur");
    withStore.Title = QStringLiteral("Parklife");
    withStore.Folder = root_ + QStringLiteral("/music/Parklife");
    // This member has no thumbnail, only a stored front, so the stored file has to stand in for
    // it.
    const QString stored = put(withStore.GetImageStoreFolder(), QStringLiteral("front.jpg"), 10);
    const QString thumbnail = put(gThumbsDir, album_.GetThumbnailName(), 10);
    TAlbum bare;
    bare.Artist = QStringLiteral("Nobody");
    bare.Title = QStringLiteral("Nothing");
    TCompilation compilation(QStringLiteral("Mix"), QString());
    // The list holds pointers to albums that were all made before the compilation and therefore
    // outlive it. The one without any picture stands in the middle to show that it is skipped
    // without leaving a gap.
    compilation.Members->Append(&withStore);
    compilation.Members->Append(&bare);
    compilation.Members->Append(&album_);
    for (int kind : {6, 7})
        EXPECT_EQ(PictureFileNameList(&compilation, kind, -1, settings_), (QStringList {stored, thumbnail}))
            << kind;
    // An album that isn't a compilation has no members to draw on, so its own thumbnail isn't
    // used.
    EXPECT_TRUE(PictureFileNameList(&album_, 6, -1, settings_).isEmpty());
}

TEST_F(PictureFiles, ArtistPicturesOfTheAlbumArtist)
{
    const QString picture = put(TArtist::GetImageFolder(&album_), QStringLiteral("queen.jpg"), 10);
    EXPECT_EQ(PictureFileNameList(&album_, 3, -1, settings_), QStringList {picture});
}

TEST_F(PictureFiles, ASongOfVariousArtistsCollectsItsOwnArtistOnly)
{
    // With this flag the album no longer has one artist to show: the song finds pictures through
    // the artist in its own tag, and the album itself finds none, although queen.jpg exists.
    album_.VariousArtists = true;
    auto tag = std::make_unique<TMP3Tag>();
    tag->SetArtist(QStringLiteral("Bowie"));
    tag->Valid = true;
    TSong song(&album_, std::move(tag));
    put(TArtist::GetAlbumArtistFolder(&album_), QStringLiteral("queen.jpg"), 10);
    const QString own = put(TArtist::GetSongArtistFolder(&song), QStringLiteral("bowie.jpg"), 10);
    EXPECT_EQ(PictureFileNameList(&song, 3, -1, settings_), QStringList {own});
    EXPECT_TRUE(PictureFileNameList(&album_, 3, -1, settings_).isEmpty());
}

struct TemplateCase {
    const char* name;
    int expected;
};

class CoverTemplates : public testing::TestWithParam<TemplateCase> {};

// The path needs no file behind it; only the name and the album's artist and title are matched.
TEST_P(CoverTemplates, IndexOfTheNamedTemplate)
{
    TAlbum album;
    album.Artist = QStringLiteral("Queen");
    album.Title = QStringLiteral("Jazz");
    EXPECT_EQ(CoverTemplateIndexOf(QStringLiteral("/m/Jazz/") + QString::fromUtf8(GetParam().name), &album),
              GetParam().expected);
}

// Case, extension and a number in brackets don't matter, so "folder (2).png" is still template 0.
// Artist and title do: the back cover of another title gives -1, as does a name that follows no
// template.
INSTANTIATE_TEST_SUITE_P(Names, CoverTemplates,
                         testing::Values(TemplateCase {"Folder.JPG", 0}, TemplateCase {"folder (2).png", 0},
                                         TemplateCase {"back-queen-jazz.jpg", 1},
                                         TemplateCase {"CD-Queen-Jazz.gif", 2},
                                         TemplateCase {"Other-Queen-Jazz.jpg", 5},
                                         TemplateCase {"Back-Queen-Innuendo.jpg", -1},
                                         TemplateCase {"scan.jpg", -1}));

TEST(CoverTemplateIndex, NoAlbumNoTemplate)
{
    // Even folder.jpg, which is template 0 for an album, gives -1 here.
    EXPECT_EQ(CoverTemplateIndexOf(QStringLiteral("/m/folder.jpg"), nullptr), -1);
}

}  // namespace
