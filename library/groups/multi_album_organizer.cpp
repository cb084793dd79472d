#include "library/groups/multi_album_organizer.h"

#include "foundation/system/settings_store.h"

#include <cmath>

namespace {

const QString kSection = QStringLiteral("MultiAlbums");

// Fractions are stored as whole hundredths, the form the options page shows.
double readPercent(TkxIniFile& settings, const QString& ident, double current)
{
    return settings.ReadIntegerValue(ident, static_cast<int>(std::lround(current * 100))) / 100.0;
}

void writePercent(TkxIniFile& settings, const QString& ident, double value)
{
    settings.WriteIntegerValue(ident, static_cast<int>(std::lround(value * 100)));
}

TMultiAlbumOrganizer theOrganizer;

}  // namespace

TMultiAlbumOrganizer* const gMultiAlbumOrganizer = &theOrganizer;

TMultiAlbumOrganizer::TMultiAlbumOrganizer()
{
    SetDefaults();
}

void TMultiAlbumOrganizer::SetDefaults()
{
    AlbumCloseness = 0.75;
    ArtistCloseness = 0.85;
    BigDir = false;
    Enabled = true;
    AlbumClosenessEnabled = true;
    ArtistClosenessEnabled = true;
    MaximumAlbumCreation = false;
    MinResultFileCountEnabled = true;
    MinResultFileCount = 3;
    MinResultPlaytimeEnabled = true;
    MinResultPlaytime = 12;
    VariousArtistsThreshold = 0.6;
    VariousAlbumsThreshold = 0.7;
    VariousAlbumsMinSongCount = 6;
    VariousAlbumsLazyCompareSongCount = 10;
    LazyAlbumCloseness = 0.7;
}

double TMultiAlbumOrganizer::GetAlbumCloseness() const
{
    return AlbumClosenessEnabled ? AlbumCloseness : 1.0;
}

double TMultiAlbumOrganizer::GetArtistCloseness() const
{
    return ArtistClosenessEnabled ? ArtistCloseness : 1.0;
}

void TMultiAlbumOrganizer::LoadSettings(TkxIniFile& settings)
{
    settings.SetSection(kSection);
    BigDir = settings.ReadBoolValue(QStringLiteral("BigDir"), false);
    Enabled = settings.ReadBoolValue(QStringLiteral("Enabled"), Enabled);
    AlbumClosenessEnabled
        = settings.ReadBoolValue(QStringLiteral("AlbumClosenessEnabled"), AlbumClosenessEnabled);
    LazyAlbumCloseness = readPercent(settings, QStringLiteral("LazyAlbumCloseness"), LazyAlbumCloseness);
    // The fallbacks are the effective values, so a store that only switched closeness off
    // also loads a closeness of 1.0.
    AlbumCloseness = readPercent(settings, QStringLiteral("AlbumCloseness"), GetAlbumCloseness());
    ArtistClosenessEnabled
        = settings.ReadBoolValue(QStringLiteral("ArtistClosenessEnabled"), ArtistClosenessEnabled);
    ArtistCloseness = readPercent(settings, QStringLiteral("ArtistCloseness"), GetArtistCloseness());
    MinResultFileCountEnabled
        = settings.ReadBoolValue(QStringLiteral("MinResultFileCountEnabled"), MinResultFileCountEnabled);
    MaximumAlbumCreation = settings.ReadBoolValue(QStringLiteral("MaximumAlbumCreation"), true);
    MinResultFileCount = settings.ReadIntegerValue(QStringLiteral("MinResultFileCount"), MinResultFileCount);
    MinResultPlaytimeEnabled
        = settings.ReadBoolValue(QStringLiteral("MinResultPlaytimeEnabled"), MinResultPlaytimeEnabled);
    MinResultPlaytime = settings.ReadIntegerValue(QStringLiteral("MinResultPlaytime"), MinResultPlaytime);
    VariousArtistsThreshold
        = readPercent(settings, QStringLiteral("VariousArtistsThreshold"), VariousArtistsThreshold);
    VariousAlbumsThreshold
        = readPercent(settings, QStringLiteral("VariousAlbumsThreshold"), VariousAlbumsThreshold);
    VariousAlbumsMinSongCount
        = settings.ReadIntegerValue(QStringLiteral("VariousAlbumsMinSongCount"), VariousAlbumsMinSongCount);
    VariousAlbumsLazyCompareSongCount = settings.ReadIntegerValue(
        QStringLiteral("VariousAlbumsLazyCompareSongCount"), VariousAlbumsLazyCompareSongCount);
}

void TMultiAlbumOrganizer::SaveSettings(TkxIniFile& settings) const
{
    settings.SetSection(kSection);
    settings.WriteBoolValue(QStringLiteral("BigDir"), BigDir);
    settings.WriteBoolValue(QStringLiteral("Enabled"), Enabled);
    settings.WriteBoolValue(QStringLiteral("AlbumClosenessEnabled"), AlbumClosenessEnabled);
    writePercent(settings, QStringLiteral("AlbumCloseness"), AlbumCloseness);
    writePercent(settings, QStringLiteral("LazyAlbumCloseness"), LazyAlbumCloseness);
    settings.WriteBoolValue(QStringLiteral("ArtistClosenessEnabled"), ArtistClosenessEnabled);
    writePercent(settings, QStringLiteral("ArtistCloseness"), ArtistCloseness);
    settings.WriteBoolValue(QStringLiteral("MinResultFileCountEnabled"), MinResultFileCountEnabled);
    settings.WriteBoolValue(QStringLiteral("MaximumAlbumCreation"), MaximumAlbumCreation);
    settings.WriteIntegerValue(QStringLiteral("MinResultFileCount"), MinResultFileCount);
    settings.WriteBoolValue(QStringLiteral("MinResultPlaytimeEnabled"), MinResultPlaytimeEnabled);
    settings.WriteIntegerValue(QStringLiteral("MinResultPlaytime"), MinResultPlaytime);
    writePercent(settings, QStringLiteral("VariousArtistsThreshold"), VariousArtistsThreshold);
    writePercent(settings, QStringLiteral("VariousAlbumsThreshold"), VariousAlbumsThreshold);
    settings.WriteIntegerValue(QStringLiteral("VariousAlbumsMinSongCount"), VariousAlbumsMinSongCount);
    settings.WriteIntegerValue(QStringLiteral("VariousAlbumsLazyCompareSongCount"),
                               VariousAlbumsLazyCompareSongCount);
}
