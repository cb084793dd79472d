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

// A moved control's place in the tag pane: its line, its index there and its stretch.
struct TStudioIdentification::TFieldSlot {
    vcl::TControl* Control;
    vcl::TWinControl* Parent;
    QBoxLayout* Line;
    int Index;
    int Stretch;
    int MinimumWidth;
    int MaximumWidth;
};

namespace {

// The year edit's width in the bottom panel.
constexpr int kBottomYearWidth = 32;

}  // namespace

QBoxLayout* TStudioIdentification::lineHolding(QLayout* root, QWidget* widget)
{
    if (!root)
        return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(root); box && box->indexOf(widget) >= 0)
        return box;
    for (int i = 0; i < root->count(); ++i)
        if (QBoxLayout* found = lineHolding(root->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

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
    auto* fields = new QGridLayout(pnlEdits2->Widget());
    fields->setContentsMargins(2, 2, 2, 2);
    const std::pair<vcl::TPanel**, const char*> fieldPanels[]
        = {{&pnlETrack2, "Track"}, {&pnlETitle2, "Title"}, {&pnlEArtist2, "Artist"},
           {&pnlEAlbum2, "Album"}, {&pnlEYear2, "Year"},   {&pnlEGenre2, "Genre"}};
    int at = 0;
    for (const auto& [panel, caption] : fieldPanels) {
        *panel = new vcl::TPanel(owner);
        (*panel)->Name = QStringLiteral("pnlE%1").arg(QLatin1String(caption)) + QStringLiteral("2");
        (*panel)->SetParent(pnlEdits2);
        auto* line = new QHBoxLayout((*panel)->Widget());
        line->setContentsMargins(2, 0, 2, 0);
        line->setSpacing(2);
        fields->addWidget(new QLabel(QLatin1String(caption), pnlEdits2->Widget()), at / 2, (at % 2) * 2);
        fields->addWidget((*panel)->Widget(), at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    fields->setRowStretch(3, 1);
    showBottomPanes();
}

void TStudioIdentification::btnEditsBottomClick(vcl::TToolButton* sender)
{
    sender->Tag = sender->Tag == 1 ? 0 : 1;
    sender->SetDown(sender->Tag == 1);
    const bool lookupBottom = btnBrainzBottom->Tag == 1;
    const bool editsBottom = btnEditsBottom->Tag == 1;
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
    const bool editsFirst = spEditor2->Pane1() == pnlEdits2->Parent();
    vcl::SetPaneVisibility(*spEditor2, editsFirst ? editsBottom : lookupBottom,
                           editsFirst ? lookupBottom : editsBottom, true);
    if (lookupBottom && editsBottom)
        spEditor2->SetPosition(spEditor2->Extent() / 2);
    btnSwapBrainzPanel->SetEnabled(!(lookupBottom && !editsBottom));
}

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
    btnSwapBrainzPanel->Tag ^= inBottom ? 2 : 1;
    window_.settings_.SwapPanels = btnSwapBrainzPanel->Tag;
}

void TStudioIdentification::btnBrainzVertClick(vcl::TToolButton* sender)
{
    sender->Tag = sender->Tag == 1 ? 0 : 1;
    sender->SetDown(sender->Tag == 1);
    vcl::TToolButton* other = sender == btnBrainzVert ? btnBrainzHorz : btnBrainzVert;
    if (sender->Tag == 1) {
        other->Tag = 0;
        other->SetDown(false);
    }
    spBrainzFiles->SetOrientation(btnBrainzVert->Tag == 1 ? vcl::soVertical : vcl::soHorizontal);
}

void TStudioIdentification::applyLookupPanes()
{
    // The upper pane of spBrainzFiles holds the lookup group on the Edit Tags tab only, unless
    // the group is in the bottom panel.
    const bool shown = window_.Tab() == kTabEditTags && btnBrainzBottom->Tag != 1;
    const bool lookupFirst = spBrainzFiles->Pane1() == upperLookupPane();
    vcl::SetPaneVisibility(*spBrainzFiles, lookupFirst ? shown : true, lookupFirst ? true : shown, true);
}

void TStudioIdentification::MoveEditFields(bool bottom)
{
    TfZorvane& w = window_;
    const std::pair<vcl::TControl*, vcl::TPanel*> moves[]
        = {{w.eTrack, pnlETrack2},  {w.eTitle, pnlETitle2},     {w.eArtist, pnlEArtist2},
           {w.eAlbum, pnlEAlbum2},  {w.eYear, pnlEYear2},       {w.eGenre, pnlEGenre2},
           {w.cbGenre, pnlEGenre2}, {w.cbMyGenres, pnlEGenre2}, {w.btnEditMyGenres, pnlEGenre2}};
    if (bottom == !fieldSlots_.empty())
        return;
    if (bottom) {
        // Every place is taken before any control leaves its line, so the indexes are the
        // lines' own.
        std::vector<vcl::TPanel*> targets;
        for (const auto& [control, panel] : moves) {
            QWidget* widget = control->Widget();
            QBoxLayout* line = lineHolding(w.pnlTagEdit->Widget()->layout(), widget);
            if (!line)
                continue;
            const int index = line->indexOf(widget);
            fieldSlots_.push_back({control, control->Parent(), line, index, line->stretch(index),
                                   widget->minimumWidth(), widget->maximumWidth()});
            targets.push_back(panel);
        }
        for (size_t i = 0; i < fieldSlots_.size(); ++i) {
            vcl::TControl* control = fieldSlots_[i].Control;
            fieldSlots_[i].Line->removeWidget(control->Widget());
            control->SetParent(targets[i]);
            // The genre edit and the list box share the panel with the personal box and "E".
            static_cast<QBoxLayout*>(targets[i]->Widget()->layout())
                ->addWidget(control->Widget(), control == w.btnEditMyGenres ? 0 : 1);
        }
        w.eYear->Widget()->setFixedWidth(kBottomYearWidth);
        return;
    }
    // Back in the order of their places, so each goes in where it was.
    std::vector<TFieldSlot> taken = std::move(fieldSlots_);
    fieldSlots_.clear();
    std::stable_sort(taken.begin(), taken.end(),
                     [](const TFieldSlot& a, const TFieldSlot& b) { return a.Index < b.Index; });
    for (const TFieldSlot& slot : taken) {
        QWidget* widget = slot.Control->Widget();
        widget->setMinimumWidth(slot.MinimumWidth);
        widget->setMaximumWidth(slot.MaximumWidth);
        slot.Control->SetParent(slot.Parent);
        slot.Line->insertWidget(std::min(slot.Index, slot.Line->count()), widget, slot.Stretch);
    }
}
