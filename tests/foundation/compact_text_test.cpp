#include "foundation/text/compact_text.h"
#include "foundation/text/text_utils.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

QString withSpareRoom(const QString& text)
{
    QString made;
    made.reserve(text.size() + 40);
    made.append(text);
    return made;
}

struct Source {
    const char* what;
    std::function<QString()> make;
    bool sharesItsBlock;  // taken in without copying the characters
};

// Every kind of QString a record is given comes back with the same characters, and the
// characters are copied only where the block holds more than the text.
TEST(CompactText, EveryKindOfTextComesBackUnchanged)
{
    const std::vector<Source> sources = {
        {"exact block", [] { return QString::fromUtf8("Blue Train"); }, true},
        {"number", [] { return QString::number(1997); }, true},
        {"literal without a block", [] { return QStringLiteral("Side A"); }, false},
        {"raw data", [] { return QString::fromRawData(reinterpret_cast<const QChar*>(u"raw"), 3); }, false},
        {"spare room", [] { return withSpareRoom(QStringLiteral("Kind of Blue")); }, false},
        {"tail of a longer text", [] { return SharedTail(QString::fromUtf8("/music/So What.mp3"), 7); },
         false},
        {"non-ASCII, decoded from longer UTF-8",
         [] { return QString::fromUtf8("Bj\xc3\xb6rk \xe2\x80\x93 J\xc3\xb3ga"); }, false},
        {"surrogate pair and a zero character",
         [] { return QString(reinterpret_cast<const QChar*>(u"a\U0001F3B5\0b"), 5); }, true},
        {"one character", [] { return QString(QChar(u'x')); }, true},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.what);
        const QString text = source.make();
        const TCompactText compact(text);
        EXPECT_EQ(compact.ToString(), text);
        EXPECT_EQ(compact.View(), QStringView(text));
        EXPECT_EQ(compact.Size(), text.size());
        EXPECT_FALSE(compact.IsEmpty());
        EXPECT_EQ(compact.ToString().constData() == text.constData(), source.sharesItsBlock);
        // Once in, the characters are never copied again.
        EXPECT_EQ(compact.ToString().constData(), compact.ToString().constData());
        EXPECT_EQ(compact.ToString().constData(), compact.View().data());
    }
}

TEST(CompactText, EmptyTextsHoldNothing)
{
    for (const QString& empty : {QString(), QString(""), withSpareRoom(QString())}) {
        const TCompactText compact(empty);
        EXPECT_TRUE(compact.IsEmpty());
        EXPECT_EQ(compact.Size(), 0);
        EXPECT_TRUE(compact.ToString().isNull());
        EXPECT_TRUE(compact.View().isEmpty());
        EXPECT_EQ(compact, TCompactText());
    }
}

// A shared block is never written through: a change to any holder leaves the others as they were.
TEST(CompactText, ChangingAHolderLeavesTheOthersAlone)
{
    QString source = QString::fromUtf8("Giant Steps");
    TCompactText compact(source);
    source.append(u'!');
    source[0] = u'g';
    EXPECT_EQ(compact.ToString(), QStringLiteral("Giant Steps"));

    QString handedOut = compact.ToString();
    handedOut[0] = u'X';
    handedOut.chop(6);
    EXPECT_EQ(compact.ToString(), QStringLiteral("Giant Steps"));

    TCompactText copy(compact);
    copy = TCompactText(QStringLiteral("Naima"));
    EXPECT_EQ(compact.ToString(), QStringLiteral("Giant Steps"));
    EXPECT_EQ(copy.ToString(), QStringLiteral("Naima"));
}

// The block lives as long as its last holder, whichever kind that is (the sanitizer build sees a
// block freed too early or never).
TEST(CompactText, TheBlockLivesAsLongAsItsLastHolder)
{
    QString out;
    {
        TCompactText compact;
        {
            const QString source = QString::fromUtf8("Alabama");
            compact = source;
        }
        TCompactText moved(std::move(compact));
        EXPECT_TRUE(compact.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved text is empty
        out = moved.ToString();
        TCompactText assigned;
        assigned = std::move(moved);
        const TCompactText& self = assigned;
        assigned = self;
        EXPECT_EQ(assigned.ToString(), QStringLiteral("Alabama"));
        assigned.Clear();
        EXPECT_TRUE(assigned.IsEmpty());
    }
    EXPECT_EQ(out, QStringLiteral("Alabama"));
}

TEST(CompactText, EqualityComparesTheCharacters)
{
    const TCompactText a(QString::fromUtf8("Impressions"));
    EXPECT_EQ(a, TCompactText(QStringLiteral("Impressions")));
    EXPECT_EQ(a, TCompactText(a.ToString()));
    EXPECT_FALSE(a == TCompactText(QStringLiteral("impressions")));
    EXPECT_FALSE(a == TCompactText());
}

}  // namespace

namespace compact_text_same {

// Views of one block are equal without a look at their characters; views of other blocks by
// their characters; a view of a part of a block is not the whole.
TEST(SameText, TellsViewsEqualByBlockOrByCharacters)
{
    const QString text = QString::fromUtf8("Blue Train");
    const QString copy = text;
    const QString other = QString::fromUtf8("Blue Train");
    const QString different = QString::fromUtf8("Blue Trail");
    EXPECT_TRUE(SameText(text, copy));
    EXPECT_TRUE(SameText(text, other));
    EXPECT_FALSE(SameText(text, different));
    EXPECT_FALSE(SameText(text, QStringView(text).first(4)));
    EXPECT_TRUE(SameText(QStringView(), QStringView(u"")));
}

}  // namespace compact_text_same
