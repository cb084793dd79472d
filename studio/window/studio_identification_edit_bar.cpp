// Band 2 of the file bar: the tag edits' place at the top. Each field has a panel that the
// column timer keeps over the list columns showing that field, scrolled with the list, and the
// edit mode button "Edit Album" follows the title panel. The edits move between these panels
// and the bottom editing panel.

#include "studio/window/studio_identification.h"

#include "foundation/gui/shell_list.h"
#include "platform/vcl/mask_edit.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/scroll_box.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "studio/rows/edit_options.h"
#include "studio/window/studio_window.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace {

// The year edit's width in the bottom panel.
constexpr int kBottomYearWidth = 32;

constexpr TEditMode kEditModes[] = {TEditMode::EditTrack, TEditMode::EditAlbumSimilar, TEditMode::EditAll};
constexpr const char* kEditModeItems[] = {"Edit Track", "Edit Album/Similar", "Edit All"};

void setPlace(vcl::TControl* control, const TFieldPanelPlace& place, int height, int shift = 0)
{
    const QRect rect(place.Left + shift, 0, std::max(0, place.Width), height);
    if (control->Widget()->geometry() != rect)
        control->Widget()->setGeometry(rect);
}

}  // namespace

void TStudioIdentification::buildEditBar(vcl::TPanel* parent)
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    // A scrolled strip without bars: the panels stand at the columns' unscrolled places and the
    // strip scrolls as far as the list does.
    pnlEdits = new vcl::TScrollBox(owner);
    pnlEdits->Name = QStringLiteral("pnlEdits");
    pnlEdits->SetParent(parent);
    pnlEdits->SetHorzScrollBarVisible(false);
    pnlEdits->SetVertScrollBarVisible(false);
    auto* bands = static_cast<QBoxLayout*>(parent->Widget()->layout());
    bands->insertWidget(bands->indexOf(pnlCopyText->Widget()), pnlEdits->Widget());

    const std::pair<vcl::TPanel**, const char*> fieldPanels[]
        = {{&pnlETrack, "pnlETrack"}, {&pnlETitle, "pnlETitle"}, {&pnlEArtist, "pnlEArtist"},
           {&pnlEAlbum, "pnlEAlbum"}, {&pnlEYear, "pnlEYear"},   {&pnlEGenre, "pnlEGenre"}};
    for (const auto& [panel, name] : fieldPanels) {
        *panel = new vcl::TPanel(owner);
        (*panel)->Name = QLatin1String(name);
        (*panel)->SetParent(pnlEdits);
    }

    mnEditMode = new vcl::TPopupMenu(owner);
    mnEditMode->Name = QStringLiteral("mnEditMode");
    for (size_t i = 0; i < std::size(kEditModes); ++i) {
        auto* item = new vcl::TMenuItem(owner);
        item->SetCaption(QLatin1String(kEditModeItems[i]));
        item->SetChecked(kEditModes[i] == TEditMode::EditAlbumSimilar);
        const TEditMode mode = kEditModes[i];
        item->OnClick = [this, mode](vcl::TComponent*) { mnEditModeClick(mode); };
        mnEditMode->Items()->Add(item);
    }
    btnEditMode = new vcl::TToolButton(owner);
    btnEditMode->Name = QStringLiteral("btnEditMode");
    btnEditMode->SetStyle(vcl::tbsDropDown);
    btnEditMode->DropdownMenu = mnEditMode;
    btnEditMode->SetHint(QStringLiteral("Which files an edited artist, album, year or genre reaches"));
    btnEditMode->SetShowHint(true);
    btnEditMode->SetParent(pnlEdits);
    btnEditMode->OnClick = [this](vcl::TComponent*) { btnEditMode->DropDown(); };
    // Wide enough for every caption, and as wide as the copy option that stands under it.
    int width = btnCopyTextOptions->Widget()->width();
    for (const TEditMode mode : kEditModes) {
        btnEditMode->SetCaption(EditModeCaption(mode));
        width = std::max(width, btnEditMode->Widget()->sizeHint().width());
    }
    btnEditMode->SetCaption(EditModeCaption(window_.rows_->Options.EditMode));
    for (vcl::TControl* button : std::initializer_list<vcl::TControl*> {btnEditMode, btnCopyTextOptions})
        button->Widget()->setFixedWidth(width);
    pnlCopyOptions->Widget()->setFixedWidth(width);

    // As high as the tallest of the edits, the boxes and the button.
    int height = btnEditMode->Widget()->sizeHint().height();
    for (vcl::TControl* control : std::initializer_list<vcl::TControl*> {
             window_.eTitle, window_.eYear, window_.cbGenre, window_.cbMyGenres, window_.btnEditMyGenres})
        height = std::max(height, control->Widget()->sizeHint().height());
    pnlEdits->Widget()->setFixedHeight(height);
}

void TStudioIdentification::mnEditModeClick(TEditMode mode)
{
    TRowOptions& options = window_.rows_->Options;
    if (options.EditMode == mode)
        return;
    options.EditMode = mode;
    for (int i = 0; i < mnEditMode->Items()->Count(); ++i)
        mnEditMode->Items()->Items(i)->SetChecked(kEditModes[i] == mode);
    btnEditMode->SetCaption(EditModeCaption(mode));
}

TColumnAlignedBar TStudioIdentification::columnAlignedBar() const
{
    TShellList* list = window_.cFileView;
    std::array<int, 12> widths {};
    for (int c = 0; c < int(widths.size()); ++c)
        widths[size_t(c)] = list->ColumnHidden(c) ? 0 : list->ColumnWidth(c);
    return AlignFieldPanels(widths, btnEditMode->Widget()->width(), widths[size_t(kColYear)]);
}

void TStudioIdentification::placeTopFields(const TColumnAlignedBar& bar)
{
    if (btnEditsBottom->Tag == 1)
        return;
    const int height = pnlEdits->Widget()->height();
    // The list's columns start inside its frame.
    QHeaderView* header = window_.cFileView->ReportView()->header();
    const int shift = header->mapTo(window_.Widget(), QPoint()).x()
        - pnlEdits->ClientWidget()->parentWidget()->mapTo(window_.Widget(), QPoint()).x();
    const std::array<vcl::TPanel*, 6> panels {pnlETrack, pnlETitle, pnlEArtist,
                                              pnlEAlbum, pnlEYear,  pnlEGenre};
    for (size_t f = 0; f < panels.size(); ++f)
        setPlace(panels[f], bar.Fields[f], height, shift);
    setPlace(btnEditMode, {bar.EditAlbumButtonLeft, btnEditMode->Widget()->width()}, height, shift);
    TfZorvane& w = window_;
    const TFieldEditPlaces edits = PlaceFieldEdits(bar, w.btnEditMyGenres->Widget()->width());
    setPlace(w.eTrack, edits.Track, height);
    setPlace(w.eTitle, edits.Title, height);
    setPlace(w.eArtist, edits.Artist, height);
    setPlace(w.eAlbum, edits.Album, height);
    setPlace(w.eYear, edits.Year, height);
    setPlace(w.cbMyGenres, edits.MyGenres, height);
    setPlace(w.cbGenre, edits.GenreList, height);
    setPlace(w.eGenre, edits.GenreEdit, height);
    setPlace(w.btnEditMyGenres, edits.EditGenres, height);
    const TFieldPanelPlace& last = bar.Fields.back();
    pnlEdits->SetRange(shift + last.Left + last.Width, height);
    // The strip scrolls with the list's columns.
    auto* area = qobject_cast<QAbstractScrollArea*>(pnlEdits->Widget());
    const int scrolled = header->offset();
    if (area && area->horizontalScrollBar()->value() != scrolled)
        area->horizontalScrollBar()->setValue(scrolled);
}

void TStudioIdentification::MoveEditFields(bool bottom)
{
    TfZorvane& w = window_;
    struct TMove {
        vcl::TControl* Control;
        vcl::TPanel* Top;
        vcl::TPanel* Bottom;
    };
    const TMove moves[] = {
        {w.eTrack, pnlETrack, pnlETrack2},
        {w.eTitle, pnlETitle, pnlETitle2},
        {w.eArtist, pnlEArtist, pnlEArtist2},
        {w.eAlbum, pnlEAlbum, pnlEAlbum2},
        {w.eYear, pnlEYear, pnlEYear2},
        {w.eGenre, pnlEGenre, pnlEGenre2},
        {w.cbGenre, pnlEGenre, pnlEGenre2},
        {w.cbMyGenres, pnlEGenre, pnlEGenre2},
        {w.btnEditMyGenres, pnlEGenre, pnlEGenre2},
        {btnEditMode, nullptr, pnlETitle2},
    };
    for (const TMove& move : moves) {
        vcl::TWinControl* target = pnlEdits;
        if (bottom)
            target = move.Bottom;
        else if (move.Top)
            target = move.Top;
        QWidget* widget = move.Control->Widget();
        if (move.Control->Parent() == target)
            continue;
        // Out of the line that holds it (the tag pane's or the bottom panel's), if any. A tag
        // pane line keeps its labels and lock pictures together at its left.
        if (vcl::TWinControl* from = move.Control->Parent())
            if (QBoxLayout* line = lineHolding(from->ClientWidget()->layout(), widget)) {
                line->removeWidget(widget);
                if (from == w.pnlTagEdit && line->count() > 0
                    && !line->itemAt(line->count() - 1)->spacerItem())
                    line->addStretch(1);
            }
        move.Control->SetParent(target);
        if (bottom) {
            // The genre edit and the list box share the panel with the personal box and "E".
            const bool stretches = move.Control != w.btnEditMyGenres && move.Control != btnEditMode;
            static_cast<QBoxLayout*>(target->Widget()->layout())->addWidget(widget, stretches ? 1 : 0);
        }
        widget->show();
    }
    if (bottom) {
        w.eYear->Widget()->setFixedWidth(kBottomYearWidth);
        return;
    }
    w.eYear->Widget()->setMinimumWidth(0);
    w.eYear->Widget()->setMaximumWidth(QWIDGETSIZE_MAX);
    // Stacked: the genre edit over the list box over the personal box, "E" beside them.
    w.cbMyGenres->Widget()->lower();
    w.eGenre->Widget()->raise();
    placeTopFields(columnAlignedBar());
}
