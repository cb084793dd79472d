// The browser's covers through the cover art manager: a picture file that decodes shows, one
// that does not (or none at all) leaves the record's placeholder in the cover's place.

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/pictures/sized_copies.h"
#include "foundation/files/wide_paths.h"
#include "library/model/album.h"
#include "tests/covers/album_bitmaps_fixture.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"
#include "tests/theater/views/browser_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace zv::test {
namespace {

// Runs a cover manager on files written to a directory of the test's own and checks what the
// browser paints from them. The fixture publishes the manager and its folders through globals,
// which it puts back afterwards. A first paint makes the browser ask for covers, the event pump
// runs until the records stop loading, and a second paint draws the result. One test then compares
// slot, record and a pixel of the cover; the other compares whole images drawn from kept copies
// with images drawn from new ones.
constexpr QRgb kCoverColour = 0xff4080c0;

enum class CoverFile { Decodes, Garbage, None };

struct PictureCase {
    const char* name;
    CoverFile file;
    bool placeholder;
};

// The TEST_F below shares this fixture and has no parameter, so nothing here may call GetParam();
// GiveCover takes the kind of file as an argument instead.
class BrowserPictures : public BrowserTest, public ::testing::WithParamInterface<PictureCase> {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        savedImages_ = gImagesDir;
        savedThumbs_ = gThumbsDir;
        // The counter outlives the fixture object, so tests in one process get browser-pictures-1,
        // -2 and so on, and no test finds files left by another.
        static int run = 0;
        root_ = TempEnv::root() + QStringLiteral("/browser-pictures-%1").arg(++run);
        gImagesDir = root_ + QStringLiteral("/images");
        gThumbsDir = root_ + QStringLiteral("/thumbs");
        QDir().mkpath(gImagesDir);
        QDir().mkpath(gThumbsDir);
        manager_ = std::make_unique<TAlbumBitmaps>(window_.handle());
        manager_->AutoSearch = false;
        manager_->AutoSearchActive = false;
        gAlbumBitmaps = manager_.get();
        main_ = std::make_unique<TMainPicture>(*manager_);
        host.mainPicture = main_.get();
    }
    void TearDown() override
    {
        // Undoes SetUp from the user down to the used: the browser first, then main_, which was
        // built on *manager_, and the manager last. The global is cleared before the manager is
        // destroyed, so it never points to a dead object.
        browser.reset();
        host.mainPicture = nullptr;
        main_.reset();
        manager_->StopThreads();
        gAlbumBitmaps = nullptr;
        manager_.reset();
        gImagesDir = savedImages_;
        gThumbsDir = savedThumbs_;
        BrowserTest::TearDown();
    }

    // The album's folder with its one picture file as the case has it.
    void GiveCover(TAlbum* album, CoverFile file)
    {
        // The title names the folder, so albums given covers in one test need different titles.
        album->Folder = JoinPath(root_, QStringLiteral("music/") + album->Title);
        QDir().mkpath(album->Folder);
        QString path;
        if (file == CoverFile::Decodes) {
            path = JoinPath(album->Folder, QStringLiteral("folder.png"));
            QImage image(300, 300, QImage::Format_RGB32);
            image.fill(kCoverColour);
            ASSERT_TRUE(image.save(path));
        } else if (file == CoverFile::Garbage) {
            path = JoinPath(album->Folder, QStringLiteral("folder.jpg"));
            QFile garbage(path);
            ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
            // A run of one repeated byte has no JPEG header, so the file exists and can be read
            // but does not decode.
            garbage.write(QByteArray(4096, '\x5a'));
        }
        // With CoverFile::None the path stays empty and the album is entered with an empty list.
        services_.itemFiles.insert(album, path.isEmpty() ? QStringList() : QStringList {path});
    }

    QString root_;
    FakePictureServices services_;
    // Declared ahead of manager_, which is built with its handle, so the window is there for the
    // manager's whole life.
    RecordingWindow window_;
    std::unique_ptr<TAlbumBitmaps> manager_;
    std::unique_ptr<TMainPicture> main_;

private:
    QString savedImages_;
    QString savedThumbs_;
};

TEST_P(BrowserPictures, CoverShowsItsPictureOrThePlaceholder)
{
    const PictureCase c = GetParam();
    host.surface.resize(1920, 1200);
    MakeAlbums(12);
    TAlbum* album = albums[1].get();
    GiveCover(album, c.file);
    PaintRow();
    TPicInfo* record = manager_->FindRecord(album, 1);
    ASSERT_NE(record, nullptr) << c.name << ": the paint asked for no cover";
    // The manager's loader decodes the files; the window takes its result and repaints.
    ASSERT_TRUE(pumpUntil([&] { return !record->IsLoading(); })) << c.name << ": the load never finished";
    PaintRow();

    const TBrowserSlot& slot = browser->Slots[1];
    ASSERT_EQ(slot.Album, album);
    ASSERT_TRUE(record->HasPictures()) << c.name << ": a record is never left without a picture";
    EXPECT_EQ(record->IsPlaceholder, c.placeholder) << c.name;
    // The picture drawn is the record's.
    ASSERT_NE(slot.Picture, nullptr) << c.name;
    EXPECT_EQ(slot.Picture, record->GetCurrentBitmap()) << c.name;
    const vcl::TRect p = slot.PictureRect;
    // The middle of the cover is far from its edges, where scaling could blend in other colours.
    // The alpha byte is forced to ff because kCoverColour carries it. A placeholder must differ
    // from that colour, so this fails in both directions.
    const QRgb centre = host.offscreen.Image().pixel((p.Left + p.Right) / 2, (p.Top + p.Bottom) / 2);
    EXPECT_EQ((centre | 0xff000000u) == kCoverColour, !c.placeholder) << c.name;
}

// The covers and their mirror strips are kept across repaints (a colour fade repaints the row at
// every step): a repaint after a change draws what a browser making every copy anew draws.
TEST_F(BrowserPictures, ARepaintAfterAChangeDrawsWhatCopiesMadeAnewDraw)
{
    host.surface.resize(1920, 1200);
    MakeAlbums(12);
    // Six covers of the row, the third a placeholder.
    for (int i = 0; i < 6; ++i)
        GiveCover(albums[std::size_t(i)].get(), i == 2 ? CoverFile::None : CoverFile::Decodes);
    host.window.options = {QStringLiteral("SymbolPopularVisible")};
    PaintRow();
    // All six loads must be over before anything is compared; one finishing between two paints
    // would change the image and the count of copies by itself.
    ASSERT_TRUE(pumpUntil([&] {
        for (int i = 0; i < 6; ++i) {
            TPicInfo* record = manager_->FindRecord(albums[std::size_t(i)].get(), 1);
            if (!record || record->IsLoading())
                return false;
        }
        return true;
    }));
    const auto paint = [this] {
        // The fill wipes the previous paint, so an area the row fails to redraw shows up as
        // fuchsia instead of passing with old pixels. The copy keeps the result while later paints
        // draw on the same offscreen.
        host.offscreen.Canvas().Brush.Color = vcl::clFuchsia;
        host.offscreen.Canvas().FillRect(vcl::Rect(0, 0, 1920, 1200));
        PaintRow();
        return host.offscreen.Image().copy();
    };
    const struct {
        const char* change;
        std::function<void()> apply;
        bool resamples;  // the change needs new copies
    } cases[] = {
        {"the background colour", [this] { browser->BackColor = 0x80a0c0; }, false},
        {"the background colour again", [this] { browser->BackColor = 0x102030; }, false},
        {"a badge on a cover", [this] { host.window.popular.insert(albums[1].get()); }, true},
    };
    paint();
    // The changes add up: the badge case is painted on the second background colour.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const QImage before = paint();
        // Read after the first paint, so only copies made because of the change count. It is read
        // anew for each case because the cache object is replaced at the end of the last one.
        const std::uint64_t made = browser->Copies->Made();
        c.apply();
        const QImage kept = paint();
        // Without a visible change the final comparison would pass even if the repaint had ignored
        // it.
        EXPECT_NE(kept, before);
        EXPECT_EQ(browser->Copies->Made() != made, c.resamples);
        // An empty cache forces the next paint to make its copies again; a stale cover or mirror
        // strip in the kept image would then show as a difference.
        browser->Copies = std::make_unique<TSizedCopies>(4 * TAlbumBrowser::kSlotCount);
        EXPECT_EQ(paint(), kept);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrowserPictures,
                         ::testing::Values(PictureCase {"decodes", CoverFile::Decodes, false},
                                           PictureCase {"does not decode", CoverFile::Garbage, true},
                                           PictureCase {"no picture file", CoverFile::None, true}),
                         RowName());

}  // namespace
}  // namespace zv::test
