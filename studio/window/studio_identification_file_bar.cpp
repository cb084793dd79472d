// The file bar over the list (barFiles): band 0 the file filter bar (the name filter, the jump
// boxes and the view filters), band 1 the source bar, band 2 the tag edits (when at the top),
// band 3 the copy text bar. The panels of bands 2 and 3 stand over the list columns of their
// fields; the column timer keeps them there while the columns change.

#include "studio/window/studio_glyphs.h"
#include "studio/window/studio_identification.h"

#include "foundation/gui/shell_list.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/tool_bars.h"
#include "studio/rows/file_row.h"
#include "studio/rows/studio_tabs.h"
#include "studio/window/studio_bar_button.h"
#include "studio/window/studio_editing.h"
#include "studio/window/studio_window.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace {

// Stacks the bands over the file list and keeps the copy text panels aligned with the list's
// columns. buildFileBar creates the widgets once; after that a timer reads the column places
// afresh every 200 ms, positions the top edits through placeTopFields and then sets the copy
// panels' geometry itself. applyFileBarBands decides which bands show and whether the timer runs.
// A field's index in kCopyBars also selects its panel and buttons and is what the click handlers
// receive, so the table's order must stay as it is. Clicks change the rows first and then call
// ShowFocusedItem.
constexpr int kColAdjustMs = 200;

// Describes one field's copy panel. Panel and Field supply names and hints while the bar is built,
// and Row is turned into a field bit when the user info is removed.
struct TCopyBarEntry {
    const char* Panel;
    const char* Field;  // for the buttons' names and hints
    TRowField Row;
    int Column;
    bool UseForAll;  // the field has a use-for-all button
};

// Indexed as the source rules count fields: track, title, artist, album, year, genre.
constexpr TCopyBarEntry kCopyBars[] = {
    {"pnlCopyTrack", "Track", TRowField::Track, kColTrack, false},
    {"pnlCopyTitle", "Title", TRowField::Title, kColTitle, false},
    {"pnlCopyArtist", "Artist", TRowField::Artist, kColArtist, true},
    {"pnlCopyAlbum", "Album", TRowField::Album, kColAlbum, true},
    {"pnlCopyYear", "Year", TRowField::Year, kColYear, true},
    {"pnlCopyGenre", "Genre", TRowField::Genre, kColGenre, true},
};

// The panel must already have a box layout, since the cast is unchecked. Callers therefore create
// the line before asking for a button.
vcl::TSpeedButton* copyBarButton(vcl::TComponent* owner, vcl::TPanel* panel, const QString& name,
                                 QStyle::StandardPixmap glyph, const QString& hint)
{
    auto* layout = static_cast<QBoxLayout*>(panel->Widget()->layout());
    vcl::TSpeedButton* button = StudioBarButton(owner, layout, panel, "", "", "");
    button->Name = name;
    button->SetHint(hint);
    SetStudioGlyph(button->Button(), glyph);
    return button;
}

}  // namespace

// Expects parent to have a layout and the window's cbArtists to stand in its bar already. The copy
// text bar is built before the edit bar, although it is shown below it, because buildEditBar uses
// its widgets.
void TStudioIdentification::buildFileBar(vcl::TPanel* parent)
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    barFiles = new vcl::TPanel(owner);
    barFiles->Name = QStringLiteral("barFiles");
    barFiles->SetParent(parent);
    auto* bands = new QVBoxLayout(barFiles->Widget());
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(2);
    parent->Widget()->layout()->addWidget(barFiles->Widget());

    // Band 0: the window's bar of the name filter, the jump boxes and the view filters moves in.
    pnlFileFilterBar = static_cast<vcl::TPanel*>(window_.cbArtists->Parent());
    // The old layout must let go of the bar before it changes parent, or two layouts would claim
    // the same widget.
    if (auto* holder = qobject_cast<QBoxLayout*>(pnlFileFilterBar->Parent()->Widget()->layout()))
        holder->removeWidget(pnlFileFilterBar->Widget());
    pnlFileFilterBar->SetParent(barFiles);
    bands->addWidget(pnlFileFilterBar->Widget());

    // Band 1: the source bar.
    buildSourceBar(barFiles);

    // Band 3: the copy text bar. Its panels are placed by the column timer, not by a layout.
    pnlCopyText = new vcl::TPanel(owner);
    pnlCopyText->Name = QStringLiteral("pnlCopyText");
    pnlCopyText->SetParent(barFiles);
    bands->addWidget(pnlCopyText->Widget());
    // Collects the tallest line. The copy panels are placed by hand, so pnlCopyText has no layout
    // that could work out its height.
    int barHeight = 0;
    for (size_t f = 0; f < std::size(kCopyBars); ++f) {
        const TCopyBarEntry& entry = kCopyBars[f];
        auto* panel = new vcl::TPanel(owner);
        panel->Name = QLatin1String(entry.Panel);
        panel->SetParent(pnlCopyText);
        auto* line = new QHBoxLayout(panel->Widget());
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(1);
        const QString field = QLatin1String(entry.Field);
        // Track and title have no such button, so their places in UseForAllButtons are not set
        // here.
        if (entry.UseForAll) {
            vcl::TSpeedButton* use
                = copyBarButton(owner, panel, QStringLiteral("btnUseForAll") + field, QStyle::SP_ArrowDown,
                                QStringLiteral("Use the %1 field's text for all files").arg(field.toLower()));
            // The index is captured by value, so each button keeps its own field after the loop
            // has moved on.
            use->OnClick = [this, f](vcl::TComponent*) { copyBarUseForAll(int(f)); };
            UseForAllButtons[f] = use;
        }
        vcl::TSpeedButton* release
            = copyBarButton(owner, panel, QStringLiteral("btnRemoveUserInfo") + field,
                            QStyle::SP_DialogResetButton, QStringLiteral("Remove User Info (%1)").arg(field));
        release->OnClick = [this, f](vcl::TComponent*) { copyBarRemoveUserInfo(int(f)); };
        RemoveUserInfoButtons[f] = release;
        line->addStretch(1);
        CopyPanels[f] = panel;
        barHeight = std::max(barHeight, line->sizeHint().height());
    }
    // The all-fields bar, after the field panels.
    pnlCopyAll = new vcl::TPanel(owner);
    pnlCopyAll->Name = QStringLiteral("pnlCopyAll");
    pnlCopyAll->SetParent(pnlCopyText);
    auto* allLine = new QHBoxLayout(pnlCopyAll->Widget());
    allLine->setContentsMargins(0, 0, 0, 0);
    allLine->setSpacing(1);
    btnUseAllFieldsForAll
        = copyBarButton(owner, pnlCopyAll, QStringLiteral("btnUseAllFieldsForAll"), QStyle::SP_ArrowDown,
                        QStringLiteral("Use the artist, album, year and genre fields' texts for all files"));
    btnUseAllFieldsForSelected
        = copyBarButton(owner, pnlCopyAll, QStringLiteral("btnUseAllFieldsForSelected"),
                        QStyle::SP_DialogApplyButton, QStringLiteral("Use for Selected"));
    for (vcl::TSpeedButton* button : {btnUseAllFieldsForAll, btnUseAllFieldsForSelected})
        button->OnClick = [this](vcl::TComponent*) { btnUseAllFieldsClick(); };
    // No layout sizes this panel, and the timer reads its width when placing it, so it takes its
    // natural size here.
    pnlCopyAll->Widget()->adjustSize();
    pnlCopyAll->SetVisible(false);
    // The copy option stands where the title's "Edit Album" button ends the title panel.
    pnlCopyOptions = new vcl::TPanel(owner);
    pnlCopyOptions->Name = QStringLiteral("pnlCopyOptions");
    pnlCopyOptions->SetParent(pnlCopyText);
    auto* optionLine = new QHBoxLayout(pnlCopyOptions->Widget());
    optionLine->setContentsMargins(0, 0, 0, 0);
    mnCopyTextOptions = new vcl::TPopupMenu(owner);
    mnCopyTextOptions->Name = QStringLiteral("mnCopyTextOptions");
    for (const bool allItem : {true, false}) {
        auto* item = new vcl::TMenuItem(owner);
        item->SetCaption(allItem ? QStringLiteral("All") : QStringLiteral("Similar"));
        item->OnClick = [this, allItem](vcl::TComponent*) { panel_.CopyTextClick(allItem); };
        mnCopyTextOptions->Items()->Add(item);
        // The binding keeps a pointer to the flag, not its value, so each call reads the current
        // state. panel_ must therefore outlive menuBindings_.
        const bool* state = allItem ? &panel_.State.CopyTextAll : &panel_.State.CopyTextSimilar;
        menuBindings_.push_back({item, [state] { return *state; }});
    }
    btnCopyTextOptions = new vcl::TToolButton(owner);
    btnCopyTextOptions->Name = QStringLiteral("btnCopyTextOptions");
    btnCopyTextOptions->SetStyle(vcl::tbsDropDown);
    btnCopyTextOptions->DropdownMenu = mnCopyTextOptions;
    btnCopyTextOptions->SetHint(QStringLiteral("Which rows Remove User Info reaches"));
    btnCopyTextOptions->SetShowHint(true);
    btnCopyTextOptions->SetParent(pnlCopyOptions);
    btnCopyTextOptions->OnClick = [this](vcl::TComponent*) { btnCopyTextOptions->DropDown(); };
    optionLine->addWidget(btnCopyTextOptions->Widget());
    // Wide enough for either caption.
    int optionWidth = 0;
    // Each caption is set in turn just to measure the button. It is left on "All" until
    // applyFileBarBands sets the caption that matches the state.
    for (const QString& caption : {QStringLiteral("Similar"), QStringLiteral("All")}) {
        btnCopyTextOptions->SetCaption(caption);
        optionWidth = std::max(optionWidth, btnCopyTextOptions->Widget()->sizeHint().width());
    }
    // A fixed width keeps the button from changing size with its caption. buildEditBar may widen
    // it further to match the edit mode button.
    btnCopyTextOptions->Widget()->setFixedWidth(optionWidth);
    barHeight = std::max(barHeight, optionLine->sizeHint().height());
    pnlCopyText->Widget()->setFixedHeight(barHeight);

    // Inserts its strip before pnlCopyText and reads the copy option's width, so both must exist
    // by now. That is how the band built last ends up third.
    buildEditBar(barFiles);

    tmColAdjust = new vcl::TTimer(owner);
    tmColAdjust->Name = QStringLiteral("tmColAdjust");
    tmColAdjust->SetInterval(kColAdjustMs);
    tmColAdjust->SetOnTimer([this](vcl::TComponent*) { tmColAdjustTimer(); });
}

// Polls the columns instead of reacting to their changes, so a resized, hidden or scrolled column
// is followed at the next tick.
void TStudioIdentification::tmColAdjustTimer()
{
    if (window_.Tab() != kTabEditTags)
        return;
    // One computed bar serves both bands, so the edits and the copy panels below them agree within
    // a tick.
    const TColumnAlignedBar bar = columnAlignedBar();
    placeTopFields(bar);
    const int optionWidth = pnlCopyOptions->Widget()->width();
    const int height = pnlCopyText->Widget()->height();
    // The bar scrolls with the list's columns.
    const int scrolled = -window_.cFileView->ReportView()->header()->offset();
    // Band 2 scrolls its strip, but here each panel is shifted. With the list scrolled by 120, a
    // field whose Left is 300 gets its panel at 180. Unchanged geometry is left alone, which
    // spares needless layout work on each tick.
    for (size_t f = 0; f < CopyPanels.size(); ++f) {
        const QRect place(scrolled + bar.Fields[f].Left, 0, bar.Fields[f].Width, height);
        if (CopyPanels[f]->Widget()->geometry() != place)
            CopyPanels[f]->Widget()->setGeometry(place);
    }
    const QRect option(scrolled + bar.EditAlbumButtonLeft, 0, optionWidth, height);
    if (pnlCopyOptions->Widget()->geometry() != option)
        pnlCopyOptions->Widget()->setGeometry(option);
    // Starts at the right edge of the last field, genre. With Left 700, width 100 and the list
    // scrolled by 120, that is 680.
    const QRect all(scrolled + bar.Fields.back().Left + bar.Fields.back().Width, 0,
                    pnlCopyAll->Widget()->width(), height);
    if (pnlCopyAll->Widget()->geometry() != all)
        pnlCopyAll->Widget()->setGeometry(all);
}

// Reads the Tag of btnEditsBottom, so the bottom panel has to be built before the first call.
// btnEditsBottomClick calls applyExpertLayout only after updating that Tag.
void TStudioIdentification::applyFileBarBands(const TExpertLayout& layout)
{
    pnlFileFilterBar->SetVisible(layout.FileFilterBand);
    pnlCopyText->SetVisible(layout.CopyTextBand);
    // Depends only on where the fields are, whereas the filter and copy bands follow the layout
    // passed in.
    pnlEdits->SetVisible(btnEditsBottom->Tag != 1);
    btnCopyTextOptions->SetCaption(panel_.State.CopyTextAll ? QStringLiteral("All")
                                                            : QStringLiteral("Similar"));
    // The copy panels follow the columns only while the fields are at the top.
    tmColAdjust->SetEnabled(btnEditsBottom->Tag != 1);
}

void TStudioIdentification::copyBarUseForAll(int field)
{
    // Indexed like kCopyBars, so field 3 gives ufAlbum. The zeros stand for track and title, which
    // have no use-for-all button to send their index.
    static constexpr unsigned kUseFields[] = {0, 0, ufArtist, ufAlbum, ufYear, ufGenre};
    useFieldsForRows(kUseFields[field]);
}

void TStudioIdentification::btnUseAllFieldsClick()
{
    useFieldsForRows(ufAll);
}

// Shared by the single-field and all-fields buttons, which differ only in the mask they pass.
void TStudioIdentification::useFieldsForRows(unsigned fields)
{
    TEditTexts edits;
    // Gathers the texts of all the fields, whatever the mask; fields then tells UseFieldForRows
    // which of them to use. The cast relies on TEditField counting from 0 in the order of the
    // edits array.
    for (int f = 0; f < kEditFieldCount; ++f)
        edits[size_t(f)] = window_.editing_->FieldText(TEditField(f));
    window_.rows_->UseFieldForRows(fields, false, edits);
    window_.ShowFocusedItem();
}

// Translates the panel's index into the row field's bit. Unlike the use-for-all path it needs no
// texts from the edits, so it works for track and title as well.
void TStudioIdentification::copyBarRemoveUserInfo(int field)
{
    window_.rows_->UnlockFields(nullptr, FixedBit(kCopyBars[field].Row));
    window_.ShowFocusedItem();
}
