#include "drawing/elems.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/main_form_draw_infos.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace zv::test {
namespace {

// A frame that counts its frees: each must be freed exactly once, whoever drops it.
class CountedFrame : public TMainFormDrawInfos {
public:
    explicit CountedFrame(int& frees) : frees_(frees) {}
    ~CountedFrame() override { ++frees_; }

private:
    int& frees_;
};

TEST(MainFormDrawInfos, StartsAsKindZeroWithAPrivateElementListAndClearFlags)
{
    ViewEnvironment env;
    TMainFormDrawInfos frame;
    EXPECT_EQ(frame.Kind, 0);
    EXPECT_FALSE(frame.Complete);
    EXPECT_FALSE(frame.Animate);
    EXPECT_FALSE(frame.ModeChanged);
    EXPECT_FALSE(frame.OverlayPainted);
    EXPECT_FALSE(frame.Dirty);
    ASSERT_NE(frame.ElemList, nullptr);
    ASSERT_NE(frame.GetBitmap(), nullptr);
    // The registry never sees the frame's elements: the window adopts them only when it handles
    // a complete frame.
    gElemManager->AddElemEx(vcl::Rect(0, 0, 10, 10), nullptr, QString(), 4711, {}, {}, {}, {}, 0, 0,
                            frame.ElemList);
    EXPECT_EQ(gElemManager->FindElemById(4711), nullptr);
    EXPECT_FALSE(gElemManager->HasElemAt(vcl::TPoint(5, 5)));
}

TEST(MainFormDrawInfos, EveryPostedFrameIsFreedOnceWhetherHandledOrDropped)
{
    int frees = 0;
    std::vector<std::unique_ptr<TMainFormDrawInfos>> handled;
    const auto handler
        = [&handled](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) -> win::LRESULT {
        if (msg == WM_MAIN_PICTURE_FRAME && wParam == kMainPictureFrameKind)
            handled.push_back(TakeMainPictureFrame(lParam));
        return 0;
    };
    const win::HWND window
        = win::CreateWindow(QStringLiteral("TFrmImages"), QStringLiteral("theater"), handler);
    ASSERT_NE(window, 0u);

    // Handled: the window takes the frames over, a worker's too.
    auto first = std::make_unique<CountedFrame>(frees);
    first->Complete = true;
    first->ModeChanged = true;
    first->OverlayPainted = true;
    ASSERT_TRUE(PostMainPictureFrame(window, std::move(first)));
    std::thread worker(
        [&frees, window] { PostMainPictureFrame(window, std::make_unique<CountedFrame>(frees)); });
    worker.join();
    ASSERT_TRUE(pumpUntil([&] { return handled.size() == 2; }));
    EXPECT_TRUE(handled[0]->Complete);
    // The worker's flags reach the window with the frame; the other frame's stay clear.
    EXPECT_TRUE(handled[0]->ModeChanged);
    EXPECT_TRUE(handled[0]->OverlayPainted);
    EXPECT_FALSE(handled[1]->ModeChanged);
    EXPECT_FALSE(handled[1]->OverlayPainted);
    EXPECT_EQ(frees, 0);
    handled.clear();
    EXPECT_EQ(frees, 2);

    // Queued when the window is destroyed: freed by the post.
    ASSERT_TRUE(PostMainPictureFrame(window, std::make_unique<CountedFrame>(frees)));
    ASSERT_TRUE(PostMainPictureFrame(window, std::make_unique<CountedFrame>(frees)));
    ASSERT_TRUE(win::DestroyWindow(window));
    ASSERT_TRUE(pumpUntil([&] { return frees == 4; }));

    // Refused: the window is gone; freed at once.
    EXPECT_FALSE(PostMainPictureFrame(window, std::make_unique<CountedFrame>(frees)));
    EXPECT_EQ(frees, 5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(frees, 5);
}

}  // namespace
}  // namespace zv::test
