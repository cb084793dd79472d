/*
 * Keeps the root address of each lyrics site in one array and copies the addresses from and to the
 * settings. The scrapers read them through LyricsSiteRoot, which gives an empty text for an unset
 * root and for a number out of range alike, so one isEmpty test covers both.
 */
#include "online/lyrics/lyrics_sites.h"

#include "foundation/system/settings_store.h"

#include <array>

namespace {

// Indexed by site number; written at start-up only.
std::array<QString, 9> gRoots;

// The array also has slots for 0, 2 and 3, but these are neither loaded nor saved.
constexpr std::array<int, 6> kSiteNumbers {1, 4, 5, 6, 7, 8};

const QString kLyricsSitesSection = QStringLiteral("LyricsSites");

QString settingName(int site)
{
    return QStringLiteral("Site") + QString::number(site);
}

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

void LoadLyricsSiteRoots(TkxIniFile& Settings)
{
    Settings.SetSection(kLyricsSitesSection);
    for (int site : kSiteNumbers)
        SetLyricsSiteRoot(site, Settings.ReadStringValue(settingName(site), LyricsSiteRoot(site)));
}

void SaveLyricsSiteRoots(TkxIniFile& Settings)
{
    Settings.SetSection(kLyricsSitesSection);
    for (int site : kSiteNumbers)
        Settings.WriteStringValue(settingName(site), LyricsSiteRoot(site));
}
