/*
 * Counts the open accesses per limited site in one process-wide list, which both functions reach
 * through siteList and use only while holding its lock. A caller asks GetAccessToUrl before a
 * request and, after a true answer, calls FreeAccessToUrl once with a URL of the same site.
 * Without that second call the slot stays taken until the program ends.
 */
#include "online/http/site_access.h"

#include "foundation/process/program_globals.h"
#include "foundation/text/log.h"
#include "foundation/text/string_list.h"

#include <cstdint>

namespace {

constexpr std::intptr_t kMaxAccessesPerSite = 2;

// Each item a site word, its object the count of accesses granted and not yet given back.
TXStringList& siteList()
{
    static TXStringList sites;
    return sites;
}

QString siteOf(const QString& url)
{
    const QString lower = url.toLower();
    for (const QString& site : {QStringLiteral("discogs"), QStringLiteral("rateyourmusic")}) {
        if (lower.contains(site))
            return site;
    }
    return {};
}

int exactIndex(const TXStringList& sites, const QString& site)
{
    for (int i = 0; i < sites.Count(); ++i) {
        if (sites.Get(i) == site)
            return i;
    }
    return -1;
}

std::intptr_t countAt(const TXStringList& sites, int index)
{
    // The object slot holds the number itself, cast to pointer width; it must never be
    // dereferenced.
    return reinterpret_cast<std::intptr_t>(sites.GetObject(index));
}

}  // namespace

bool GetAccessToUrl(const QString& URL)
{
    try {
        const QString site = siteOf(URL);
        if (gAppState.load() >= 2)
            return false;
        if (site.isEmpty())
            return true;
        TXStringList& sites = siteList();
        // The lock spans lookup and update: two threads that both read a count of 1 would
        // otherwise both write 2, and three requests would be open.
        TXStringListLocker lock(sites);
        const int index = exactIndex(sites, site);
        if (index < 0) {
            sites.AddObject(site, reinterpret_cast<void*>(std::intptr_t {1}));
            return true;
        }
        const std::intptr_t count = countAt(sites, index);
        if (count >= kMaxAccessesPerSite)
            return false;
        sites.PutObject(index, reinterpret_cast<void*>(count + 1));
        return true;
    } catch (...) {
        return false;
    }
}

void FreeAccessToUrl(const QString& URL)
{
    const QString site = siteOf(URL);
    if (site.isEmpty())
        return;
    TXStringList& sites = siteList();
    TXStringListLocker lock(sites);
    const int index = exactIndex(sites, site);
    // A site without a counted access (never listed, or all given back) has nothing to free.
    if (index < 0 || countAt(sites, index) <= 0) {
        LogLine(QStringLiteral("FreeAccessToUrl error") + site);
        return;
    }
    // The item stays listed at 0, so the next grant finds it and raises it to 1 again.
    sites.PutObject(index, reinterpret_cast<void*>(countAt(sites, index) - 1));
}
