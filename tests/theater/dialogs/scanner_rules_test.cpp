/*
 * Checks the scanner rules panel against a TMultiAlbumSettings object that it shares with the
 * test. LoadFromOrganizer copies the options into the controls; edits then stay there until
 * btnApplyClick writes them back or btnResetClick restores the organizer's values. Moving a slider
 * or editing a sample text also refreshes the comparison results at once, without applying
 * anything.
 */
#include "theater/dialogs/scanner_rules.h"

#include "library/model/multi_album_settings.h"
#include "platform/vcl/range_controls.h"

#include <gtest/gtest.h>

namespace {

class ScannerRulesTest : public ::testing::Test {
protected:
    // Declared before rules, which works on this object, so that it outlives the panel.
    TMultiAlbumSettings organizer;
    TScannerRules rules {nullptr, organizer};
};

}  // namespace

TEST_F(ScannerRulesTest, ShowsTheOrganizersOptionsUntilApplied)
{
    organizer.Enabled = true;
    // Enabled without MaximumAlbumCreation selects rbRules; with both set, as after the later
    // apply, it is rbAlbumPerName.
    organizer.MaximumAlbumCreation = false;
    organizer.MinResultFileCount = 5;
    organizer.MinResultPlaytimeEnabled = false;
    organizer.AlbumCloseness = 0.83;
    organizer.ArtistCloseness = 0.7;
    organizer.VariousArtistsThreshold = 0.7;
    rules.LoadFromOrganizer();
    EXPECT_TRUE(rules.rbRules->Checked());
    EXPECT_FALSE(rules.rbAlbumPerName->Checked());
    EXPECT_EQ(rules.seMinFiles->Value(), 5);
    EXPECT_TRUE(rules.seMinFiles->Enabled());
    EXPECT_FALSE(rules.cbMinPlaytime->Checked());
    // Closeness is shown in hundredths, 0.83 as 83, but the various-artists threshold in tenths,
    // 0.7 as 7.
    EXPECT_EQ(rules.tbAlbumFuzzy->Position(), 83);
    EXPECT_EQ(rules.lblAlbumPercent->Caption(), QStringLiteral("83%"));
    EXPECT_EQ(rules.tbAlbumFuzzy->Hint(), QStringLiteral("0.830000"));
    EXPECT_EQ(rules.tbArtistFuzzy->Position(), 70);
    EXPECT_EQ(rules.seVariousArtists->Value(), 7);
    EXPECT_FALSE(rules.btnApply->Enabled());
    EXPECT_FALSE(rules.btnReset->Enabled());

    rules.rbOneAlbumPerFolder->Click();
    rules.tbAlbumFuzzy->SetPosition(90);
    EXPECT_TRUE(rules.btnApply->Enabled());
    EXPECT_TRUE(rules.btnReset->Enabled());
    EXPECT_FALSE(rules.seMinFiles->Enabled());
    EXPECT_EQ(rules.lblAlbumPercent->Caption(), QStringLiteral("90%"));
    // The controls have changed, but the organizer must keep its values until Apply.
    EXPECT_TRUE(organizer.Enabled);
    EXPECT_DOUBLE_EQ(organizer.AlbumCloseness, 0.83);

    rules.btnResetClick();
    EXPECT_TRUE(rules.rbRules->Checked());
    EXPECT_EQ(rules.tbAlbumFuzzy->Position(), 83);

    rules.rbAlbumPerName->Click();
    rules.tbArtistFuzzy->SetPosition(92);
    rules.seVariousArtists->SetValue(3);
    rules.btnApplyClick();
    EXPECT_TRUE(organizer.Enabled);
    EXPECT_TRUE(organizer.MaximumAlbumCreation);
    EXPECT_DOUBLE_EQ(organizer.ArtistCloseness, 0.92);
    // The spin value 3 is divided by ten on the way back.
    EXPECT_DOUBLE_EQ(organizer.VariousArtistsThreshold, 0.3);
    EXPECT_FALSE(rules.btnApply->Enabled());

    // Defaults reach the organizer without a separate Apply, and the sliders follow.
    rules.btnDefaultClick();
    EXPECT_DOUBLE_EQ(organizer.ArtistCloseness, TMultiAlbumSettings().ArtistCloseness);
    EXPECT_EQ(rules.tbArtistFuzzy->Position(), 85);
    EXPECT_EQ(rules.tbAlbumFuzzy->Position(), 75);
}

TEST_F(ScannerRulesTest, SamplesSwitchBetweenEqualAndUnequalAsTheSliderPassesTheirSimilarity)
{
    rules.LoadFromOrganizer();
    // The defaults find both sample pairs equal; the strictest threshold parts them.
    EXPECT_EQ(rules.lblArtistResult->Caption(), QStringLiteral("="));
    EXPECT_EQ(rules.lblAlbumResult->Caption(), QStringLiteral("="));
    // Just the artist pair changes, which shows that each slider governs its own result.
    rules.tbArtistFuzzy->SetPosition(95);
    EXPECT_EQ(rules.lblArtistResult->Caption(), QStringLiteral("<>"));
    EXPECT_EQ(rules.lblAlbumResult->Caption(), QStringLiteral("="));
    rules.tbAlbumFuzzy->SetPosition(95);
    EXPECT_EQ(rules.lblAlbumResult->Caption(), QStringLiteral("<>"));
    // Two spaces in a row do not part the pair, even at 95.
    rules.eAlbum2->SetText(QStringLiteral("Sounds of  Science"));
    EXPECT_EQ(rules.lblAlbumResult->Caption(), QStringLiteral("="));
    rules.eAlbum2->SetText(QStringLiteral("The Sounds of Science"));
    // The lower threshold accepts the text with the leading "The".
    rules.tbAlbumFuzzy->SetPosition(60);
    EXPECT_EQ(rules.lblAlbumResult->Caption(), QStringLiteral("="));
    rules.tbArtistFuzzy->SetPosition(60);
    EXPECT_EQ(rules.lblArtistResult->Caption(), QStringLiteral("="));
}
