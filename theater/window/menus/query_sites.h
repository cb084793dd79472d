#pragma once

// The web-query sites of the theater: the query templates ("*.htm") of the program's "Queries"
// folder, which of them the user ticked for the site menus and for the picture searches, and the
// two the lyrics and picture "Google..." items use. The ticks are kept in "websites.txt" and
// "ImageWebsites.txt" of the user folder, one site name a line.
// Pure data and plain files; window thread.

#include <QList>
#include <QString>
#include <QStringList>

struct TQuerySiteList {
    // Template paths and their names (the base name with "Query" removed), in one order.
    QStringList Templates;
    QStringList Names;
    QList<bool> Checked;

    // The paths of the ticked sites, in list order.
    QStringList CheckedTemplates() const;
};

struct TQuerySites {
    TQuerySiteList Sites;
    TQuerySiteList ImageSites;
    // Indexes into Sites: "Google" and "Google Images" (names compared ignoring case), -1 when
    // absent.
    int LyricsSiteIndex = -1;
    int ImageSiteIndex = -1;
};

// The "*.htm" files of the folder sorted by name, less those whose lower-case file name holds a
// word of a site whose search no longer works ("bbc", "ebay", "mtv", ...).
QStringList ListSiteTemplates(const QString& QueriesDir);
// "LastFMQuery.htm" is "LastFM".
QString SiteName(const QString& TemplatePath);

// The sites of the folder with the ticks saved in UserFolder: a non-empty "websites.txt" ticks
// exactly the names it lists, else the usual sites are ticked; a non-empty "ImageWebsites.txt"
// likewise, else every picture site but the "Cara" ones.
TQuerySites LoadQuerySites(const QString& QueriesDir, const QString& UserFolder);
// Writes both tick files (each whole or not at all); false when one could not be written.
bool SaveQuerySites(const TQuerySites& Sites, const QString& UserFolder);
