// The album-selection mode as the browser's selection changes, and the window following it:
// the mode and the redraw of each change, then the real window's answer to its browser's
// selection event.

#include "theater/window/input/browser_selection.h"

#include "audio/bass_setup.h"
#include "drawing/behaviours.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/temp_env.h"
#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include <QDir>

#include <gtest/gtest.h>

namespace browser_selection_test {

TEST(BrowserSelectionStep, TheModeAndTheRedrawOfEachChange)
{
    const struct {
        int mode;
        bool anySelected;
        int nextMode;
        bool redraw;
    } cases[] = {
        {0, false, 0, true}, {1, false, 0, true}, {3, false, 0, true}, {0, true, 1, true},
        {1, true, 1, true},  {2, true, 2, true},  {3, true, 3, false},
    };
    for (const auto& c : cases) {
        const TBrowserSelectionStep step = BrowserSelectionStep(c.mode, c.anySelected);
        EXPECT_EQ(step.Mode, c.nextMode) << c.mode << " " << c.anySelected;
        EXPECT_EQ(step.Redraw, c.redraw) << c.mode << " " << c.anySelected;
    }
}

// The browser's selection behaviour, changed as a click on a cover changes it, reaches the real
// window: a selection sets mode 1 and an empty one mode 0, each change presenting a new frame.
TEST(FrmImagesBrowserSelection, TheWindowFollowsItsBrowsersSelection)
{
    static const bool environment = zv::test::InitTheaterEnvironment();
    ASSERT_TRUE(environment);
    gSilentOutput = true;
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    const QString root = zv::test::TempEnv::root() + QStringLiteral("/selection-music");
    zv::test::WriteNumberedLibrary(root, 2);
    std::unique_ptr<TFrmImages> window;
    ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, 2));
    int presents = 0;
    window->Surface().OnPresent = [&](const QImage&, const vcl::TRect&) { ++presents; };
    TSelection& selection = *window->AlbumBrowser()->Selection;
    TAlbum* album = window->AlbumBrowser()->VisibleAlbums.front();
    ASSERT_EQ(window->SelectionMode(), 0);

    selection.ClickAlbum(album);
    ASSERT_TRUE(selection.Contains(album));
    EXPECT_EQ(window->SelectionMode(), 1);
    EXPECT_GT(presents, 0);

    presents = 0;
    selection.ClickAlbum(album);
    ASSERT_FALSE(selection.Contains(album));
    EXPECT_EQ(window->SelectionMode(), 0);
    EXPECT_GT(presents, 0);

    window.reset();
    QDir(root).removeRecursively();
}

}  // namespace browser_selection_test
