/*
 * Drives the disk cache page by clicking its buttons over real files in a temporary folder. The
 * page calls back into a recording host, which keeps the state of the Done button and counts the
 * thumbnail flushes. While a scan or a deletion runs, the page lets the host process messages, and
 * a hook placed there lets a test look at the controls in the middle of the work. What is left on
 * the page and on disk is checked once the click returns.
 */
#include "theater/window/options/disk_cache_page.h"

#include "platform/vcl/prompt.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"
#include "tests/support/layout_faults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

// The "Disk Cache" page on a bare sheet over temporary cache folders: what a scan shows, the
// buttons held while it runs, a deletion's progress and question, and the layout.

namespace {

using zv::test::writeAll;

class TDiskCachePageRecorder : public TDiskCachePageHost {
public:
    bool Done = true;
    int ThumbFlushes = 0;
    std::function<void()> OnProcess;

    bool Closing() const override { return false; }
    // The clicks run to their end before they return, so this callback is the tests' one chance to
    // see the page while it is busy.
    void ProcessMessages() override
    {
        if (OnProcess)
            OnProcess();
    }
    void SetDoneEnabled(bool enabled) override { Done = enabled; }
    // The 64-bit literal is needed because three gigabytes, 3221225472, is more than a 32-bit int
    // can hold.
    std::int64_t FreeDiskSpace() override { return 3LL * 1024 * 1024 * 1024; }
    void ThumbnailsDeleted() override { ++ThumbFlushes; }
};

class DiskCacheOptionsPage : public ::testing::Test {
protected:
    DiskCacheOptionsPage()
    {
        sheet_.SetBounds(0, 0, 480, 380);
        // These files are written after the page has been built, so the counts a test sees come
        // from a later scan. The text file is there to be left out of the count.
        for (const QString& name :
             {QStringLiteral("a.hpc"), QStringLiteral("b.hpc"), QStringLiteral("c.txt")})
            writeAll(http_ + QLatin1Char('/') + name, QByteArray(1000, 'x'));
        writeAll(thumbs_ + QStringLiteral("/one.jpg"), QByteArray(500, 'x'));
    }
    QString path(const char* name) const { return dir_.path() + QLatin1Char('/') + QLatin1String(name); }

    // Declaration order matters: the folder must exist before the paths made from it, and the
    // sheet and the host before the page that refers to them. Destruction runs the other way, so
    // the page goes before all of these.
    QTemporaryDir dir_;
    const QString http_ = path("HTTP"), thumbs_ = path("Thumbs"), images_ = path("Images");
    vcl::TPanel sheet_ {nullptr};
    TDiskCachePageRecorder host_;
    TDiskCachePage page_ {&sheet_, host_, {http_, thumbs_, images_}};
};

TEST_F(DiskCacheOptionsPage, AScanHoldsTheOtherButtonsAndShowsWhatItFound)
{
    const TDiskCachePage::Group& http = page_.GroupOf(TDiskCacheKind::HttpCache);
    QStringList seen;
    host_.OnProcess = [&] {
        seen << QStringLiteral("%1 %2 %3 %4")
                    .arg(http.Info->Caption())
                    .arg(page_.btnClearImageCache->Enabled())
                    .arg(page_.btnThumbDiskCacheShowInfo->Enabled())
                    .arg(host_.Done);
    };
    page_.btnShowHTTPCacheInfo->Click();
    ASSERT_FALSE(seen.isEmpty());
    // Only the first look is checked. By then the clicked button already reads "Cancel", and both
    // the other groups' buttons and Done are off.
    EXPECT_EQ(seen.front(), QStringLiteral("Cancel 0 0 0"));
    EXPECT_EQ(http.Count->Caption(), QStringLiteral("Number of files: 2"));
    EXPECT_TRUE(http.Size->Caption().startsWith(QStringLiteral("Total Size: ")));
    EXPECT_EQ(http.Info->Caption(), QStringLiteral("Show Info"));
    EXPECT_TRUE(page_.btnClearImageCache->Enabled());
    EXPECT_TRUE(host_.Done);
}

TEST_F(DiskCacheOptionsPage, DeletingOneThumbnailShowsItsProgressAndFlushesTheStore)
{
    vcl::ScriptedPrompt prompt;
    // Answers are used in order, one for each click: the first click must change nothing, and the
    // second deletes.
    prompt.MessageAnswers = {vcl::IDNO, vcl::IDYES};
    page_.btnAlbumArtClearThumbCache->Click();
    EXPECT_TRUE(QFile::exists(thumbs_ + QStringLiteral("/one.jpg"))) << "answered No";
    EXPECT_EQ(host_.ThumbFlushes, 0);

    QStringList progress;
    host_.OnProcess = [&] {
        // Messages may also be processed while the progress group is hidden; those moments are
        // skipped, so the list holds the deletion's steps alone.
        if (page_.grpDiskCacheProgress->Visible())
            progress << QStringLiteral("%1 %2")
                            .arg(page_.progDiskCache->Bar()->maximum())
                            .arg(page_.lblDiskCacheProgress->Caption());
    };
    page_.btnAlbumArtClearThumbCache->Click();
    EXPECT_FALSE(QFile::exists(thumbs_ + QStringLiteral("/one.jpg")));
    EXPECT_EQ(progress, QStringList {QStringLiteral("0 1 Files Deleted")});
    EXPECT_FALSE(page_.grpDiskCacheProgress->Visible());
    EXPECT_EQ(host_.ThumbFlushes, 1);
    // The count is already 0 without a click on the button that shows the information, so the
    // deletion itself refreshes the group.
    EXPECT_EQ(page_.GroupOf(TDiskCacheKind::Thumbnails).Count->Caption(),
              QStringLiteral("Number of files: 0"));
    ASSERT_EQ(prompt.Asked().size(), 2u);
    EXPECT_EQ(prompt.Asked()[1].text, QStringLiteral("Do you really want to delete all files?"));
    EXPECT_EQ(prompt.Asked()[1].caption, QStringLiteral("Zorvane"));
}

TEST_F(DiskCacheOptionsPage, EveryControlShowsWholeAndApart)
{
    // The show handler is called by hand because the page stands on a bare sheet; the free space
    // checked below should be filled in by then.
    page_.tabOptSystemDiskCacheShow();
    sheet_.Widget()->show();
    EXPECT_FALSE(page_.lblDiskCacheFreeSpaceValue->Caption().isEmpty());
    EXPECT_EQ(zv::test::LayoutFaults(sheet_.Widget()).join(QLatin1Char('\n')).toStdString(), "");
    sheet_.Widget()->grab().save(zv::test::buildPath("options-disk-cache.png"));
}

}  // namespace
