#include "foundation/text/text_hash.h"

#include <gtest/gtest.h>

#include <QString>

#include <random>

namespace text_hash_test {

// SameLowerText answers what comparing the QString::toLower copies answers, and texts it tells
// equal hash alike.
void expectAsLowerCopies(const QString& a, const QString& b)
{
    const bool same = a.toLower() == b.toLower();
    EXPECT_EQ(SameLowerText(a, b), same) << a.toStdString() << " | " << b.toStdString();
    EXPECT_EQ(SameLowerText(b, a), same) << a.toStdString() << " | " << b.toStdString();
    if (same)
        EXPECT_EQ(FastLowerTextHash(a), FastLowerTextHash(b)) << a.toStdString() << " | " << b.toStdString();
}

TEST(LowerText, AgreesWithTheLowerCaseCopies)
{
    const QString longText = QString(200, QLatin1Char('a')) + QStringLiteral("Z");
    const struct {
        QString a, b;
    } cases[] = {
        {QStringLiteral("Gold"), QStringLiteral("gOLD")},
        {QStringLiteral("Gold"), QStringLiteral("Golf")},
        {QStringLiteral("Gold"), QStringLiteral("Gold ")},
        {QString(), QStringLiteral("")},
        {QStringLiteral("@[`{"), QStringLiteral("@[`{")},  // the neighbours of the letters stay
        {QStringLiteral("@"), QStringLiteral("`")},
        {QStringLiteral("[ "), QStringLiteral("{ ")},
        {QString::fromUtf8("\xc3\x84rger"), QString::fromUtf8("\xc3\xa4RGER")},  // Ä, ä
        {QString::fromUtf8("\xc3\x84rger"), QString::fromUtf8("Arger")},
        // The Kelvin sign lowers to an ASCII k: a text outside ASCII may equal an ASCII one.
        {QString::fromUtf8("\xe2\x84\xaaing"), QStringLiteral("KING")},
        {QString::fromUtf8("x\xe2\x84\xaa"), QStringLiteral("Yk")},
        // A capital I with a dot lowers to two characters: lengths differ, the texts match.
        {QString::fromUtf8("\xc4\xb0stanbul"), QString::fromUtf8("i\xcc\x87stanbul")},
        {longText, longText.toLower()},
        {longText, longText.toLower() + QLatin1Char('b')},
    };
    for (const auto& c : cases)
        expectAsLowerCopies(c.a, c.b);
}

// Short texts of a few letters in both cases and a few characters outside ASCII, so that most
// pairs meet each other's characters.
TEST(LowerText, AgreesWithTheLowerCaseCopiesOnRandomTexts)
{
    const char16_t alphabet[] = {u'a', u'A', u'b', u'B', u'@', u' ', 0x00c4, 0x00e4, 0x212a, u'k', u'K'};
    std::mt19937 random(7);
    const auto text = [&] {
        QString made;
        const int length = int(random() % 4);
        for (int i = 0; i < length; ++i)
            made.append(QChar(alphabet[random() % std::size(alphabet)]));
        return made;
    };
    for (int i = 0; i < 4000; ++i)
        expectAsLowerCopies(text(), text());
}

}  // namespace text_hash_test
