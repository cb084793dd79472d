/*
 * Checks how vault picture file names are read, built, filtered and searched, and how web
 * addresses and source names feed into them. A full name runs
 * number-score-WxH-crc-sourceCrc-size-.ext; shorter forms leave out the size, or the dimensions,
 * source CRC and size together. Most cases are pure string work on static methods of
 * TFullImageManager, so they need no order or shared state. The six-field case is different: it
 * writes a real file, because the missing size is then taken from disk.
 */
#include "covers/store/full_image_manager.h"
#include "covers/store/picture_sources.h"
#include "foundation/files/digests.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

namespace {

// One file name with the values expected from it. The CRCs are unsigned 32-bit because 3735928559
// in the table would not fit a signed int.
struct ParseCase {
    const char* name;
    int result;
    int number;
    int score;
    int width;
    int height;
    quint32 crc;
    quint32 sourceCrc;
    qint64 size;
    const char* ext;
};

class VaultNameParsing : public testing::TestWithParam<ParseCase> {};

// The return value is the number of fields found, or 0 when the name is not a vault name. Even
// then the output is defined: Number is -1, the other numbers are 0 and Ext still holds the
// extension with its dot.
TEST_P(VaultNameParsing, Fields)
{
    const ParseCase& c = GetParam();
    TVaultFields f;
    EXPECT_EQ(TFullImageManager::ParseVaultFileName(QString::fromUtf8(c.name), f), c.result);
    EXPECT_EQ(f.Number, c.number);
    EXPECT_EQ(f.Score, c.score);
    EXPECT_EQ(f.Width, c.width);
    EXPECT_EQ(f.Height, c.height);
    EXPECT_EQ(f.Crc, c.crc);
    EXPECT_EQ(f.SourceCrc, c.sourceCrc);
    EXPECT_EQ(f.Size, c.size);
    EXPECT_EQ(f.Ext, QString::fromUtf8(c.ext));
}

// A folder in front of the name is ignored. A score of 8500 is parsed as 85. The six-field names
// here have no file behind them, so their size is 0. In the three-field form 7-90-123 the last
// number is the CRC, not a width. Four parts alone do not make a vault name, as a-b-c-d.jpg shows.
INSTANTIATE_TEST_SUITE_P(
    Forms, VaultNameParsing,
    testing::Values(ParseCase {"/s/vault/1-0-0x0-10-20-30-.jpg", 7, 1, 0, 0, 0, 10, 20, 30, ".jpg"},
                    ParseCase {"4-85-500x480-3735928559-7-.png", 6, 4, 85, 500, 480, 3735928559u, 7, 0,
                               ".png"},
                    ParseCase {"2-8500-10x20-1-2-.jpg", 6, 2, 85, 10, 20, 1, 2, 0, ".jpg"},
                    ParseCase {"7-90-123.gif", 3, 7, 90, 0, 0, 123, 0, 0, ".gif"},
                    ParseCase {"front.jpg", 0, -1, 0, 0, 0, 0, 0, 0, ".jpg"},
                    ParseCase {"a-b-c-d.jpg", 0, -1, 0, 0, 0, 0, 0, 0, ".jpg"}));

// The file holds 1234 bytes and its name carries no size, so both the parser and field index 5
// must report the length on disk.
TEST(VaultNames, SixFieldNameTakesItsSizeFromTheFile)
{
    const QString file
        = zv::test::writeFile(QStringLiteral("names/3-80-2x2-5-6-.jpg"), QByteArray(1234, 'x'));
    TVaultFields f;
    EXPECT_EQ(TFullImageManager::ParseVaultFileName(file, f), 6);
    EXPECT_EQ(f.Size, 1234);
    EXPECT_EQ(TFullImageManager::GetVaultField(file, 5), 1234);
}

// Indexes follow the full form, not the position in the given name: 3 is the CRC even in
// 7-90-123.gif, where it is the third part. Fields that are not plain numbers, such as 0x0, and
// indexes out of range give -1.
TEST(VaultNames, Fields)
{
    EXPECT_EQ(TFullImageManager::GetVaultField(QStringLiteral("1-0-0x0-10-20-30-.jpg"), 3), 10);
    EXPECT_EQ(TFullImageManager::GetVaultField(QStringLiteral("1-0-0x0-10-20-30-.jpg"), 5), 30);
    EXPECT_EQ(TFullImageManager::GetVaultField(QStringLiteral("1-0-0x0-10-20-30-.jpg"), 2), -1);  // "0x0"
    EXPECT_EQ(TFullImageManager::GetVaultField(QStringLiteral("1-0-0x0-10-20-30-.jpg"), 9), -1);
    EXPECT_EQ(TFullImageManager::GetVaultField(QStringLiteral("7-90-123.gif"), 3), 123);
    EXPECT_EQ(TFullImageManager::GetVaultField(QStringLiteral("7-90-123.gif"), 0), -1);
}

// The score is the last argument but the second part of the name. The source CRC is taken over the
// lower-cased address, so addresses that differ only in case give the same number.
TEST(VaultNames, PairNameFormat)
{
    const QString address = QStringLiteral("http://covers.example/img/Big.PNG");
    const quint32 source = CRC32OfString(address.toLower().toUtf8());
    EXPECT_EQ(TFullImageManager::MakePairFileName(address, 4, 99, 640, 480, 87),
              QStringLiteral("4-87-640x480-99-%1-.png").arg(source));
}

struct ExtensionCase {
    const char* address;
    const char* ext;
};

class AddressExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(AddressExtension, OnlyFivePictureExtensions)
{
    EXPECT_EQ(TFullImageManager::AddressPictureExtension(QString::fromUtf8(GetParam().address)),
              QString::fromUtf8(GetParam().ext));
}

// The query is cut off before the extension is looked for, so b.bmp?size=2 gives bmp. Anything not
// recognised at the end of the path falls back to jpg, and the result has no dot.
INSTANTIATE_TEST_SUITE_P(Addresses, AddressExtension,
                         testing::Values(ExtensionCase {"http://h/a/b.jpeg", "jpeg"},
                                         ExtensionCase {"http://h/a/b.GIF", "gif"},
                                         ExtensionCase {"http://h/a/b.bmp?size=2", "bmp"},
                                         ExtensionCase {"http://h/a/b.php?x=../a", "jpg"},
                                         ExtensionCase {"http://h/a/b.png/../../x.sh", "jpg"},
                                         ExtensionCase {"http://h/a/b.tif", "jpg"},
                                         ExtensionCase {"http://h/cover", "jpg"}));

// The address enters the name only as a CRC and a checked extension, so slashes in its query
// cannot turn the file name into a path.
TEST(VaultNames, PairNameOfAHostileAddressHasNoPathParts)
{
    const QString name
        = TFullImageManager::MakePairFileName(QStringLiteral("http://h/x.php?x=../../a/b"), 8, 1, 2, 3, 4);
    EXPECT_FALSE(name.contains(QLatin1Char('/')));
    EXPECT_TRUE(name.endsWith(QStringLiteral("-.jpg")));
}

struct GoodCase {
    const char* name;
    int min;
    bool accept9;
    bool good;
};

class GoodEnough : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodEnough, ScoreFilter)
{
    const GoodCase& c = GetParam();
    EXPECT_EQ(TFullImageManager::IsGoodEnough(QString::fromUtf8(c.name), c.min, c.accept9), c.good) << c.name;
}

// With a minimum of 70, a score of 69 fails and 85 passes. accept9 lets names with the leading
// number 9 through whatever their score. An empty score, or a name outside the vault form, passes
// as well. This filter reads 8500 differently from ParseVaultFileName, so one cannot simply
// replace the other.
INSTANTIATE_TEST_SUITE_P(
    Names, GoodEnough,
    testing::Values(GoodCase {"2-8500-10x20-1-2-.jpg", 70, false, false},  // old score reads 8
                    GoodCase {"2-85-10x20-1-2-.jpg", 70, false, true},
                    GoodCase {"2-69-10x20-1-2-.jpg", 70, false, false},
                    GoodCase {"9-10-10x20-1-2-.jpg", 70, true, true},
                    GoodCase {"9-10-10x20-1-2-.jpg", 70, false, false},
                    GoodCase {"7--123.jpg", 70, false, true}, GoodCase {"7-50-123.jpg", 70, false, false},
                    GoodCase {"front.jpg", 70, false, true}));

// Each search compares its own field and returns the whole path. The value 30 is the first file's
// size, so looking for it as a CRC must find nothing.
TEST(VaultNames, FindInList)
{
    const QStringList files {QStringLiteral("/v/1-0-0x0-10-20-30-.jpg"),
                             QStringLiteral("/v/2-0-0x0-11-21-31-.jpg")};
    EXPECT_EQ(TFullImageManager::FindByCrcInList(files, 11), files[1]);
    EXPECT_EQ(TFullImageManager::FindBySourceCrcInList(files, 20), files[0]);
    EXPECT_EQ(TFullImageManager::FindBySizeInList(files, 31), files[1]);
    EXPECT_TRUE(TFullImageManager::FindByCrcInList(files, 30).isEmpty());
}

// The folder name is matched without regard to case. The flag decides whether the deleted folder
// inside the vault counts as vault; it does not admit paths outside the vault.
TEST(VaultNames, VaultAndDeletedPaths)
{
    EXPECT_TRUE(TFullImageManager::IsVaultPath(QStringLiteral("/i/a/b/Vault/x.jpg"), false));
    EXPECT_FALSE(TFullImageManager::IsVaultPath(QStringLiteral("/i/a/b/vault/deleted/x.jpg"), false));
    EXPECT_TRUE(TFullImageManager::IsVaultPath(QStringLiteral("/i/a/b/vault/deleted/x.jpg"), true));
    EXPECT_FALSE(TFullImageManager::IsVaultPath(QStringLiteral("/i/a/b/front.jpg"), true));
    EXPECT_TRUE(TFullImageManager::IsDeletedPath(QStringLiteral("/i/a/b/vault/deleted/x.jpg")));
    EXPECT_FALSE(TFullImageManager::IsDeletedPath(QStringLiteral("/i/a/b/vault/x.jpg")));
}

// Unknown names give -1, since 0 is a real source number. The preference order is separate from
// the numbering: the first preferred source has number 9.
TEST(PictureSources, Numbers)
{
    EXPECT_EQ(TFullImageManager::SourceNumber(QStringLiteral("picdir")), 0);
    EXPECT_EQ(TFullImageManager::SourceNumber(QStringLiteral("google")), 8);
    EXPECT_EQ(TFullImageManager::SourceNumber(QStringLiteral("picdirfolderimage")), 9);
    EXPECT_EQ(TFullImageManager::SourceNumber(QStringLiteral("nowhere")), -1);
    EXPECT_EQ(gPreferredPictureSources.first(), QStringLiteral("picdirfolderimage"));
    EXPECT_EQ(gPreferredPictureSources.size(), 9);
}

}  // namespace
