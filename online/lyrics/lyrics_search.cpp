// TkxHTTP::SearchLyrics: declared with the client, built on the lyrics site scrapers.
#include "online/http/http_client.h"
#include "online/lyrics/lyrics_sites.h"

#include "foundation/text/log.h"

#include <array>
#include <exception>

namespace {

using Scraper = QString (*)(const QString&, const QString&, TkxHTTP&);

// Ties a scraper to the number that callers keep as their preferred site.
struct Site {
    int number;
    Scraper search;
    // Sites that are quick and reliable become the preferred site when they answer.
    bool remember;
};

// The order here is the order in which sites are tried once the preferred one has failed.
constexpr std::array<Site, 6> kSites {{{1, SearchLyricsSite1, true},
                                       {7, SearchLyricsSite7, true},
                                       {6, SearchLyricsSite6, true},
                                       {8, SearchLyricsSite8, false},
                                       {4, SearchLyricsSite4, false},
                                       {5, SearchLyricsSite5, false}}};

}  // namespace

// PreferredSite is both input and output. The preferred site is asked first, then the others in
// table order until one gives text. If none does, PreferredSite keeps its value.
QString TkxHTTP::SearchLyrics(const QString& Artist, const QString&, int& PreferredSite, const QString& Title)
{
    try {
        for (const Site& site : kSites) {
            if (site.number == PreferredSite) {
                const QString text = site.search(Artist, Title, *this);
                if (!text.isEmpty())
                    return text;
            }
        }
        for (const Site& site : kSites) {
            // This site has already been asked in the first loop and gave nothing.
            if (site.number == PreferredSite)
                continue;
            const QString text = site.search(Artist, Title, *this);
            if (!text.isEmpty()) {
                // If site 6 was preferred but site 8 answers, this becomes 0. No table entry has
                // that number, so the next search starts at the top of the table.
                PreferredSite = site.remember ? site.number : 0;
                return text;
            }
        }
    } catch (const std::exception& error) {
        // The try block spans both loops, so an exception from one scraper ends the whole search
        // and the remaining sites are not asked.
        LogError(QStringLiteral("Exception in lyrics search:") + QString::fromUtf8(error.what()));
    }
    return {};
}
