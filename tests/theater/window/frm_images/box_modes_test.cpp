// The main picture box of the real theater window, offscreen, over three albums of one coloured
// cover each: the selected album's card in place of the picture while albums are selected in the
// browser, a picture file that changed fading in only after the delayed repaint on the fake
// clock, the fade of a song change timed by the cross-fade when the option links them, and the
// window's own title bar painted again as the full-screen picture view opens and closes.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "covers/manager/pic_info_main_change.h"
#include "covers/manager/picture_file_changes.h"
#include "drawing/behaviours.h"
#include "drawing/bitmap32.h"
#include "foundation/system/settings_store.h"
#include "foundation/system/system_services.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/monitor/disk_action.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/near_color.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "theater/views/album_browser.h"
#include "theater/views/album_card_view.h"
#include "theater/window/options/animation_page.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/painter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Named: the test files of this folder build as one unit.
namespace frm_images_box_modes_test {

using zv::test::pumpUntil;

struct ColoredAlbum {
    const char* folder;
    QRgb color;
};
constexpr ColoredAlbum kAlbums[] = {
    {"Amber - First", qRgb(220, 140, 20)},
    {"Blue - Second", qRgb(30, 60, 200)},
    {"Green - Third", qRgb(40, 170, 60)},
};

bool near(QRgb a, QRgb b)
{
    return zv::test::NearColor(a, b, 24);
}

void writeCover(const QString& file, QRgb color)
{
    QImage cover(200, 200, QImage::Format_RGB32);
    cover.fill(color);
    ASSERT_TRUE(cover.save(file, "JPG", 95));
}

class FrmImagesBoxModesTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        gSettings->WriteSectionBool(QStringLiteral("Lyrics"), QStringLiteral("DisplayLyrics"), false);
        root = zv::test::TempEnv::root() + QStringLiteral("/box-modes-music");
        zv::test::WriteNumberedLibrary(root, 0);
        for (const ColoredAlbum& spec : kAlbums) {
            const QString folder = root + QLatin1Char('/') + QString::fromLatin1(spec.folder);
            QDir().mkpath(folder);
            // A minute at 8 kHz: still playing when a slow machine has faded the picture in.
            zv::test::writeAll(folder + QStringLiteral("/01 One.wav"),
                               zv::test::toneWav(60 * 8000, {8000, 1, 8}));
            writeCover(folder + QStringLiteral("/folder.jpg"), spec.color);
        }
    }
    void TearDown() override
    {
        clock.reset();
        window.reset();
        QDir(root).removeRecursively();
    }

    void open() { ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, std::size(kAlbums))); }
    TAlbum* album(int index) const
    {
        const TAlbumList& albums = *window->ShownAlbums().Members;
        for (int i = 0; i < albums.Count(); ++i)
            if (albums.GetAlbum(i)->Folder.endsWith(QString::fromLatin1(kAlbums[index].folder)))
                return albums.GetAlbum(i);
        return nullptr;
    }
    TAudioManager& engine() const { return *gAudioManager.load(); }
    // The album plays from the artist panel; true once the engine has it as its latest.
    bool play(TAlbum* played)
    {
        window->PreviewAlbum(nullptr, played, -1);
        window->Play();
        return pumpUntil([&] { return engine().GetLatestAlbum() == played && engine().IsPlaying(); }, 30000);
    }
    QRect box() const { return window->Layout().MainImageRect.ToQRect(); }
    QRgb frontAt(const QPoint& p) const { return window->Surface().Front().pixel(p); }
    QRgb boxCentre() const { return frontAt(box().center()); }
    bool boxShows(QRgb color) const
    {
        const QRect b = box();
        return near(frontAt(b.center()), color) && near(frontAt(b.center() - QPoint(40, 40)), color);
    }
    // The card the box shows for the album, painted as the window paints it.
    QImage cardOf(TAlbum* shown) const
    {
        const QRect b = box();
        vcl::TBitmap bitmap;
        bitmap.SetSize(b.width(), b.height());
        TAlbumCardView card(*window);
        card.Album = shown;
        card.Paint(bitmap.Canvas(), vcl::Rect(0, 0, b.width(), b.height()));
        return bitmap.Image().convertToFormat(QImage::Format_RGB32);
    }
    QImage frontBox() const
    {
        return window->Surface().Front().copy(box()).convertToFormat(QImage::Format_RGB32);
    }
    QRgb shownPictureCentre() const
    {
        const TBitmap32* shown = window->Parts().MainPictureBox()->ShownPicture();
        return shown && shown->Width() > 0 ? shown->Pixel(shown->Width() / 2, shown->Height() / 2) : 0;
    }

    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    QString root;
    std::unique_ptr<TFrmImages> window;
    std::optional<vcl::FakeClock> clock;
};

// Selecting an album in the browser puts its card in the box; a song change meanwhile fades on
// behind the card without showing; with the selection gone the box shows the new picture.
TEST_F(FrmImagesBoxModesTest, ASelectedAlbumsCardTakesTheBoxUntilTheSelectionEnds)
{
    open();
    TAlbum* first = album(0);
    TAlbum* second = album(1);
    TAlbum* third = album(2);
    ASSERT_TRUE(first && second && third);
    ASSERT_TRUE(play(first));
    ASSERT_TRUE(pumpUntil([&] { return boxShows(kAlbums[0].color); }, 30000));

    TSelection& selection = *window->AlbumBrowser()->Selection;
    selection.ClickAlbum(second);
    ASSERT_EQ(window->SelectionMode(), 1);
    EXPECT_EQ(window->SelectedAlbumShown(), second);
    // Its cover may still be loading: the card is compared once both are painted with it.
    EXPECT_TRUE(pumpUntil([&] { return frontBox() == cardOf(second); }, 30000));

    ASSERT_TRUE(play(third));
    ASSERT_TRUE(pumpUntil([&] { return near(shownPictureCentre(), kAlbums[2].color); }, 30000))
        << "the fade to the new picture did not run";
    EXPECT_TRUE(
        pumpUntil([&] { return window->Parts().MainPictureBox()->Shared().FramesInFlight.load() == 0; }));
    EXPECT_FALSE(near(boxCentre(), kAlbums[2].color));
    EXPECT_TRUE(frontBox() == cardOf(second));

    selection.ClickAlbum(second);
    ASSERT_EQ(window->SelectionMode(), 0);
    EXPECT_TRUE(pumpUntil([&] { return boxShows(kAlbums[2].color); }, 30000));
}

// A picture file of the playing album changes: its new picture is read at once, and the box
// shows it once the delayed repaint has come, 1.5 seconds later on the test's clock, not before.
TEST_F(FrmImagesBoxModesTest, AChangedPictureFileShowsAfterTheDelayedRepaint)
{
    open();
    TAlbum* first = album(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(play(first));
    ASSERT_TRUE(pumpUntil([&] { return boxShows(kAlbums[0].color); }, 30000));
    // Paused: no play state repaints the box meanwhile.
    window->PlayPause();
    ASSERT_TRUE(pumpUntil([&] { return engine().IsPaused(); }));
    TkxListThread& fades = *window->Parts().MainPictureBox()->thFadeInMainImage().GetThread();
    // Nothing asked of the box's worker: no request queued or in hand, no frame on its way.
    const auto boxAtRest = [&] {
        return window->Parts().MainPictureBox()->Shared().FramesInFlight.load() == 0 && fades.IsEmpty()
            && fades.CurrentItem() == nullptr;
    };
    ASSERT_TRUE(pumpUntil(boxAtRest));
    window->RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
    ASSERT_TRUE(pumpUntil(boxAtRest));

    const QRgb violet = qRgb(150, 40, 160);
    const QString file = first->Folder + QStringLiteral("/folder.jpg");
    clock.emplace(1000000);
    zv::test::RestartTimersOnTheClock(*window);
    // The window's own handling of the file's disk event, which would read it again and repaint
    // too, is left out: the test reports the change itself.
    gIgnoredDiskPaths->Add(file);
    writeCover(file, violet);
    TMainPicture& main = *window->MainPicture();
    TModelItem* item = nullptr;
    int kind = 0;
    TPictureFileChanges(*gAlbumBitmaps, main).FileModified(file, item, false, kind);
    // The window takes the reader's answer in the picture's record.
    ASSERT_TRUE(pumpUntil([&] {
        const TPicInfo* record = main.GetMainRecord();
        const auto picture = record ? record->GetCurrentBitmap() : nullptr;
        return picture && near(picture->Pixel(picture->Width() / 2, picture->Height() / 2), violet);
    }));
    // Every picture the change set reading is read and its answer taken: an answer taken after the
    // clock moved would start the delay again from there.
    TkxListThread& loads = *gAlbumBitmaps->LoadThread();
    ASSERT_TRUE(pumpUntil([&] { return loads.IsEmpty() && loads.CurrentItem() == nullptr; }));
    zv::test::waitForEvents(10);
    clock->Advance(1500 - 1);
    // Whatever the window asked of the box meanwhile is done: it still shows the old picture.
    ASSERT_TRUE(pumpUntil(boxAtRest));
    EXPECT_FALSE(boxShows(violet)) << "shown before the delay was over";
    clock->Advance(1);
    EXPECT_TRUE(pumpUntil([&] { return !boxAtRest() || boxShows(violet); }))
        << "no repaint when the delay was over";
    // The fade's worker paces itself on the test's clock: it goes on as the clock does. The clock
    // moves a step only once a worker has begun its next sleep, so a worker slowed by a busy
    // machine is waited for rather than left behind a clock that runs on without it.
    EXPECT_TRUE(pumpUntil(
        [&] {
            if (boxShows(violet))
                return true;
            const std::int64_t sleeps = clock->OtherThreadSleeps();
            clock->Advance(20);
            (void)pumpUntil([&] { return clock->OtherThreadSleeps() > sleeps || boxShows(violet); }, 2000);
            return boxShows(violet);
        },
        120000));
    // It fades in over at most the fade's default 1.2 s once the delayed repaint asked for it.
    EXPECT_LE(clock->Peek() - 1000000, 1500 + 1200 + 20);
}

// A song change fades the new picture in over "eFadeMainImageDuration"'s time, or, with the
// fade linked to the cross-fade ("cbLinkFadeOverToCrossover"), over the cross-fade's, on the
// test's clock.
TEST_F(FrmImagesBoxModesTest, ASongChangeFadesOverTheCrossFadesTimeWhenTheOptionLinksThem)
{
    open();
    // Every request the box's worker takes goes through this hook, which records it and counts
    // the ones in hand: the box's handler gives its item up as it starts, so the worker alone
    // does not tell whether a fade still runs. What the hook records is its own, since the
    // worker runs an item with the handler it had when it took the item.
    struct Requests {
        std::atomic<int> inHand {0};
        std::mutex lock;
        std::vector<int> fades;
        // Every request of the round in order, with its flags and the time the worker took it,
        // for a failure's message.
        QString trail;
    };
    const auto requests = std::make_shared<Requests>();
    TkxListThreadIF& worker = window->Parts().MainPictureBox()->thFadeInMainImage();
    const TkxItemProcessEvent process = worker.OnProcessItem;
    worker.GetThread()->SetOnProcessItem([requests, process](TkxListThread* sender, void* item, bool& ok) {
        ++requests->inHand;
        const auto* change = static_cast<TMainPicChangeInfo*>(item);
        {
            std::lock_guard guard(requests->lock);
            requests->trail += QStringLiteral("[fade %1 ms, flags %2, at %3] ")
                                   .arg(change->FadeTime)
                                   .arg(change->Flags, 0, 16)
                                   .arg(GetTimeMs64());
            if (change->FadeTime > 0)
                requests->fades.push_back(change->FadeTime);
        }
        process(sender, item, ok);
        --requests->inHand;
    });
    // The worker outlives the test's window: the hook goes with the test, also when an
    // assertion ends it early.
    struct RestoreHook {
        TkxListThread* thread;
        TkxItemProcessEvent process;
        ~RestoreHook() { thread->SetOnProcessItem(process); }
    } restore {worker.GetThread(), process};
    const auto fadesEnded = [&] {
        TkxListThread* thread = worker.GetThread();
        return window->Parts().MainPictureBox()->Shared().FramesInFlight.load() == 0 && thread->IsEmpty()
            && thread->CurrentItem() == nullptr && requests->inHand.load() == 0;
    };

    ASSERT_TRUE(play(album(0)));
    ASSERT_TRUE(pumpUntil([&] { return boxShows(kAlbums[0].color); }, 30000));
    TAudioManager& audio = engine();
    // Gapless playback never cross-fades.
    audio.SetSingleBuffer(false);
    audio.UseTrackFadeOverUser = audio.UseTrackFadeOverAuto = true;
    audio.SetFadeOverDurationUser(3000);
    audio.SetFadeOverDurationAuto(3000);
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    ASSERT_EQ(painter.FadeDurationMs, 1200);
    // The covers to come are read beforehand: a change to an album whose cover is still loading
    // fades to the placeholder first and to the cover after.
    for (int i : {1, 2}) {
        TPicInfo* record = gAlbumBitmaps->GetOrLoadImage(album(i), pkAlbum, nullptr, false);
        ASSERT_TRUE(pumpUntil([&] { return record->HasPictures() && !record->IsLoading(); })) << i;
    }

    struct Case {
        bool linked;
        int to;
        int fadeMs;
        // A fade that took over from one cut short covers only the rest of the way; the linked
        // one still lasts longer than the option's whole fade.
        int atLeastMs;
    };
    for (const Case& c : {Case {false, 1, 1200, 600}, Case {true, 2, 3000, 1200 + 100}}) {
        // The fades asked before the round have ended (on a busy machine the last one can still
        // run): one the round's new picture cut short nearly done would leave it little to fade.
        ASSERT_TRUE(pumpUntil(fadesEnded));
        if (c.linked != painter.LinkToCrossfade)
            window->Parts().AnimationPage()->cbLinkFadeOverToCrossover->Box()->click();
        ASSERT_EQ(painter.LinkToCrossfade, c.linked);
        // The fades the window asks of the box's worker in this round, and how long each is to
        // take.
        {
            std::lock_guard guard(requests->lock);
            requests->fades.clear();
            requests->trail.clear();
        }
        // The fade's worker paces its frames on the test's clock, which goes on in small steps
        // while the events are handled: the new cover is whole on the screen once the clock has
        // gone the fade's way.
        clock.emplace(1000000);
        const std::int64_t before = clock->Peek();
        const auto onTheClock = [&](auto done) {
            return pumpUntil(
                [&] {
                    if (done())
                        return true;
                    clock->Advance(10);
                    return false;
                },
                30000);
        };
        ASSERT_TRUE(play(album(c.to)));
        ASSERT_TRUE(onTheClock([&] { return boxShows(kAlbums[c.to].color); })) << c.linked;
        // Whole: the colour the cover decodes to, within what the last step of 255 leaves.
        const auto cover = window->MainPicture()->GetMainRecord()->GetCurrentBitmap();
        ASSERT_NE(cover, nullptr);
        const QRgb decoded = cover->Pixel(cover->Width() / 2, cover->Height() / 2);
        ASSERT_TRUE(onTheClock([&] { return zv::test::NearColor(boxCentre(), decoded, 2); })) << c.linked;
        const std::int64_t took = clock->Peek() - before;
        ASSERT_TRUE(
            pumpUntil([&] { return window->Parts().MainPictureBox()->Shared().FramesInFlight.load() == 0; }));
        clock.reset();
        std::lock_guard guard(requests->lock);
        EXPECT_GT(took, c.atLeastMs) << c.linked << ", from " << before << ": "
                                     << requests->trail.toStdString();
        // The song's start may ask for the picture once more, which fades the same way.
        ASSERT_FALSE(requests->fades.empty()) << c.linked;
        for (const int ms : requests->fades)
            EXPECT_EQ(ms, c.fadeMs) << c.linked;
    }
}

// The full-screen picture view opening and closing paints the window's own frame again.
TEST_F(FrmImagesBoxModesTest, TheTitleBarIsPaintedAgainAsTheFullScreenPictureOpensAndCloses)
{
    open();
    ASSERT_FALSE(window->OwnFrame().isNull()) << "the window draws its own frame";
    ASSERT_TRUE(play(album(0)));
    ASSERT_TRUE(pumpUntil([&] { return boxShows(kAlbums[0].color); }, 30000));
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    ASSERT_TRUE(pumpUntil([&] { return !window->MainPicture()->GetMainPictureFiles(false).isEmpty(); }));
    int framePaints = 0;
    const auto paint = window->OnPaintFrame;
    window->OnPaintFrame = [&](vcl::TCanvas& canvas) {
        paint(canvas);
        ++framePaints;
    };
    QCoreApplication::processEvents();

    framePaints = 0;
    ASSERT_TRUE(painter.ToggleFullscreenPic());
    EXPECT_TRUE(pumpUntil([&] { return framePaints > 0; })) << "opening";
    framePaints = 0;
    painter.ExitFullscreenPic();
    EXPECT_FALSE(painter.IsFullScreenPic());
    EXPECT_TRUE(pumpUntil([&] { return framePaints > 0; })) << "closing";
    window->OnPaintFrame = paint;
}

}  // namespace frm_images_box_modes_test
