// What the theater window repaints when the play state changes, through the real window playing
// an album of three songs (silent output): each piece the window presents is recorded with the
// one-shot kind its repaint had. Another song of the album shown repaints the song lists' area
// and leaves the album browser's pixels as they were; a pause repaints the song lists' area; a
// resume repaints the window down to the play bar. The play state's repaints put the last
// picture shown back into the main picture box of the off-screen picture. The main picture's own
// repaints leave the browser's pixels alone, unless a complete repaint is owed.

#include "tests/theater/window/painted_elems.h"
#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "drawing/bitmap32.h"
#include "foundation/process/program_globals.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/near_color.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "theater/views/album_browser.h"
#include "theater/window/base/redraw_kinds.h"
#include "theater/window/base/redraw_regions.h"
#include "theater/window/menus/view_panels.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/caption.h"
#include "theater/window/picture/painter.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

// Named: the test files of this folder build as one unit.
namespace frm_images_play_repaint_test {

using zv::test::pumpUntil;

constexpr QRgb kMarker = 0xFF12F0A4;
constexpr QRgb kCover = 0xFF2060C0;

struct Piece {
    TRedrawKind kind;
    vcl::TRect rect;
    bool browserKept;  // the marker in the browser's pixels was still there
    bool boxHeldPicture;  // the main picture box held the last picture shown
};

class FrmImagesPlayRepaintTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        ClearRedrawKinds();
        root = zv::test::TempEnv::root() + QStringLiteral("/play-repaint-music");
        zv::test::WriteNumberedLibrary(root, 1);
        const QString folder = root + QStringLiteral("/Teal - Three Songs");
        QDir().mkpath(folder);
        for (const char* name : {"/01 One.wav", "/02 Two.wav", "/03 Three.wav"})
            zv::test::writeAll(folder + QString::fromLatin1(name),
                               zv::test::toneWav(60 * 8000, {8000, 1, 8}));
        QImage cover(200, 200, QImage::Format_RGB32);
        cover.fill(kCover);
        ASSERT_TRUE(cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95));
    }
    void TearDown() override
    {
        window.reset();
        ClearRedrawKinds();
        QDir(root).removeRecursively();
    }

    // The window over the library, the three songs' album playing from its first song, every
    // present from then on recorded with the kind of its repaint.
    void playAlbum()
    {
        ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, 2));
        TCompilation& shown = window->ShownAlbums();
        TAlbum* album = nullptr;
        for (int i = 0; i < shown.Members->Count(); ++i)
            if (shown.Members->GetAlbum(i)->Folder.endsWith(QLatin1String("Three Songs")))
                album = shown.Members->GetAlbum(i);
        ASSERT_NE(album, nullptr);
        window->PreviewAlbum(nullptr, album, -1);
        window->Play();
        ASSERT_TRUE(pumpUntil([this] { return engine().IsPlaying() && playingTitle() == "One"; }, 30000));
        window->Surface().OnPresent = [this](const QImage&, const vcl::TRect& rect) {
            const TRedrawKind kind = PendingRedrawKind();
            pieces.push_back({kind, rect, markerKept(), boxHoldsShownPicture()});
            // Whatever else repainted the browser, the mark is back for the next narrowed repaint.
            if (kind == TRedrawKind::Complete && marker)
                window->OffscreenBitmap().Image().setPixel(marker->x(), marker->y(), kMarker);
        };
    }

    TAudioManager& engine() const { return *gAudioManager.load(); }
    QString playingTitle() const
    {
        const TSong* song = engine().GetPlayingSong();
        return song ? song->Title() : QString();
    }
    QSize client() const { return QSize(window->ClientWidth(), window->ClientHeight()); }
    vcl::TRect area(TRedrawKind kind) const
    {
        const TPanelSwitches& s = window->Parts().ViewPanels()->Switches;
        return RedrawRect(kind, window->Layout(), client(),
                          TShownLists {s.ShowArtistPlaylist, s.ShowCustomPlaylist});
    }
    // A spot of the album browser inside the song lists' area, marked in the off-screen picture.
    void markBrowser()
    {
        const vcl::TRect& browser = window->AlbumBrowser()->BrowserRect;
        const vcl::TRect songs = area(TRedrawKind::SongListsOnly);
        marker = vcl::TPoint((songs.Left + songs.Right) / 2, browser.Bottom - 3);
        ASSERT_TRUE(songs.Contains(*marker));
        window->OffscreenBitmap().Image().setPixel(marker->x(), marker->y(), kMarker);
    }
    bool markerKept() const
    {
        return marker && window->OffscreenBitmap().Image().pixel(marker->x(), marker->y()) == kMarker;
    }
    QRect box() const { return window->Layout().MainImageRect.ToQRect(); }
    const TBitmap32* shownPicture() const { return window->Parts().MainPictureBox()->ShownPicture(); }
    bool boxHoldsShownPicture() const
    {
        const TBitmap32* shown = shownPicture();
        if (!shown || shown->Width() <= 0)
            return false;
        const QImage held = window->OffscreenBitmap().Image().copy(
            QRect(box().topLeft(), QSize(shown->Width(), shown->Height())));
        return held.convertToFormat(QImage::Format_RGB32)
            == shown->Image().convertToFormat(QImage::Format_RGB32);
    }
    // The cover faded in and at rest in the box, nothing more on its way from the box's worker.
    bool coverAtRest() const
    {
        const TBitmap32* shown = shownPicture();
        TMainPictureBox& mainBox = *window->Parts().MainPictureBox();
        TkxListThread& fades = *mainBox.thFadeInMainImage().GetThread();
        return shown && std::abs(shown->Width() - box().width()) <= 1
            && zv::test::NearColor(shown->Pixel(shown->Width() / 2, shown->Height() / 2), kCover, 24)
            && mainBox.Shared().FramesInFlight.load() == 0 && fades.IsEmpty()
            && fades.CurrentItem() == nullptr;
    }
    // Stale pixels in the box of the off-screen picture, as a highlight or the fade's frames put
    // straight on the screen leave them.
    void staleBox() { QPainter(&window->OffscreenBitmap().Image()).fillRect(box(), QColor(kMarker)); }
    // The first narrowed repaint recorded since the record was emptied.
    std::optional<Piece> firstNarrow() const
    {
        for (const Piece& p : pieces)
            if (p.kind != TRedrawKind::Complete)
                return p;
        return std::nullopt;
    }
    // Every piece presented by repaints of that kind lies inside its rectangle.
    testing::AssertionResult allInside(TRedrawKind kind) const
    {
        const QRect bounds = area(kind).ToQRect();
        for (const Piece& p : pieces)
            if (p.kind == kind && !bounds.contains(p.rect.ToQRect()))
                return testing::AssertionFailure()
                    << "(" << p.rect.Left << "," << p.rect.Top << ")-(" << p.rect.Right << ","
                    << p.rect.Bottom << ") lies outside";
        return testing::AssertionSuccess();
    }

    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    QString root;
    std::unique_ptr<TFrmImages> window;
    std::vector<Piece> pieces;
    std::optional<vcl::TPoint> marker;
};

TEST_F(FrmImagesPlayRepaintTest, ASongChangeInTheAlbumAPauseAndAResumeRepaintOnlyTheirArea)
{
    playAlbum();

    // The next song of the same album: the song lists' area, the browser's pixels left alone.
    markBrowser();
    pieces.clear();
    window->PlayNext(QString());
    ASSERT_TRUE(pumpUntil([this] { return playingTitle() == "Two" && firstNarrow(); }, 30000));
    EXPECT_EQ(firstNarrow()->kind, TRedrawKind::SongListsOnly);
    EXPECT_TRUE(firstNarrow()->browserKept) << "the browser was painted again";
    EXPECT_TRUE(allInside(TRedrawKind::SongListsOnly));

    // A pause: the song lists' area once the pause is reported.
    pieces.clear();
    window->PlayPause();
    ASSERT_TRUE(pumpUntil([this] { return engine().IsPaused() && firstNarrow(); }, 30000));
    EXPECT_EQ(firstNarrow()->kind, TRedrawKind::SongListsOnly);
    EXPECT_TRUE(allInside(TRedrawKind::SongListsOnly));

    // The resume: the window down to the play bar, without the bars and the browser.
    pieces.clear();
    window->PlayPause();
    ASSERT_TRUE(pumpUntil([this] { return engine().IsPlaying() && firstNarrow(); }, 30000));
    EXPECT_EQ(firstNarrow()->kind, TRedrawKind::UpToPlayBar);
    EXPECT_TRUE(allInside(TRedrawKind::UpToPlayBar));
    const vcl::TRect upToPlayBar = area(TRedrawKind::UpToPlayBar);
    EXPECT_EQ(upToPlayBar.Top, 0);
    EXPECT_EQ(upToPlayBar.Bottom, window->Layout().PlayBarRect.Bottom + 4);
    EXPECT_EQ(playingTitle(), QStringLiteral("Two"));
}

// Another song of the album and a resume are repainted narrowed, around the box: the box of the
// off-screen picture takes the picture shown back before the copy, whatever it held.
TEST_F(FrmImagesPlayRepaintTest, ThePlayStatesRepaintPutsTheShownPictureBackIntoTheBox)
{
    playAlbum();
    ASSERT_TRUE(pumpUntil([this] { return coverAtRest(); }, 30000));

    staleBox();
    pieces.clear();
    window->PlayNext(QString());
    ASSERT_TRUE(pumpUntil([this] { return playingTitle() == "Two" && firstNarrow(); }, 30000));
    EXPECT_EQ(firstNarrow()->kind, TRedrawKind::SongListsOnly);
    EXPECT_TRUE(firstNarrow()->boxHeldPicture) << "another song of the album";

    window->PlayPause();
    ASSERT_TRUE(pumpUntil([this] { return engine().IsPaused() && coverAtRest(); }, 30000));
    staleBox();
    pieces.clear();
    window->PlayPause();
    ASSERT_TRUE(pumpUntil([this] { return engine().IsPlaying() && firstNarrow(); }, 30000));
    EXPECT_EQ(firstNarrow()->kind, TRedrawKind::UpToPlayBar);
    EXPECT_TRUE(firstNarrow()->boxHeldPicture) << "a resume";
}

// The lyrics switch under the picture repaints the window for the picture's overlay: the album
// browser keeps its pixels. Leaving the full-screen picture, which covered the browser too, owes
// a complete repaint, and the browser is painted again.
TEST_F(FrmImagesPlayRepaintTest, TheMainPicturesRepaintsLeaveTheBrowserAloneUnlessACompleteOneIsOwed)
{
    playAlbum();
    ASSERT_TRUE(pumpUntil([this] { return coverAtRest(); }, 30000));
    window->Surface().OnPresent = nullptr;
    // On the caption line under the box.
    const QRect caption(box().left(), box().bottom(), box().width(), 2 * window->Layout().LineHeight);
    const TElem* lyricsSwitch = zv::test::FindPaintedElem(*window, [&](const TElem& e) {
        return e.Value == CaptionValues::kLyricsSwitch && caption.intersects(e.Rect.ToQRect());
    });
    ASSERT_NE(lyricsSwitch, nullptr);
    const vcl::TRect& browser = window->AlbumBrowser()->BrowserRect;
    marker = vcl::TPoint((browser.Left + browser.Right) / 2, browser.Bottom - 3);
    window->OffscreenBitmap().Image().setPixel(marker->x(), marker->y(), kMarker);
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    const bool lyricsShown = painter.ShowLyrics;
    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    const vcl::TRect r = lyricsSwitch->Rect;
    pump.Click(&window->Surface(), vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    ASSERT_NE(painter.ShowLyrics, lyricsShown) << "the click did not reach the switch";
    EXPECT_TRUE(markerKept()) << "the browser was painted again";

    ASSERT_TRUE(painter.ToggleFullscreenPic());
    window->OffscreenBitmap().Image().setPixel(marker->x(), marker->y(), kMarker);
    painter.ExitFullscreenPic();
    EXPECT_FALSE(markerKept()) << "the browser kept the full-screen picture's pixels";
    EXPECT_FALSE(window->IsRedrawNeeded());
}

}  // namespace frm_images_play_repaint_test
