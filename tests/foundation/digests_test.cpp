/*
 * Checks the CRC-32 and MD5 helpers over buffers, strings, streams and files against known values
 * and a slow reference computation. The CRC comes in two forms: buffers and strings give the plain
 * register started at 0, streams and files its complement. The tests tie the two together and fix
 * what empty, missing and unreadable inputs give.
 */
#include "foundation/files/digests.h"
#include "foundation/files/streams.h"
#include "foundation/text/log.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = zv::test::TempEnv::root() + QLatin1Char('/') + name;
    QFile f(path);
    // A file that cannot be opened gives a null path.
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    // The QFile closes as it goes out of scope, so the bytes are written out before a caller opens
    // the path.
    return path;
}

TEST(Crc32, TableEntriesAndBothFormsOfAbc)
{
    EXPECT_EQ(CRC32OfBuffer("\x01", 1), 0x77073096u);  // a single byte 1 from 0 is the table entry
    EXPECT_EQ(CRC32OfBuffer("\xFF", 1), 0x2D02EF8Du);
    EXPECT_EQ(CRC32OfString("abc"), 3395655888u);
    EXPECT_EQ(CRC32Text("abc", false), QStringLiteral("3395655888"));

    TMemoryStream stream;
    stream.WriteBuffer("abc", 3);
    EXPECT_EQ(CRC32OfStream(&stream), 899311407u);
    // 4294967295 - 3395655888 = 899311407, the complement in 32 bits.
    EXPECT_EQ(CRC32OfStream(&stream), ~CRC32OfBuffer("abc", 3));
}

TEST(Crc32, EmptyInputs)
{
    EXPECT_EQ(CRC32OfString(QByteArray()), 0u);
    EXPECT_EQ(CRC32Text(QByteArray(), false), QStringLiteral("0"));
    EXPECT_EQ(CRC32Text(QByteArray(), true), QStringLiteral("0"));
    TMemoryStream empty;
    // Empty input is an exception to the complement rule: it gives 0, not 0xFFFFFFFF.
    EXPECT_EQ(CRC32OfStream(&empty), 0u);
    EXPECT_EQ(CRC32OfStream(nullptr), 0u);
}

TEST(Crc32, LowerFirstTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(CRC32Text("ABC", true), CRC32Text("abc", false));
    EXPECT_NE(CRC32Text("ABC", false), CRC32Text("abc", false));
    // "É" in Windows-1252 keeps its case.
    EXPECT_EQ(CRC32Text("\xC9X", true), CRC32Text("\xC9x", false));
    // Lowering leaves byte C9 alone, so the result still differs from the text that starts with
    // E9.
    EXPECT_NE(CRC32Text("\xC9x", true), CRC32Text("\xE9x", false));
}

TEST(Crc32, LongBuffersMatchTheByteStepAndSplitUpdates)
{
    // Lengths around the eight-byte stride and around the length from which zlib runs the CRC,
    // compared with the plain per-byte definition.
    std::vector<unsigned char> bytes(1031);
    // The bytes run 7, 138, 13 and so on, wrapping at 256, so neighbours differ and a swapped or
    // skipped byte changes the sum.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 131 + 7);
    for (qsizetype length : {1, 7, 8, 9, 15, 16, 17, 511, 512, 1031}) {
        quint32 expected = 0;
        for (qsizetype i = 0; i < length; ++i) {
            // One byte is folded into the low end of the register, shifted out over eight steps,
            // and joined with the upper 24 bits.
            quint32 c = (expected ^ bytes[i]) & 0xFF;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
            expected = c ^ (expected >> 8);
        }
        EXPECT_EQ(CRC32OfBuffer(bytes.data(), length), expected) << length;
    }
    // The running value goes in and out by reference; 500 + 531 bytes must give the same as all
    // 1031 at once.
    quint32 split = 0;
    CRC32Update(bytes.data(), 500, split);
    CRC32Update(bytes.data() + 500, 531, split);
    EXPECT_EQ(split, CRC32OfBuffer(bytes.data(), 1031));
}

TEST(Crc32, TextOfTopBitValueIsPositiveDecimal)
{
    // "abc" has the top bit set in the register form.
    const QString text = CRC32Text("abc", false);
    // 3395655888 is above 2147483647; printed as a signed 32-bit number it would be -899311408.
    EXPECT_EQ(text.size(), 10);
    EXPECT_FALSE(text.startsWith(QLatin1Char('-')));
}

TEST(Crc32, StreamPositionDoesNotMatter)
{
    TMemoryStream stream;
    stream.WriteBuffer("hello world", 11);
    const quint32 atEnd = CRC32OfStream(&stream);
    stream.SetPosition(4);
    EXPECT_EQ(CRC32OfStream(&stream), atEnd);
    // The sum covers the stream from its start, and the caller's position is put back afterwards.
    EXPECT_EQ(stream.Position(), 4);
}

TEST(Crc32, OfFile)
{
    const QString path = writeFile(QStringLiteral("abc.bin"), "abc");
    EXPECT_EQ(CRC32OfFile(path), 899311407u);
    EXPECT_EQ(CRC32OfFile(writeFile(QStringLiteral("empty.bin"), QByteArray())), 0u);
    EXPECT_EQ(CRC32OfFile(zv::test::TempEnv::root() + QStringLiteral("/missing.bin")), 0u);
    EXPECT_EQ(CRC32OfFile(zv::test::TempEnv::root()), 0u);  // a folder

    const QString locked = writeFile(QStringLiteral("locked.bin"), "abc");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (!QFile(locked).open(QIODevice::ReadOnly)) {  // root reads every file anyway
        EXPECT_EQ(CRC32OfFile(locked), 0u);
    }

    // Starts at 1 to show that a failure resets it to 0. The flag is what tells a failure from an
    // empty file, whose sum is 0 as well.
    quint32 value = 1;
    bool failed = false;
    TryCRC32OfFile(zv::test::TempEnv::root() + QStringLiteral("/missing.bin"), value, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(value, 0u);
}

TEST(Md5, KnownVectors)
{
    struct Case {
        const char* input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    // Digests are upper-case hex, and the string and buffer forms must agree.
    for (const Case& c : cases) {
        EXPECT_EQ(MD5HexOfString(c.input), QString::fromLatin1(c.digest)) << c.input;
        EXPECT_EQ(MD5HexOfBuffer(c.input, qstrlen(c.input)), QString::fromLatin1(c.digest)) << c.input;
    }
}

TEST(Md5, PiecesAboveSixteenKilobytesGiveTheWholeDigest)
{
    // A million "a": the classic long vector, fed across many pieces.
    const QByteArray million(1000000, 'a');
    // A million bytes are exactly 15625 MD5 blocks of 64, so the padding needs a block of its own
    // after the data.
    EXPECT_EQ(MD5HexOfString(million), QStringLiteral("7707D6AE4E027C70EEA2A935C2296F21"));
}

}  // namespace
