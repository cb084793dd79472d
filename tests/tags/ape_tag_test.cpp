/*
 * Checks how TAPETag finds an APE tag at the end of a stream and what it makes of the items
 * inside. The tests put a tag from the fixtures behind filler audio in a memory stream, read it
 * and ask for values by key. Later tests overwrite counts and sizes in the finished tag, to show
 * that the reader stops at the real data.
 */
#include "tags/ape/ape_tag.h"

#include "tags/toolkit/byte_stream.h"
#include "tests/tags/tag_fixtures.h"

#include <gtest/gtest.h>

namespace {

QByteArray ApeAudio()
{
    return QByteArray(1000, '\x11');
}

TEST(APETag, FoundBeforeAnID3v1RecordAndAtTheVeryEnd)
{
    const QByteArray ape = tagfix::ApeTag({{"Title", "Song"}, {"Artist", "Band"}});
    // An ID3v1 record takes the last 128 bytes, so the tag's footer must also be looked for in
    // front of it.
    const QByteArray endings[] = {tagfix::Id3v1Record("T", "A", "B", "", "", 0, 0), QByteArray()};
    for (const QByteArray& ending : endings) {
        TMemoryByteStream s(ApeAudio() + ape + ending);
        TAPETag tag;
        ASSERT_TRUE(tag.ReadFromHandle(s));
        EXPECT_TRUE(tag.Exists);
        EXPECT_EQ(tag.Version, 2000u);
        EXPECT_EQ(tag.Size, uint32_t(ape.size()));
        ASSERT_EQ(tag.Fields.size(), 2u);
        // Keys are found whatever their case.
        EXPECT_EQ(tag.GetValue(QStringLiteral("title")), "Song");
        EXPECT_EQ(tag.GetValue(QStringLiteral("ARTIST")), "Band");
    }
}

TEST(APETag, ValuesAreUtf8AndFirstOfTwoWins)
{
    // The two keys differ in case alone and so count as the same key.
    TMemoryByteStream s(ApeAudio() + tagfix::ApeTag({{"Lyrics", "\xC3\xA9t\xC3\xA9"}, {"lyrics", "second"}}));
    TAPETag tag;
    ASSERT_TRUE(tag.ReadFromHandle(s));
    EXPECT_EQ(tag.GetValue(QStringLiteral("lyrics")), QString::fromUtf8("été"));
    EXPECT_TRUE(tag.GetValue(QStringLiteral("missing")).isEmpty());
}

TEST(APETag, ShortValuesTrimmedLongOnesCutAtZero)
{
    const QByteArray shortValue = QByteArray("  padded") + QByteArray(241, ' ');  // 249 bytes
    // 261 bytes, past the length up to which values are trimmed: the leading space stays, and the
    // text ends at the zero after 256 characters.
    const QByteArray longValue = QByteArray(" long ") + QByteArray(250, 'x') + QByteArray(1, '\0') + "tail";
    TMemoryByteStream s(ApeAudio() + tagfix::ApeTag({{"A", shortValue}, {"B", longValue}, {"C", "after"}}));
    TAPETag tag;
    ASSERT_TRUE(tag.ReadFromHandle(s));
    EXPECT_EQ(tag.GetValue(QStringLiteral("A")), "padded");
    EXPECT_EQ(tag.GetValue(QStringLiteral("B")), QStringLiteral(" long ") + QString(250, u'x'));
    EXPECT_EQ(tag.GetValue(QStringLiteral("C")), "after");
}

TEST(APETag, HugeValueIsCutAndFollowingItemsStillRead)
{
    const QByteArray huge(5 * 1024 * 1024, 'h');
    TMemoryByteStream s(ApeAudio() + tagfix::ApeTag({{"Big", huge}, {"Next", "ok"}}));
    TAPETag tag;
    ASSERT_TRUE(tag.ReadFromHandle(s));
    // The value is cut to 4 MiB, yet the next item is found only if the reader moves on by the
    // full 5 MiB.
    EXPECT_EQ(tag.GetValue(QStringLiteral("Big")).size(), 4 * 1024 * 1024);
    EXPECT_EQ(tag.GetValue(QStringLiteral("Next")), "ok");
}

TEST(APETag, NoTagAndTinyFile)
{
    TMemoryByteStream plain(QByteArray(100, 'x'));
    TAPETag tag;
    EXPECT_TRUE(tag.ReadFromHandle(plain));
    EXPECT_FALSE(tag.Exists);
    // 20 bytes cannot hold the 32-byte footer, which is a failure and not just "no tag".
    TMemoryByteStream tiny(QByteArray(20, 'x'));
    EXPECT_FALSE(tag.ReadFromHandle(tiny));
}

TEST(APETag, LyingCountsAndSizesStopTheItemList)
{
    QByteArray ape = tagfix::ApeTag({{"Title", "Song"}});
    QByteArray tooMany = ape;
    // The footer is the last 32 bytes, with the item count at offset 16 and the tag size at offset
    // 12.
    tooMany.replace(tooMany.size() - 32 + 16, 4, tagfix::LittleEndian32(1000000));
    TMemoryByteStream s1(ApeAudio() + tooMany);
    TAPETag tag;
    ASSERT_TRUE(tag.ReadFromHandle(s1));
    EXPECT_EQ(tag.Fields.size(), 1u);

    QByteArray bigValue = ape;
    // The fixture's tag begins with its first item, whose first four bytes are the value's size.
    bigValue.replace(0, 4, tagfix::LittleEndian32(0x7FFFFFF0));
    TMemoryByteStream s2(ApeAudio() + bigValue);
    ASSERT_TRUE(tag.ReadFromHandle(s2));
    // The same object held one field after the read before, so this also shows that a new read
    // clears the list.
    EXPECT_TRUE(tag.Fields.empty());

    QByteArray bigTag = ape;
    bigTag.replace(bigTag.size() - 32 + 12, 4, tagfix::LittleEndian32(0xFFFFFFF0));
    TMemoryByteStream s3(ApeAudio() + bigTag);
    ASSERT_TRUE(tag.ReadFromHandle(s3));
    EXPECT_TRUE(tag.Exists);
    EXPECT_TRUE(tag.Fields.empty());
}

}  // namespace
