/*
 * Keeps a grid of texts in a QTableWidget whose headers are hidden; fixed rows and columns are
 * ordinary cells at the top and left that refuse selection. Cells are painted by the delegate,
 * which leaves them to Qt or shows the picture drawCell gets from OnDrawCell, and DrawCellImage
 * uses that same route. A move of the current cell passes through the currentCellChanged handler,
 * which can undo it. Positions are column first here and row first in Qt, so arguments swap where
 * the two meet.
 */
#include "platform/vcl/string_grid.h"

#include "platform/vcl/canvas.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace vcl {

// Hands each cell to OnDrawCell, on a picture of the cell, while default drawing is off.
class TStringGrid::Delegate : public QStyledItemDelegate {
public:
    // A view does not own its item delegate, so making the table its parent is what frees it.
    explicit Delegate(TStringGrid& grid) : QStyledItemDelegate(grid.Table()), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (grid_.DefaultDrawing || !grid_.OnDrawCell) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Qt's own painting is skipped entirely, selection highlight included, so the handler has
        // to show selection and focus from the state it receives.
        painter->drawImage(option.rect.topLeft(),
                           grid_.drawCell(index.column(), index.row(), option.rect.size(),
                                          grid_.stateOf(index.column(), index.row())));
    }

private:
    TStringGrid& grid_;
};

TStringGrid::TStringGrid(TComponent* owner) : TWinControl(owner, new QTableWidget)
{
    QTableWidget* table = Table();
    table->setItemDelegate(new Delegate(*this));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setDefaultSectionSize(rowHeight_);
    QObject::connect(table, &QTableWidget::currentCellChanged, table,
                     [this](int row, int col, int oldRow, int oldCol) {
                         // Set while the handler moves back to the old cell, which emits this same
                         // signal again.
                         if (selecting_)
                             return;
                         // A fixed cell is refused without asking OnSelectCell; for other cells
                         // the handler can refuse by clearing canSelect.
                         bool canSelect = row >= fixedRows_ && col >= fixedCols_;
                         if (canSelect && OnSelectCell)
                             OnSelectCell(this, col, row, canSelect);
                         if (!canSelect) {
                             // Back to the cell that was current, without asking again.
                             selecting_ = true;
                             // If no cell was current before, both old values are -1 and the grid
                             // returns to having none.
                             Table()->setCurrentCell(oldRow, oldCol);
                             selecting_ = false;
                             return;
                         }
                         if (OnChangeCell)
                             OnChangeCell(this);
                     });
}

QTableWidget* TStringGrid::Table() const
{
    return static_cast<QTableWidget*>(widget_.data());
}

int TStringGrid::ColCount() const
{
    return Table() ? Table()->columnCount() : 0;
}

void TStringGrid::SetColCount(int count)
{
    if (Table())
        Table()->setColumnCount(std::max(count, 0));
    updateFixed();
}

int TStringGrid::RowCount() const
{
    return Table() ? Table()->rowCount() : 0;
}

void TStringGrid::SetRowCount(int count)
{
    if (Table())
        Table()->setRowCount(std::max(count, 0));
    updateFixed();
}

void TStringGrid::SetFixedCols(int count)
{
    fixedCols_ = std::max(count, 0);
    updateFixed();
}

void TStringGrid::SetFixedRows(int count)
{
    fixedRows_ = std::max(count, 0);
    updateFixed();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    rowHeight_ = std::max(height, 1);
    if (Table())
        Table()->verticalHeader()->setDefaultSectionSize(rowHeight_);
}

void TStringGrid::SetColWidth(int col, int width)
{
    if (Table())
        Table()->setColumnWidth(col, width);
}

QString TStringGrid::Cell(int col, int row) const
{
    const QTableWidgetItem* item = Table() ? Table()->item(row, col) : nullptr;
    return item ? item->text() : QString();
}

void TStringGrid::SetCell(int col, int row, const QString& text)
{
    if (!Table() || col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return;
    // Items are created on the first write; a cell never written has none and reads as an empty
    // string.
    if (QTableWidgetItem* item = Table()->item(row, col))
        item->setText(text);
    else
        Table()->setItem(row, col, new QTableWidgetItem(text));
    // A new item starts with Qt's default flags, which include selectable, so the fixed cells need
    // theirs set again.
    updateFixed();
}

int TStringGrid::Col() const
{
    return Table() ? Table()->currentColumn() : -1;
}

int TStringGrid::Row() const
{
    return Table() ? Table()->currentRow() : -1;
}

bool TStringGrid::SetCurrent(int col, int row)
{
    if (!Table() || col < fixedCols_ || row < fixedRows_ || col >= ColCount() || row >= RowCount())
        return false;
    Table()->setCurrentCell(row, col);
    // The position is read back because OnSelectCell may have refused the move during the call.
    return Col() == col && Row() == row;
}

QImage TStringGrid::DrawCellImage(int col, int row)
{
    if (DefaultDrawing || !OnDrawCell || !Table() || col < 0 || row < 0 || col >= ColCount()
        || row >= RowCount())
        return {};
    const QSize size(Table()->columnWidth(col), Table()->rowHeight(row));
    return drawCell(col, row, size, stateOf(col, row));
}

void TStringGrid::Invalidate()
{
    // The cells are painted on the viewport, so updating the table widget itself would not redraw
    // them.
    if (Table())
        Table()->viewport()->update();
}

QImage TStringGrid::drawCell(int col, int row, const QSize& size, int state)
{
    // A hidden column or row measures 0, and an image without pixels cannot be painted on, so each
    // side is at least 1.
    QImage cell(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_ARGB32);
    cell.fill(Qt::white);
    TCanvas canvas(&cell);
    OnDrawCell(this, col, row, canvas, Rect(0, 0, cell.width(), cell.height()), state);
    return cell;
}

int TStringGrid::stateOf(int col, int row) const
{
    // Fixed wins over selected, so a fixed cell never reports selection or focus.
    if (col < fixedCols_ || row < fixedRows_)
        return gdFixed;
    if (col == Col() && row == Row())
        return gdSelected | (Table()->hasFocus() ? gdFocused : 0);
    return 0;
}

void TStringGrid::updateFixed()
{
    // Fixed cells take no selection: the user's clicks never make them current.
    QTableWidget* table = Table();
    if (!table)
        return;
    // Cells without an item are passed over. The currentCellChanged handler still refuses them,
    // because it goes by position and not by flags.
    for (int row = 0; row < table->rowCount(); ++row)
        for (int col = 0; col < table->columnCount(); ++col)
            if (QTableWidgetItem* item = table->item(row, col))
                item->setFlags(row < fixedRows_ || col < fixedCols_
                                   ? Qt::ItemIsEnabled
                                   : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

}  // namespace vcl
