/*
 * Tests the helpers that encode text for an address, take the base name or host out of one, and
 * write a shortcut file. The first three turn strings into strings and are checked by comparing
 * results; the shortcut test reads its files back from the temporary folder.
 */
#include "online/http/url_helpers.h"

#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

struct EncodeCase {
    const char* name;
    QString text;
    // Put in place of each space as it stands: with "%20", "a b" becomes "a%20b" and the percent
    // sign is not encoded again.
    QString blank;
    bool utf8;
    QString expected;
};

class UrlEncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncodeTest, EncodesByteByByte)
{
    EXPECT_EQ(UrlEncode(GetParam().text, GetParam().blank, GetParam().utf8), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlEncodeTest,
    testing::Values(
        EncodeCase {"Ampersand", QStringLiteral("AC/DC & Co"), QStringLiteral("+"), false,
                    QStringLiteral("AC/DC+%26+Co")},
        EncodeCase {"PlusStays", QStringLiteral("a+b"), QStringLiteral("%20"), false, QStringLiteral("a+b")},
        EncodeCase {"TabDisappears", QStringLiteral("a\tb"), QStringLiteral("+"), false,
                    QStringLiteral("ab")},
        EncodeCase {"BlankText", QStringLiteral("a b"), QStringLiteral("%20"), true, QStringLiteral("a%20b")},
        EncodeCase {"Windows1252", QStringLiteral("\u00e4"), QStringLiteral("+"), false,
                    QStringLiteral("%E4")},
        EncodeCase {"Utf8", QStringLiteral("\u00e4"), QStringLiteral("+"), true, QStringLiteral("%C3%A4")},
        EncodeCase {"QueryBreakers", QStringLiteral("a?b=c#d%e"), QStringLiteral("+"), true,
                    QStringLiteral("a%3Fb%3Dc%23d%25e")},
        EncodeCase {"Markup", QStringLiteral("<script>\"&"), QStringLiteral("+"), true,
                    QStringLiteral("%3Cscript%3E%22%26")},
        EncodeCase {"KeptMarks", QStringLiteral("*-.@_09AZaz"), QStringLiteral("+"), true,
                    QStringLiteral("*-.@_09AZaz")},
        EncodeCase {"Empty", QString(), QStringLiteral("+"), true, QString()}),
    [](const testing::TestParamInfo<EncodeCase>& param) { return param.param.name; });

TEST(UrlHelpersTest, BaseNameOfAnAddress)
{
    EXPECT_EQ(ExtractUrlBaseName(QStringLiteral("http://www.example.org/dir/pic.large.jpg")),
              QStringLiteral("pic.large"));
    EXPECT_EQ(ExtractUrlBaseName(QStringLiteral("http://www.example.org")), QString());
    EXPECT_EQ(ExtractUrlBaseName(QStringLiteral("C:\\dir\\cover.jpg")), QStringLiteral("cover"));
    EXPECT_EQ(ExtractUrlBaseName(QStringLiteral("plain.txt")), QStringLiteral("plain"));
}

// The host is what follows "//", up to the next slash; no scheme is needed before it. With true,
// the scheme and a closing slash are kept. Without "//", or with nothing after it, the result is
// empty.
TEST(UrlHelpersTest, HostOfAnAddress)
{
    EXPECT_EQ(ExtractUrlHost(QStringLiteral("http://www.example.org/dir"), true),
              QStringLiteral("http://www.example.org/"));
    EXPECT_EQ(ExtractUrlHost(QStringLiteral("http://www.example.org/dir"), false),
              QStringLiteral("www.example.org"));
    EXPECT_EQ(ExtractUrlHost(QStringLiteral("x//y"), false), QStringLiteral("y"));
    EXPECT_EQ(ExtractUrlHost(QStringLiteral("no host here"), false), QString());
    EXPECT_EQ(ExtractUrlHost(QStringLiteral("http://"), false), QString());
}

TEST(UrlHelpersTest, ShortcutIsWrittenUnderAFreeName)
{
    const QString name = zv::test::TempEnv::root() + QStringLiteral("/Link.url");
    ASSERT_TRUE(CreateUrlShortcut(name, QStringLiteral("http://www.example.org/a")));
    // The name is taken by now, so this goes to "Link(1).url" and the first file keeps its
    // content. The line break inside the address is dropped: "[x]" stays on the same line as
    // "b[x]" and cannot begin a section of its own.
    ASSERT_TRUE(CreateUrlShortcut(name, QStringLiteral("http://www.example.org/b\r\n[x]")));
    EXPECT_EQ(zv::test::readFile(name),
              "[DEFAULT]\r\nBASEURL=http://www.example.org/a\r\n[InternetShortcut]\r\nURL=http://"
              "www.example.org/a\r\n");
    EXPECT_EQ(zv::test::readFile(zv::test::TempEnv::root() + QStringLiteral("/Link(1).url")),
              "[DEFAULT]\r\nBASEURL=http://www.example.org/b[x]\r\n[InternetShortcut]\r\nURL=http://"
              "www.example.org/b[x]\r\n");
}

}  // namespace
