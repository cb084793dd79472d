/*
 * Offers the web search templates found in a folder as two tick lists, one of all sites and one of
 * picture sites, and keeps the user's ticks in two text files of site names. LoadQuerySites lists
 * the templates, derives a name from each file name and sets the ticks from the saved names or
 * from defaults; SaveQuerySites writes the ticked names back. In each list, paths, names and ticks
 * share one index and must grow together.
 */
#include "theater/window/menus/query_sites.h"

#include "foundation/files/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Sites whose search forms are gone or changed beyond use: never offered.
const char* const kRetiredSites[] = {"alpha",  "obsessive",  "bbc",     "caratuleo", "delusions", "ebay",
                                     "freedb", "metacritic", "rolling", "southern",  "mtv",       "amazonde"};

// Ticked while the user has saved no choice.
const char* const kDefaultSites[]
    = {"Amazon",      "eMusic", "Allmusic", "WikiPedia", "LastFM", "Google", "Pitchfork Reviews",
       "Pop Matters", "MTV"};

// A template is a picture site when its name holds one of these (case counts).
const char* const kImageSiteWords[]
    = {"Amazon", "Buy", "Caratuleo", "Google Images", "Rate", "EMusic", "cogs"};

// A missing, unreadable or blank file gives an empty list, which LoadQuerySites takes as no saved
// choice. Trimming drops the carriage return that writeNames puts before each line feed.
QStringList readNames(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

bool writeNames(const TQuerySiteList& list, const QString& path)
{
    QByteArray bytes;
    for (int i = 0; i < list.Names.size(); ++i) {
        // An index beyond the ticks reads as false, so a site without a tick entry is not written.
        if (list.Checked.value(i))
            bytes += list.Names[i].toUtf8() + "\r\n";
    }
    return SaveFileSafely(path, bytes, 0);
}

bool containsIgnoringCase(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// Compares whole names, so "Google" does not stop at "Google Images"; -1 when the name is absent.
int indexOfName(const QStringList& names, const char* name)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

}  // namespace

QStringList TQuerySiteList::CheckedTemplates() const
{
    QStringList paths;
    for (int i = 0; i < Templates.size(); ++i) {
        if (Checked.value(i))
            paths.append(Templates[i]);
    }
    return paths;
}

QStringList ListSiteTemplates(const QString& QueriesDir)
{
    QStringList paths;
    const QFileInfoList files
        = QDir(QueriesDir).entryInfoList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        // The file name only: the folder the program lives in may hold any word.
        const QString lower = file.fileName().toLower();
        // The file name is lowered first, so entries of the retired list must be lower case. They
        // match anywhere in the name: "AmazonDEQuery.htm" contains "amazonde" and is dropped,
        // "AmazonQuery.htm" stays.
        bool retired = false;
        for (const char* site : kRetiredSites)
            retired = retired || lower.contains(QLatin1String(site));
        if (!retired)
            paths.append(file.absoluteFilePath());
    }
    return paths;
}

QString SiteName(const QString& TemplatePath)
{
    // Drops the last suffix and every "Query", so "Google ImagesQuery.htm" becomes "Google
    // Images". This name is also the key in the saved files: renaming a template loses its saved
    // tick.
    return QFileInfo(TemplatePath).completeBaseName().remove(QStringLiteral("Query"));
}

TQuerySites LoadQuerySites(const QString& QueriesDir, const QString& UserFolder)
{
    TQuerySites result;
    const QStringList saved = readNames(QDir(UserFolder).filePath(QStringLiteral("websites.txt")));
    const QStringList savedImages = readNames(QDir(UserFolder).filePath(QStringLiteral("ImageWebsites.txt")));
    QStringList defaults;
    for (const char* site : kDefaultSites)
        defaults.append(QLatin1String(site));

    for (const QString& path : ListSiteTemplates(QueriesDir)) {
        const QString name = SiteName(path);
        TQuerySiteList& sites = result.Sites;
        sites.Templates.append(path);
        sites.Names.append(name);
        // Once any name is saved the defaults no longer count, so a newly added template starts
        // without a tick. Saved names must match in case, default names need not.
        sites.Checked.append(saved.isEmpty() ? containsIgnoringCase(defaults, name) : saved.contains(name));

        bool imageSite = false;
        for (const char* word : kImageSiteWords)
            imageSite = imageSite || name.contains(QLatin1String(word));
        // A picture site stands in both lists, with a separate tick in each.
        if (!imageSite)
            continue;
        TQuerySiteList& images = result.ImageSites;
        images.Templates.append(path);
        images.Names.append(name);
        images.Checked.append(savedImages.isEmpty() ? !name.contains(QLatin1String("Cara"))
                                                    : savedImages.contains(name));
    }
    // Both indices are positions in the list of all sites, the picture one included, and not in
    // ImageSites.
    result.LyricsSiteIndex = indexOfName(result.Sites.Names, "Google");
    result.ImageSiteIndex = indexOfName(result.Sites.Names, "Google Images");
    return result;
}

bool SaveQuerySites(const TQuerySites& Sites, const QString& UserFolder)
{
    // Both files are written before the results are combined, so a failure of the first does not
    // keep the second from being saved.
    const bool sites = writeNames(Sites.Sites, QDir(UserFolder).filePath(QStringLiteral("websites.txt")));
    const bool images
        = writeNames(Sites.ImageSites, QDir(UserFolder).filePath(QStringLiteral("ImageWebsites.txt")));
    return sites && images;
}
