/*
 * Checks the comparisons that put picture files in order, the removal of duplicates and the
 * renaming that moves a picture to another position. Files with chosen names, sizes and fill
 * characters are written to a folder for each test, so that a name, a place or a size alone
 * decides the result. Comparisons follow the usual sign rule: below zero means that the first
 * argument comes first. Moving a picture is checked by the bytes found under the new names, since
 * the names alone wouldn't tell which file went where.
 */
#include "covers/store/full_image_manager.h"
#include "covers/store/picture_order.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "tests/covers/cover_test_files.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using zv::test::readFile;

// Asking again with the same name returns the same folder, which lets a test place several files
// in it.
QString folderFor(const char* name)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/order-") + QString::fromUtf8(name);
    QDir().mkpath(folder);
    return folder;
}

// The folder must exist already, since QFile doesn't create it.
QString putPicture(const QString& folder, const char* name, int size, char fill = 'x')
{
    const QString path = JoinPath(folder, QString::fromUtf8(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(size, fill));
    return path;
}

using covers_test::names;

TEST(PictureOrder, FrontFirstBackLastAmongPlainNames)
{
    const QString folder = folderFor("plain");
    // All three have the same size and are listed in the wrong order, so the words front and back
    // in their names have to do the sorting.
    QStringList paths {putPicture(folder, "back side.jpg", 10), putPicture(folder, "scan.jpg", 10),
                       putPicture(folder, "my front.jpg", 10)};
    SortPictures(paths, ComparePictures);
    EXPECT_EQ(names(paths),
              (QStringList {QStringLiteral("my front.jpg"), QStringLiteral("scan.jpg"),
                            QStringLiteral("back side.jpg")}));
}

TEST(PictureOrder, TemplatesAndPlaces)
{
    const QString images = gImagesDir;
    // Whether a path is in the store or the vault depends on this global, so it is changed before
    // any path is built and restored at the end.
    gImagesDir = folderFor("images");
    const QString store = JoinPath(gImagesDir, QStringLiteral("queen/jazz"));
    QDir().mkpath(store + QStringLiteral("/vault/deleted"));
    const QString front = putPicture(store, "front.jpg", 5);
    const QString folderPicture = putPicture(folderFor("album"), "folder.jpg", 50);
    const QString backCover = putPicture(folderFor("album"), "Back-Queen-Jazz.jpg", 70);
    const QString vaulted = putPicture(store + QStringLiteral("/vault"), "1-80-10x10-1-2-.jpg", 90);
    const QString rejected = putPicture(store + QStringLiteral("/vault/deleted"), "1-80-10x10-3-2-.jpg", 90);
    // The list starts out reversed, and sizes run against the expected order, from 5 bytes for the
    // front to 90 in the vault. Place and template name therefore outrank size.
    QStringList paths {rejected, vaulted, backCover, folderPicture, front};
    SortPictures(paths, ComparePictures);
    EXPECT_EQ(paths, (QStringList {front, folderPicture, backCover, vaulted, rejected}));
    gImagesDir = images;
}

TEST(PictureOrder, LargerFileFirstWhenNamesTie)
{
    const QString folder = folderFor("sizes");
    // The result is positive because the first file, with 10 bytes, belongs after the second with
    // 20.
    EXPECT_GT(ComparePictures(putPicture(folder, "a.jpg", 10), putPicture(folder, "b.jpg", 20)), 0);
}

TEST(PictureOrder, StoreNames)
{
    // The leading number goes before the dimensions: 0 with 10x10 beats 4 with 900x900. Only when
    // the leading fields agree does the larger picture come first.
    EXPECT_LT(
        CompareStoreNames(QStringLiteral("0-80-10x10-1-2-.jpg"), QStringLiteral("4-80-900x900-1-2-.jpg")), 0);
    EXPECT_LT(
        CompareStoreNames(QStringLiteral("4-80-500x500-1-2-.jpg"), QStringLiteral("4-80-400x400-1-2-.jpg")),
        0);
    // A name without readable dimensions ties with a complete one instead of being sorted to
    // either end.
    EXPECT_EQ(CompareStoreNames(QStringLiteral("4-80-500x500-1-2-.jpg"), QStringLiteral("4-80-123.jpg")), 0);
}

TEST(PictureOrder, VaultPicturesTieOnSize)
{
    const QString folder = folderFor("vault");
    const QString small = putPicture(folder, "4-80-500x500-1-2-.jpg", 10);
    const QString large = putPicture(folder, "4-80-500x500-3-2-.jpg", 20);
    // The dimensions in both names are equal, so the file size decides and the larger file goes
    // first. A file compared with itself must give 0, or sorting would have no consistent order.
    EXPECT_GT(CompareVaultPictures(small, large), 0);
    EXPECT_EQ(CompareVaultPictures(small, small), 0);
}

TEST(PictureOrder, RemoveDuplicatesKeepsTheFirst)
{
    const QString folder = folderFor("dups");
    // All files are filled with the same character, so equal size means equal bytes: c repeats a,
    // and d repeats b. The survivors keep their order.
    QStringList paths {putPicture(folder, "a.jpg", 10), putPicture(folder, "b.jpg", 20),
                       putPicture(folder, "c.jpg", 10), putPicture(folder, "d.jpg", 20)};
    EXPECT_EQ(RemoveDuplicates(paths), 2);
    EXPECT_EQ(names(paths), (QStringList {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
}

TEST(MovePicture, CollidingPrefixesKeepEveryFile)
{
    const QString folder = folderFor("collide");
    // Without their number prefixes all three names are x.jpg, so each new name differs only by
    // its prefix and may still belong to a file not yet renamed. Renaming straight over it would
    // lose a picture.
    putPicture(folder, "01x.jpg", 300, 'a');
    const QString second = putPicture(folder, "02x.jpg", 200, 'b');
    putPicture(folder, "x.jpg", 100, 'c');
    ASSERT_TRUE(MovePictureToPosition(second, 0));
    EXPECT_EQ(
        QDir(folder).entryList(QDir::Files, QDir::Name),
        (QStringList {QStringLiteral("01x.jpg"), QStringLiteral("02x.jpg"), QStringLiteral("03x.jpg")}));
    // The letters show who went where: b moved from second to first, a slipped from first to
    // second, and c, which had no prefix, became third.
    EXPECT_EQ(readFile(JoinPath(folder, QStringLiteral("01x.jpg"))), QByteArray(200, 'b'));
    EXPECT_EQ(readFile(JoinPath(folder, QStringLiteral("02x.jpg"))), QByteArray(300, 'a'));
    EXPECT_EQ(readFile(JoinPath(folder, QStringLiteral("03x.jpg"))), QByteArray(100, 'c'));
}

TEST(MovePicture, NothingToMove)
{
    const QString folder = folderFor("still");
    const QString first = putPicture(folder, "big.jpg", 300);
    EXPECT_FALSE(MovePictureToPosition(first, 0));  // the only picture
    putPicture(folder, "small.jpg", 100);
    EXPECT_FALSE(MovePictureToPosition(first, 0));  // already there
    EXPECT_FALSE(MovePictureToPosition(JoinPath(folder, QStringLiteral("none.jpg")), 1));
    // No attempt may leave a file lost or added.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

}  // namespace
