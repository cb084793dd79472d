// Lower tab 1, "Tag-Editing Options": the bottom-layout bar and the bottom editing panel. The
// tag pane's fields and the lookup group can move into it and back; the lookup group's
// splitter can exchange its panes and turn.

#include "studio/window/studio_identification.h"

#include "platform/vcl/mask_edit.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "platform/vcl/two_pane_splitter.h"
#include "studio/rows/studio_tabs.h"
#include "studio/window/studio_window.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {

// The widest the bottom panel's box of fields grows.
constexpr int kBottomEditsWidth = 900;

}  // namespace

// Searches depth first through nested layouts, because a widget's parent often holds it in a line
// inside a column rather than directly. The result is the box that itself contains the widget,
// which is what MoveEditFields needs to take it out before giving it a new parent. Other layout
// kinds, such as a grid, are searched but never returned.
QBoxLayout* TStudioIdentification::lineHolding(QLayout* root, QWidget* widget)
{
    // Widget and spacer items have no layout, and neither has a parent without one, so this check
    // ends the recursion.
    if (!root)
        return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(root); box && box->indexOf(widget) >= 0)
        return box;
    for (int i = 0; i < root->count(); ++i)
        if (QBoxLayout* found = lineHolding(root->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

// The buttons and the splitter must exist before the closing showBottomPanes call, which reads
// their Tags and panes. The field panels start empty; MoveEditFields fills them later.
void TStudioIdentification::buildBottomPanel(vcl::TPanel* parent)
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    pnlBottomEditing = new vcl::TPanel(owner);
    pnlBottomEditing->Name = QStringLiteral("pnlBottomEditing");
    pnlBottomEditing->SetParent(parent);
    auto* column = new QVBoxLayout(pnlBottomEditing->Widget());
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    column->addLayout(bar);
    const auto barButton = [&](const char* name, const char* caption) {
        auto* button = new vcl::TToolButton(owner);
        button->Name = QLatin1String(name);
        button->SetCaption(QLatin1String(caption));
        button->SetParent(pnlBottomEditing);
        // The default handler suits the two moving buttons. The swap and orientation buttons
        // replace it below.
        button->OnClick = [this, button](vcl::TComponent*) { btnEditsBottomClick(button); };
        bar->addWidget(button->Widget());
        return button;
    };
    btnBrainzBottom = barButton("btnBrainzBottom", "Brainz in bottom panel");
    btnEditsBottom = barButton("btnEditsBottom", "Edit fields in bottom panel");
    btnSwapBrainzPanel = barButton("btnSwapBrainzPanel", "Swap Brainz Panel");
    btnSwapBrainzPanel->OnClick = [this](vcl::TComponent*) { btnSwapBrainzPanelClick(); };
    btnBrainzVert = barButton("btnBrainzVert", "Brainz beside the list");
    btnBrainzHorz = barButton("btnBrainzHorz", "Brainz over the list");
    for (vcl::TToolButton* button : {btnBrainzVert, btnBrainzHorz})
        button->OnClick = [this, button](vcl::TComponent*) { btnBrainzVertClick(button); };
    bar->addStretch(1);

    spEditor2 = new vcl::TTwoPaneSplitter(owner);
    spEditor2->Name = QStringLiteral("spEditor2");
    spEditor2->SetParent(pnlBottomEditing);
    column->addWidget(spEditor2->Widget(), 1);
    pnlEdits2 = new vcl::TPanel(owner);
    pnlEdits2->Name = QStringLiteral("pnlEdits2");
    pnlEdits2->SetParent(spEditor2->Pane1());
    pnlBrainzParent2 = new vcl::TPanel(owner);
    pnlBrainzParent2->Name = QStringLiteral("pnlBrainzParent2");
    pnlBrainzParent2->SetParent(spEditor2->Pane2());

    // One field panel a field, each with its caption: track, title, artist, album, year, genre.
    // The fields keep to a box of a readable width, centred in the panel however wide it is.
    pnlBottomEditsDim = new vcl::TPanel(owner);
    pnlBottomEditsDim->Name = QStringLiteral("pnlBottomEditsDim");
    pnlBottomEditsDim->SetParent(pnlEdits2);
    pnlBottomEditsDim->Widget()->setMaximumWidth(kBottomEditsWidth);
    auto* centring = new QHBoxLayout(pnlEdits2->Widget());
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch(1);
    // With stretch 100 against 1 and 1 the box takes nearly all the width until its maximum stops
    // it. In a panel 1100 wide it gets 900, leaving about 100 on each side.
    centring->addWidget(pnlBottomEditsDim->Widget(), 100);
    centring->addStretch(1);
    auto* fields = new QGridLayout(pnlBottomEditsDim->Widget());
    fields->setContentsMargins(2, 2, 2, 2);
    // Holds the addresses of the panel members, so the loop can create each panel and store it in
    // its own member.
    const std::pair<vcl::TPanel**, const char*> fieldPanels[]
        = {{&pnlETrack2, "Track"}, {&pnlETitle2, "Title"}, {&pnlEArtist2, "Artist"},
           {&pnlEAlbum2, "Album"}, {&pnlEYear2, "Year"},   {&pnlEGenre2, "Genre"}};
    int at = 0;
    for (const auto& [panel, caption] : fieldPanels) {
        *panel = new vcl::TPanel(owner);
        (*panel)->Name = QStringLiteral("pnlE%1").arg(QLatin1String(caption)) + QStringLiteral("2");
        (*panel)->SetParent(pnlBottomEditsDim);
        // Has to be a box layout: MoveEditFields casts the panel's layout to QBoxLayout without a
        // check.
        auto* line = new QHBoxLayout((*panel)->Widget());
        line->setContentsMargins(2, 0, 2, 0);
        line->setSpacing(2);
        // Two fields share a row, each taking a caption column and a panel column. Album, at 3,
        // lands in row 1 with its caption in column 2 and its panel in column 3.
        fields->addWidget(new QLabel(QLatin1String(caption), pnlBottomEditsDim->Widget()), at / 2,
                          (at % 2) * 2);
        fields->addWidget((*panel)->Widget(), at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    // The six fields fill rows 0 to 2, so the empty row 3 takes the spare height and keeps them at
    // the top.
    fields->setRowStretch(3, 1);
    showBottomPanes();
}

void TStudioIdentification::btnEditsBottomClick(vcl::TToolButton* sender)
{
    // Tag is the state the other methods read, so it flips before anything is moved or shown.
    sender->Tag = sender->Tag == 1 ? 0 : 1;
    sender->SetDown(sender->Tag == 1);
    const bool lookupBottom = btnBrainzBottom->Tag == 1;
    const bool editsBottom = btnEditsBottom->Tag == 1;
    // upperLookupPane is asked at the moment of the move, so the group returns to the right pane
    // even if the upper splitter was swapped meanwhile.
    if (sender == btnBrainzBottom)
        grpBrainzTracks->SetParent(lookupBottom ? pnlBrainzParent2 : upperLookupPane());
    else
        MoveEditFields(editsBottom);
    applyLookupPanes();
    showBottomPanes();
    // The copy text bar shows only while the fields are at the top.
    applyExpertLayout();
    window_.settings_.BrainzBottom = lookupBottom;
    window_.settings_.EditsBottom = editsBottom;
}

void TStudioIdentification::showBottomPanes()
{
    const bool lookupBottom = btnBrainzBottom->Tag == 1;
    const bool editsBottom = btnEditsBottom->Tag == 1;
    spEditor2->SetVisible(lookupBottom || editsBottom);
    // A swap can put the fields in either pane, while SetPaneVisibility takes its flags by pane
    // order. With only the fields at the bottom and the panes swapped, the flags are false, true.
    const bool editsFirst = spEditor2->Pane1() == pnlEdits2->Parent();
    vcl::SetPaneVisibility(*spEditor2, editsFirst ? editsBottom : lookupBottom,
                           editsFirst ? lookupBottom : editsBottom, true);
    if (lookupBottom && editsBottom)
        spEditor2->SetPosition(spEditor2->Extent() / 2);
    // Disabled only when the lookup group is alone at the bottom. With the group at the top, the
    // button acts on spBrainzFiles instead.
    btnSwapBrainzPanel->SetEnabled(!(lookupBottom && !editsBottom));
}

// Found by elimination, as the pane without the file list, because the lookup group itself may be
// in the bottom panel.
vcl::TWinControl* TStudioIdentification::upperLookupPane() const
{
    return spBrainzFiles->Pane1() == pnlFileListBars->Parent() ? spBrainzFiles->Pane2()
                                                               : spBrainzFiles->Pane1();
}

void TStudioIdentification::btnSwapBrainzPanelClick()
{
    const bool inBottom = btnBrainzBottom->Tag == 1;
    vcl::TTwoPaneSplitter* splitter = inBottom ? spEditor2 : spBrainzFiles;
    splitter->SwapPanes();
    splitter->Tag = vcl::GetSplitterPos(*splitter);
    // Bit 0 records the upper splitter's swap and bit 1 the lower one's. Swapping above, below and
    // above again takes the Tag from 0 to 1, 3 and 2.
    btnSwapBrainzPanel->Tag ^= inBottom ? 2 : 1;
    window_.settings_.SwapPanels = btnSwapBrainzPanel->Tag;
}

// Pressing one button releases the other, but clicking a pressed button releases it too, so both
// can be up.
void TStudioIdentification::btnBrainzVertClick(vcl::TToolButton* sender)
{
    sender->Tag = sender->Tag == 1 ? 0 : 1;
    sender->SetDown(sender->Tag == 1);
    vcl::TToolButton* other = sender == btnBrainzVert ? btnBrainzHorz : btnBrainzVert;
    if (sender->Tag == 1) {
        other->Tag = 0;
        other->SetDown(false);
    }
    // With neither button down the splitter is horizontal, the same as with btnBrainzHorz down.
    spBrainzFiles->SetOrientation(btnBrainzVert->Tag == 1 ? vcl::soVertical : vcl::soHorizontal);
}

void TStudioIdentification::applyLookupPanes()
{
    // The upper pane of spBrainzFiles holds the lookup group on the Edit Tags tab only, unless
    // the group is in the bottom panel.
    const bool shown = window_.Tab() == kTabEditTags && btnBrainzBottom->Tag != 1;
    // The file list's pane gets true in either order; only the lookup pane follows the shown flag.
    const bool lookupFirst = spBrainzFiles->Pane1() == upperLookupPane();
    vcl::SetPaneVisibility(*spBrainzFiles, lookupFirst ? shown : true, lookupFirst ? true : shown, true);
}
