/*
 * Runs the string grid through its owner's callbacks, one that may refuse a cell and one that
 * paints it. The first test writes and reads cells, then moves the current cell and records which
 * moves reached the owner. The second installs a painter, makes a cell current and checks the
 * colours twice, in pictures of single cells and in a grab of the shown table, so both ways of
 * drawing must agree.
 */
#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/string_grid.h"

#include <gtest/gtest.h>

#include <QTableWidget>

namespace {

using namespace vcl;

// Cells keep their texts; the fixed row and column never become current, nor does a cell the
// owner refuses; a cell outside the grid is neither read nor written.
TEST(StringGrid, CellsAndTheCurrentCellAskTheOwner)
{
    TForm form(nullptr);
    auto* grid = new TStringGrid(&form);
    grid->SetParent(&form);
    grid->SetColCount(3);
    grid->SetRowCount(4);
    grid->SetCell(0, 0, QStringLiteral("Function"));
    grid->SetCell(2, 3, QStringLiteral("16464"));
    // Columns run from 0 to 2, so this write has no cell to go to and is dropped; the read below
    // gives an empty text.
    grid->SetCell(3, 0, QStringLiteral("outside"));
    EXPECT_EQ(grid->Cell(0, 0), QStringLiteral("Function"));
    EXPECT_EQ(grid->Cell(2, 3), QStringLiteral("16464"));
    EXPECT_EQ(grid->Cell(1, 1), QString());
    EXPECT_EQ(grid->Cell(3, 0), QString());

    std::vector<std::pair<int, int>> asked;
    int changes = 0;
    grid->OnSelectCell = [&](TStringGrid*, int col, int row, bool& canSelect) {
        asked.emplace_back(col, row);
        canSelect = row != 2;
    };
    grid->OnChangeCell = [&](TComponent*) { ++changes; };
    struct Case {
        int col, row;
        bool becomes;
    };
    for (const Case& c : {Case {1, 1, true}, Case {0, 1, false}, Case {1, 0, false}, Case {2, 2, false},
                          Case {2, 3, true}, Case {3, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        // Kept because a refused move must leave the current cell as it was.
        const int col = grid->Col(), row = grid->Row();
        EXPECT_EQ(grid->SetCurrent(c.col, c.row), c.becomes);
        EXPECT_EQ(grid->Col(), c.becomes ? c.col : col);
        EXPECT_EQ(grid->Row(), c.becomes ? c.row : row);
    }
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>> {{1, 1}, {2, 2}, {2, 3}}))
        << "fixed cells are not even asked";
    EXPECT_EQ(changes, 2);
}

// With default drawing off the owner draws every cell, in the state the grid shows it in, and
// the grid shows that picture.
TEST(StringGrid, OwnerDrawnCellsShowWhatTheOwnerDrew)
{
    TForm form(nullptr);
    form.SetClientSize(300, 200);
    auto* grid = new TStringGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(0, 0, 300, 200);
    grid->SetColCount(2);
    grid->SetRowCount(3);
    grid->DefaultDrawing = false;
    grid->OnDrawCell = [](TStringGrid* sender, int, int, TCanvas& canvas, const TRect& rect, int state) {
        // Fixed is tested before selected, so a fixed cell keeps its colour whatever else its
        // state holds. The colours are read from the grid at drawing time, so they can be set
        // after the handler.
        canvas.Brush.Color = state & gdFixed ? sender->FixedColor
            : state & gdSelected             ? clBlue
                                             : sender->Color;
        canvas.FillRect(rect);
    };
    grid->FixedColor = clRed;
    grid->Color = clGreen;
    // The state handed to the owner depends on the current cell, so the cell is chosen before
    // anything is drawn.
    ASSERT_TRUE(grid->SetCurrent(1, 2));
    EXPECT_EQ(grid->DrawCellImage(0, 1).pixelColor(3, 3), ToQColor(clRed));
    EXPECT_EQ(grid->DrawCellImage(1, 0).pixelColor(3, 3), ToQColor(clRed));
    EXPECT_EQ(grid->DrawCellImage(1, 1).pixelColor(3, 3), ToQColor(clGreen));
    EXPECT_EQ(grid->DrawCellImage(1, 2).pixelColor(3, 3), ToQColor(clBlue));
    EXPECT_EQ(grid->DrawCellImage(2, 0), QImage()) << "no cell there";

    form.Show();
    QTableWidget* table = grid->Table();
    const QImage shown = table->viewport()->grab().toImage();
    // Samples the centre of a cell, away from the lines between cells. Positions are relative to
    // the viewport, as is the grabbed picture.
    const auto middle = [&](int col, int row) {
        return shown.pixelColor(table->columnViewportPosition(col) + table->columnWidth(col) / 2,
                                table->rowViewportPosition(row) + table->rowHeight(row) / 2);
    };
    EXPECT_EQ(middle(0, 1), ToQColor(clRed));
    EXPECT_EQ(middle(1, 1), ToQColor(clGreen));
    EXPECT_EQ(middle(1, 2), ToQColor(clBlue));
}

}  // namespace
