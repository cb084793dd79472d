// The studio window's upkeep: the tag editor group's layout, the tool bars' resize rule, the
// lower panel on the "Explore" tab, "Folders" and "Exit", and the panels the user recolours:
// the TfZorvane members of that topic.

#include "studio/window/studio_bar_button.h"
#include "studio/window/studio_identification.h"
#include "studio/window/studio_window.h"
#include "studio/window/studio_window_parts.h"

#include "foundation/process/program_globals.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/two_pane_splitter.h"
#include "studio/dialogs/config_form.h"
#include "studio/dialogs/feedback_address.h"
#include "studio/pictures/folder_image_pane.h"
#include "studio/rows/studio_tabs.h"
#include "studio/upkeep/panel_colour.h"
#include "studio/upkeep/studio_layout.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <utility>

namespace studio_window_upkeep {

// How far the player bar moves down once the window is built.
constexpr int kPlayerBarShift = 4;
// The tag pane grows with the group up to this width and is centred beyond it.
constexpr int kEditTagMaxWidth = 900;
// The tag pane's usual height, and what the group holds above and below it.
constexpr int kEditTagHeight = 197;
constexpr int kEditTagGroupMargin = 6;

// Runs `handler` for each resize or double click (by `type`) of a widget.
class TUpkeepEventHook final : public QObject {
public:
    TUpkeepEventHook(QWidget* widget, QEvent::Type type, std::function<void()> handler)
        : QObject(widget), type_(type), handler_(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_)
            handler_();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void()> handler_;
};

}  // namespace studio_window_upkeep

void TfZorvane::buildUpkeepControls()
{
    using namespace studio_window_upkeep;
    if (!services_.TerminateApplication)
        services_.TerminateApplication = [] { QApplication::quit(); };

    // The tag pane moves into the tag editor group, which places it.
    QWidget* files = pnlTagEdit->Widget()->parentWidget();
    auto* column = static_cast<QBoxLayout*>(files->layout());
    const int at = column->indexOf(pnlTagEdit->Widget());
    pnlDetails2 = new vcl::TPanel(this);
    pnlDetails2->Name = QStringLiteral("pnlDetails2");
    pnlDetails2->SetParent(pnlTagEdit->Parent());
    column->insertWidget(at, pnlDetails2->Widget());
    pnlTagEdit->SetParent(pnlDetails2);
    // File names and previews of any length end in an ellipsis (their hints hold the whole
    // text), so a long name never widens the pane past the window.
    for (vcl::TLabel* name : {lblFilename, lblFileNewName, lblSubfolderName, lblMovePath})
        name->SetEndEllipsis(true);
    // The group's height for the pane's usual height; its first resize, when the pane's own
    // fields have their sizes anyway, makes it taller should the fields need more.
    pnlDetails2->Widget()->setFixedHeight(kEditTagHeight + kEditTagGroupMargin);
    new TUpkeepEventHook(pnlDetails2->Widget(), QEvent::Resize, [this] { pnlDetails2ConstrainedResize(); });
    QObject::connect(tabTags->Tabs(), &QTabWidget::currentChanged, pnlDetails2->Widget(), [this](int) {
        pnlDetails2ConstrainedResize();
        lowerPanelTabChange();
    });
    // The splitter grows without the window when the tag pane hides on "Explore".
    new TUpkeepEventHook(spFilesImage->Widget(), QEvent::Resize, [this] {
        keepLowerPanelAtItsBar();
        FormResize();
    });

    // "Folders" and "Exit" beside the other tool bar buttons.
    auto* tools = static_cast<QBoxLayout*>(btnSettings->Widget()->parentWidget()->layout());
    auto* toolsPanel = static_cast<vcl::TWinControl*>(btnSettings->Parent());
    btnTreePane = StudioBarButton(this, tools, toolsPanel, "btnTreePane", "Folders", "Toggle Folder Panel");
    btnTreePane->Tag = 1;
    btnTreePane->SetDown(true);
    btnExit = StudioBarButton(this, tools, toolsPanel, "btnExit", "Exit", "Exit Application");
    btnDonate = StudioBarButton(this, tools, toolsPanel, "btnDonate", "Donate", "Donate");
    btnTreePane->OnClick = [this](vcl::TComponent*) { btnTreePaneClick(); };
    btnExit->OnClick = [this](vcl::TComponent*) { btnExitClick(); };
    btnDonate->OnClick = [this](vcl::TComponent*) {
        services_.OpenUrl(DonateAddress(gMakerWebsite, GetVersionString(false)));
    };

    // The tool bars' menu: the player bar comes and goes with "Player Controls". The folder
    // bar offers it too, so that a hidden player bar can be brought back.
    mnToolbarTop = new vcl::TPopupMenu(this);
    mnToolbarTop->Name = QStringLiteral("mnToolbarTop");
    mnShowPlayerControls = new vcl::TMenuItem(this);
    mnShowPlayerControls->Name = QStringLiteral("mnShowPlayerControls");
    mnShowPlayerControls->SetCaption(QStringLiteral("Player Controls"));
    mnShowPlayerControls->SetChecked(true);
    mnShowPlayerControls->OnClick = [this](vcl::TComponent*) { mnShowPlayerControlsClick(); };
    mnToolbarTop->Items()->Add(mnShowPlayerControls);

    auto* folderBar = static_cast<vcl::TControl*>(ddAddress->Parent());
    for (vcl::TControl* bar : {folderBar, static_cast<vcl::TControl*>(tbPlayer)}) {
        new TUpkeepEventHook(bar->Widget(), QEvent::Resize, [this, bar] { tbFolderTreeResize(bar); });
        QWidget* face = bar->Widget();
        face->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(face, &QWidget::customContextMenuRequested, face, [this, face](const QPoint& point) {
            const QPoint global = face->mapToGlobal(point);
            mnToolbarTop->Popup(global.x(), global.y());
        });
    }
    OnResize = [this](vcl::TComponent*) { FormResize(); };

    for (vcl::TPanel* panel : {pnlPicture->pnlNoPicture, pnlDetails2, pnlTagEdit})
        new TUpkeepEventHook(panel->Widget(), QEvent::MouseButtonDblClick,
                             [this, panel] { pnlImageStatusBarDblClick(panel); });
}

void TfZorvane::pnlDetails2ConstrainedResize()
{
    using namespace studio_window_upkeep;
    const int W = pnlDetails2->Width();
    const int H = pnlDetails2->Height();
    // The save buttons are a line of the tag pane itself, so no column of tag buttons takes
    // room beside it. The pane keeps what its fields need: the group asks the window for that.
    const QSize fields = pnlTagEdit->Widget()->minimumSizeHint();
    const int paneMinimum = std::max(pnlTagEdit->Widget()->minimumSize().width(), fields.width());
    pnlDetails2->Widget()->setMinimumWidth(paneMinimum + 4);
    // Unchanged, the height lays nothing out again.
    pnlDetails2->Widget()->setFixedHeight(std::max(kEditTagHeight, fields.height()) + kEditTagGroupMargin);
    const int editWidth = std::max(paneMinimum, std::min(W - 4, kEditTagMaxWidth));
    const TEditTagLayout layout = LayoutEditTagGroup(W, H, editWidth, 0, 0, 0, tab_);
    pnlTagEdit->SetBounds(layout.EditTagLeft, layout.EditTagTop, editWidth, layout.EditTagHeight);
    for (vcl::TButton* button : {btnCancelSave, btnUndo, btnRedo})
        button->SetVisible(layout.UndoButtonsVisible);
    btnCancelSave1->SetVisible(!layout.UndoButtonsVisible);
}

void TfZorvane::lowerPanelTabChange()
{
    const int oldTab = parts_->LowerPanelTab;
    rememberTabPanes(oldTab);
    parts_->LowerPanelTab = tab_;
    if (oldTab < 0) {
        // The deferred start's first tab: the window is built.
        parts_->ToolBarResizes.WindowBuilt();
    } else if (TabChangeTogglesLowerPanel(oldTab, tab_, parts_->LowerPanelToggle->Maximised())) {
        btnCloseTagPanelClick(btnCloseInternetPanel);
    }
    keepLowerPanelAtItsBar();
    restoreTabPanes(tab_);
    // "Explore" shows no lower tabs: the panel is reduced to its bar there.
    FormResize();
}

int TfZorvane::lowerPanelBarHeight() const
{
    // On "Find Album Art" the web pane stands in the lower panel without the lower tabs: its
    // bar is what the panel keeps.
    if (tab_ == kTabAlbumArt)
        return pnlLowerPanel->Widget()->minimumSizeHint().height();
    return std::max(pnlLowerPanel->Widget()->minimumSizeHint().height(),
                    identification_->tabLower->Widget()->maximumHeight());
}

void TfZorvane::keepLowerPanelAtItsBar()
{
    if (!parts_->LowerPanelAtItsBar || parts_->LowerPanelToggle->Maximised())
        return;
    spFilesImage->Tag
        = LowerPanelAtItsBarPosition(spFilesImage->Extent(), spFilesImage->BarWidth(), lowerPanelBarHeight());
    spFilesImage->SetPosition(spFilesImage->Tag);
}

void TfZorvane::watchLowerTabs()
{
    // The lower tabs' bar keeps its height when a page below it asks for more than there is.
    QWidget* lowerTabs = identification_->tabLower->Widget();
    lowerTabs->setMinimumHeight(lowerTabs->maximumHeight());
    QObject::connect(identification_->tabLower->Tabs(), &QTabWidget::currentChanged, pnlDetails2->Widget(),
                     [this](int) { openLowerPanelForItsPage(); });
}

void TfZorvane::openLowerPanelForItsPage()
{
    // Only a page picked on the shown tabs opens the panel: the Rename/Move tab turns the hidden
    // tabs to the rename options without asking the list for room.
    if (parts_->LowerPanelToggle->Maximised() || !identification_->tabLower->Widget()->isVisibleTo(Widget()))
        return;
    // The page the user chose gets the height it asks for, as far as the list above can give it.
    // The upper pane keeps what the lookup group and the list with its bar need.
    const TStudioIdentification& ident = *identification_;
    const int upperMinimum = ident.pnlFileListBars->Widget()->minimumSizeHint().height()
        + (ident.grpBrainzTracks->Widget()->isVisible()
               ? ident.grpBrainzTracks->Widget()->minimumSizeHint().height() + ident.spBrainzFiles->BarWidth()
               : 0);
    const int wanted = std::max(upperMinimum,
                                LowerPanelAtItsBarPosition(spFilesImage->Extent(), spFilesImage->BarWidth(),
                                                           pnlLowerPanel->Widget()->sizeHint().height()));
    if (wanted >= spFilesImage->Position())
        return;
    parts_->LowerPanelAtItsBar = false;
    spFilesImage->Tag = wanted;
    spFilesImage->SetPosition(wanted);
}

void TfZorvane::tbFolderTreeResize(vcl::TControl* bar)
{
    using namespace studio_window_upkeep;
    if (!parts_->ToolBarResizes.Count())
        return;
    ddAddress->Widget()->setFixedWidth(AddressBoxWidth(ddAddress->Parent()->Width()));
    // The player bar moves 4 pixels down. Its row in the window's column places it again at
    // every resize, so the move is a margin above its controls, which does not add up.
    if (bar == tbPlayer)
        tbPlayer->Widget()->layout()->setContentsMargins(0, kPlayerBarShift, 0, 0);
}

void TfZorvane::FormResize()
{
    if (parts_->LowerPanelToggle->Maximised())
        return;
    const int position = ExploreTabSplitterPosition(tab_, spFilesImage->Extent(), spFilesImage->BarWidth(),
                                                    pnlLowerPanel->Widget()->minimumSizeHint().height());
    if (position >= 0)
        spFilesImage->SetPosition(position);
}

void TfZorvane::btnTreePaneClick()
{
    btnTreePane->Tag = btnTreePane->Tag == 1 ? 0 : 1;
    btnTreePane->SetDown(btnTreePane->Tag == 1);
    vcl::SetPaneVisibility(*splitMain, btnTreePane->Tag == 1, true, true);
}

void TfZorvane::mnShowPlayerControlsClick()
{
    mnShowPlayerControls->SetChecked(!mnShowPlayerControls->Checked());
    tbPlayer->SetVisible(mnShowPlayerControls->Checked());
}

void TfZorvane::buildCloseButtons()
{
    // The folder trees' close button heads their pane; the lookup group's ends its first line.
    auto* treeColumn = static_cast<QBoxLayout*>(pnlFileTree->Widget()->layout());
    auto* treeHead = new QHBoxLayout;
    treeHead->setContentsMargins(0, 0, 0, 0);
    treeHead->addStretch(1);
    treeColumn->insertLayout(0, treeHead);
    btnCloseTreePanel
        = StudioBarButton(this, treeHead, pnlFileTree, "btnCloseTreePanel", "X", "Close the folder panel");
    btnCloseTreePanel->OnClick = [this](vcl::TComponent*) { btnCloseTagPanelClick(btnCloseTreePanel); };
    // The lookup group's lines are laid out for its whole width: its close button lies over its
    // top right corner, outside the lines.
    vcl::TPanel* lookup = identification_->grpBrainzTracks;
    btnCloseBrainzPanel
        = StudioBarButton(this, nullptr, lookup, "btnCloseBrainzPanel", "X", "Close the lookup panel");
    QWidget* close = btnCloseBrainzPanel->Widget();
    close->setFixedSize(close->sizeHint().height(), close->sizeHint().height());
    new studio_window_upkeep::TUpkeepEventHook(lookup->Widget(), QEvent::Resize, [lookup, close] {
        close->move(lookup->Widget()->width() - close->width(), 0);
        close->raise();
    });
    btnCloseBrainzPanel->OnClick = [this](vcl::TComponent*) { btnCloseTagPanelClick(btnCloseBrainzPanel); };
}

void TfZorvane::btnExitClick()
{
    Close();
    services_.TerminateApplication();
}

void TfZorvane::pnlImageStatusBarDblClick(vcl::TPanel* panel)
{
    QWidget* widget = panel->Widget();
    const vcl::TColor current = vcl::FromQColor(widget->palette().color(widget->backgroundRole()));
    RecolourPanelLive(current, [panel](vcl::TColor colour) { panel->SetColor(colour); });
}
