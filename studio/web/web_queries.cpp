/*
 * Builds strings for the web pane from a folder listing, an address and the rows' column texts. In
 * a shortcut name the host, artist and album each pass through CleanForFileName, while the
 * separator goes in as given. The form script is one helper function followed by a flat run of
 * zvSet calls, one per form field, with each name and value quoted by JsonString. Nothing is kept
 * between calls.
 */
#include "studio/web/web_queries.h"

#include "studio/rows/file_row.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace webqueries {

// Sites whose search forms have gone or changed beyond use.
const char* const kRetiredSites[]
    = {"alpha",      "obsessive", "bbc",      "caratuleo", "delusions", "ebay",     "freedb",
       "metacritic", "rolling",   "southern", "mtv",       "amazonde",  "aquarius", "buy"};

// Each listed character becomes one blank, so the length stays the same: "AC/DC" gives "AC DC".
QString CleanForFileName(QString text)
{
    for (const QChar c : {u'*', u'?', u'\\', u'/', u':', u'"'})
        text.replace(c, QLatin1Char(' '));
    return text;
}

QString JsonString(const QString& text)
{
    // The text is wrapped in an array because a JSON document holds an array or object at its top.
    // For a"b the output is ["a\"b"], and cutting the first and last character leaves the quoted
    // literal.
    QString literal = QString::fromUtf8(QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact));
    literal = literal.mid(1, literal.size() - 2);
    // Harmless in a script run on its own; keeps the text inert should it ever be placed in a page.
    return literal.replace(QLatin1String("</"), QLatin1String("<\\/"));
}

QString SetField(const QString& name, const QString& value, bool onlyEmptyOrUnknown)
{
    // The three values go through one arg call, which replaces the markers in a single pass, so a
    // title containing "%2" is not mistaken for a marker.
    return QStringLiteral("zvSet(%1,%2,%3);")
        .arg(JsonString(name), JsonString(value),
             onlyEmptyOrUnknown ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace webqueries

QStringList BuildWebQueryList(const QString& folder)
{
    QStringList list;
    const QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        // Only the name: the folder's own path may hold any word.
        const QString lower = file.fileName().toLower();
        bool retired = false;
        // The match is on any part of the name: "AlphabetQuery.htm" is dropped because it contains
        // "alpha".
        for (const char* site : webqueries::kRetiredSites)
            retired = retired || lower.contains(QLatin1String(site));
        if (!retired)
            list.append(file.absoluteFilePath());
    }
    return list;
}

QString WebQueryCaption(const QString& path)
{
    // Only the last suffix goes, so "Some.SiteQuery.htm" gives "Some.Site". The removal respects
    // case, and a lower-case "query" stays.
    return QFileInfo(path).completeBaseName().remove(QStringLiteral("Query"));
}

QString UrlShortcutName(const QString& address, const QString& artist, const QString& album,
                        const QString& separator)
{
    // With "//" at 5 the host starts at 7, and a "/" at 11 ends it after four characters. Without
    // "//" the host starts at 0; without a later "/" the length -1 takes the rest.
    const qsizetype slashes = address.indexOf(QLatin1String("//"));
    const qsizetype hostStart = slashes < 0 ? 0 : slashes + 2;
    const qsizetype hostEnd = address.indexOf(QLatin1Char('/'), hostStart);
    QString name
        = webqueries::CleanForFileName(address.mid(hostStart, hostEnd < 0 ? -1 : hostEnd - hostStart));
    if (!artist.isEmpty())
        name += separator + webqueries::CleanForFileName(artist);
    if (!album.isEmpty())
        name += separator + webqueries::CleanForFileName(album);
    return name + QStringLiteral(".url");
}

QString BrainzFormScript(const TRowListView& rows)
{
    using webqueries::SetField;
    const int focused = rows.FocusedIndex();
    if (focused < 0 || focused >= rows.Count())
        return {};
    const TFileRow& row = rows.Row(focused);
    // A soft call writes only when the field is empty or holds a "?", so a value already in the
    // form survives.
    QString script
        = QStringLiteral("function zvSet(n,v,soft){var e=document.getElementsByName(n)[0];if(!e)return;"
                         "if(soft&&e.value!==\"\"&&e.value.indexOf(\"?\")<0)return;e.value=v;}");
    for (const char* name : {"id_qs_artist", "id_query", "editartist_name"})
        script += SetField(QLatin1String(name), row.Texts[kColArtist], false);
    script += SetField(QStringLiteral("releasename"), row.Texts[kColAlbum], false);
    script += SetField(QStringLiteral("rev_year-0"), row.Texts[kColYear], false);

    const QString album = row.Texts[kColAlbum];
    auto sameAlbum
        = [&](int i) { return rows.Row(i).Texts[kColAlbum].compare(album, Qt::CaseInsensitive) == 0; };
    auto track = [&](int i, bool softLength) {
        const TFileRow& r = rows.Row(i);
        bool valid = false;
        const int number = r.Texts[kColTrack].trimmed().toInt(&valid);
        // The form's fields count from 0: track "1" fills "track0". A text that is not a plain
        // number counts as 0 and gives "track-1".
        const QString n = QString::number((valid ? number : 0) - 1);
        script += SetField(QStringLiteral("track") + n, r.Texts[kColTitle], false);
        script += SetField(QStringLiteral("tracklength") + n, r.Texts[kColLength], softLength);
    };
    // Only the unbroken run of rows with the focused row's album is used. The focused row and
    // those below overwrite lengths, while those above fill them softly; titles are overwritten in
    // both directions, so on equal track numbers the later call wins.
    for (int i = focused; i < rows.Count() && sameAlbum(i); ++i)
        track(i, false);
    for (int i = focused - 1; i >= 0 && sameAlbum(i); --i)
        track(i, true);
    return script;
}
