/*
 * Checks the texts that TScanStatus keeps about a running and a finished scan. ShowScanFolder sets
 * the folder that StatusLine prefers; ShowLastScan clears it, fills the last scan's texts and
 * starts the timer that empties them again. The host says whether the program is closing and
 * counts the redraw requests.
 */
#include "theater/window/upkeep/scan_status.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

// The scan status texts and their hide timer on a recording host, the delay on the fake clock.

namespace {

class TRecordingScanHost : public TScanStatusHost {
public:
    bool Closing_ = false;
    int RedrawNeeded = 0;
    bool Closing() const override { return Closing_; }
    void SetRedrawNeeded() override { ++RedrawNeeded; }
};

class ScanStatus : public ::testing::Test {
protected:
    // The members are built in this order: the fake clock stands before the status object creates
    // its timer, and the host exists before it is passed on.
    vcl::FakeClock clock_ {1'000'000};
    TRecordingScanHost host_;
    TScanStatus status_ {nullptr, host_};
};

TEST_F(ScanStatus, TheLineShowsTheFolderAndFileWhileScanningElseTheIdleText)
{
    EXPECT_EQ(status_.StatusLine(true, "/music", "01 Song.wav", "idle"),
              QStringLiteral("/music: 01 Song.wav"));
    // Until a scan folder is set, the line uses the folder passed in; from here on the stored one
    // wins.
    status_.ShowScanFolder(QStringLiteral("/music/Artist"));
    EXPECT_EQ(status_.StatusLine(true, "/music", "01 Song.wav", "idle"),
              QStringLiteral("/music/Artist: 01 Song.wav"));
    // The stored folder is still set, but without a running scan only the idle text counts.
    EXPECT_EQ(status_.StatusLine(false, "/music", "01 Song.wav", "idle"), QStringLiteral("idle"));
}

TEST_F(ScanStatus, AFinishedScansMessageGoesThreeSecondsLater)
{
    status_.ShowScanFolder(QStringLiteral("/music"));
    status_.ShowLastScan(QStringLiteral("/music"), TScanStatus::actAdded);
    EXPECT_TRUE(status_.ScanFolder.isEmpty());
    EXPECT_EQ(status_.LastScanFolder, QStringLiteral("/music"));
    EXPECT_EQ(status_.LastScanMessage, QStringLiteral("added"));
    clock_.Advance(2999);
    EXPECT_EQ(status_.LastScanMessage, QStringLiteral("added"));
    clock_.Advance(1);
    EXPECT_TRUE(status_.LastScanMessage.isEmpty());
    EXPECT_TRUE(status_.LastScanFolder.isEmpty());
    EXPECT_TRUE(status_.LastScanAction.isEmpty());
    // Only the hiding asks for a redraw; showing the message did not, or the count would be 2.
    EXPECT_EQ(host_.RedrawNeeded, 1);
    EXPECT_FALSE(status_.tmHideLastScanMessage->Enabled());
}

TEST_F(ScanStatus, NothingChangedOrClosingLeavesTheTexts)
{
    status_.ShowLastScan(QStringLiteral("/music"), TScanStatus::actNone);
    EXPECT_TRUE(status_.LastScanMessage.isEmpty());
    EXPECT_FALSE(status_.tmHideLastScanMessage->Enabled());

    status_.ShowLastScan(QStringLiteral("/music"), TScanStatus::actRemoved);
    // Closing begins after the timer was started, so the timer's handler has to check it when the
    // time is up.
    host_.Closing_ = true;
    clock_.Advance(3000);
    EXPECT_EQ(status_.LastScanMessage, QStringLiteral("removed"));
    EXPECT_EQ(host_.RedrawNeeded, 0);
}

TEST_F(ScanStatus, TheActionOfAScansCounts)
{
    // The kind of change decides, not the larger count: added goes before updated and updated
    // before removed, so 1, 2, 1 is still an added scan.
    const struct {
        int added, updated, removed;
        TScanStatus::TAction action;
    } cases[] = {
        {0, 0, 0, TScanStatus::actNone},    {3, 0, 0, TScanStatus::actAdded},
        {1, 2, 1, TScanStatus::actAdded},   {0, 2, 1, TScanStatus::actUpdated},
        {0, 0, 1, TScanStatus::actRemoved},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TScanStatus::ActionOfCounts(c.added, c.updated, c.removed), c.action)
            << c.added << " " << c.updated << " " << c.removed;
}

}  // namespace
