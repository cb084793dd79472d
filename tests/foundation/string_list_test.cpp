/*
 * Covers TXStringList, a list of texts with an object pointer beside each one: sorting and
 * duplicates, growth, files, name and value pairs, comma text and locking. Comparison ignores case
 * by default, and a function given to Sort can take its place, after which a sorted list also
 * searches by it. Refused edits raise EStringListError and leave the items as they were. The file
 * tests share the temp folder and so use different names.
 */
#include "foundation/text/string_list.h"
#include "tests/support/files.h"
#include "tests/support/text.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

using zv::test::S;

void* Obj(std::intptr_t value)
{
    return reinterpret_cast<void*>(value);
}

QStringList Items(const TXStringList& list)
{
    return list.ToStringList();
}

int CaseSensitive(QStringView a, QStringView b)
{
    // Orders by code unit, so capitals come before small letters: A, B, a, b.
    return a.compare(b);
}

QString TempFile(const char* name)
{
    return QDir::temp().filePath(QString::fromUtf8(name));
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(XStringList, SortedDuplicates)
{
    TXStringList list;
    list.SetSorted(true);
    list.Add(S("b"));
    list.Add(S("a"));
    EXPECT_EQ(list.Add(S("B")), 1);  // dupIgnore: the existing index, nothing added
    EXPECT_EQ(list.Count(), 2);
    list.SetDuplicates(TDuplicates::dupError);
    try {
        list.Add(S("A"));
        FAIL() << "no error";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), S("String list does not allow duplicates"));
    }
    EXPECT_EQ(list.Count(), 2);
    list.SetDuplicates(TDuplicates::dupAccept);
    list.Add(S("c"));
    EXPECT_EQ(list.Add(S("B")), 1);  // before the first equal item
    EXPECT_EQ(Items(list), (QStringList {S("a"), S("B"), S("b"), S("c")}));
}

TEST(XStringList, RefusedOperations)
{
    TXStringList list;
    list.Add(S("a"));
    try {
        list.Delete(1);
        FAIL() << "no error";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), S("List index out of bounds (1)"));
    }
    EXPECT_THROW(list.Exchange(0, -1), EStringListError);
    EXPECT_THROW(list.GetObject(1), EStringListError);
    EXPECT_THROW(list.Insert(2, S("x")), EStringListError);
    list.Insert(1, S("b"));  // Insert(Count) appends
    EXPECT_EQ(Items(list), (QStringList {S("a"), S("b")}));
    list.SetSorted(true);
    try {
        // A sorted list chooses the places itself; Put or Insert at a given index could break the
        // order, so both raise.
        list.Put(0, S("z"));
        FAIL() << "no error";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), S("Operation not allowed on sorted string list"));
    }
    EXPECT_THROW(list.Insert(0, S("z")), EStringListError);
    EXPECT_EQ(Items(list), (QStringList {S("a"), S("b")}));
}

TEST(XStringList, GrowthSteps)
{
    TXStringList list;
    std::vector<int> capacities;
    for (int i = 0; i < 95; ++i) {
        const int before = list.Capacity();
        list.Add(QString::number(i));
        if (list.Capacity() != before)
            capacities.push_back(list.Capacity());
    }
    // Growth adds 4 up to 12, then 16 up to 76, then a quarter: 76 + 19 = 95. That capacity holds
    // the 95 items exactly, so the loop ends before another step.
    EXPECT_EQ(capacities, (std::vector<int> {4, 8, 12, 28, 44, 60, 76, 95}));
}

TEST(XStringList, SortWithCompareFunctionIsTakenOverOnlyWhenItSorts)
{
    TXStringList one;
    one.Add(S("a"));
    // A single item needs no sorting, so the list keeps its own comparison. The list below that is
    // already sorted keeps it too.
    one.Sort(&CaseSensitive);
    EXPECT_EQ(one.Compare(), &LocaleCompareText);

    TXStringList sorted;
    sorted.SetSorted(true);
    sorted.Add(S("b"));
    sorted.Add(S("a"));
    sorted.Sort(&CaseSensitive);
    EXPECT_EQ(sorted.Compare(), &LocaleCompareText);

    TXStringList list;
    list.AddStrings(QStringList {S("b"), S("B"), S("a"), S("A")});
    list.Sort(&CaseSensitive);
    EXPECT_EQ(list.Compare(), &CaseSensitive);
    EXPECT_EQ(Items(list), (QStringList {S("A"), S("B"), S("a"), S("b")}));
    list.SetSorted(true);
    int index = -1;
    EXPECT_TRUE(list.Find(S("a"), index));
    EXPECT_EQ(index, 2);
    // Not found, but the index still tells where the text belongs: after A and B, before a.
    EXPECT_FALSE(list.Find(S("C"), index));
    EXPECT_EQ(index, 2);
}

TEST(XStringList, UnsortedIndexOfIgnoresCaseWhateverTheCompareFunction)
{
    TXStringList list;
    list.AddStrings(QStringList {S("x"), S("ABC")});
    list.Sort(&CaseSensitive);
    // The items were sorted once, but the list is not marked as sorted, so IndexOf ignores case
    // instead of using CaseSensitive.
    EXPECT_EQ(list.IndexOf(S("abc")), 0);
    EXPECT_EQ(list.IndexOf(S("zzz")), -1);
}

TEST(XStringList, SortByObject)
{
    TXStringList list;
    list.AddObject(S("three"), Obj(3));
    list.AddObject(S("one"), Obj(1));
    list.AddObject(S("minus"), Obj(-2));
    list.AddObject(S("two"), Obj(2));
    list.SortByObject(false);
    // The pointers are compared as signed numbers; as unsigned ones, -2 would be the largest and
    // come last.
    EXPECT_EQ(Items(list), (QStringList {S("minus"), S("one"), S("two"), S("three")}));
    list.SortByObject(true);
    EXPECT_EQ(Items(list), (QStringList {S("three"), S("two"), S("one"), S("minus")}));
    EXPECT_EQ(list.GetObject(0), Obj(3));
    EXPECT_FALSE(list.Sorted());
}

TEST(XStringList, ObjectsTravelWithTheirItemsAndAreNotOwned)
{
    TXStringList list;
    int value = 5;
    list.AddObject(S("b"), &value);
    list.AddObject(S("a"), nullptr);
    list.Exchange(0, 1);
    EXPECT_EQ(list.GetObject(1), &value);
    EXPECT_EQ(list.IndexOfObject(&value), 1);
    // The object is a local variable, so a list that freed it on Delete or Clear would release
    // stack memory.
    list.Delete(1);
    list.Clear();
    EXPECT_EQ(value, 5);
    EXPECT_EQ(list.Count(), 0);
}

TEST(XStringList, AddStringsCopiesTextsAndObjects)
{
    TXStringList list;
    int value = 1;
    list.AddObject(S("a"), &value);
    list.Add(S("b"));
    TXStringList copy;
    copy.AddStrings(list);
    EXPECT_EQ(Items(copy), (QStringList {S("a"), S("b")}));
    EXPECT_EQ(copy.GetObject(0), &value);
    // The source grows while it is being read, so the copying has to stop at the two items it
    // began with.
    list.AddStrings(list);  // a list added to itself doubles
    EXPECT_EQ(Items(list), (QStringList {S("a"), S("b"), S("a"), S("b")}));
    EXPECT_EQ(list.GetObject(2), &value);
}

TEST(XStringList, GetPChar)
{
    TXStringList list;
    list.Add(QString());
    list.Add(S("abc"));
    const QChar* empty = list.GetPChar(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isNull());
    QChar* p = list.GetPChar(1);
    // Writes straight into the stored item, without Put. A null character ends the text, even that
    // of an empty item.
    p[0] = u'X';
    EXPECT_EQ(list.Get(1), S("Xbc"));
    EXPECT_TRUE(p[3].isNull());
}

TEST(XStringList, LoadSplitsCrLfAndSaveWritesCrLf)
{
    const QString path = TempFile("lines.txt");
    WriteBytes(path, QByteArray("a\r\nb\n\rc"));
    TXStringList list;
    list.Add(S("old"));
    list.LoadFromFileW(path);
    // CR LF is one break but LF CR is two: LF ends b and CR ends an empty item. Loading replaces
    // "old".
    EXPECT_EQ(Items(list), (QStringList {S("a"), S("b"), S(""), S("c")}));
    list.SaveToFileW(path);
    EXPECT_EQ(zv::test::readFile(path), QByteArray("a\r\nb\r\n\r\nc\r\n"));

    // The zero byte ends the text, so z is not loaded. The literal needs its length, 7, because of
    // that byte.
    WriteBytes(path, QByteArray("x\ny\n\0z\n", 7));
    list.LoadFromFileW(path);
    EXPECT_EQ(Items(list), (QStringList {S("x"), S("y")}));

    TXStringList empty;
    empty.SaveToFileW(path);
    EXPECT_EQ(zv::test::readFile(path), QByteArray());
}

TEST(XStringList, FileErrorsAreRaised)
{
    TXStringList list;
    EXPECT_THROW(list.LoadFromFileW(TempFile("missing/none.txt")), EStringListError);
    EXPECT_THROW(list.SaveToFileW(TempFile("missing/none.txt")), EStringListError);
}

TEST(XStringList, SaveWideStringsToFile)
{
    const QString path = TempFile("wide-\xD0\x98\xD0\x9C\xD0\xAF.m3u");
    // Reports failure by its result, where SaveToFileW raises. The text is written as UTF-8
    // without a byte order mark.
    EXPECT_TRUE(SaveWideStringsToFile({S("Кино"), S("b")}, path));
    EXPECT_EQ(zv::test::readFile(path), QByteArray("\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE\r\nb\r\n"));
    EXPECT_FALSE(SaveWideStringsToFile({S("x")}, TempFile("missing/x.m3u")));
}

TEST(XStringList, NameValueAndText)
{
    TXStringList list;
    list.SetText(u"a=1\nB=2\n");
    EXPECT_EQ(list.Values(S("b")), S("2"));
    EXPECT_EQ(list.Names(0), S("a"));
    // A new name appends a line, and an empty value removes the line of its name. Text ends lines
    // with a bare LF, unlike SaveToFileW.
    list.SetValues(S("c"), S("3"));
    list.SetValues(S("a"), QString());
    EXPECT_EQ(list.Text(), S("B=2\nc=3\n"));
}

TEST(XStringList, LockIsRecursiveAndGuardsSharedLists)
{
    TXStringList list;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&list, t] {
            for (int i = 0; i < 250; ++i) {
                TXStringListLocker outer(list);
                // Locks a second time on the same thread, which would hang if the lock were not
                // recursive.
                TXStringListLocker inner(list);
                list.Add(QString::number(t * 1000 + i));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(list.Count(), 1000);
}

}  // namespace

namespace {

TEST(XStringList, LoadsAnyBytes)
{
    const QString path = TempFile("garbage.txt");
    QByteArray bytes;
    std::uint32_t seed = 99;
    for (int i = 0; i < 4096; ++i) {
        // Unsigned arithmetic wraps by definition, so the fixed seed gives the same bytes on each
        // run.
        seed = seed * 1664525u + 1013904223u;
        bytes += static_cast<char>((seed >> 16) & 0xFF);
    }
    bytes.replace('\0', '\x01');  // a zero byte would end the text early
    WriteBytes(path, bytes);
    TXStringList list;
    list.LoadFromFileW(path);
    EXPECT_GT(list.Count(), 0);
    // A CR or LF ends at most one item, and one more may follow the last break. CR LF pairs bring
    // the count lower.
    EXPECT_LE(list.Count(), bytes.count('\r') + bytes.count('\n') + 1);
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_FALSE(list.Get(i).contains(u'\r'));
        EXPECT_FALSE(list.Get(i).contains(u'\n'));
    }
}

}  // namespace

// The comma text of the settings written by the Windows program: quotes only where needed,
// a quote doubled; outside quotes a blank ends an item as a comma does.
TEST(XStringList, CommaText)
{
    struct Case {
        QStringList items;
        QString text;
    } const cases[] = {
        {{}, ""},
        {{"a", "b"}, "a,b"},
        {{"my stick", "say \"hi\"", "a,b", ""}, "\"my stick\",\"say \"\"hi\"\"\",\"a,b\",\"\""},
    };
    // Both directions are checked, the text written and the items read back. An empty item needs
    // its quotes, or a list of just that item would read back as an empty list.
    for (const Case& c : cases) {
        TXStringList list;
        list.AddStrings(c.items);
        EXPECT_EQ(list.CommaText(), c.text);
        TXStringList read;
        read.SetCommaText(c.text);
        EXPECT_EQ(read.ToStringList(), c.items) << c.text.toStdString();
    }
    TXStringList read;
    // Blanks at the start and around the commas add no empty items, while the one inside the
    // quotes is kept.
    read.SetCommaText(u" a b,  \"c d\" ,e");
    EXPECT_EQ(read.ToStringList(), (QStringList {"a", "b", "c d", "e"}));
}
