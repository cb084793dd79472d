/*
 * Runs the image manager's deleting, promoting, storing and copying of pictures on real files,
 * then checks which files remain, under which names and with which bytes. Each fixture test works
 * in a folder tree named after itself, with short texts standing in for picture data. A recording
 * link is passed to the manager, answers its questions about settings and keeps its notifications
 * as text. The two tests at the end need no files, as they trim lists of made-up paths by score
 * and by number.
 */
#include "covers/manager/album_bitmaps_link.h"
#include "covers/store/full_image_manager.h"
#include "foundation/files/digests.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "library/model/album_texts.h"
#include "tests/covers/cover_test_files.h"
#include "tests/support/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using zv::test::readFile;

using zv::test::writeAll;

using covers_test::namesIn;

using covers_test::trashedNames;

// Turns each notification into a word, a space and the path, in the order of arrival, so a test
// can compare the last call or the whole list. The bool arguments are dropped and can't be checked
// through it.
class RecordingLink : public TAlbumBitmapsLink {
public:
    void IgnoreDiskPath(const QString& path) override { calls.append(QStringLiteral("ignore ") + path); }
    void UnignoreDiskPath(const QString& path) override { calls.append(QStringLiteral("unignore ") + path); }
    void ReportAddedFile(const QString& path) override { calls.append(QStringLiteral("reported ") + path); }
    void FileModified(const QString& name, bool) override
    {
        calls.append(QStringLiteral("modified ") + name);
    }
    void FileAdded(const QString& name, bool) override { calls.append(QStringLiteral("added ") + name); }
    void FileDeleted(const QString& name, bool) override { calls.append(QStringLiteral("deleted ") + name); }
    void SelectFile(const QString& name) override { calls.append(QStringLiteral("select ") + name); }
    bool CreateCopyInAlbumFolder() const override { return createCopy; }
    bool OverwriteImageInAlbumFolder() const override { return overwrite; }
    int MainPictureMode() const override { return 1; }
    QStringList calls;
    // By default a front picture is copied into the album's folder, and a different picture
    // already there is not simply overwritten. A test changes these fields before it calls the
    // manager.
    bool createCopy = true;
    bool overwrite = false;
};

class PictureDeletes : public testing::Test {
protected:
    // The order matters: the images folder and the album's artist, title and folder are set before
    // the store, vault and deleted paths are asked for. The test's name in the root keeps files of
    // one test out of the listings of another.
    void SetUp() override
    {
        saved_ = gImagesDir;
        root_ = zv::test::TempEnv::root() + QStringLiteral("/deletes-")
            + QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
        TFullImageManager::SetFolder(root_ + QStringLiteral("/Images"));
        album_.Artist = QStringLiteral("Queen");
        album_.Title = QStringLiteral("Jazz");
        album_.Folder = root_ + QStringLiteral("/music/Jazz");
        QDir().mkpath(album_.Folder);
        store_ = TFullImageManager::AlbumStoreFolder(&album_);
        vault_ = TFullImageManager::VaultFolder(&album_);
        deleted_ = TFullImageManager::DeletedFolder(&album_);
    }
    // The images folder is a global shared by the whole test program, so it has to go back to its
    // former value.
    void TearDown() override { gImagesDir = saved_; }

    QString saved_;
    QString root_;
    TAlbum album_;
    QString store_;
    QString vault_;
    QString deleted_;
    RecordingLink link_;
};

// Deleting takes two steps. A picture from the album's folder is first set aside in the deleted
// folder, and only deleting it there sends it to the trash.
TEST_F(PictureDeletes, FromTheAlbumFolderIntoDeletedThenTheTrash)
{
    const QString picture = JoinPath(album_.Folder, QStringLiteral("scan.jpg"));
    writeAll(picture, "picture bytes");
    // A second picture keeps this from being the album's last one, a case that brings in a vault
    // picture as the new front, as LastPicturePromotesTheBestVaultPicture shows.
    writeAll(JoinPath(album_.Folder, QStringLiteral("other.jpg")), "keeps the album pictured");
    ASSERT_TRUE(TFullImageManager::DeletePicture(picture, &album_, false, &link_));
    EXPECT_FALSE(FileExistsW(picture));
    EXPECT_TRUE(namesIn(vault_).isEmpty());
    const QStringList rejected = namesIn(deleted_);
    ASSERT_EQ(rejected.size(), 1);
    // The file gets a new name in the deleted folder. Its content is plain text, so the 150x150
    // can't have been read from a picture.
    EXPECT_TRUE(rejected[0].startsWith(QStringLiteral("9-71-150x150-")));

    const QString again = JoinPath(deleted_, rejected[0]);
    ASSERT_TRUE(TFullImageManager::DeletePicture(again, &album_, false, &link_));
    EXPECT_FALSE(FileExistsW(again));
    // The trash keeps the name from the deleted folder, and the link hears of the full path that
    // disappeared.
    EXPECT_TRUE(trashedNames().contains(rejected[0]));
    EXPECT_EQ(link_.calls.last(), QStringLiteral("deleted ") + again);
}

TEST_F(PictureDeletes, BytesAlreadyInTheVault)
{
    const QString picture = JoinPath(album_.Folder, QStringLiteral("scan.jpg"));
    writeAll(picture, "same bytes");
    writeAll(JoinPath(album_.Folder, QStringLiteral("other.jpg")), "keeps the album pictured");
    // The CRC in the vault name is computed from the album's file, so that file has to be written
    // first and must still exist here.
    const QString vaulted
        = JoinPath(vault_, QStringLiteral("3-90-10x10-%1-1-.jpg").arg(CRC32OfFile(picture)));
    writeAll(vaulted, "same bytes");
    ASSERT_TRUE(TFullImageManager::DeletePicture(picture, &album_, false, &link_));
    EXPECT_FALSE(FileExistsW(picture));
    // Both copies leave their places, and a single one arrives in the deleted folder under the
    // name it had in the vault. The bytes are not stored twice.
    EXPECT_FALSE(FileExistsW(vaulted));
    EXPECT_EQ(readFile(JoinPath(deleted_, ExtractFileNameW(vaulted))), QByteArray("same bytes"));
}

TEST_F(PictureDeletes, LastPicturePromotesTheBestVaultPicture)
{
    // No other picture lies in the album's folder this time, so deleting this one leaves the album
    // without a picture and the vault has to supply a front.
    const QString picture = JoinPath(album_.Folder, QStringLiteral("scan.jpg"));
    writeAll(picture, "the last one");
    const QString best = JoinPath(vault_, QStringLiteral("4-90-600x600-77-1-.png"));
    writeAll(best, "best of the vault");
    // Both vault names start with 4-90, so the choice falls to the size: 600x600 wins over
    // 100x100.
    writeAll(JoinPath(vault_, QStringLiteral("4-90-100x100-78-1-.jpg")), "smaller");
    ASSERT_TRUE(TFullImageManager::DeletePicture(picture, &album_, false, &link_));
    // The winner becomes the front under its own extension, .png, and is copied rather than moved:
    // the vault still has it.
    EXPECT_EQ(readFile(JoinPath(store_, QStringLiteral("front.png"))), QByteArray("best of the vault"));
    EXPECT_TRUE(FileExistsW(best));
}

TEST_F(PictureDeletes, MoveToDeletedKeepsANamesake)
{
    const QString first = JoinPath(vault_, QStringLiteral("x.jpg"));
    // The name is taken in the deleted folder before the move, so the newcomer has to step aside
    // as x(1).jpg and the earlier file keeps its bytes.
    writeAll(JoinPath(deleted_, QStringLiteral("x.jpg")), "rejected earlier");
    writeAll(first, "rejected now");
    ASSERT_TRUE(TFullImageManager::MoveToDeleted(first, true, &link_));
    EXPECT_EQ(readFile(JoinPath(deleted_, QStringLiteral("x.jpg"))), QByteArray("rejected earlier"));
    EXPECT_EQ(readFile(JoinPath(deleted_, QStringLiteral("x(1).jpg"))), QByteArray("rejected now"));
    // Comparing the whole list also proves that nothing else was reported, and that the path given
    // is the old one, not the one in the deleted folder.
    EXPECT_EQ(link_.calls, QStringList {QStringLiteral("deleted ") + first});
}

TEST_F(PictureDeletes, UseAVaultPictureAsFront)
{
    // The old front is a .jpg and the chosen picture a .png, so the new front can't replace it by
    // name. The old file has to be taken out of the store, or two fronts would lie side by side.
    const QString oldFront = JoinPath(store_, QStringLiteral("front.jpg"));
    writeAll(oldFront, "old front");
    const QString chosen = JoinPath(vault_, QStringLiteral("4-90-600x600-77-1-.png"));
    writeAll(chosen, "chosen");
    ASSERT_TRUE(TFullImageManager::UseAsAlbumPicture(chosen, &album_, 1, &link_));
    EXPECT_EQ(readFile(JoinPath(store_, QStringLiteral("front.png"))), QByteArray("chosen"));
    EXPECT_TRUE(FileExistsW(chosen));
    EXPECT_FALSE(FileExistsW(oldFront));
    // The vault held one file before the call. Two now means that the chosen picture stayed and
    // one more came in while the old front left the store.
    EXPECT_EQ(namesIn(vault_).size(), 2);
}

TEST_F(PictureDeletes, UseAsAlbumPictureRefusesOtherFiles)
{
    const QString text = JoinPath(album_.Folder, QStringLiteral("notes.txt"));
    writeAll(text, "x");
    EXPECT_FALSE(TFullImageManager::UseAsAlbumPicture(text, &album_, 1, &link_));
    EXPECT_FALSE(TFullImageManager::UseAsAlbumPicture(text, nullptr, 1, &link_));
}

TEST_F(PictureDeletes, StorePictureFileCopiesIntoTheAlbumsOrTheArtistsFolder)
{
    const QString picture = JoinPath(root_, QStringLiteral("download/cover.jpg"));
    writeAll(picture, "cover bytes");
    // An earlier cover of the same name forces the new copy to become cover(1).jpg instead of
    // replacing it.
    writeAll(JoinPath(store_, QStringLiteral("cover.jpg")), "an earlier cover");
    ASSERT_TRUE(TFullImageManager::StorePictureFile(picture, &album_, 1, &link_));
    EXPECT_EQ(readFile(JoinPath(store_, QStringLiteral("cover(1).jpg"))), QByteArray("cover bytes"));
    EXPECT_EQ(readFile(JoinPath(store_, QStringLiteral("cover.jpg"))), QByteArray("an earlier cover"));
    EXPECT_EQ(readFile(picture), QByteArray("cover bytes")) << "the original stays";
    // The link is told the name the copy really got, with its number, not the name of the source.
    EXPECT_EQ(link_.calls.last(),
              QStringLiteral("reported ") + JoinPath(store_, QStringLiteral("cover(1).jpg")));

    // Another kind: among the artist's pictures, named after the artist.
    ASSERT_TRUE(TFullImageManager::StorePictureFile(picture, &album_, 2, &link_));
    const QString artistFolder = TArtist::GetImageFolder(&album_);
    EXPECT_EQ(namesIn(artistFolder).filter(QStringLiteral(".jpg")).size(), 1);
    EXPECT_EQ(link_.calls.last(),
              QStringLiteral("reported ") + JoinPath(artistFolder, namesIn(artistFolder)[0]));

    // Three reasons to refuse follow: a file that is no picture, a missing album and a source that
    // doesn't exist.
    const QString text = JoinPath(root_, QStringLiteral("download/notes.txt"));
    writeAll(text, "x");
    EXPECT_FALSE(TFullImageManager::StorePictureFile(text, &album_, 1, &link_));
    EXPECT_FALSE(TFullImageManager::StorePictureFile(picture, nullptr, 1, &link_));
    EXPECT_FALSE(
        TFullImageManager::StorePictureFile(JoinPath(root_, QStringLiteral("gone.jpg")), &album_, 1, &link_));
}

TEST_F(PictureDeletes, CopyFrontToAlbumFolder)
{
    const QString front = JoinPath(store_, QStringLiteral("front.jpg"));
    writeAll(front, "front bytes");
    const QString copy = JoinPath(album_.Folder, QStringLiteral("front.jpg"));
    // Both texts have 11 bytes. The comparison goes by length and not by content, so the differing
    // copy is left alone and nothing is logged.
    writeAll(copy, "same length");  // as long as the front: counts as copied
    zv::test::LogCapture log;
    TFullImageManager::CopyFrontToAlbumFolder(&album_, front, &link_);
    EXPECT_EQ(readFile(copy), QByteArray("same length"));
    EXPECT_TRUE(log.takeLines().isEmpty());

    // With 28 bytes against 11 the file no longer counts as copied. As overwriting is off in the
    // link, the picture found there is kept as front(1).jpg and the front takes the plain name.
    writeAll(copy, "the user's own front picture");
    TFullImageManager::CopyFrontToAlbumFolder(&album_, front, &link_);
    EXPECT_EQ(readFile(copy), QByteArray("front bytes"));
    EXPECT_EQ(readFile(JoinPath(album_.Folder, QStringLiteral("front(1).jpg"))),
              QByteArray("the user's own front picture"));
}

TEST_F(PictureDeletes, CopyFrontOnlyWhenAsked)
{
    const QString front = JoinPath(store_, QStringLiteral("front.jpg"));
    writeAll(front, "front bytes");
    // The link's answer alone stops the copy; the front exists and the album's folder is empty, so
    // nothing else stands in its way.
    link_.createCopy = false;
    TFullImageManager::CopyFrontToAlbumFolder(&album_, front, &link_);
    EXPECT_TRUE(namesIn(album_.Folder).isEmpty());
}

TEST_F(PictureDeletes, VaultKinds)
{
    // Neither file is created, so the answer comes from the path alone. The deleted folder doesn't
    // count as part of the vault, even with the arguments that accept x.jpg in the vault itself.
    const QString inVault = JoinPath(vault_, QStringLiteral("x.jpg"));
    EXPECT_TRUE(TFullImageManager::IsInVaultOf(&album_, 2, false, inVault));
    EXPECT_FALSE(TFullImageManager::IsInVaultOf(&album_, 1, true, inVault));
    EXPECT_FALSE(
        TFullImageManager::IsInVaultOf(&album_, 2, false, JoinPath(deleted_, QStringLiteral("x.jpg"))));
}

TEST(VaultLists, FilterByScoreKeepsAllWhenTooFewPass)
{
    QStringList list {QStringLiteral("/v/vault/1-90-1x1-1-1-.jpg"),
                      QStringLiteral("/v/vault/1-80-1x1-2-1-.jpg"),
                      QStringLiteral("/v/vault/1-20-1x1-3-1-.jpg")};
    // Scores are the second number of the name: 90 and 80 pass 70, 20 doesn't. With the first flag
    // set, two are too few and all three stay. This call has to come first, because the next one
    // really shortens the list. The result is the number of paths left.
    EXPECT_EQ(TFullImageManager::FilterByScore(list, 70, true, false), 3);
    EXPECT_EQ(TFullImageManager::FilterByScore(list, 70, false, false), 2);
}

TEST(VaultLists, LimitKeepsAlbumFolderPictures)
{
    QStringList list {QStringLiteral("/m/album/folder.jpg")};
    for (int i = 0; i < 12; ++i)
        list.append(QStringLiteral("/i/a/b/vault/1-90-1x1-%1-1-.jpg").arg(i));
    list.append(QStringLiteral("/m/album/back.jpg"));
    // The list holds 14 paths, 12 of them in the vault. A limit of 10 drops the last two vault
    // pictures and returns 2, the number removed. The two album pictures are not counted against
    // the limit.
    EXPECT_EQ(TFullImageManager::LimitVaultPictures(list, 10), 2);
    EXPECT_EQ(list.size(), 12);
    EXPECT_EQ(list.last(), QStringLiteral("/m/album/back.jpg"));
    // Index 0 is folder.jpg, so indexes 1 to 10 hold the vault pictures numbered 0 to 9, still in
    // their old order.
    EXPECT_EQ(list[10], QStringLiteral("/i/a/b/vault/1-90-1x1-9-1-.jpg"));
}

}  // namespace
