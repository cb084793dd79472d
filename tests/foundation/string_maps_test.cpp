/*
 * Exercises the containers that look things up by name: one holding object pointers, one holding
 * strings, and one that keeps name, separator and value together as lines of a string list. Each
 * test builds its own container and hands it a compare function, which settles whether case
 * matters. The line-based map keeps a name index beside its lines, so several tests change lines
 * and then ask for positions to see that the two still agree. The last tests pin the key hash and
 * the compare functions themselves.
 */
#include "foundation/text/string_maps.h"
#include "tests/support/text.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using zv::test::S;

// Counts its own destruction through the optional pointer, which lets a test see whether a map
// deleted the object. The counter has to outlive the object.
struct Picture {
    explicit Picture(int pictureId, int* freedCount = nullptr) : id(pictureId), freed(freedCount) {}
    ~Picture()
    {
        if (freed)
            ++*freed;
    }
    int id;
    int* freed;
};

TEST(SimpleStringMap, SameNameTwiceKeepsBothInTheObjectList)
{
    TSimpleStringMap<Picture> map(&CompareNames);
    Picture first(1), second(2);
    EXPECT_EQ(map.Add(S("cover"), &first), 0);
    // Add returns the object's position in the list, so the repeated name gives 1. The name now
    // leads to the second object, while the first stays in the list.
    EXPECT_EQ(map.Add(S("cover"), &second), 1);
    EXPECT_EQ(map.Find(S("cover")), &second);
    EXPECT_EQ(map.CopyObjects(), (QList<Picture*> {&first, &second}));
    // Removing the name takes out only the second object. The first is still listed but can no
    // longer be found by name, so a further Remove fails.
    EXPECT_TRUE(map.Remove(S("cover"), false));
    EXPECT_EQ(map.CopyObjects(), (QList<Picture*> {&first}));
    EXPECT_EQ(map.Find(S("cover")), nullptr);
    EXPECT_FALSE(map.Remove(S("cover"), false));
}

TEST(SimpleStringMap, EmptyNamesAreRefusedAndCaseFollowsTheCompareFunction)
{
    TSimpleStringMap<Picture> map(&CompareNames);
    Picture p(1);
    EXPECT_EQ(map.Add(QString(), &p), -1);
    EXPECT_TRUE(map.CopyObjects().isEmpty());
    EXPECT_FALSE(map.Remove(QString(), false));
    map.Add(S("Cover"), &p);
    EXPECT_EQ(map.Find(S("cover")), nullptr);
    TSimpleStringMap<Picture> noCase(&CompareNamesNoCase);
    noCase.Add(S("Cover"), &p);
    EXPECT_EQ(noCase.Find(S("COVER")), &p);
}

TEST(SimpleStringMap, RemoveFreesTheObjectOnlyWhenAsked)
{
    int freed = 0;
    TSimpleStringMap<Picture> map(&CompareNames);
    // The test keeps ownership of this object, so it must be removed with false; the one stored
    // under b has no other owner and is deleted by the map.
    auto kept = std::make_unique<Picture>(1, &freed);
    map.Add(S("a"), kept.get());
    map.Add(S("b"), new Picture(2, &freed));
    EXPECT_TRUE(map.Remove(S("a"), false));
    EXPECT_EQ(freed, 0);
    EXPECT_TRUE(map.Remove(S("b"), true));
    EXPECT_EQ(freed, 1);
}

TEST(SimpleStringMap, SeveralThreadsAddAndFind)
{
    TSimpleStringMap<Picture> map(&CompareNames);
    std::vector<std::unique_ptr<Picture>> pictures;
    for (int i = 0; i < 400; ++i)
        pictures.push_back(std::make_unique<Picture>(i));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&map, &pictures, t] {
            // Thread t takes every fourth number, so thread 1 adds 1, 5, 9 and so on. No name is
            // added twice, and the four shares of 100 make up the 400 checked below.
            for (int i = t; i < 400; i += 4) {
                map.Add(QString::number(i), pictures[static_cast<std::size_t>(i)].get());
                // The name may not have been added yet, so the result is ignored; the call only
                // makes lookups run alongside insertions.
                map.Find(QString::number(i / 2));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(map.CopyObjects().size(), 400);
    EXPECT_EQ(map.Find(S("123"))->id, 123);
}

TEST(SimpleMapOfStrings, ValuesPairsAndAddAll)
{
    TSimpleMapOfStrings map(&CompareNames);
    EXPECT_FALSE(map.SetValue(QString(), S("x")));
    EXPECT_TRUE(map.SetValue(S("TIT2"), S("Title")));
    EXPECT_TRUE(map.Add(S("TALB"), S("Album")));
    // Setting a known name replaces its value, which is why two pairs are counted after three
    // successful calls.
    EXPECT_TRUE(map.SetValue(S("TIT2"), S("Other")));
    EXPECT_EQ(map.GetValue(S("TIT2")), S("Other"));
    EXPECT_EQ(map.GetValue(S("tit2")), QString());
    QStringList keys, values;
    EXPECT_EQ(map.GetPairs(keys, values), 2);
    // TALB comes first although it was set second, so the pairs do not follow insertion order.
    // Keys and values line up by position.
    EXPECT_EQ(keys, (QStringList {S("TALB"), S("TIT2")}));
    EXPECT_EQ(values, (QStringList {S("Album"), S("Other")}));

    TSimpleMapOfStrings copy(&CompareNames);
    copy.SetValue(S("TALB"), S("Old"));
    // The count includes TALB, which was already present and has its old value overwritten.
    EXPECT_EQ(copy.AddAll(map), 2);
    EXPECT_EQ(copy.GetValue(S("TALB")), S("Album"));
    copy.Clear();
    EXPECT_EQ(copy.GetValue(S("TALB")), QString());
}

TEST(SimplePCharMap, NoCaseLookupAndRewrite)
{
    TSimplePCharMap map(&CompareNamesNoCase, QChar(0x1F));
    EXPECT_TRUE(map.SetValue(S("ABBA - Waterloo"), S("lyrics")));
    ASSERT_NE(map.GetValue(S("abba - waterloo")), nullptr);
    EXPECT_EQ(QString(map.GetValue(S("abba - waterloo"))), S("lyrics"));
    // Same name and same value change nothing, so the answer is false. The next call differs only
    // in the name's case, yet it rewrites the line in place: the count stays 1.
    EXPECT_FALSE(map.SetValue(S("ABBA - Waterloo"), S("lyrics")));
    EXPECT_TRUE(map.SetValue(S("Abba - Waterloo"), S("lyrics")));
    EXPECT_EQ(map.Get(0), S("Abba - Waterloo") + QChar(0x1F) + S("lyrics"));
    EXPECT_EQ(map.Count(), 1);
    EXPECT_FALSE(map.SetValue(S("x"), QString()));
    EXPECT_EQ(map.IndexOf(QString()), -1);
}

TEST(SimplePCharMap, RemoveLeavesAnEmptyLine)
{
    TSimplePCharMap map(&CompareNamesNoCase, u'|');
    map.SetValue(S("a"), S("1"));
    map.SetValue(S("b"), S("2"));
    // The line is blanked, not taken out, so b keeps position 1 and positions held elsewhere stay
    // valid.
    EXPECT_TRUE(map.Remove(S("A")));
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Get(0), QString());
    EXPECT_EQ(map.GetValue(S("a")), nullptr);
    EXPECT_FALSE(map.Remove(S("a")));
    EXPECT_EQ(map.IndexOf(S("b")), 1);
}

TEST(SimplePCharMap, LoadedLinesIndexedBySetIndexAndSavedWithEmptyLines)
{
    const QString path = QDir::temp().filePath(QStringLiteral("pcharmap.mpc"));
    TSimplePCharMap map(&CompareNamesNoCase, u'|');
    // After the removal the saved lines are an empty one and b|2|x. The empty line must survive
    // the round trip, or b would load at position 0.
    map.SetValue(S("a"), S("1"));
    map.SetValue(S("b"), S("2|x"));
    map.Remove(S("a"));
    map.SaveToFileW(path);

    TSimplePCharMap loaded(&CompareNamesNoCase, u'|');
    loaded.LoadFromFileW(path);
    ASSERT_EQ(loaded.Count(), 2);
    // Names are registered here by position after loading. The value contains the separator
    // itself, so it has to run from the first separator to the end of the line.
    loaded.SetIndex(1, S("b"), u"2|x");
    loaded.SetIndex(-1, S("c"), u"3");
    loaded.SetIndex(0, S("d"), u"");
    EXPECT_EQ(QString(loaded.GetValue(S("B"))), S("2|x"));
    EXPECT_EQ(loaded.IndexOf(S("c")), -1);
    EXPECT_EQ(loaded.IndexOf(S("d")), -1);
}

TEST(SimplePCharMap, AddObjectIsRefusedAndDeleteRenumbers)
{
    TSimplePCharMap map(&CompareNames, u'|');
    EXPECT_EQ(map.AddObject(S("a|1"), nullptr), -1);
    EXPECT_EQ(map.Count(), 0);
    map.SetValue(S("a"), S("1"));
    map.SetValue(S("b"), S("2"));
    map.SetValue(S("c"), S("3"));
    // The line of c moves from position 2 to 1, and the name index has to follow.
    map.Delete(1);
    EXPECT_EQ(map.IndexOf(S("b")), -1);
    EXPECT_EQ(map.IndexOf(S("c")), 1);
    EXPECT_EQ(QString(map.GetValue(S("c"))), S("3"));
    map.Clear();
    EXPECT_EQ(map.IndexOf(S("a")), -1);
}

TEST(SimplePCharMap, LineWithoutSeparatorGivesItsEnd)
{
    TSimplePCharMap map(&CompareNames, u'|');
    // The qualified call goes to the base list and appends a raw line, getting round the name and
    // value handling.
    map.TXStringList::Add(S("name"));
    map.SetIndex(0, S("name"), u"x");
    // With no separator the result points at the line's terminating null: a valid pointer to an
    // empty value, not a null pointer. The x given to SetIndex is not stored.
    const QChar* value = map.GetValue(S("name"));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->isNull());
}

TEST(StringKeyHash, SumsTheFirst24Units)
{
    // The character 0 has code 48 and the slash 47, so a unit counts by its distance from the
    // slash.
    EXPECT_EQ(StringKeyHash(u"0"), 1);
    EXPECT_EQ(StringKeyHash(u"/"), 0);
    EXPECT_EQ(StringKeyHash(u""), 0);
    const QString key30 = S("abcdefghijklmnopqrstuvwxyz0123");
    // Units after the 24th have no influence, while dropping the 24th, the letter x, changes the
    // hash.
    EXPECT_EQ(StringKeyHash(key30), StringKeyHash(key30.left(24)));
    EXPECT_NE(StringKeyHash(key30), StringKeyHash(key30.left(23)));
    EXPECT_EQ(StringKeyHasher {}(u"0"), 1u);
}

TEST(CompareFunctions, NamesAndText)
{
    // Capital B is 66 and small a is 97, so plain code order puts B first; ignoring case would
    // reverse them.
    EXPECT_LT(CompareNames(u"B", u"a"), 0);
    EXPECT_EQ(CompareNamesNoCase(u"abc", u"ABC"), 0);
    EXPECT_EQ(CompareTextProc(u"abc", u"ABC"), 0);
    EXPECT_LT(CompareTextProc(u"abc", u"abcd"), 0);
}

}  // namespace
