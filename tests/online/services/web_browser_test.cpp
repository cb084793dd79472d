/*
 * Checks which addresses and local pages reach the browser, and the page that RunWebQuery makes
 * from a template. A recording opener stands in for the browser, so nothing is really opened.
 * Tests call the functions, then look at the recorded addresses or read the written page back.
 */
#include "online/services/web_browser.h"

#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class WebBrowserTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The opener holds this fixture's pointer, so TearDown must take it out before the fixture
        // is destroyed.
        SetBrowserOpener([this](const QString& address) {
            opened_.append(address);
            return true;
        });
    }
    void TearDown() override
    {
        SetBrowserOpener({});
        // Deletes the pages a test opened. A web address has no local file, so toLocalFile gives
        // an empty name and nothing is removed for it.
        for (const QString& address : opened_)
            QFile::remove(QUrl(address).toLocalFile());
    }

    QString writeTemplate(const QByteArray& text)
    {
        return zv::test::writeFile(QStringLiteral("query.htm"), text);
    }

    QStringList opened_;
};

TEST_F(WebBrowserTest, AddressWithoutHttpGetsIt)
{
    EXPECT_TRUE(OpenUrlInBrowser(QStringLiteral("www.example.org/dir")));
    // Already begins with "http", so it goes out unchanged.
    EXPECT_TRUE(OpenUrlInBrowser(QStringLiteral("https://www.example.org/")));
    EXPECT_EQ(opened_,
              QStringList({QStringLiteral("http://www.example.org/dir"),
                           QStringLiteral("https://www.example.org/")}));
}

TEST_F(WebBrowserTest, OnlyWebAddressesAreOpened)
{
    // Both addresses contain "http" somewhere, so looking for that text anywhere would let them
    // pass; what counts is how the address begins.
    EXPECT_FALSE(OpenUrlInBrowser(QStringLiteral("file:///home/user/http.txt")));
    EXPECT_FALSE(NavigateWebBrowser(QStringLiteral("javascript:alert('http')"), false));
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(WebBrowserTest, ALocalPageOpensAsAFileAddressOnlyWhenItExists)
{
    const QString page = zv::test::writeFile(QStringLiteral("help page.htm"), "<p>help</p>");
    EXPECT_TRUE(OpenLocalPage(page));
    EXPECT_FALSE(OpenLocalPage(page + QStringLiteral(".missing")));
    EXPECT_FALSE(OpenLocalPage(QFileInfo(page).absolutePath())) << "a folder is no page";
    ASSERT_EQ(opened_.size(), 1);
    // Compared as a path, not as text, because the space in "help page.htm" may be encoded in the
    // address.
    EXPECT_EQ(QUrl(opened_[0]).toLocalFile(), QFileInfo(page).absoluteFilePath());
}

TEST_F(WebBrowserTest, FormGetsItsTarget)
{
    const QString file
        = writeTemplate("<form action=\"http://s.example/q\" target=\"old\" method=\"get\">\n");
    for (const bool newWindow : {true, false}) {
        const QString page = RunWebQuery(0, file, QStringLiteral("Abba"), newWindow, {});
        const QString first = QString::fromUtf8(zv::test::readFile(page)).split(QLatin1Char('\n')).first();
        // The form tag is cut from its old target on, so the method goes too, and the space before
        // the target stays. A new window adds its own space and target, hence the two spaces in
        // the first text.
        EXPECT_EQ(first,
                  newWindow ? QStringLiteral("<form action=\"http://s.example/q\"  target=\"_blank\">")
                            : QStringLiteral("<form action=\"http://s.example/q\" >"));
    }
}

TEST_F(WebBrowserTest, PlaceholdersAreFilledEscapedAndSubmitLinesDropped)
{
    const QString file
        = writeTemplate("<form action=\"http://s.example/q\">\n"
                        "<input name=\"a\" value=\"%ARTIST\">\n"
                        "<input name=\"b\" value=\"%ART_IST|%AL_BUM|%ALBUM|%TRACK|%QUERYTYPE\">\n"
                        "<input type=\"submit\" value=\"Go\">\n"
                        "</form>\n");
    const QString page
        = RunWebQuery(1, file, QStringLiteral("The Rolling Stones"), false, QStringLiteral("Let It Bleed"));
    // Stops here on an empty path, since the checks below read the page.
    ASSERT_FALSE(page.isEmpty());
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(QUrl(opened_.first()).toLocalFile(), page);
    // The page holds what the user searched for, so neither the group nor others may read it.
    EXPECT_EQ(QFileInfo(page).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    const QString text = QString::fromUtf8(zv::test::readFile(page));
    EXPECT_TRUE(text.contains(QStringLiteral("value=\"rolling stones\"")));
    // The texts are in lower case and the artist loses its leading "The". The placeholders with an
    // underscore in their name put underscores for spaces, %TRACK takes the same text as %ARTIST,
    // and %QUERYTYPE is the first argument, 1.
    EXPECT_TRUE(
        text.contains(QStringLiteral("value=\"rolling_stones|let_it_bleed|let it bleed|rolling stones|1\"")));
    // The line with the submit button must be gone, since the script at the end of the page
    // submits the form on loading. The quote in the searched text ties the check to the button's
    // type.
    EXPECT_FALSE(text.contains(QStringLiteral("submit\"")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("window.onload = fnSubmit;</script>")));
}

TEST_F(WebBrowserTest, TagTextIsEscapedInTheTextAndEncodedInAddresses)
{
    const QString file = writeTemplate("<form action=\"http://s.example/q/%ARTIST\">\n"
                                       "<input name=\"a\" value=\"%ARTIST\">%ALBUM\n");
    const QString page = RunWebQuery(0, file, QStringLiteral("Bj\u00f6rk <script>\"&"), false,
                                     QStringLiteral("Homogenic '<b>"));
    const QString text = QString::fromUtf8(zv::test::readFile(page));
    EXPECT_TRUE(text.contains(QStringLiteral("action=\"http://s.example/q/bj%C3%B6rk+script\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("value=\"bj\u00f6rk script\">homogenic b")));
    // Looks for the tag together with the quote that followed it in the artist, because the page
    // has a script of its own.
    EXPECT_FALSE(text.contains(QStringLiteral("<script>\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("<b>")));
}

TEST_F(WebBrowserTest, EmptyTemplateDoesNothing)
{
    // A template with no text and one that does not exist end alike: an empty path and nothing
    // opened.
    EXPECT_TRUE(RunWebQuery(0, writeTemplate(""), QStringLiteral("Abba"), false, {}).isEmpty());
    EXPECT_TRUE(
        RunWebQuery(0, QStringLiteral("/no/such/template.htm"), QStringLiteral("Abba"), false, {}).isEmpty());
    EXPECT_TRUE(opened_.isEmpty());
}

}  // namespace
