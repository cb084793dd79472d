/*
 * Runs the page against a host double and a fake clock, so neither real memory nor real time plays
 * a part. The fixture owns the automatic flag and the manual values, and both the host and the
 * page hold references to them: a mode chosen on the page changes what the host computes at its
 * next UpdateImageCache. The real ComputeImageCachePage does that computing, so the expected
 * counts follow from the fixed memory figures.
 */
#include "theater/window/options/image_cache_page.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "tests/support/build_paths.h"
#include "tests/support/layout_faults.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QWidget>

// The "Image Cache" page on a bare sheet over injected memory figures (8 GiB, covers of
// 256 KiB): automatic and manual counts, what each mode lets the user edit, the stored manual
// values loaded only on choosing them, "Flush Now", the 2 s refresh and the layout.

namespace {

constexpr std::int64_t kPageMiB = 1024 * 1024;

class TFakeImageCacheHost : public TImageCachePageHost {
public:
    TFakeImageCacheHost(bool& automatic, TImageCacheValues& manual) : automatic_(automatic), manual_(manual)
    {}
    TMemoryFigures Memory {8192 * kPageMiB, 3000 * kPageMiB, 10240 * kPageMiB, 5000 * kPageMiB};
    int Loaded = 120;
    // FlushedTo starts at -1, which no flush asks for, so an untouched value cannot pass for a
    // flush down to 0.
    int Updates = 0, Loads = 0, FlushedTo = -1;
    // These differ from the automatic 300, 3250 and 30, so a test can tell which set the page is
    // showing.
    TImageCacheValues Stored {70, 300, true, 45};

    TMemoryFigures MemoryFigures() override { return Memory; }
    int LoadedCovers() override { return Loaded; }
    std::int64_t LoadedCoverBytes() override { return Loaded * 256 * 1024; }
    TImageCachePage UpdateImageCache() override
    {
        ++Updates;
        return ComputeImageCachePage(Memory, 256 * 1024, automatic_, manual_, Loaded);
    }
    void LoadManualSettings() override
    {
        ++Loads;
        // Writes through the reference, so the page sees the loaded values in its own manual
        // settings without being handed them.
        manual_ = Stored;
    }
    void FlushCoversNow(int keep) override { FlushedTo = keep; }

private:
    bool& automatic_;
    TImageCacheValues& manual_;
};

class ImageCachePage : public ::testing::Test {
protected:
    ImageCachePage() { sheet_.SetBounds(0, 0, 480, 330); }

    // Comes before the page in declaration order, so the fake time is in place when the page is
    // built and outlasts it.
    vcl::FakeClock clock_ {1'000'000};
    bool automatic_ = true;
    TImageCacheValues manual_;
    TFakeImageCacheHost host_ {automatic_, manual_};
    vcl::TPanel sheet_ {nullptr};
    TImageCacheOptionsPage page_ {&sheet_, host_, automatic_, manual_};
};

TEST_F(ImageCachePage, AutomaticCountsFollowTheMemoryAndCannotBeEdited)
{
    page_.tabImageCacheShow();
    // A hundredth and a tenth of 8 GiB in covers of 256 KiB, in fifties.
    EXPECT_EQ(page_.spImageCacheMin->Value(), 300);
    EXPECT_EQ(page_.spImageCacheMax->Value(), 3250);
    EXPECT_TRUE(page_.cbImageCacheFlushIt->Checked());
    EXPECT_EQ(page_.spImageCacheFlushItTimer->Value(), 30);
    // The controls have different types, and a braced list in a range-for needs one element type,
    // hence the casts to the common base.
    for (vcl::TWinControl* edit : {static_cast<vcl::TWinControl*>(page_.spImageCacheMin),
                                   static_cast<vcl::TWinControl*>(page_.spImageCacheMax),
                                   static_cast<vcl::TWinControl*>(page_.cbImageCacheFlushIt),
                                   static_cast<vcl::TWinControl*>(page_.spImageCacheFlushItTimer)})
        EXPECT_FALSE(edit->Enabled()) << edit->Name.toStdString();
    EXPECT_FALSE(page_.btnImageCacheFlushNow->Enabled()) << "120 covers are below the 300 kept";
    EXPECT_EQ(host_.Loads, 0);
    EXPECT_TRUE(page_.lblImageCachePhysical->Caption().contains(QStringLiteral("8")));
}

TEST_F(ImageCachePage, ManualSettingsAreLoadedWhenChosenAndEditedThen)
{
    page_.tabImageCacheShow();
    page_.rbImageCacheSizeManual->Click();
    EXPECT_FALSE(automatic_);
    EXPECT_EQ(host_.Loads, 1);
    EXPECT_EQ(page_.spImageCacheMin->Value(), 70);
    EXPECT_EQ(page_.spImageCacheMax->Value(), 300);
    EXPECT_EQ(page_.spImageCacheFlushItTimer->Value(), 45);
    EXPECT_TRUE(page_.spImageCacheMax->Enabled());
    EXPECT_TRUE(page_.spImageCacheFlushItTimer->Enabled());
    EXPECT_TRUE(page_.btnImageCacheFlushNow->Enabled()) << "120 covers are above the 70 kept";

    // The minimum never passes the maximum, and the seconds are editable only with flushing.
    page_.spImageCacheMax->SetValue(150);
    EXPECT_EQ(manual_.Max, 150);
    EXPECT_EQ(page_.spImageCacheMin->MaxValue(), 150);
    page_.cbImageCacheFlushIt->Box()->click();
    EXPECT_FALSE(manual_.FlushIt);
    EXPECT_FALSE(page_.spImageCacheFlushItTimer->Enabled());

    page_.btnImageCacheFlushNow->Click();
    // The flush keeps the manual minimum, 70 covers, and does not empty the cache.
    EXPECT_EQ(host_.FlushedTo, 70);

    // Back to automatic: the user's values stay as they were.
    page_.rbImageCacheSizeAutomatic->Click();
    EXPECT_TRUE(automatic_);
    // The same edit now displays 3250, so showing a computed count must not be taken for a user's
    // change and written to the manual values.
    EXPECT_EQ(manual_.Max, 150);
    EXPECT_EQ(page_.spImageCacheMax->Value(), 3250);
}

TEST_F(ImageCachePage, RefreshesEveryTwoSecondsOnlyWhileShown)
{
    page_.tabImageCacheShow();
    // Showing the page updates it as well, so the timer's work is counted from here.
    const int shown = host_.Updates;
    host_.Loaded = 400;
    clock_.Advance(2000);
    EXPECT_EQ(host_.Updates, shown + 1);
    EXPECT_TRUE(page_.lblImageCacheLoaded->Caption().contains(QStringLiteral("400")));
    // 400 loaded covers exceed the automatic minimum of 300, so there is something to flush; with
    // 120 there was not.
    EXPECT_TRUE(page_.btnImageCacheFlushNow->Enabled());
    page_.tabImageCacheHide();
    // Ten seconds would hold five more refreshes if hiding the page had left the timer running.
    clock_.Advance(10'000);
    EXPECT_EQ(host_.Updates, shown + 1);
}

TEST_F(ImageCachePage, EveryControlShowsWholeAndApart)
{
    page_.rbImageCacheSizeManual->Click();
    sheet_.Widget()->show();
    EXPECT_EQ(zv::test::LayoutFaults(sheet_.Widget()).join(QLatin1Char('\n')).toStdString(), "");
    sheet_.Widget()->grab().save(zv::test::buildPath("options-image-cache.png"));
}

}  // namespace
