// Album rows as the song-list panels paint them: a small cover at the row's start drawn from
// the album's first picture, and the album's artist as a badge in the right half of the text
// band, drawn by the list's owner.

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "drawing/bitmap32.h"
#include "foundation/process/environment.h"
#include "tests/covers/recording_theater.h"
#include "tests/theater/views/song_list_fixture.h"
#include "theater/views/list_metrics.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>

namespace {

using zv::test::TextCall;
using zv::test::TextCalls;

constexpr TColor32 kGreen = 0xff00c000;

// A pixel of the green picture (scaling may change its shade, not its hue).
bool isGreen(QRgb pixel)
{
    return qRed(pixel) == 0 && qBlue(pixel) == 0 && qGreen(pixel) >= 0x40;
}

class AlbumRowsTest : public zv::test::SongListTest {
protected:
    void SetUp() override
    {
        SongListTest::SetUp();
        savedImages_ = gImagesDir;
        savedThumbs_ = gThumbsDir;
        const QString root = zv::test::TempEnv::root() + QStringLiteral("/album-rows");
        gImagesDir = root + QStringLiteral("/images");
        gThumbsDir = root + QStringLiteral("/thumbs");
        QDir().mkpath(gImagesDir);
        QDir().mkpath(gThumbsDir);
        bitmaps_ = std::make_unique<TAlbumBitmaps>(theater_.handle());
        bitmaps_->AutoSearch = false;
        bitmaps_->AutoSearchActive = false;
        gAlbumBitmaps = bitmaps_.get();
        main_ = std::make_unique<TMainPicture>(*bitmaps_);
        window.mainPicture = main_.get();

        // The album's cover: one loaded picture, all green.
        TPicInfo* record = bitmaps_->GetRecord(album.get(), pkCover);
        auto picture = std::make_shared<TBitmap32>();
        picture->SetSize(64, 64);
        picture->Clear(kGreen);
        picture->SourceFileName = QStringLiteral("/music/artist/album/folder.jpg");
        record->AddPicture(std::make_unique<TRecordPicture>(picture));
        record->Index = 0;
        record->Loaded = true;
        record->Unloaded = false;
        album->Artist = QStringLiteral("The Band");
    }
    void TearDown() override
    {
        window.mainPicture = nullptr;
        bitmaps_->StopThreads();
        gAlbumBitmaps = nullptr;
        main_.reset();
        bitmaps_.reset();
        gImagesDir = savedImages_;
        gThumbsDir = savedThumbs_;
        SongListTest::TearDown();
    }

    RecordingTheater theater_;
    std::unique_ptr<TAlbumBitmaps> bitmaps_;
    std::unique_ptr<TMainPicture> main_;
    QString savedImages_;
    QString savedThumbs_;
};

TEST_F(AlbumRowsTest, TheCoverComesFirstAndTheArtistBadgeTakesTheRightHalfOfTheText)
{
    struct Case {
        const char* name;
        bool cover;
        bool badge;
        bool owner;
    };
    const Case cases[] = {
        {"cover and badge", true, true, true},
        {"cover alone", true, false, true},
        {"badge alone", false, true, true},
        {"badge without an owner", false, true, false},
    };
    const int m = gSpacing;
    const vcl::TRect row = vcl::Rect(10, 40, 330, 40 + gLineHeight);
    const int size = gLineHeight / 2 * 2;
    const vcl::TRect square = vcl::Bounds(row.Left + m / 2 + m / 2, row.Top, size, size);
    const TElemEvent onItem = TElemEvent::From([](TElem*, int, int) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zv::test::RecordingOwner owner;
        auto list = MakeRenderer(c.owner ? &owner : nullptr);
        list->OnItemClick = onItem;
        vcl::TCanvas& canvas = window.offscreen.Canvas();
        canvas.Font = window.scheme.clrSongs.Font;
        canvas.Brush.Color = vcl::clWhite;
        canvas.FillRect(vcl::Rect(0, 0, 400, 300));
        recorder.Clear();
        gElemManager->ResetElems(false);
        vcl::TRect text;
        list->DrawAlbumRow(canvas, row, c.cover, QStringLiteral("Album"), false, c.badge, album.get(), false,
                           302, TRenderFlags {10}, true, onRow, text);

        // The title starts after the cover cell.
        const int x = row.Left + m / 2 + (c.cover ? m / 2 + size + m / 2 : 0);
        const auto calls = TextCalls(recorder);
        const auto title = std::find_if(calls.begin(), calls.end(),
                                        [](const TextCall& t) { return t.text == QLatin1String("Album"); });
        ASSERT_NE(title, calls.end());
        EXPECT_EQ(title->x, x);
        EXPECT_EQ(title->y, row.Top + 1);
        EXPECT_EQ(text.Left, x);

        // The cover is the album's green picture, filling its square; without it the row's
        // background shows there.
        const QImage& painted = window.offscreen.Image();
        for (const QPoint p :
             {square.ToQRect().center(), square.ToQRect().topLeft(), square.ToQRect().bottomRight()})
            EXPECT_EQ(isGreen(painted.pixel(p)), c.cover) << p.x() << "," << p.y();
        // A click on the cover cell reaches the item handler with the album.
        const auto elems = zv::test::RegisteredElems();
        const auto coverElem = std::find_if(elems.begin(), elems.end(),
                                            [&](const TElem* e) { return e->OnMouseDown == onItem; });
        ASSERT_EQ(coverElem != elems.end(), c.cover);
        if (c.cover) {
            EXPECT_EQ((*coverElem)->Rect, vcl::Rect(row.Left, row.Top, x, row.Bottom));
            EXPECT_EQ((*coverElem)->Value,
                      reinterpret_cast<std::intptr_t>(static_cast<TModelItem*>(album.get())));
        }

        // The badge: the owner draws the album's artist in the right half of what the title and
        // time leave, in the album-info colours, with the artist's help and element.
        ASSERT_EQ(owner.titles.size(), c.badge && c.owner ? 1u : 0u);
        if (owner.titles.empty())
            continue;
        const zv::test::RecordingOwner::TitleCall& badge = owner.titles.front();
        const int bandRight = row.Right - 2 - m - (list->ShowPlaylistButton ? 17 : m);
        const int timeRight = bandRight - canvas.TextWidth(QStringLiteral("00:00:00"));
        const int half = (timeRight - x) / 2;
        EXPECT_EQ(badge.rect, vcl::Rect(x + half, row.Top + 1, timeRight, row.Bottom - 1));
        EXPECT_EQ(badge.album, album.get());
        EXPECT_EQ(badge.back, window.scheme.clrArtistAlbumInfo.Color);
        EXPECT_EQ(badge.text, window.scheme.clrArtistAlbumInfo.Font.Color);
        EXPECT_EQ(badge.helpId, 351);
        EXPECT_EQ(badge.param, -3);
    }
}

}  // namespace
