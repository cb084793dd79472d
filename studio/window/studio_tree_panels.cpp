// The folder trees' group panels: the frame shows which tree the list follows.

#include "studio/window/studio_window.h"

#include "foundation/gui/shell_tree.h"
#include "platform/vcl/std_controls.h"

#include <QVBoxLayout>

vcl::TPanel* TfZorvane::treeGroupPanel(TShellTree& tree, vcl::TWinControl& pane, const char* name)
{
    auto* panel = new vcl::TPanel(this);
    panel->Name = QLatin1String(name);
    panel->SetParent(&pane);
    auto* layout = new QVBoxLayout(panel->Widget());
    // Room for the frame, drawn or not, so the tree does not move when it comes and goes.
    layout->setContentsMargins(1, 1, 1, 1);
    tree.SetParent(panel);
    layout->addWidget(tree.Widget());
    return panel;
}

vcl::TPanel* TfZorvane::groupPanelOf(const TShellTree* tree) const
{
    return tree == cFileTree2 ? pnlFileTree2 : pnlFileTree;
}
