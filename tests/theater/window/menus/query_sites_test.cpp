/*
 * Follows the web-query templates from a folder listing to the address a browser would open.
 * LoadQuerySites turns the template files into a list of sites and a list of image sites, both
 * with ticks; SaveQuerySites writes the ticks into a user folder, from which a later load takes
 * them back. WriteWebQueryPage fills a template with an artist and an album. The first two tests
 * run on throwaway folders with dummy templates, the last one on the templates in the source tree,
 * where it compares the filled form with the unfilled one.
 */
#include "online/services/web_browser.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"
#include "theater/window/menus/query_sites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

// The theater's web-query sites: which templates are offered and ticked, the tick files, and the
// shipped templates filled with text from tags.

namespace {

// The files share one dummy form, since these tests depend on the names alone. The folder lies
// inside the temporary directory and disappears with it.
QString makeQueriesFolder(const QTemporaryDir& dir, const QStringList& names)
{
    const QString folder = dir.filePath(QStringLiteral("Queries"));
    QDir().mkpath(folder);
    for (const QString& name : names)
        zv::test::writeAll(QDir(folder).filePath(name), "<form></form>\n");
    return folder;
}

QStringList checkedNames(const TQuerySiteList& list)
{
    QStringList names;
    // Names and Checked run in parallel: entry i of one belongs to entry i of the other.
    for (int i = 0; i < list.Names.size(); ++i) {
        if (list.Checked[i])
            names.append(list.Names[i]);
    }
    return names;
}

TEST(QuerySites, RetiredSitesAreNeverOfferedAndTheUsualSitesAreTickedWithoutSavedChoice)
{
    QTemporaryDir dir;
    const QString queries
        = makeQueriesFolder(dir,
                            {QStringLiteral("AmazonQuery.htm"), QStringLiteral("BBCQuery.htm"),
                             QStringLiteral("bBc RadioQuery.htm"), QStringLiteral("MTVQuery.htm"),
                             QStringLiteral("GoogleQuery.htm"), QStringLiteral("Google ImagesQuery.htm"),
                             QStringLiteral("LastFMQuery.htm"), QStringLiteral("Rate Your MusicQuery.htm"),
                             QStringLiteral("Buy CaravanQuery.htm"), QStringLiteral("WikipediaQuery.htm"),
                             QStringLiteral("notes.txt")});
    // The user folder does not exist, which counts as no saved choice. The site name is the file
    // name without "Query.htm"; "notes.txt" does not fit that pattern and is skipped, and "bBc
    // Radio" is dropped in spite of its odd capitals.
    const TQuerySites sites = LoadQuerySites(queries, dir.filePath(QStringLiteral("user")));

    // In file-name order ("Google ImagesQuery" before "GoogleQuery").
    EXPECT_EQ(sites.Sites.Names.join(",").toStdString(),
              "Amazon,Buy Caravan,Google Images,Google,LastFM,Rate Your Music,Wikipedia");
    // The usual sites by name in any case ("WikiPedia" ticks "Wikipedia").
    EXPECT_EQ(checkedNames(sites.Sites), (QStringList {"Amazon", "Google", "LastFM", "Wikipedia"}));
    // The image list has its own usual sites: Rate Your Music is ticked here but not in the main
    // list.
    EXPECT_EQ(sites.ImageSites.Names,
              (QStringList {"Amazon", "Buy Caravan", "Google Images", "Rate Your Music"}));
    EXPECT_EQ(checkedNames(sites.ImageSites), (QStringList {"Amazon", "Google Images", "Rate Your Music"}));
    // Both indexes count in the main list, here 3 for Google and 2 for Google Images. value()
    // returns an empty string for an index out of range, so a site not found fails the comparison
    // instead of crashing.
    EXPECT_EQ(sites.Sites.Names.value(sites.LyricsSiteIndex), "Google");
    EXPECT_EQ(sites.Sites.Names.value(sites.ImageSiteIndex), "Google Images");

    const TQuerySites none = LoadQuerySites(dir.filePath(QStringLiteral("missing")), dir.path());
    EXPECT_TRUE(none.Sites.Names.isEmpty());
    EXPECT_EQ(none.LyricsSiteIndex, -1);
    EXPECT_EQ(none.ImageSiteIndex, -1);
}

TEST(QuerySites, SavedTicksComeBackAndAnEmptyFileMeansTheUsualSites)
{
    QTemporaryDir dir;
    const QString queries
        = makeQueriesFolder(dir,
                            {QStringLiteral("AmazonQuery.htm"), QStringLiteral("AllmusicQuery.htm"),
                             QStringLiteral("Google ImagesQuery.htm"), QStringLiteral("ObscureQuery.htm")});
    TQuerySites sites = LoadQuerySites(queries, dir.path());
    // The ticks follow the sorted lists: Allmusic, Amazon, Google Images, Obscure here, and
    // Amazon, Google Images for the images.
    sites.Sites.Checked = {false, false, true, true};
    sites.ImageSites.Checked = {false, true};
    ASSERT_TRUE(SaveQuerySites(sites, dir.path()));
    // Sites are saved by name, one to a line. The trailing \r shows that the lines end in CR LF.
    EXPECT_EQ(zv::test::readLines(dir.filePath(QStringLiteral("websites.txt"))),
              (QStringList {"Google Images\r", "Obscure\r"}));

    const TQuerySites again = LoadQuerySites(queries, dir.path());
    EXPECT_EQ(checkedNames(again.Sites), (QStringList {"Google Images", "Obscure"}));
    EXPECT_EQ(checkedNames(again.ImageSites), (QStringList {"Google Images"}));
    EXPECT_EQ(again.Sites.CheckedTemplates(),
              (QStringList {QDir(queries).filePath("Google ImagesQuery.htm"),
                            QDir(queries).filePath("ObscureQuery.htm")}));

    // Nothing ticked is written as an empty file, which reads as no saved choice.
    sites.Sites.Checked = {false, false, false, false};
    ASSERT_TRUE(SaveQuerySites(sites, dir.path()));
    // Only the usual sites are ticked again, so unticking everything does not survive a reload.
    EXPECT_EQ(checkedNames(LoadQuerySites(queries, dir.path()).Sites), (QStringList {"Allmusic", "Amazon"}));

    // A user folder that cannot take the files.
    EXPECT_FALSE(SaveQuerySites(sites, dir.filePath(QStringLiteral("no/such/folder"))));
}

// What a browser sends when it submits the first form of the page: the action with the inputs'
// values (HTML entities decoded) as its query.
QUrl submittedAddress(const QString& page)
{
    // Takes the action from the first form that has one. The input pattern needs the name before
    // the value within the tag, so an input written the other way round would be missed.
    static const QRegularExpression form(QStringLiteral("<form[^>]*action=\"([^\"]*)\""));
    static const QRegularExpression input(
        QStringLiteral("<input[^>]*name=\"([^\"]*)\"[^>]*value=\"([^\"]*)\""));
    const auto decoded
        = [](const QString& html) { return QTextDocumentFragment::fromHtml(html).toPlainText(); };
    QUrl address(decoded(form.match(page).captured(1)));
    QUrlQuery query(address);
    for (auto it = input.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        query.addQueryItem(decoded(m.captured(1)), decoded(m.captured(2)));
    }
    address.setQuery(query);
    return address;
}

TEST(QuerySites, EveryShippedTemplateTakesTagTextAsSearchWordsOnly)
{
    // The user folder does not exist, so no saved ticks come into play.
    const TQuerySites sites
        = LoadQuerySites(zv::test::sourcePath("resources/queries"), QStringLiteral("/nonexistent"));
    // Every site the menus tick by default has its template (the music TV site's search is gone).
    for (const char* name : {"Amazon", "eMusic", "Allmusic", "Wikipedia", "LastFM", "Google",
                             "Pitchfork Reviews", "Pop Matters", "Google Images"})
        EXPECT_TRUE(sites.Sites.Names.contains(QLatin1String(name))) << name;

    // Tag text trying to end the attribute, add a field, change the address or run a script.
    struct TCase {
        QString Artist, Album;
        QString Words;  // what the search field must hold: words of letters and digits
    };
    // Punctuation turns into spaces and the comparison is in lower case: "AC/DC" with "Back in
    // Black" becomes "ac dc back in black". In the second case neither the 1 nor the closing tag's
    // word is expected, while the numbers of the third stay.
    const TCase cases[] = {
        {QStringLiteral("AC/DC"), QStringLiteral("Back in Black"), QStringLiteral("ac dc back in black")},
        {QStringLiteral("Bj\u00f6rk\" name=\"evil"), QStringLiteral("<script>alert(1)</script>"),
         QStringLiteral("bj\u00f6rk name evil script alert")},
        {QStringLiteral("Sigur R\u00f3s&q=x#frag"), QStringLiteral("?page=2%20"),
         QStringLiteral("sigur r\u00f3s q x frag page 2 20")},
    };
    for (const QString& path : sites.Sites.Templates) {
        // The template before filling is the yardstick for host, path and fields.
        const QUrl plain = submittedAddress(QString::fromUtf8(zv::test::readFile(path)));
        ASSERT_TRUE(plain.isValid()) << path.toStdString();
        ASSERT_EQ(plain.scheme(), "https") << path.toStdString();
        for (const TCase& c : cases) {
            // Returns the path of the page it has written, or an empty string if there is none.
            // The page is read and then removed at once, so no files pile up over the templates
            // and cases.
            const QString page = WriteWebQueryPage(1, path, c.Artist, false, c.Album);
            ASSERT_FALSE(page.isEmpty());
            const QString html = QString::fromUtf8(zv::test::readFile(page));
            QFile::remove(page);
            EXPECT_FALSE(html.contains(QLatin1String("<script>alert"))) << path.toStdString();
            const QUrl sent = submittedAddress(html);
            // Same site, same fields, the words in exactly one of them.
            EXPECT_EQ(sent.host(), plain.host()) << path.toStdString();
            EXPECT_EQ(sent.path(), plain.path()) << path.toStdString();
            EXPECT_TRUE(sent.fragment().isEmpty());
            const QUrlQuery query(sent);
            const QUrlQuery plainQuery(plain);
            // Catches a field that the text has added or destroyed, before the fields are compared
            // one by one.
            ASSERT_EQ(query.queryItems().size(), plainQuery.queryItems().size()) << path.toStdString();
            int holding = 0;
            for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
                // A field either holds the search words, whatever their case and spacing, or must
                // still have the template's own value.
                if (value.simplified().toLower() == c.Words)
                    ++holding;
                else
                    EXPECT_EQ(value, plainQuery.queryItemValue(name, QUrl::FullyDecoded))
                        << path.toStdString();
            }
            // Zero would mean that the words were lost or altered, two that they also got into a
            // second field.
            EXPECT_EQ(holding, 1) << path.toStdString() << " " << sent.toString().toStdString();
        }
    }
}

}  // namespace
