// The folder trees' group panels: the active tree's panel is drawn with a lowered frame, the
// other's without one; a tree takes that place when it receives the focus.

#include "tests/studio/window/studio_window_fixture.h"

#include "foundation/gui/shell_tree.h"
#include "platform/vcl/std_controls.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>

namespace {

using StudioTreePanelsTest = StudioWindowTest;

// Whether the panel's left edge shows a frame line over its background, as drawn.
bool drawnWithFrame(const vcl::TPanel& panel)
{
    QWidget* widget = panel.Widget();
    const QImage image = widget->grab().toImage();
    return image.pixelColor(0, image.height() / 2) != widget->palette().color(widget->backgroundRole());
}

TEST_F(StudioTreePanelsTest, TheActiveTreesPanelHasTheLoweredFrame)
{
    open({root});
    window->ShowSecondTree(true);
    window->Widget()->activateWindow();
    QApplication::setActiveWindow(window->Widget());
    settle();
    ASSERT_EQ(window->ActiveTree(), window->cFileTree);
    EXPECT_EQ(window->pnlFileTree->BevelOuter(), vcl::TPanel::bvLowered);
    EXPECT_EQ(window->pnlFileTree2->BevelOuter(), vcl::TPanel::bvNone);
    struct Step {
        TShellTree* focused;
        vcl::TPanel* lowered;
        vcl::TPanel* plain;
    };
    for (const Step& step : {Step {window->cFileTree2, window->pnlFileTree2, window->pnlFileTree},
                             Step {window->cFileTree, window->pnlFileTree, window->pnlFileTree2},
                             Step {window->cFileTree, window->pnlFileTree, window->pnlFileTree2}}) {
        step.focused->Tree()->setFocus(Qt::OtherFocusReason);
        settle();
        ASSERT_EQ(window->ActiveTree(), step.focused) << qPrintable(step.focused->Name);
        EXPECT_EQ(step.lowered->BevelOuter(), vcl::TPanel::bvLowered) << qPrintable(step.lowered->Name);
        EXPECT_EQ(step.plain->BevelOuter(), vcl::TPanel::bvNone) << qPrintable(step.plain->Name);
        EXPECT_TRUE(drawnWithFrame(*step.lowered)) << qPrintable(step.lowered->Name);
        EXPECT_FALSE(drawnWithFrame(*step.plain)) << qPrintable(step.plain->Name);
    }
}

}  // namespace
