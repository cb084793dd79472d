/*
 * Arranges a list of names in columns, filled from top to bottom, and shows them in a black modal
 * window centred over the theater. ShowPowerSelection keeps the names, computes the layout from
 * the font's cell size and the theater's free space, and sizes the window to match. Each repaint
 * then goes through PaintNames, which relies on the stored names and layout belonging together.
 */
#include "theater/dialogs/power_selection.h"

#include "drawing/text_output.h"
#include "foundation/process/languages.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "theater/dialogs/theater_dialog_services.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

constexpr int kMarginX = 12;
constexpr int kMarginY = 10;

}  // namespace

// For 10 names, 150 x 20 cells and 1000 x 80 available: 4 rows, 3 columns holding 4, 4 and 2
// names, and a picture of 450 x 100, margins included.
TPowerSelectionLayout LayoutPowerSelection(int nameCount, int cellWidth, int cellHeight, int availableWidth,
                                           int availableHeight)
{
    TPowerSelectionLayout layout;
    // Leaves an empty layout and keeps the division below from meeting a zero cell height.
    if (nameCount <= 0 || cellWidth <= 0 || cellHeight <= 0)
        return layout;
    layout.Rows = std::max(1, std::min(availableHeight / cellHeight, nameCount));
    const int columns = (nameCount + layout.Rows - 1) / layout.Rows;
    for (int column = 0; column < columns; ++column)
        layout.ColumnCounts.push_back(std::min(layout.Rows, nameCount - column * layout.Rows));
    layout.PictureWidth = std::min(columns * cellWidth, std::max(0, availableWidth));
    layout.PictureHeight = layout.Rows * cellHeight + 2 * kMarginY;
    return layout;
}

TfPowerSelection::TfPowerSelection(vcl::TComponent* owner, TTheaterDialogServices& services)
    : TForm(owner, QStringLiteral("TfPowerSelection")), services_(services)
{
    Name = QStringLiteral("fPowerSelection");
    SetCaption(QStringLiteral("Power Selection"));
    SetColor(vcl::clBlack);
    btnClose = new vcl::TButton(this);
    btnClose->SetParent(this);
    btnClose->SetCaption(QStringLiteral("Close"));
    btnClose->ModalResult = vcl::mrOk;
    pbNames = new vcl::TPaintBox(this);
    pbNames->SetParent(this);
    pbNames->OnPaint = [this](vcl::TComponent*) { PaintNames(pbNames->Canvas()); };
    btnClose->Name = QStringLiteral("btnClose");
    pbNames->Name = QStringLiteral("pbNames");
    if (gControlTextChanger)
        gControlTextChanger->TranslateComponent(this, QStringLiteral("pws_"));
}

// The width of a fixed sample string, not of the longest name; PaintNames elides what doesn't fit.
int TfPowerSelection::CellWidth() const
{
    return QFontMetrics(Font.ToQFont()).horizontalAdvance(QStringLiteral("afy8arc38apaafdsaAFD"));
}

int TfPowerSelection::CellHeight() const
{
    // Adds a fifth for line spacing and truncates: a font height of 16 gives 19.
    return int(1.2 * QFontMetrics(Font.ToQFont()).height());
}

void TfPowerSelection::ShowPowerSelection(const QStringList& names)
{
    if (names.isEmpty())
        return;
    names_ = names;
    const vcl::TPoint client = services_.TheaterClientSize();
    const int availableWidth = client.x() - 48;
    // A 768 high client area with a 100 high bottom panel leaves 768 - 200 - 48 = 520.
    const int availableHeight = client.y() - 2 * services_.BottomPanelHeight() - 48;
    layout_
        = LayoutPowerSelection(int(names.size()), CellWidth(), CellHeight(), availableWidth, availableHeight);
    const int buttonHeight = 26;
    SetClientSize(layout_.PictureWidth + 4, layout_.PictureHeight + 4 + buttonHeight + 8);
    pbNames->SetBounds(2, 2, layout_.PictureWidth, layout_.PictureHeight);
    pbNames->Invalidate();
    btnClose->SetBounds((ClientWidth() - 80) / 2, ClientHeight() - buttonHeight - 4, 80, buttonHeight);
    const vcl::TRect theater = services_.TheaterBoundsRect();
    // Must follow SetClientSize, since it centres the window by its resulting outer size.
    SetBounds(theater.Left + (theater.Width() - Width()) / 2, theater.Top + (theater.Height() - Height()) / 2,
              Width(), Height());
    ShowModal();
}

// The index runs on across columns: with counts 4, 4 and 2 the second column starts at name 4.
void TfPowerSelection::PaintNames(vcl::TCanvas& canvas) const
{
    canvas.Brush.Color = vcl::clBlack;
    canvas.FillRect(vcl::Bounds(0, 0, layout_.PictureWidth, layout_.PictureHeight));
    canvas.Font = Font;
    canvas.Font.Color = vcl::clWhite;
    const int cellWidth = CellWidth();
    const int cellHeight = CellHeight();
    int index = 0;
    for (size_t column = 0; column < layout_.ColumnCounts.size(); ++column) {
        for (int row = 0; row < layout_.ColumnCounts[column]; ++row, ++index) {
            // The 12 taken off matches kMarginX, so a name ends at its cell's right edge.
            TextOutElided(canvas, kMarginX + int(column) * cellWidth, kMarginY + row * cellHeight, true,
                          false, cellWidth - 12, names_.value(index));
        }
    }
}
