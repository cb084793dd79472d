// The main picture's frame in the real theater window, offscreen: the box's handles dragged with
// the mouse move the box, the user's box is kept for the next window and a double click on a
// handle gives the computed box back; the caption bar's delete button takes the current picture
// file away; and F1 shows the quick help's intro, which turns with the page and hides after its
// time on the fake clock, and whose overview explains the box.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "drawing/elem.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/drag.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/timer.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "theater/views/album_browser.h"
#include "theater/window/filters/quick_help_overlay.h"
#include "theater/window/menus/view_panels.h"
#include "theater/window/picture/caption.h"
#include "theater/window/picture/frame.h"
#include "theater/window/picture/help_intro.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <optional>

namespace frm_images_picture_frame_test {

using zv::test::pumpUntil;

constexpr int kAlbums = 3;

class FrmImagesPictureFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        drags.Detects = false;
        root = zv::test::TempEnv::root() + QStringLiteral("/frame-music");
        zv::test::WriteNumberedLibrary(root, kAlbums);
        // No box of an earlier window's own.
        gSettings->WriteSectionBool(screenLayoutSection(), QStringLiteral("UseCustomMainRect"), false);
    }
    void TearDown() override
    {
        clock.reset();
        window.reset();
        QDir(root).removeRecursively();
    }

    static QString screenLayoutSection()
    {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        return QStringLiteral("Layout %1x%2").arg(screen.width()).arg(screen.height());
    }
    // A new window over the library, maximised with both song lists, painted completely.
    void openMaximised()
    {
        ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, kAlbums));
        window->Parts().ViewPanels()->Switches.AutoHidePanels = false;
        window->SetWindowState(vcl::TWindowState::wsMaximized);
        ASSERT_TRUE(pumpUntil([this] { return window->WindowState() == vcl::TWindowState::wsMaximized; }));
        relayout();
    }
    void relayout()
    {
        window->CalcLayout(false);
        window->RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
    }
    QWidget* surface() { return &window->Surface(); }
    QRect box() const { return window->Layout().MainImageRect.ToQRect(); }
    QRect target() const { return window->Layout().TargetImageRect.ToQRect(); }
    // The point in the middle of the box's handle of the kind.
    vcl::TPoint handleOf(int kind) const
    {
        for (const auto& handle : TMainPictureFrame::HandleRects(window->Layout().MainImageRect))
            if (handle.Kind == kind)
                return vcl::TPoint((handle.Rect.Left + handle.Rect.Right) / 2,
                                   (handle.Rect.Top + handle.Rect.Bottom) / 2);
        return vcl::TPoint(-1, -1);
    }
    void drag(const vcl::TPoint& from, int dx)
    {
        pump.MouseDown(surface(), from);
        pump.MouseMove(surface(), from + vcl::TPoint(dx / 2, 0));
        pump.MouseMove(surface(), from + vcl::TPoint(dx, 0));
        pump.MouseUp(surface(), from + vcl::TPoint(dx, 0));
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    vcl::FakeDragSource drags;
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    QString root;
    std::unique_ptr<TFrmImages> window;
    std::optional<vcl::FakeClock> clock;
};

// The right edge sizes the box: dragged left, the box narrows by as much and stays square, its
// left and top edges in place; the box is the user's own and the next window opens with it. A
// double click on a handle there gives the computed box back, and the window after that has it
// too.
TEST_F(FrmImagesPictureFrameTest, TheRightHandleSizesTheBoxWhichTheNextWindowKeepsUntilADoubleClick)
{
    openMaximised();
    ASSERT_TRUE(window->Layout().BothLists);
    const QRect computed = target();
    ASSERT_EQ(box(), computed);
    const vcl::TPoint right = handleOf(TMainPictureFrame::kRightEdge);
    const TElem* handle = gElemManager->FindPressElemAt(right);
    ASSERT_NE(handle, nullptr) << "no handle on the box's right edge";
    EXPECT_EQ(handle->Cursor, vcl::crSizeWE);
    constexpr int kDx = -40;
    ASSERT_GE(computed.width() + kDx, kMainImageMin) << "the box is too small to narrow";

    drag(right, kDx);
    EXPECT_FALSE(gElemManager->DragAndDrop.IsDragging());
    EXPECT_EQ(box(), QRect(computed.left(), computed.top(), computed.width() + kDx, computed.height() + kDx));
    EXPECT_EQ(target(), computed) << "the computed box stays where it was";
    // The list right of the box follows it, and so do the box's element and its handles.
    EXPECT_EQ(window->Layout().RightListRect.Left, box().left() + box().width() + 2 * kTheaterMargin);
    const TElem* picture = gElemManager->FindElemById(TMainPictureFrame::kHelpId);
    EXPECT_TRUE(picture == nullptr || picture->Rect.ToQRect() == box());
    const TElem* moved = gElemManager->FindPressElemAt(handleOf(TMainPictureFrame::kRightEdge));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Rect.Left, box().left() + box().width());

    // A restart: the next window reads the user's box.
    const QRect own = box();
    window.reset();
    openMaximised();
    EXPECT_EQ(box(), own);

    pump.DoubleClick(surface(), handleOf(TMainPictureFrame::kLeftEdge));
    EXPECT_EQ(box(), target());
    window.reset();
    openMaximised();
    EXPECT_EQ(box(), target());
}

// Outside a maximised or full-screen window the handles do not show and the box is the computed
// one.
TEST_F(FrmImagesPictureFrameTest, TheHandlesShowOnlyInTheMaximisedWindow)
{
    ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, kAlbums));
    window->Parts().ViewPanels()->Switches.AutoHidePanels = false;
    window->SetWindowState(vcl::TWindowState::wsNormal);
    ASSERT_TRUE(pumpUntil([this] { return window->WindowState() == vcl::TWindowState::wsNormal; }));
    relayout();
    for (const int kind :
         {TMainPictureFrame::kMove, TMainPictureFrame::kLeftEdge, TMainPictureFrame::kRightEdge,
          TMainPictureFrame::kLowerLeft, TMainPictureFrame::kLowerRight})
        EXPECT_EQ(gElemManager->FindPressElemAt(handleOf(kind)), nullptr) << "kind " << kind;
    EXPECT_EQ(box(), target());
}

// The albums have two pictures each; the first album plays.
class FrmImagesPictureDeleteTest : public FrmImagesPictureFrameTest {
protected:
    void SetUp() override
    {
        FrmImagesPictureFrameTest::SetUp();
        for (int i = 0; i < kAlbums; ++i) {
            const QString folder = root + QStringLiteral("/Artist %1 - Album %1").arg(i);
            // Songs long enough to play on while the pictures load on a busy machine.
            zv::test::writeAll(folder + QStringLiteral("/01 One.wav"),
                               zv::test::toneWav(60 * 8000, {8000, 1, 8}));
            // Of two sizes: pictures of one size count as copies of each other.
            struct Picture {
                const char* name;
                int side;
                Qt::GlobalColor color;
            };
            for (const Picture& p :
                 {Picture {"folder.jpg", 200, Qt::red}, Picture {"back.jpg", 240, Qt::blue}}) {
                QImage picture(p.side, p.side, QImage::Format_RGB32);
                picture.fill(p.color);
                ASSERT_TRUE(picture.save(folder + QLatin1Char('/') + QString::fromLatin1(p.name), "JPG", 95));
            }
        }
    }
    TAlbum* playFirstAlbum()
    {
        EXPECT_TRUE(zv::test::OpenScannedWindow(window, root, kAlbums));
        TAlbum* album = window->AlbumBrowser()->VisibleAlbums.front();
        window->PreviewAlbum(nullptr, album, -1);
        window->Play();
        EXPECT_TRUE(pumpUntil([] { return gAudioManager.load()->IsPlaying(); }, 30000));
        return album;
    }
    // The caption bar's element of the value under the box, or null.
    const TElem* captionElem(int value) const
    {
        const QRect b = window->Layout().MainImageRect.ToQRect();
        const int y = b.bottom() + 6 + window->Layout().LineHeight / 2;
        for (int x = b.left(); x <= b.right(); ++x)
            if (const TElem* elem = gElemManager->FindTopElemAt(vcl::TPoint(x, y));
                elem && elem->Value == value)
                return elem;
        return nullptr;
    }
};

// A click on the caption bar's delete button takes the current picture's file out of the album
// folder; the album's other picture stays and is the one the box has now.
TEST_F(FrmImagesPictureDeleteTest, TheCaptionBarsDeleteTakesTheCurrentPictureFileAway)
{
    TAlbum* album = playFirstAlbum();
    TMainPicture& main = *window->MainPicture();
    ASSERT_TRUE(pumpUntil(
        [&] {
            window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
            return main.GetMainPictureCount() == 2 && captionElem(CaptionValues::kDelete) != nullptr;
        },
        30000))
        << main.GetMainPictureCount() << " pictures, record " << main.GetMainRecord();
    const QString current = main.GetMainRecord()->GetCurrentFileName();
    ASSERT_TRUE(QFile::exists(current));
    const QString other = current.endsWith(QStringLiteral("folder.jpg"))
        ? album->Folder + QStringLiteral("/back.jpg")
        : album->Folder + QStringLiteral("/folder.jpg");

    const TElem* del = captionElem(CaptionValues::kDelete);
    pump.Click(surface(),
               vcl::TPoint((del->Rect.Left + del->Rect.Right) / 2, (del->Rect.Top + del->Rect.Bottom) / 2));
    EXPECT_FALSE(QFile::exists(current));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(pumpUntil([&] {
        const TPicInfo* record = main.GetMainRecord();
        return main.GetMainPictureCount() == 1 && record && record->GetCurrentFileName() == other;
    }));
}

// With a song playing the box registers its element, whose bubble is among the overview's.
TEST_F(FrmImagesPictureDeleteTest, TheQuickHelpsOverviewExplainsTheBox)
{
    QDir().mkpath(gHelpDir);
    QFile::remove(gHelpDir + QStringLiteral("/help2.txt"));
    ASSERT_TRUE(QFile::copy(zv::test::sourcePath("resources/help/help2.txt"),
                            gHelpDir + QStringLiteral("/help2.txt")));
    playFirstAlbum();
    window->RedrawScreen(TTheaterViewServices::kRedrawAfterLayout);
    const TElem* picture = gElemManager->FindElemById(TMainPictureFrame::kHelpId);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Rect.ToQRect(), box());

    pump.KeyDown(window->Widget(), Qt::Key_F1);
    pump.KeyUp(window->Widget(), Qt::Key_F1);
    const TQuickHelpOverlay& help = *window->Parts().QuickHelp();
    ASSERT_TRUE(help.Mode);
    // The box's bubble lies over the box (its placement centres it there).
    bool overBox = false;
    for (const QRect& bubble : help.Bubbles)
        overBox = overBox || box().contains(bubble.center());
    EXPECT_TRUE(overBox);
    window->LeaveQuickHelp();
}

// F1 shows the intro centred on the window, saying what the next F1 shows; the second F1 turns
// it; after its time it hides, while the quick help stays on.
TEST_F(FrmImagesPictureFrameTest, F1ShowsTheHelpIntroWhichTurnsWithThePageAndHidesAfterItsTime)
{
    QDir().mkpath(gHelpDir);
    QFile::remove(gHelpDir + QStringLiteral("/help2.txt"));
    ASSERT_TRUE(QFile::copy(zv::test::sourcePath("resources/help/help2.txt"),
                            gHelpDir + QStringLiteral("/help2.txt")));
    ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, kAlbums));
    auto* intro = dynamic_cast<THelpIntro*>(window->FindComponent(QStringLiteral("HelpIntro")));
    ASSERT_NE(intro, nullptr);
    vcl::TPanel& panel = *intro->pnlHelpIntro;
    EXPECT_FALSE(panel.Visible());
    clock.emplace(1000);

    pump.KeyDown(window->Widget(), Qt::Key_F1);
    pump.KeyUp(window->Widget(), Qt::Key_F1);
    ASSERT_TRUE(window->Parts().QuickHelp()->Mode);
    ASSERT_TRUE(panel.Visible());
    EXPECT_EQ(intro->lblHelpIntro1->Caption(), QStringLiteral("Press F1 again to show details"));
    const QRect shown(panel.Left(), panel.Top(), panel.Width(), panel.Height());
    EXPECT_NEAR(shown.center().x(), window->ClientWidth() / 2, 1);
    EXPECT_NEAR(shown.center().y(), window->ClientHeight() / 2, 1);

    clock->Advance(THelpIntro::kHideMs / 2);
    pump.KeyDown(window->Widget(), Qt::Key_F1);
    pump.KeyUp(window->Widget(), Qt::Key_F1);
    EXPECT_TRUE(window->Parts().QuickHelp()->Page2);
    EXPECT_EQ(intro->lblHelpIntro1->Caption(), QStringLiteral("Press F1 again to show overview"));
    EXPECT_TRUE(panel.Visible());

    clock->Advance(THelpIntro::kHideMs / 2 - 1);
    EXPECT_TRUE(panel.Visible()) << "not before its time";
    clock->Advance(1);
    EXPECT_FALSE(panel.Visible());
    EXPECT_TRUE(window->Parts().QuickHelp()->Mode) << "the bubbles stay";

    // Switched on again it shows again; leaving the quick help hides it at once.
    window->LeaveQuickHelp();
    pump.KeyDown(window->Widget(), Qt::Key_F1);
    pump.KeyUp(window->Widget(), Qt::Key_F1);
    ASSERT_TRUE(panel.Visible());
    EXPECT_EQ(intro->lblHelpIntro1->Caption(), QStringLiteral("Press F1 again to show details"));
    window->LeaveQuickHelp();
    EXPECT_FALSE(panel.Visible());
    EXPECT_FALSE(intro->tmHideHelpIntro->Enabled());
}

}  // namespace frm_images_picture_frame_test
