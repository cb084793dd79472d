/*
 * Keeps the root address of each service in a table of replacements guarded by a mutex, and falls
 * back to a built-in default wherever the replacement is empty.
 */
#include "covers/search/cover_search_hosts.h"

#include <array>
#include <mutex>

namespace {

constexpr int kHostCount = 8;

const std::array<QString, kHostCount>& defaultRoots()
{
    // The order must follow TCoverHost, whose values are used as indexes: Amazon is 3 and picks
    // the fourth root. A new host needs an entry here and a larger kHostCount.
    static const std::array<QString, kHostCount> roots {
        QStringLiteral("http://www.discogs.com"),      QStringLiteral("http://www.buy.com"),
        QStringLiteral("http://ak.buy.com"),           QStringLiteral("http://www.amazon.com"),
        QStringLiteral("http://images-eu.amazon.com"), QStringLiteral("http://www.emusic.com"),
        QStringLiteral("http://images.emusic.com"),    QStringLiteral("http://images.google.com"),
    };
    return roots;
}

std::mutex gHostMutex;
std::array<QString, kHostCount> gHostRoots;

}  // namespace

QString CoverHostRoot(TCoverHost host)
{
    const auto index = static_cast<size_t>(host);
    std::lock_guard lock(gHostMutex);
    return gHostRoots[index].isEmpty() ? defaultRoots()[index] : gHostRoots[index];
}

void SetCoverHostRoot(TCoverHost host, const QString& root)
{
    std::lock_guard lock(gHostMutex);
    gHostRoots[static_cast<size_t>(host)] = root;
}
