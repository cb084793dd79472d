// What the album browser asks of the real window, offscreen, over a library of nine one-song
// albums: for each request, the user's action on the real element that makes the browser ask
// it (or, for the keys an edit box passes on, the box's call), and what the window then shows. One window goes through the table in order, each step
// starting from where the last one left the browser.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "audio/bass_setup.h"
#include "drawing/elem.h"
#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/virtual_keys.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/dialogs/options_host.h"
#include "theater/views/album_browser.h"
#include "theater/window/filters/bars.h"
#include "theater/window/options/pages.h"

#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Named: the unity build joins this file with the other window tests.
namespace frm_images_browser_requests {

using zv::test::pumpUntil;

constexpr int kAlbums = 9;

vcl::TPoint centreOf(const vcl::TRect& r)
{
    return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

class FrmImagesBrowserRequestsTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/browser-requests-music");
        zv::test::WriteNumberedLibrary(root, kAlbums);
    }
    void TearDown() override
    {
        // The window saves its options at the close, and the store outlasts the test: the
        // page buttons' box and the album count go back to what they were.
        if (window) {
            TAlbumBrowserPage& page = browserPage();
            if (page.cbABScrollingShowPageButtons->Checked() != pageButtonsAtOpen)
                page.cbABScrollingShowPageButtons->Box()->click();
            page.eNumMedium->SetValue(page.eNumMedium->Value()
                                      - window->Settings().Layout.AlbumCountUserCorrection);
        }
        window.reset();
        QDir(root).removeRecursively();
    }

    // A new window inside the offscreen screen, shown, its library scanned and its row painted.
    void open()
    {
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
        window->SetBounds(0, 0, 790, 590);
        const int before = window->ScanMerge()->FinishedCount();
        ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000));
        ASSERT_TRUE(pumpUntil([this] { return !browser().VisibleAlbums.empty(); }));
        pageButtonsAtOpen = browserPage().cbABScrollingShowPageButtons->Checked();
    }

    TAlbumBrowser& browser() const { return *window->AlbumBrowser(); }
    TAlbumBrowserPage& browserPage() const { return window->Parts().OptionsPages()->AlbumBrowser; }
    QWidget* surface() const { return &window->Surface(); }
    const TAlbumList& library() const { return *window->ShownAlbums().Members; }
    int front() const
    {
        return browser().VisibleAlbums.empty() ? -1 : library().IndexOf(browser().VisibleAlbums.front());
    }
    vcl::TPoint coverOf(int slot) const
    {
        return centreOf(browser().CoverRectOf(browser().VisibleAlbums.at(std::size_t(slot))));
    }

    // The painted element that matches, null when none.
    static const TElem* painted(const std::function<bool(const TElem&)>& match)
    {
        for (const TElem* elem : zv::test::RegisteredElems())
            if (match(*elem))
                return elem;
        return nullptr;
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    vcl::ScriptedPrompt prompt;
    QString root;
    std::unique_ptr<TFrmImages> window;
    bool pageButtonsAtOpen = false;
};

TEST_F(FrmImagesBrowserRequestsTest, EachRequestOfTheBrowserActsThroughTheWindow)
{
    open();
    ASSERT_GT(library().Count(), browser().CoversPerRow);
    int columns = 0;
    vcl::TRect bandBox;

    struct Step {
        const char* request;
        const char* action;
        std::function<void()> act;
        std::function<bool()> shows;
    };
    const Step steps[] = {
        {"GetCoversPerRowCorrection", "one album more in the album count box",
         [&] {
             columns = browser().CoversPerRow;
             browserPage().eNumMedium->SetValue(browserPage().eNumMedium->Value() + 1);
         },
         [&] {
             return browser().CoversPerRow == columns + 1
                 && int(browser().VisibleAlbums.size()) == columns + 1;
         }},
        {"RedrawAlbumIndexBar", "the wheel down over a cover",
         [&] {
             const TElem* box = gElemManager->FindElemById(kBandWindowElemId);
             ASSERT_NE(box, nullptr);
             bandBox = box->Rect;
             pump.Wheel(surface(), coverOf(0), false);
         },
         [&] {
             const TElem* box = gElemManager->FindElemById(kBandWindowElemId);
             return front() == 1 && box && box->Rect.Left > bandBox.Left;
         }},
        {"IsOptionOn, GetPageScrollTime", "page buttons switched on, the forward one pressed",
         [&] {
             if (!browserPage().cbABScrollingShowPageButtons->Checked())
                 browserPage().cbABScrollingShowPageButtons->Box()->click();
             const TElem* forward = painted([&](const TElem& e) {
                 return e.Id == TAlbumBrowser::kPageForwardId && e.Rect.Left > browser().BrowserRect.Right / 2
                     && e.Rect.Top == browser().BrowserRect.Top;
             });
             ASSERT_NE(forward, nullptr);
             // The button is let go once the loop has made its first step.
             QTimer::singleShot(0, [&] { input.SetMouseButtons(0); });
             const vcl::TPoint at(forward->Rect.Right - 2, forward->Rect.Top + 3);
             pump.MouseDown(surface(), at);
             pump.MouseUp(surface(), at);
         },
         [&] {
             const int slideMs
                 = window->ClientWidth() * window->Settings().Keys.BrowserSpeedPageScroll / 1280;
             return front() == browser().CoversPerRow && browser().ScrollTime == slideMs;
         }},
        {"WindowKeyDown, WindowKeyUp", "F10 passed on by an edit box",
         [&] {
             int key = vcl::VK_F10;
             window->WindowKeyDown(key, 0);
             key = vcl::VK_F10;
             window->WindowKeyUp(key, 0);
         },
         [&] { return window->Parts().OptionsHost() && window->Parts().OptionsHost()->Showing(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.request) + ": " + step.action);
        step.act();
        EXPECT_TRUE(pumpUntil(step.shows));
    }
    EXPECT_EQ(window->Settings().Layout.AlbumCountUserCorrection, 1) << "kept for the screen size";
}

}  // namespace frm_images_browser_requests
