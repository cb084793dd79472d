/*
 * Checks the organizer's settings on their way between its fields and a settings store. A new
 * organizer starts with defaults, SaveSettings writes the fields to the MultiAlbums section and
 * LoadSettings reads them back. Closeness is a fraction in memory and a whole number of hundredths
 * in the store. Values absent from the store get fallbacks that can differ from the constructor's
 * defaults.
 */
#include "foundation/system/settings_store.h"
#include "library/groups/multi_album_organizer.h"

#include <gtest/gtest.h>

namespace {

// Each test works below a key of its own, so tests never see each other's values.
QString freshKey(const char* name)
{
    // Keeping the tests apart depends on each passing a different name; two tests with the same
    // name would share stored values.
    return gRegistryRoot + QStringLiteral("\\OrganizerTest\\") + QString::fromLatin1(name);
}

}  // namespace

TEST(OrganizerSettings, DefaultsAreThePartsValues)
{
    TMultiAlbumOrganizer organizer;
    EXPECT_DOUBLE_EQ(organizer.AlbumCloseness, 0.75);
    EXPECT_DOUBLE_EQ(organizer.ArtistCloseness, 0.85);
    EXPECT_FALSE(organizer.BigDir);
    EXPECT_TRUE(organizer.Enabled);
    EXPECT_FALSE(organizer.MaximumAlbumCreation);
    EXPECT_EQ(organizer.MinResultFileCount, 3);
    EXPECT_EQ(organizer.MinResultPlaytime, 12);
    EXPECT_DOUBLE_EQ(organizer.VariousArtistsThreshold, 0.6);
    EXPECT_DOUBLE_EQ(organizer.VariousAlbumsThreshold, 0.7);
    EXPECT_EQ(organizer.VariousAlbumsMinSongCount, 6);
    EXPECT_EQ(organizer.VariousAlbumsLazyCompareSongCount, 10);
    EXPECT_DOUBLE_EQ(organizer.LazyAlbumCloseness, 0.7);
}

TEST(OrganizerSettings, SwitchedOffClosenessAnswersOne)
{
    TMultiAlbumOrganizer organizer;
    organizer.AlbumClosenessEnabled = false;
    organizer.ArtistClosenessEnabled = false;
    // The getters answer 1.0 while the switch is off, whatever fraction the field holds, so code
    // that compares names should ask the getter and not read the field.
    EXPECT_DOUBLE_EQ(organizer.GetAlbumCloseness(), 1.0);
    EXPECT_DOUBLE_EQ(organizer.GetArtistCloseness(), 1.0);
}

TEST(OrganizerSettings, ClosenessIsStoredInHundredths)
{
    TkxIniFile settings(freshKey("Hundredths"));
    TMultiAlbumOrganizer organizer;
    organizer.ArtistCloseness = 0.85;
    organizer.SaveSettings(settings);
    // The fallback of 0 makes a value that was not written show up as a failure. Storing
    // hundredths also means that a third decimal is lost.
    EXPECT_EQ(
        settings.ReadSectionInteger(QStringLiteral("MultiAlbums"), QStringLiteral("ArtistCloseness"), 0), 85);
}

TEST(OrganizerSettings, LoadingHundredthsGivesTheFraction)
{
    TkxIniFile settings(freshKey("Fraction"));
    settings.WriteSectionInteger(QStringLiteral("MultiAlbums"), QStringLiteral("ArtistCloseness"), 85);
    TMultiAlbumOrganizer organizer;
    // 0.85 is also the default, so the field is moved to 0.5 first; otherwise a load that did
    // nothing would pass.
    organizer.ArtistCloseness = 0.5;
    organizer.LoadSettings(settings);
    EXPECT_DOUBLE_EQ(organizer.ArtistCloseness, 0.85);
}

TEST(OrganizerSettings, SaveAndLoadKeepEveryValue)
{
    TkxIniFile settings(freshKey("RoundTrip"));
    TMultiAlbumOrganizer saved;
    saved.AlbumCloseness = 0.66;
    saved.ArtistCloseness = 0.91;
    saved.BigDir = true;
    saved.Enabled = false;
    saved.AlbumClosenessEnabled = false;
    // False equals the constructor's default, but loading an empty store gives true, so reading
    // back false still proves that the value was stored.
    saved.MaximumAlbumCreation = false;
    saved.MinResultFileCountEnabled = false;
    saved.MinResultFileCount = 7;
    saved.MinResultPlaytimeEnabled = false;
    saved.MinResultPlaytime = 25;
    saved.VariousArtistsThreshold = 0.45;
    saved.VariousAlbumsThreshold = 0.55;
    saved.VariousAlbumsMinSongCount = 9;
    saved.VariousAlbumsLazyCompareSongCount = 14;
    saved.LazyAlbumCloseness = 0.62;
    saved.SaveSettings(settings);

    TMultiAlbumOrganizer loaded;
    loaded.LoadSettings(settings);
    // The stored 0.66 comes back although album closeness is switched off: a stored fraction takes
    // precedence over the 1.0 that the switch alone would give.
    EXPECT_DOUBLE_EQ(loaded.AlbumCloseness, 0.66);
    EXPECT_DOUBLE_EQ(loaded.ArtistCloseness, 0.91);
    EXPECT_TRUE(loaded.BigDir);
    EXPECT_FALSE(loaded.Enabled);
    EXPECT_FALSE(loaded.AlbumClosenessEnabled);
    // ArtistClosenessEnabled was left on while the album switch was turned off, so this catches
    // the two being mixed up.
    EXPECT_TRUE(loaded.ArtistClosenessEnabled);
    EXPECT_FALSE(loaded.MaximumAlbumCreation);
    EXPECT_FALSE(loaded.MinResultFileCountEnabled);
    EXPECT_EQ(loaded.MinResultFileCount, 7);
    EXPECT_FALSE(loaded.MinResultPlaytimeEnabled);
    EXPECT_EQ(loaded.MinResultPlaytime, 25);
    EXPECT_DOUBLE_EQ(loaded.VariousArtistsThreshold, 0.45);
    EXPECT_DOUBLE_EQ(loaded.VariousAlbumsThreshold, 0.55);
    EXPECT_EQ(loaded.VariousAlbumsMinSongCount, 9);
    EXPECT_EQ(loaded.VariousAlbumsLazyCompareSongCount, 14);
    EXPECT_DOUBLE_EQ(loaded.LazyAlbumCloseness, 0.62);
}

TEST(OrganizerSettings, OnlyClosenessSwitchedOffLoadsClosenessOne)
{
    TkxIniFile settings(freshKey("OnlySwitch"));
    settings.WriteSectionBool(QStringLiteral("MultiAlbums"), QStringLiteral("AlbumClosenessEnabled"), false);
    TMultiAlbumOrganizer organizer;
    organizer.LoadSettings(settings);
    // With the switch stored as off and no fraction stored, the field becomes 1.0 and not the
    // constructor's 0.75.
    EXPECT_DOUBLE_EQ(organizer.AlbumCloseness, 1.0);
}

TEST(OrganizerSettings, AnEmptyStoreTurnsOnMaximumAlbumCreation)
{
    TkxIniFile settings(freshKey("Empty"));
    TMultiAlbumOrganizer organizer;
    organizer.LoadSettings(settings);
    // The constructor leaves this off, so loading is not neutral even when nothing has been saved
    // yet.
    EXPECT_TRUE(organizer.MaximumAlbumCreation);
}
