/*
 * Keeps one root address per site number from 0 to 8; a number outside that range reads as an
 * empty string and is ignored when set.
 */
#include "online/lyrics_sites.h"

#include <array>

namespace {

// Indexed by site number; written at start-up only.
std::array<QString, 9> gRoots;

}  // namespace

QString LyricsSiteRoot(int Site)
{
    return Site >= 0 && Site < static_cast<int>(gRoots.size()) ? gRoots[static_cast<std::size_t>(Site)]
                                                               : QString();
}

void SetLyricsSiteRoot(int Site, const QString& Root)
{
    if (Site >= 0 && Site < static_cast<int>(gRoots.size()))
        gRoots[static_cast<std::size_t>(Site)] = Root;
}
