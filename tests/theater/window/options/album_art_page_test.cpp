// The "Album Art" page on bare sheets over a cover store: the store's settings shown and written
// back by the controls, the batch controls' enabling by the two sources, the low-disk rule with
// an injected drive, the stop button's captions, the template list and the typed name kept to
// file-name characters, the site list's order and checks reaching the store, and the layout of
// every sheet.

#include "theater/window/options/album_art_page.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/search/cover_search.h"
#include "foundation/process/cover_templates.h"
#include "foundation/text/string_list.h"
#include "platform/vcl/check_list_box.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "tags/facade/mp3_tag.h"
#include "tests/support/build_paths.h"
#include "tests/support/layout_faults.h"
#include "tests/support/near_color.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Answers as a started program with the page in view, so the page's handlers are not held back;
// the free space can be set by a test, and the batches asked for are kept in order.
class AlbumArtFakeHost : public TAlbumArtPageHost {
public:
    bool Started() const override { return true; }
    bool AlbumArtTabShown() const override { return true; }
    std::int64_t ImagesDriveFreeBytes() override { return freeBytes; }
    // Keeps the flag of each start, so a test sees both how often a batch was asked for and
    // whether it was limited to missing pictures.
    void StartAlbumArtBatch(bool missingOnly) override { batches.push_back(missingOnly); }
    void RedrawScreen() override {}
    // The three counter texts carry placeholders that the page fills in; any other id comes back
    // inside its text, so a caption such as "help 873" shows which id was used.
    QString HelpText(int id) override
    {
        switch (id) {
        case 870:
            return QStringLiteral("%d waiting");
        case 871:
            return QStringLiteral("%d found (%d now)");
        case 872:
            return QStringLiteral("%d searching");
        default:
            return QStringLiteral("help %1").arg(id);
        }
    }

    // 1 << 33 is 8,589,934,592 bytes; the cast comes before the shift because the result does not
    // fit into 32 bits.
    std::int64_t freeBytes = std::int64_t(1) << 33;
    std::vector<bool> batches;
};

// Builds the page anew for each test on four empty sheets over a real store. The page works on the
// fixture's store, names and host themselves, so a test can change these behind its back and then
// call FillAlbumArtPage or UpdateAlbumArtStatus to have them shown.
class AlbumArtPage : public ::testing::Test {
protected:
    AlbumArtPage()
    {
        form_.SetBounds(0, 0, 720, 420);
        pages_ = new vcl::TPageControl(&form_);
        pages_->SetParent(&form_);
        pages_->SetBounds(0, 0, 704, 400);
        // The order is relied on elsewhere: index 3 is the sheet that showSearchNow opens, and the
        // picture names of the layout test run in parallel.
        for (const char* name : {"SearchOptions", "SaveOptions", "Filenames", "SearchNow"}) {
            auto* sheet = new vcl::TTabSheet(pages_);
            sheet->Name = QString::fromLatin1(name);
            sheet->SetCaption(QString::fromLatin1(name));
            sheets_.push_back(sheet);
        }
        names_.Templates = {QStringLiteral("folder"), QStringLiteral("%s Image"), QStringLiteral("cover")};
        // Both flags are off before the page is built, so no search is marked as running unless a
        // test turns it on.
        store_.AutoSearch = false;
        store_.AutoSearchActive = false;
        page_ = std::make_unique<TAlbumArtPage>(
            TAlbumArtSheets {pages_, sheets_[0], sheets_[1], sheets_[2], sheets_[3]}, store_, names_, host_);
    }
    ~AlbumArtPage() override
    {
        // The page goes first, while the store it works on is still whole, and the threads are
        // stopped before the members are destroyed. Without the explicit reset the page would
        // outlive StopThreads, since members are destroyed after this body.
        page_.reset();
        store_.StopThreads();
    }
    void showSearchNow()
    {
        pages_->SetActivePage(sheets_[3]);
        // Called directly so that the status reflects the store at this moment instead of waiting
        // for a later refresh.
        page_->UpdateAlbumArtStatus();
    }
    // The counters set through this reference are the store's own, so the next status update sees
    // them.
    TAutoArtSearch& search() { return store_.Search(); }

    vcl::TForm form_ {nullptr};
    vcl::TPageControl* pages_ = nullptr;
    std::vector<vcl::TTabSheet*> sheets_;
    TAlbumBitmaps store_ {0};
    TImageNameOptions names_;
    AlbumArtFakeHost host_;
    // Declared last, so it is also destroyed before the members it refers to if the constructor
    // fails after creating it.
    std::unique_ptr<TAlbumArtPage> page_;
};

TEST_F(AlbumArtPage, TheControlsShowTheStoreAndWriteItBack)
{
    store_.MaxThreads = 9;
    store_.CreateCopyInAlbumFolder = false;
    store_.LargestOnly = false;
    store_.FolderImageIgnoreSmallerThanPixels = 120;
    // The page was filled when the fixture built it, so the changes made to the store since then
    // need this call to be shown.
    page_->FillAlbumArtPage();
    EXPECT_EQ(page_->spAutoArtThreadCount->Value(), 5) << "shown as at most 5";
    EXPECT_TRUE(page_->rbAutoArtStorageNoExtra->Checked());
    EXPECT_FALSE(page_->cbAutoArtOverwriteImageInAlbumFolder->Enabled());
    EXPECT_TRUE(page_->rbAutoArtKeepAll->Checked());
    EXPECT_EQ(page_->lblAutoArtFolderImageIgnoreSmallerThan->Caption(), QStringLiteral("120x120"));

    // Clicks the Qt button itself, so the change takes the same way as a user's click and reaches
    // the store through the page's handler.
    page_->rbAutoArtCreateCopyInAlbumFolder->Button()->click();
    EXPECT_TRUE(store_.CreateCopyInAlbumFolder);
    EXPECT_TRUE(page_->cbAutoArtOverwriteImageInAlbumFolder->Enabled());
    // Set to false first, so that the true checked after the click can only come from the click.
    store_.CopyAll = false;
    page_->rbAutoArtKeepLargest->Button()->click();
    EXPECT_TRUE(store_.LargestOnly);
    EXPECT_TRUE(store_.CopyAll);
    page_->cbAutoArtUseHiddenImages->Box()->click();
    // Compared with the box and not with a fixed value, so the check holds whichever state the box
    // started in.
    EXPECT_EQ(store_.SearchHidden, page_->cbAutoArtUseHiddenImages->Checked());
    page_->spAutoArtThreadCount->SetValue(2);
    EXPECT_EQ(store_.MaxThreads, 2);
    page_->rbImagenameAllUpper->Button()->click();
    EXPECT_EQ(names_.Case, 2);
    EXPECT_EQ(gCoverNameCase, 2);
    // Besides checking the way back, this leaves the process-wide case at 0 for the tests that
    // follow.
    page_->rbImagenameKeepCase->Button()->click();
    EXPECT_EQ(gCoverNameCase, 0);
}

TEST_F(AlbumArtPage, WithNeitherSourceTheBatchControlsAreDisabled)
{
    // The rows run on one page without a reset, so each is reached by clicks from the one before.
    // The last row follows the one with both sources off, which shows that the controls are
    // enabled again and do not stay disabled.
    const struct {
        bool internet, files, enabled;
    } cases[] = {{true, true, true},
                 {true, false, true},
                 {false, true, true},
                 {false, false, false},
                 {true, false, true}};
    showSearchNow();
    for (const auto& c : cases) {
        // Remembered before the click, because afterwards box and row agree. The traffic note is
        // checked only in rows that clicked this box: going from the first row to the second, for
        // example, leaves it alone.
        const bool internetClicked = page_->cbAutoArtSearchInternet->Checked() != c.internet;
        if (internetClicked)
            page_->cbAutoArtSearchInternet->Box()->click();
        if (page_->cbAutoArtScanFiles->Checked() != c.files)
            page_->cbAutoArtScanFiles->Box()->click();
        // The rest of the row means nothing if the store did not take the click, so the test stops
        // here in that case.
        ASSERT_EQ(store_.SearchInternet, c.internet);
        ASSERT_EQ(store_.ScanMusicFiles, c.files);
        EXPECT_EQ(page_->btnAutoArtOptions->Enabled(), c.enabled) << c.internet << c.files;
        EXPECT_EQ(page_->spAutoArtThreadCount->Enabled(), c.enabled) << c.internet << c.files;
        EXPECT_EQ(page_->pnlAlbumArtSearchManual->Enabled(), c.enabled) << c.internet << c.files;
        if (internetClicked) {
            EXPECT_EQ(page_->lblAutoArtWarning->Visible(), c.internet) << "the traffic note";
        }
        // The site list depends on the Internet source alone: with files only it is disabled
        // although the batch controls are enabled.
        EXPECT_EQ(page_->grpAutoArtWebsites->Enabled(), c.internet);
    }
}

TEST_F(AlbumArtPage, UnderTheFreeSpaceLimitSearchAlbumsIsDisabledAndTheWarningShown)
{
    const struct {
        std::int64_t free;
        bool allowed;
    } cases[]
        = {{kAlbumArtMinFreeBytes - 1, false}, {kAlbumArtMinFreeBytes, true}, {std::int64_t(1) << 40, true}};
    // The limit itself still allows a search and one byte less does not; the space is set before
    // the status update, which has to ask the host again each time.
    for (const auto& c : cases) {
        host_.freeBytes = c.free;
        showSearchNow();
        EXPECT_EQ(page_->btnAutoArtStart->Enabled(), c.allowed) << c.free;
        EXPECT_EQ(page_->lblAutoArtLowDiskSpaceWarning->Visible(), !c.allowed) << c.free;
    }
    // The loop ends with 1 << 40 bytes free, so the start button is enabled when it is clicked
    // here.
    page_->cbAutoArtSearchMissingOnly->SetChecked(false);
    page_->btnAutoArtStart->Click();
    EXPECT_EQ(host_.batches, std::vector<bool> {false}) << "every album, with pictures or not";
}

TEST_F(AlbumArtPage, TheStopButtonSaysWhetherTheSearchRunsAndTheCountersShow)
{
    // Found and present both count as finished, 1 + 2 = 3, which is the bar's position and the
    // first number of the found text. Of the 6 queued that leaves 3, one of them running, so 2 are
    // waiting.
    search().SearchesQueued = 6;
    search().SearchesFound = 1;
    search().SearchesPresent = 2;
    search().SearchesRunning = 1;
    store_.AutoSearchActive = true;
    showSearchNow();
    EXPECT_EQ(page_->btnAutoArtStop->Caption(), QStringLiteral("help 873"));
    EXPECT_EQ(page_->btnAutoArtStop->Tag, 1);
    EXPECT_TRUE(page_->btnAutoArtStop->Enabled());
    EXPECT_FALSE(page_->cbAutoArtSearchMissingOnly->Enabled()) << "only with an empty queue";
    EXPECT_EQ(page_->lblAutoArtQueued->Caption(), QStringLiteral("2 waiting"));
    EXPECT_EQ(page_->lblAutoArtFound->Caption(), QStringLiteral("3 found (1 now)"));
    EXPECT_EQ(page_->lblAutoArtProcessing->Caption(), QStringLiteral("1 searching"));
    EXPECT_EQ(page_->progAutoArtQueue->Position(), 3);

    store_.AutoSearchActive = false;
    page_->UpdateAlbumArtStatus();
    EXPECT_EQ(page_->btnAutoArtStop->Caption(), QStringLiteral("help 874"));
    EXPECT_EQ(page_->btnAutoArtStop->Tag, 0);

    // The queue done: the running flag takes "AutoSearch" again.
    search().SearchesNotFound = 3;
    store_.AutoSearch = true;
    page_->UpdateAlbumArtStatus();
    EXPECT_FALSE(page_->btnAutoArtStop->Enabled());
    // The update does not just show the status: it writes the flag, false until now, back into the
    // store.
    EXPECT_TRUE(store_.AutoSearchActive);
}

TEST_F(AlbumArtPage, TemplatesKeepToFileNameCharactersAndReachTheCoverNames)
{
    page_->lbImageFilenames->SetItemIndex(1);
    page_->eAutoArtFilenames->SetText(QStringLiteral("my*cover?"));
    page_->btnImageFilenameUpdate->Click();
    EXPECT_EQ(page_->lbImageFilenames->Item(1), QStringLiteral("mycover"));
    page_->eAutoArtFilenames->SetText(QStringLiteral("*?:"));
    page_->btnImageFilenameUpdate->Click();
    EXPECT_EQ(page_->lbImageFilenames->Item(1), QStringLiteral("mycover")) << "nothing left: kept as it was";

    // The typed name is the first template, without separators.
    page_->eAutoArtFilenames->SetText(QStringLiteral("../elsewhere/front"));
    // Setting the text is enough here, with no click on the update button. The slashes are dropped
    // and the dots stay.
    EXPECT_EQ(names_.Templates.first(), QStringLiteral("..elsewherefront"));
    {
        // The shared list is read under its lock, and the block ends before the clicks below,
        // which change the templates again.
        TXStringListLocker lock(gCoverFileTemplates);
        ASSERT_GT(gCoverFileTemplates.Count(), 0);
        EXPECT_EQ(gCoverFileTemplates.Get(0), QStringLiteral("..elsewherefront"));
    }
    // "cover" starts at index 2 below "mycover"; moving it up swaps the two, and the selection
    // goes with it to index 1.
    page_->lbImageFilenames->SetItemIndex(2);
    page_->btnImageFilenameUp->Click();
    EXPECT_EQ(page_->lbImageFilenames->ItemIndex(), 1);
    EXPECT_EQ(names_.Templates, (QStringList {"..elsewherefront", "cover", "mycover"}));
}

TEST_F(AlbumArtPage, MovingASiteTakesItsCheckAlongAndTheStoreFollows)
{
    {
        // The lock covers the refilling only; it is released before FillAlbumArtPage, which reads
        // the same list.
        TXStringListLocker lock(*store_.Sites);
        store_.Sites->Clear();
        for (const char* site : {"Shop A", "Shop B", "Shop C"})
            store_.Sites->AddObject(QString::fromLatin1(site), nullptr);
    }
    page_->FillAlbumArtPage();
    ASSERT_EQ(page_->lbAutoArtWebsites->Count(), 3);
    // Taken from the box after filling, so the checks below do not depend on the order in which
    // the page lists the sites.
    const QString first = page_->lbAutoArtWebsites->Item(0), second = page_->lbAutoArtWebsites->Item(1);
    // The two neighbours get opposite checks; with equal ones a check left behind at its old place
    // would go unnoticed.
    page_->lbAutoArtWebsites->SetChecked(0, true);
    page_->lbAutoArtWebsites->SetChecked(1, false);
    page_->lbAutoArtWebsites->SetItemIndex(0);
    page_->btnAutoArtSiteDown->Click();
    EXPECT_EQ(page_->lbAutoArtWebsites->Item(1), first);
    EXPECT_TRUE(page_->lbAutoArtWebsites->Checked(1));
    EXPECT_FALSE(page_->lbAutoArtWebsites->Checked(0));
    EXPECT_EQ(page_->lbAutoArtWebsites->ItemIndex(), 1);
    TXStringListLocker lock(*store_.Sites);
    EXPECT_EQ(store_.Sites->Get(0), second);
    // The object beside a name carries its check: null for unchecked, anything else for checked.
    EXPECT_EQ(store_.Sites->GetObject(0), nullptr);
    EXPECT_EQ(store_.Sites->Get(1), first);
    EXPECT_NE(store_.Sites->GetObject(1), nullptr);
}

// The bar shows the share of queued searches that finished while any wait, and nothing otherwise:
// what it draws along its middle is the chunk's colour over that share of its width.
TEST_F(AlbumArtPage, TheSearchNowBarDrawsTheShareOfFinishedSearchesAndNothingWhileNoneWait)
{
    form_.Widget()->show();
    const struct {
        const char* what;
        int queued, found;
        double share;
    } cases[] = {{"nothing ever queued", 0, 0, 0.0},
                 {"half of six found", 6, 3, 0.5},
                 {"a quarter of eight found", 8, 2, 0.25},
                 {"all four found: nothing waits", 4, 4, 0.0}};
    for (const auto& c : cases) {
        search().SearchesQueued = c.queued;
        search().SearchesFound = c.found;
        showSearchNow();
        QWidget& bar = *page_->progAutoArtQueue->Widget();
        const QImage drawn = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Read from the bar's own palette, so the test follows whatever highlight colour is in
        // use.
        const QRgb chunk = bar.palette().color(QPalette::Highlight).rgb();
        int filled = 0;
        // Counts the pixels of the middle row that come near the chunk's colour. On a bar 200
        // pixels wide, 3 of 6 searches should fill about 100, and the tolerance of 0.05 accepts 90
        // to 110 for borders and rounding.
        for (int x = 0; x < drawn.width(); ++x)
            filled += zv::test::NearColor(drawn.pixel(x, drawn.height() / 2), chunk, 48) ? 1 : 0;
        EXPECT_NEAR(double(filled) / drawn.width(), c.share, 0.05) << c.what;
    }
}

TEST_F(AlbumArtPage, EverySheetShowsItsControlsWholeAndApart)
{
    form_.Widget()->show();
    // Parallel to the sheets in the order in which the fixture creates them; a sheet added there
    // needs a name here, since the loop runs over the sheets.
    const char* pictures[] = {"options-album-art-search.png", "options-album-art-save.png",
                              "options-album-art-filenames.png", "options-album-art-search-now.png"};
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        pages_->SetActivePage(sheets_[i]);
        // The faults are joined into one string, so a failure prints the complete list for that
        // sheet and the loop still goes on to save its picture.
        EXPECT_EQ(zv::test::LayoutFaults(sheets_[i]->Widget()).join(QLatin1Char('\n')).toStdString(), "")
            << pictures[i];
        sheets_[i]->Widget()->grab().save(zv::test::buildPath(pictures[i]));
    }
}

}  // namespace
