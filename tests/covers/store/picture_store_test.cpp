/*
 * These tests run the cover store's functions on real files and then compare folder listings, file
 * bytes, trash names and the calls an observer received. The fixture points the process-wide image
 * folder at a folder named after the running test, describes one album, and derives that album's
 * store folder and vault from the two. The store holds the front picture, the vault below it holds
 * replaced and collected pictures, and a deleted folder inside the vault holds rejected ones.
 * Vault files carry their CRC in their names, and many tests write such a name by hand to set up a
 * match. The image folder has to be set before a path is derived and put back after each test.
 */
#include "covers/manager/album_bitmaps_link.h"
#include "covers/store/front_picture_store.h"
#include "covers/store/full_image_manager.h"
#include "foundation/files/digests.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "tests/covers/cover_test_files.h"
#include "tests/support/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_env.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using zv::test::readFile;

using covers_test::pictureBytes;

using zv::test::writeAll;

using covers_test::namesIn;

// The trash of the test process's redirected XDG data folder.
using covers_test::trashedNames;

// Writes each notification down as a verb and a path in one list, so that a test can compare the
// calls and their order in a single check. The bool that some notifications carry is dropped and
// cannot be tested through this class. The three const queries answer from the public fields and
// leave no trace in the list.
class RecordingObserver : public TAlbumBitmapsLink {
public:
    void IgnoreDiskPath(const QString& path) override { calls.append(QStringLiteral("ignore ") + path); }
    void UnignoreDiskPath(const QString& path) override { calls.append(QStringLiteral("unignore ") + path); }
    void FileModified(const QString& name, bool) override
    {
        calls.append(QStringLiteral("modified ") + name);
    }
    void FileAdded(const QString& name, bool) override { calls.append(QStringLiteral("added ") + name); }
    void FileDeleted(const QString& name, bool) override { calls.append(QStringLiteral("deleted ") + name); }
    void SelectFile(const QString& name) override { calls.append(QStringLiteral("select ") + name); }
    void ReportAddedFile(const QString& path) override { calls.append(QStringLiteral("reported ") + path); }
    bool CreateCopyInAlbumFolder() const override { return createCopy; }
    bool OverwriteImageInAlbumFolder() const override { return overwrite; }
    int MainPictureMode() const override { return mode; }
    // No test here changes these three answers, so the expected call lists hold for copying on,
    // overwriting off and mode 1.
    bool createCopy = true;
    bool overwrite = false;
    int mode = 1;
    QStringList calls;
};

class PictureStore : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved before SetFolder replaces it, since the image folder is a global that outlives
        // this test.
        saved_ = gImagesDir;
        // The test's own name is part of the path, so files left by one test cannot turn up in the
        // listings of another.
        root_ = zv::test::TempEnv::root() + QStringLiteral("/store-")
            + QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
        TFullImageManager::SetFolder(root_ + QStringLiteral("/Images"));
        album_.Artist = QStringLiteral("Queen");
        album_.Title = QStringLiteral("Jazz");
        album_.Folder = root_ + QStringLiteral("/music/Jazz");
        QDir().mkpath(album_.Folder);
        // Both paths lie below the image folder and are built from the album's artist and title,
        // so they can only be asked for once SetFolder has run and those fields are filled.
        store_ = TFullImageManager::AlbumStoreFolder(&album_);
        vault_ = TFullImageManager::VaultFolder(&album_);
    }
    void TearDown() override { gImagesDir = saved_; }

    QString saved_;
    QString root_;
    TAlbum album_;
    QString store_;
    QString vault_;
};

// Pins the layout the other tests rely on: artist and title become lower-case folder names, so
// Queen and Jazz give queen/jazz, with the vault inside the store and the deleted folder inside
// the vault. A null album gives an empty path, not the bare image folder.
TEST_F(PictureStore, Folders)
{
    EXPECT_EQ(store_, root_ + QStringLiteral("/Images/queen/jazz"));
    EXPECT_EQ(vault_, store_ + QStringLiteral("/vault"));
    EXPECT_EQ(TFullImageManager::DeletedFolder(&album_), vault_ + QStringLiteral("/deleted"));
    EXPECT_EQ(TFullImageManager::PictureFolder(&album_), album_.Folder);
    EXPECT_TRUE(TFullImageManager::AlbumStoreFolder(nullptr).isEmpty());
}

TEST_F(PictureStore, StoreImageOncePerContent)
{
    const QByteArray bytes = pictureBytes(4, 4, "PNG", 0xff0000ff);
    const QString address = QStringLiteral("http://covers.example/a/cover.png");
    ASSERT_TRUE(TFullImageManager::StoreImage(bytes, vault_, 7, address));
    // The name holds the inverted result of CRC32OfBuffer, whereas the tests below that build
    // names for files on disk put in CRC32OfFile as it is. Leaving out the inversion here would
    // make the expected name differ.
    const quint32 crc = ~CRC32OfBuffer(bytes.constData(), bytes.size());
    // The leading 7 is the number passed to StoreImage and the size field stays 0x0, although the
    // picture is 4 by 4. After the picture's CRC come the CRC of its source address and the byte
    // count.
    const QString name = QStringLiteral("7-0-0x0-%1-%2-%3-.png")
                             .arg(crc)
                             .arg(TFullImageManager::SourceCrcOf(address))
                             .arg(bytes.size());
    EXPECT_EQ(namesIn(vault_), QStringList {name});
    EXPECT_EQ(readFile(JoinPath(vault_, name)), bytes);
    // Number, address and extension all differ from the first call, so only the equal content can
    // cause the refusal. A false result therefore also means that the picture is already there,
    // not just that writing failed.
    EXPECT_FALSE(TFullImageManager::StoreImage(bytes, vault_, 2, QStringLiteral("http://other/x.jpg")));
    EXPECT_EQ(namesIn(vault_).size(), 1);
}

// A picture in the deleted folder keeps the same bytes out of the vault, so that a rejected cover
// does not come back with the next search.
TEST_F(PictureStore, StoreImageRefusesRejectedBytes)
{
    const QByteArray bytes = pictureBytes(4, 4, "PNG", 0xff00ff00);
    const QString deleted = TFullImageManager::DeletedFolder(&album_);
    ASSERT_TRUE(TFullImageManager::StoreImage(bytes, deleted, 7, QStringLiteral("http://x/a.png")));
    // The vault itself holds no picture yet, so the refusal can only come from the copy in its
    // deleted subfolder.
    EXPECT_FALSE(TFullImageManager::StoreImage(bytes, vault_, 7, QStringLiteral("http://x/a.png")));
    EXPECT_TRUE(namesIn(vault_).isEmpty());
}

// A CRC argument of 0 makes the function compute the CRC from the file, while another value, such
// as the 5 below, goes into the name as given. Width and height are read from the picture, here 30
// by 20.
TEST_F(PictureStore, VaultNameOfAFileReadsItsSize)
{
    const QString file = JoinPath(album_.Folder, QStringLiteral("scan.png"));
    writeAll(file, pictureBytes(30, 20, "PNG", 0xff112233));
    const quint32 crc = CRC32OfFile(file);
    EXPECT_EQ(TFullImageManager::MakeVaultFileName(&album_, file, 0, 9),
              JoinPath(vault_, TFullImageManager::MakePairFileName(file, 9, crc, 30, 20, 71)));
    // A file that does not decode still gets a name, with 150x150 standing in for the size that
    // could not be read.
    const QString broken = JoinPath(album_.Folder, QStringLiteral("broken.jpg"));
    writeAll(broken, "not a picture");
    EXPECT_TRUE(
        TFullImageManager::MakeVaultFileName(&album_, broken, 5, 9).contains(QStringLiteral("-150x150-5-")));
}

// The fourth field of the name is the CRC that is searched for: 10 for the file in the vault, 11
// for the one in the deleted folder. The one-letter contents do not have these CRCs, so the search
// goes by name and does not read the files.
TEST_F(PictureStore, FindByCrcLooksIntoDeleted)
{
    writeAll(JoinPath(vault_, QStringLiteral("1-0-0x0-10-20-30-.jpg")), "a");
    writeAll(JoinPath(vault_, QStringLiteral("deleted/1-0-0x0-11-20-30-.jpg")), "b");
    EXPECT_EQ(ExtractFileNameW(TFullImageManager::FindByCrc(vault_, 10, false)),
              QStringLiteral("1-0-0x0-10-20-30-.jpg"));
    // With false as the last argument FindByCrc leaves the deleted folder out, and so misses 11.
    // FindInVaultByCrc does look there and finds it.
    EXPECT_TRUE(TFullImageManager::FindByCrc(vault_, 11, false).isEmpty());
    EXPECT_FALSE(TFullImageManager::FindInVaultByCrc(&album_, 11).isEmpty());
    EXPECT_EQ(TFullImageManager::VaultFileList(&album_, true).size(), 2);
    EXPECT_EQ(TFullImageManager::VaultFileList(&album_, false).size(), 1);
}

// The result has the spelling found on the disk, Folder.JPG, and not the one asked for, so it can
// be opened on a file system that tells case apart. A missing name and a missing folder both give
// an empty string.
TEST_F(PictureStore, FindNamedPictureIgnoresCase)
{
    writeAll(JoinPath(album_.Folder, QStringLiteral("Folder.JPG")), "x");
    EXPECT_EQ(TFullImageManager::FindNamedPicture(album_.Folder, QStringLiteral("folder")),
              JoinPath(album_.Folder, QStringLiteral("Folder.JPG")));
    EXPECT_TRUE(TFullImageManager::FindNamedPicture(album_.Folder, QStringLiteral("front")).isEmpty());
    EXPECT_TRUE(TFullImageManager::FindNamedPicture(root_ + QStringLiteral("/none"), QStringLiteral("folder"))
                    .isEmpty());
}

TEST_F(PictureStore, FindNamedPicturePrefersJpg)
{
    // The png is written first, so the jpg does not win by being the older file.
    writeAll(JoinPath(store_, QStringLiteral("front.png")), "p");
    writeAll(JoinPath(store_, QStringLiteral("front.jpg")), "j");
    EXPECT_EQ(TFullImageManager::FindNamedPicture(store_, QStringLiteral("front")),
              JoinPath(store_, QStringLiteral("front.jpg")));
    // The files hold one letter each, so a front picture counts as present by its name, without
    // being decoded.
    EXPECT_TRUE(TFullImageManager::HasFrontPicture(&album_));
}

// None of the files named here is created: the answers come from the paths alone, and callers may
// ask about a file that is not there yet or is already gone.
TEST_F(PictureStore, PathTests)
{
    const QString front = JoinPath(store_, QStringLiteral("Front.png"));
    EXPECT_TRUE(TFullImageManager::IsStoreFrontPicture(&album_, front));
    // Without an album, a front picture directly in an album's store folder is still recognised,
    // while one in the vault is not, although both lie below the image folder.
    EXPECT_TRUE(TFullImageManager::IsStoreFrontPicture(nullptr, front));
    EXPECT_FALSE(
        TFullImageManager::IsStoreFrontPicture(nullptr, JoinPath(vault_, QStringLiteral("front.png"))));
    EXPECT_FALSE(TFullImageManager::IsStoreFrontPicture(
        &album_, JoinPath(album_.Folder, QStringLiteral("front.png"))));
    EXPECT_TRUE(TFullImageManager::IsInAlbumStoreFolder(&album_, front));
    EXPECT_TRUE(TFullImageManager::IsInAlbumVault(&album_, JoinPath(vault_, QStringLiteral("x.jpg")), false));
    // The deleted folder lies inside the vault but only counts as part of it when the last
    // argument is true.
    EXPECT_FALSE(
        TFullImageManager::IsInAlbumVault(&album_, JoinPath(vault_, QStringLiteral("deleted/x.jpg")), false));
    EXPECT_TRUE(
        TFullImageManager::IsInAlbumVault(&album_, JoinPath(vault_, QStringLiteral("deleted/x.jpg")), true));
    EXPECT_TRUE(
        TFullImageManager::IsInDeletedFolder(&album_, JoinPath(vault_, QStringLiteral("deleted/x.jpg"))));
    EXPECT_TRUE(
        TFullImageManager::IsInPictureFolder(&album_, JoinPath(album_.Folder, QStringLiteral("x.jpg"))));
    EXPECT_TRUE(TFullImageManager::IsVaultFolderOf(&album_, vault_));
    // Mode 2 leads to front in the store folder and mode 1 to folder in the album's own folder. An
    // empty extension falls back to jpg.
    EXPECT_EQ(TFullImageManager::FrontPicturePath(&album_, QString(), 2),
              JoinPath(store_, QStringLiteral("front.jpg")));
    EXPECT_EQ(TFullImageManager::FrontPicturePath(&album_, QStringLiteral("png"), 1),
              JoinPath(album_.Folder, QStringLiteral("folder.png")));
}

TEST_F(PictureStore, MoveToVaultNamesTheFile)
{
    const QString file = JoinPath(album_.Folder, QStringLiteral("scan.png"));
    const QByteArray bytes = pictureBytes(8, 6, "PNG", 0xff445566);
    writeAll(file, bytes);
    // Asked for before the move, because the name is built from the file's CRC and picture size,
    // and the file is no longer at this path afterwards.
    const QString expected = TFullImageManager::MakeVaultFileName(&album_, file, 0, 9);
    QString moved;
    TFullImageManager::MoveToVault(&album_, file, moved);
    EXPECT_EQ(moved, expected);
    EXPECT_FALSE(FileExistsW(file));
    EXPECT_EQ(readFile(moved), bytes);
}

TEST_F(PictureStore, MoveToVaultDropsAnExactCopy)
{
    const QByteArray bytes = pictureBytes(8, 6, "PNG", 0xff010203);
    const QString file = JoinPath(album_.Folder, QStringLiteral("scan.png"));
    writeAll(file, bytes);
    // Only the CRC in this name is taken from the file being moved; the first two fields and the
    // last number are made up. The match must therefore come from the CRC and not from the whole
    // name.
    const QString present = JoinPath(vault_, QStringLiteral("4-90-8x6-%1-1-.png").arg(CRC32OfFile(file)));
    writeAll(present, bytes);
    // The trash is shared by all tests of the process, so it is compared with its earlier state
    // and not expected to be empty.
    const QStringList trashBefore = trashedNames();
    QString moved;
    TFullImageManager::MoveToVault(&album_, file, moved);
    // The caller is given the path of the copy that was already in the vault, so it can go on
    // using the result as if the move had taken place.
    EXPECT_EQ(moved, present);
    EXPECT_FALSE(FileExistsW(file));
    EXPECT_EQ(trashedNames(), trashBefore);  // removed for good, as its bytes are kept
}

// A CRC match alone does not prove that two files are equal. Since the bytes differ, the file may
// neither be deleted for good nor replace the one in the vault, so it goes to the trash, where it
// can be recovered.
TEST_F(PictureStore, EqualCrcWithOtherBytesGoesToTheTrash)
{
    const QString file = JoinPath(album_.Folder, QStringLiteral("crc-twin.png"));
    writeAll(file, pictureBytes(8, 6, "PNG", 0xff0a0b0c));
    // The vault names a picture by the CRC in its name; this one claims the file's CRC but
    // holds other bytes.
    const QString impostor = JoinPath(vault_, QStringLiteral("4-90-8x6-%1-1-.png").arg(CRC32OfFile(file)));
    writeAll(impostor, "other bytes");
    QString moved;
    TFullImageManager::MoveToVault(&album_, file, moved);
    EXPECT_FALSE(FileExistsW(file));
    EXPECT_TRUE(trashedNames().contains(QStringLiteral("crc-twin.png")));
    EXPECT_EQ(readFile(impostor), QByteArray("other bytes"));
}

TEST_F(PictureStore, TidyStoreFolderKeepsOnePicture)
{
    const QString keep = JoinPath(store_, QStringLiteral("front.jpg"));
    writeAll(keep, pictureBytes(5, 5, "JPEG", 0xff808080));
    // The two pictures differ in content on purpose: equal bytes would be merged into one vault
    // file and the count of 2 below would fail.
    writeAll(JoinPath(store_, QStringLiteral("a.png")), pictureBytes(6, 6, "PNG", 0xff101010));
    writeAll(JoinPath(store_, QStringLiteral("b.png")), pictureBytes(7, 7, "PNG", 0xff202020));
    writeAll(JoinPath(store_, QStringLiteral("notes.txt")), "text");
    EXPECT_TRUE(TFullImageManager::TidyStoreFolder(&album_, keep));
    // The text file stays, because only pictures are moved out of the store folder.
    EXPECT_EQ(namesIn(store_), (QStringList {QStringLiteral("front.jpg"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(namesIn(vault_).size(), 2);
}

TEST_F(PictureStore, StoringAFrontVaultsTheOldFront)
{
    const QString oldFront = JoinPath(store_, QStringLiteral("front.jpg"));
    const QByteArray oldBytes = pictureBytes(9, 9, "JPEG", 0xff303030);
    writeAll(oldFront, oldBytes);
    const QString dropped = JoinPath(album_.Folder, QStringLiteral("new cover.jpg"));
    const QByteArray newBytes = pictureBytes(12, 12, "JPEG", 0xffc0c0c0);
    writeAll(dropped, newBytes);
    RecordingObserver observer;
    ASSERT_TRUE(StoreFrontPicture(&album_, dropped, false, nullptr, &observer));
    // A single name also shows that the temporary file used for copying, front.jpg.xxx, is gone.
    EXPECT_EQ(namesIn(store_), QStringList {QStringLiteral("front.jpg")});
    EXPECT_EQ(readFile(oldFront), newBytes);
    const QStringList vaulted = namesIn(vault_);
    // An assertion that ends the test, as the lines below index the list and must not do so when
    // it is empty.
    ASSERT_EQ(vaulted.size(), 1);
    EXPECT_EQ(readFile(JoinPath(vault_, vaulted[0])), oldBytes);
    EXPECT_TRUE(FileExistsW(dropped));  // the dropped file is copied, not taken
    const QString vaultPath = JoinPath(vault_, vaulted[0]);
    // Compares the whole sequence: the ignore calls for both paths come before the first report,
    // and the vault path is reported as deleted and then as added. No unignore call is expected,
    // so an added or reordered call fails here.
    EXPECT_EQ(observer.calls,
              (QStringList {QStringLiteral("ignore ") + oldFront, QStringLiteral("ignore ") + vaultPath,
                            QStringLiteral("ignore ") + oldFront, QStringLiteral("modified ") + oldFront,
                            QStringLiteral("select ") + oldFront, QStringLiteral("deleted ") + vaultPath,
                            QStringLiteral("added ") + vaultPath}));
}

// The rule for equal CRCs also holds when a front is replaced: the vault file is left as it was
// and the old front goes to the trash, so neither set of bytes is lost.
TEST_F(PictureStore, StoringAFrontKeepsAVaultFileOfEqualCrc)
{
    const QString oldFront = JoinPath(store_, QStringLiteral("front.png"));
    const QByteArray oldBytes = pictureBytes(9, 9, "PNG", 0xff313131);
    writeAll(oldFront, oldBytes);
    const QString impostor
        = JoinPath(vault_, QStringLiteral("2-88-9x9-%1-5-.png").arg(CRC32OfFile(oldFront)));
    writeAll(impostor, "same crc in the name, other bytes");
    const QString dropped = JoinPath(album_.Folder, QStringLiteral("cover.png"));
    writeAll(dropped, pictureBytes(3, 3, "PNG", 0xff999999));
    RecordingObserver observer;
    ASSERT_TRUE(StoreFrontPicture(&album_, dropped, false, nullptr, &observer));
    EXPECT_EQ(readFile(impostor), QByteArray("same crc in the name, other bytes"));
    EXPECT_TRUE(trashedNames().contains(QStringLiteral("front.png")));
}

// Neither the php ending nor the ../a of the query reaches the name on disk. The picture is taken
// from the bytes passed in, and the address does not have to be reachable.
TEST_F(PictureStore, StoringFromAHostileAddressWritesFrontJpgInTheStore)
{
    const QByteArray bytes = pictureBytes(10, 10, "JPEG", 0xff777777);
    ASSERT_TRUE(StoreFrontPicture(&album_, QStringLiteral("http://evil.example/x.php?x=../a"), true, &bytes,
                                  nullptr));
    EXPECT_EQ(namesIn(store_), QStringList {QStringLiteral("front.jpg")});
    EXPECT_EQ(readFile(JoinPath(store_, QStringLiteral("front.jpg"))), bytes);
    EXPECT_TRUE(namesIn(ExtractFileDirW(store_)).isEmpty());  // nothing beside the album's folder
}

// Source and destination are the same path here. The old file has to be moved to the vault before
// the new bytes are written over it, and the bytes passed in take precedence over what the path
// holds.
TEST_F(PictureStore, NewBytesForTheStoredFrontReplaceItAndVaultTheOld)
{
    const QString front = JoinPath(store_, QStringLiteral("front.jpg"));
    const QByteArray oldBytes = pictureBytes(9, 9, "JPEG", 0xff343434);
    writeAll(front, oldBytes);
    const QByteArray bytes = pictureBytes(10, 10, "JPEG", 0xff787878);
    ASSERT_TRUE(StoreFrontPicture(&album_, front, true, &bytes, nullptr));
    EXPECT_EQ(readFile(front), bytes);
    const QStringList vaulted = namesIn(vault_);
    ASSERT_EQ(vaulted.size(), 1);
    EXPECT_EQ(readFile(JoinPath(vault_, vaulted[0])), oldBytes);
}

// The observer is passed but hears nothing when the third argument is true, unlike the copy from
// disk above, which passes false. The old front is still vaulted, so silence changes the reports
// and not the handling of files.
TEST_F(PictureStore, StoringQuietlyTellsNobody)
{
    writeAll(JoinPath(store_, QStringLiteral("front.jpg")), pictureBytes(9, 9, "JPEG", 0xff343434));
    const QByteArray bytes = pictureBytes(10, 10, "JPEG", 0xff787878);
    RecordingObserver observer;
    ASSERT_TRUE(StoreFrontPicture(&album_, QStringLiteral("http://h/c.jpg"), true, &bytes, &observer));
    EXPECT_TRUE(observer.calls.isEmpty());
    EXPECT_EQ(namesIn(vault_).size(), 1);
}

TEST_F(PictureStore, FailedCopyLogsAndLeavesNothing)
{
    zv::test::LogCapture log;
    RecordingObserver observer;
    const QString missing = JoinPath(album_.Folder, QStringLiteral("missing.jpg"));
    EXPECT_FALSE(StoreFrontPicture(&album_, missing, false, nullptr, &observer));
    // The target in the message is the temporary name: a copy is first made beside the front, so
    // an incomplete one never bears the name front.jpg.
    EXPECT_EQ(log.takeLines(),
              QStringList {QStringLiteral("ERROR: Unable to copy file:") + missing + QStringLiteral(" to ")
                           + JoinPath(store_, QStringLiteral("front.jpg.xxx"))});
    EXPECT_TRUE(namesIn(store_).isEmpty());
    // Not even an ignore call is made, so a failed copy leaves the observer with nothing to undo.
    EXPECT_TRUE(observer.calls.isEmpty());
    // A null album is refused with false, even where neither bytes nor an observer are given.
    EXPECT_FALSE(StoreFrontPicture(nullptr, QStringLiteral("/x.jpg"), true, nullptr, nullptr));
}

}  // namespace
