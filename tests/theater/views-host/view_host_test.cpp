// The test host of the views: a full redraw shows exactly what the views painted, the
// surface's input reaches the elements the views registered (at element-relative points), and
// a rating click sets the rating its offset gives.

#include "drawing/elems.h"
#include "library/model/song.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "tests/support/view_host.h"
#include "theater/views/list_metrics.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace {

using zv::test::ViewHost;

// Paints a red box with a blue bar and registers one element over the box whose handlers log
// what reached them, with the point relative to the element.
class BoxView : public TTheaterView {
public:
    static constexpr vcl::TRect kBox {20, 30, 120, 80};

    using TTheaterView::TTheaterView;

    void Paint(vcl::TCanvas& Canvas, const vcl::TRect& Rect) override
    {
        painted.push_back(Rect);
        Canvas.Brush.Color = vcl::clRed;
        Canvas.FillRect(kBox);
        Canvas.Brush.Color = vcl::clBlue;
        Canvas.FillRect(vcl::Rect(kBox.Left, kBox.Top + shift, kBox.Right, kBox.Top + shift + 5));
        const auto logged = [this](const char* what) {
            return TElemEvent::From([this, what](TElem*, int X, int Y) {
                events.push_back(QStringLiteral("%1 %2,%3").arg(QLatin1String(what)).arg(X).arg(Y));
            });
        };
        gElemManager->AddElemEx(kBox, nullptr, QString(), 0, logged("move"), logged("press"),
                                logged("double"), logged("down"), 0, 0);
        gElemManager->AddWheelElem(
            kBox, QString(), 0,
            TElemWheelEvent::From([this](TElem*, bool Up, unsigned, const vcl::TPoint& P) {
                events.push_back(QStringLiteral("wheel %1 %2,%3")
                                     .arg(Up ? QStringLiteral("up") : QStringLiteral("down"))
                                     .arg(P.x())
                                     .arg(P.y()));
            }),
            0, 0);
    }

    std::vector<vcl::TRect> painted;
    std::vector<QString> events;
    int shift = 0;  // of the blue bar inside the box
};

class ViewHostTest : public testing::Test {
protected:
    ViewHostTest() : input_(state_)
    {
        gElemManager = std::make_unique<TElems>(nullptr, nullptr, nullptr);
        host_.AddView(view_);
    }
    ~ViewHostTest() override { gElemManager.reset(); }

    // The surface without a recorded call.
    vcl::TOwnerDrawSurface& surfaceOf() const { return std::as_const(host_).Surface(); }
    QWidget* surface() { return &surfaceOf(); }

    ViewHost host_ {QSize(200, 150)};
    BoxView view_ {host_};
    vcl::FakeInputState state_;
    vcl::InputPump input_;
};

TEST_F(ViewHostTest, ARedrawShowsWhatTheViewsPaintedOverTheBackground)
{
    const int presents = surfaceOf().PresentCount();
    host_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    EXPECT_EQ(host_.Calls(), std::vector<QString> {QStringLiteral("RedrawScreen 0 0")});
    ASSERT_EQ(view_.painted.size(), 1u);
    EXPECT_EQ(view_.painted[0], vcl::Rect(0, 0, 200, 150));
    const QImage& front = surfaceOf().Front();
    EXPECT_EQ(front.convertToFormat(QImage::Format_RGB32),
              host_.OffscreenBitmap().Image().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(vcl::FromQColor(front.pixelColor(50, 50)), vcl::clRed);
    EXPECT_EQ(vcl::FromQColor(front.pixelColor(50, 31)), vcl::clBlue);
    EXPECT_EQ(vcl::FromQColor(front.pixelColor(5, 5)), host_.ColorScheme().clrMain.Color);
    EXPECT_GT(surfaceOf().PresentCount(), presents);
}

// A view that asks for a full redraw while it paints (as a handler run from inside a paint
// would).
class RedrawingView : public TTheaterView {
public:
    using TTheaterView::TTheaterView;
    void Paint(vcl::TCanvas&, const vcl::TRect&) override
    {
        ++paints;
        Services.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
    }
    int paints = 0;
};

TEST_F(ViewHostTest, ARedrawAskedForWhilePaintingIsRecordedButNotRun)
{
    RedrawingView nested {host_};
    host_.AddView(nested);
    host_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    EXPECT_EQ(nested.paints, 1);
    EXPECT_EQ(view_.painted.size(), 1u);
    EXPECT_EQ(host_.Calls().size(), 2u);
}

TEST_F(ViewHostTest, TheDragCheckAnswersWhatTheTestsCheckSays)
{
    EXPECT_FALSE(host_.DragSongs(nullptr, nullptr, 3, 4));
    host_.DragCheck = [this](int X, int Y) {
        host_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
        return X == 5 && Y == 6;
    };
    EXPECT_TRUE(host_.DragSongs(nullptr, nullptr, 5, 6));
    EXPECT_EQ(view_.painted.size(), 1u);
}

// A slide of the box: the surface shows its steps and ends on exactly the new picture, with the
// old picture of the box as the slide's start.
TEST_F(ViewHostTest, ARedrawWithASlideEndsOnThePicturePainted)
{
    vcl::FakeClock clock(1000);
    clock.SetReadStep(10);
    host_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    std::vector<QImage> frames;
    surfaceOf().OnPresent = [&frames](const QImage& front, const vcl::TRect&) {
        frames.push_back(front.convertToFormat(QImage::Format_RGB32));
    };
    auto slide = std::make_unique<TAnimInfo>(BoxView::kBox, host_.GetAnimStep(),
                                             &host_.OffscreenBitmap().Image(), 100, -5, 0);
    view_.shift = 20;
    host_.RedrawScreen(TTheaterViewServices::kRedrawNormal, std::move(slide));
    surfaceOf().OnPresent = nullptr;
    ASSERT_GE(frames.size(), 3u) << "no steps were shown";
    const QImage painted = host_.OffscreenBitmap().Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(frames.front(), painted) << "the slide did not start from the old picture";
    EXPECT_EQ(frames.back(), painted);
    EXPECT_EQ(surfaceOf().Front().convertToFormat(QImage::Format_RGB32), painted);
}

struct InputCase {
    const char* name;
    void (*send)(vcl::InputPump& input, QWidget* surface);
    std::vector<QString> events;
};

const InputCase kInputs[] = {
    {"move", [](vcl::InputPump& in, QWidget* s) { in.MouseMove(s, vcl::TPoint(25, 40)); }, {"move 5,10"}},
    {"click", [](vcl::InputPump& in, QWidget* s) { in.Click(s, vcl::TPoint(119, 79)); }, {"down 99,49"}},
    // The press handler runs when a drag begins, at the press point.
    {"drag",
     [](vcl::InputPump& in, QWidget* s) {
         in.MouseDown(s, vcl::TPoint(25, 40));
         in.MouseMove(s, vcl::TPoint(35, 40));
         in.MouseUp(s, vcl::TPoint(35, 40));
     },
     {"down 5,10", "press 5,10", "move 15,10"}},
    {"wheel",
     [](vcl::InputPump& in, QWidget* s) { in.Wheel(s, vcl::TPoint(30, 35), true); },
     {"wheel up 10,5"}},
    {"outside", [](vcl::InputPump& in, QWidget* s) { in.Click(s, vcl::TPoint(120, 80)); }, {}},
};

TEST_F(ViewHostTest, SurfaceInputReachesTheElementsTheViewsRegistered)
{
    for (const InputCase& c : kInputs) {
        host_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
        view_.events.clear();
        c.send(input_, surface());
        EXPECT_EQ(view_.events, c.events) << c.name;
        input_.MouseMove(surface(), vcl::TPoint(199, 149));
    }
}

struct RatingCase {
    int x;
    int rating;
};

TEST_F(ViewHostTest, ARatingClickSetsTheRatingOfItsOffsetAndRedraws)
{
    const RatingCase cases[]
        = {{0, -1}, {10, -1}, {11, 0}, {20, 0}, {21, 1}, {29, 1}, {30, 2}, {39, 2}, {40, 3}, {49, 3}};
    ASSERT_EQ(gRatingStarSize, 10);
    for (const RatingCase& c : cases) {
        TSong song(nullptr);
        auto elem
            = std::make_unique<TElem>(reinterpret_cast<std::intptr_t>(static_cast<TModelItem*>(&song)), 0);
        const std::size_t paints = view_.painted.size();
        host_.RatingClick(elem.get(), c.x, 3);
        EXPECT_EQ(song.Rating, c.rating) << c.x;
        EXPECT_EQ(view_.painted.size(), paints + 1) << c.x;
    }
}

// The host has no filter row: its album search box stands over what the views paint, so the
// Esc that disables it (the panels' key handler) also hides it; opened again it shows.
TEST_F(ViewHostTest, TheAlbumSearchBoxShowsOnlyWhileItIsEnabled)
{
    vcl::TEdit* box = host_.AlbumSearchEdit();
    for (int round = 0; round < 2; ++round) {
        box->SetEnabled(true);
        box->SetVisible(true);
        EXPECT_TRUE(box->Visible()) << round;
        EXPECT_FALSE(box->Edit()->isHidden()) << round;
        box->SetEnabled(false);
        EXPECT_FALSE(box->Visible()) << round;
        EXPECT_TRUE(box->Edit()->isHidden()) << round;
    }
}

}  // namespace
