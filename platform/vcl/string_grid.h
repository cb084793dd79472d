#pragma once

// The class library's string grid on QTableWidget: ColCount x RowCount cells of text, the first
// FixedRows rows and FixedCols columns fixed (headers: never selected, drawn in FixedColor), one
// current cell. With DefaultDrawing off every cell is drawn by OnDrawCell on a picture of the
// cell alone; OnSelectCell may refuse a cell before it becomes current. Main thread only.

#include "platform/vcl/controls.h"
#include "platform/vcl/graphics.h"

#include <QImage>

#include <functional>

class QTableWidget;

namespace vcl {

class TCanvas;
class TStringGrid;

// The state bits a cell is drawn in.
enum TGridDrawState : int { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
// Draws cell (col, row) onto `canvas`, a picture of the cell alone: `rect` is the whole cell.
using TDrawCellEvent = std::function<void(TStringGrid* sender, int col, int row, TCanvas& canvas,
                                          const TRect& rect, int state)>;
// Asked before (col, row) becomes the current cell; clearing canSelect refuses it.
using TSelectCellEvent = std::function<void(TStringGrid* sender, int col, int row, bool& canSelect)>;

class TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TComponent* owner);

    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int height);
    void SetColWidth(int col, int width);

    // Empty outside the grid; writes outside it do nothing.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);

    // The current cell (-1 when none). Setting it asks OnSelectCell; a fixed cell or one outside
    // the grid is never current. False when the cell did not become current.
    int Col() const;
    int Row() const;
    bool SetCurrent(int col, int row);

    TColor Color = clWhite;
    TColor FixedColor = clSilver;
    bool DefaultDrawing = true;
    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    // After the current cell changed (by the user or SetCurrent).
    TNotifyEvent OnChangeCell;

    // The picture OnDrawCell draws for the cell at its shown size, in the state it is shown in
    // (for checks); a null picture outside the grid or with default drawing.
    QImage DrawCellImage(int col, int row);
    void Invalidate();
    QTableWidget* Table() const;

private:
    class Delegate;
    QImage drawCell(int col, int row, const QSize& size, int state);
    int stateOf(int col, int row) const;
    void updateFixed();

    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int rowHeight_ = 20;
    bool selecting_ = false;
};

}  // namespace vcl
