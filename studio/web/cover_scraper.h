#pragma once

#include <QString>
#include <QStringList>

// Picking cover-picture addresses out of a shop or cover site's page, for the web pane's "Find
// Album Art". A pure function of the page's body HTML and the album text; no network.

// The picture servers of the sites the scraper knows. Their pages carry only paths or names;
// the hosts are configuration.
struct TCoverSiteHosts {
    QString ShopA = QStringLiteral("http://images.shop-a.example");
    QString ShopB = QStringLiteral("http://images.shop-b.example");
    QString SiteC = QStringLiteral("http://www.site-c.example");
    QString SiteD = QStringLiteral("http://images.site-d.example");
    QString SiteE = QStringLiteral("http://www.site-e.example");
    QString SiteF = QStringLiteral("http://www.site-f.example");
    QString SiteG = QStringLiteral("http://www.site-g.example");
};

// Tries the known markers in a fixed order; the first one found decides and its addresses are
// appended. Returns how many were appended (0 for a page without a usable marker, or where the
// text a marker names runs into a tag's ">" before it ends).
int FindCoverAddresses(const QString& bodyHtml, const QString& albumText, QStringList& addresses,
                       const TCoverSiteHosts& hosts = {});
