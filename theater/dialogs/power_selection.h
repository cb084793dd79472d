#pragma once

// TfPowerSelection: the names of all artists of the library in newspaper columns, white on
// black, shown modally over the theater. Main thread only.

#include "platform/vcl/forms.h"

#include <QStringList>

#include <vector>

class TTheaterDialogServices;

namespace vcl {
class TButton;
class TCanvas;
class TPaintBox;
}  // namespace vcl

// Where the names go: rows per column, the columns' name counts and the picture's width.
struct TPowerSelectionLayout {
    int Rows = 0;
    std::vector<int> ColumnCounts;
    int PictureWidth = 0;
    int PictureHeight = 0;
};

// At least one row, however low the theater (a row count of 0 would divide by zero), and no
// column holds more than Rows names, so that no name is painted below the picture: the
// columns are the names divided by the rows, rounded up.
TPowerSelectionLayout LayoutPowerSelection(int nameCount, int cellWidth, int cellHeight, int availableWidth,
                                           int availableHeight);

class TfPowerSelection : public vcl::TForm {
public:
    TfPowerSelection(vcl::TComponent* owner, TTheaterDialogServices& services);

    // Shows the names (sorted by the caller) modally; nothing for no names.
    void ShowPowerSelection(const QStringList& names);

    // The cell size on this window's canvas.
    int CellWidth() const;
    int CellHeight() const;
    const TPowerSelectionLayout& Layout() const { return layout_; }
    // The names last shown, in their columns' order.
    const QStringList& Names() const { return names_; }
    // Paints the names into the canvas as the layout places them.
    void PaintNames(vcl::TCanvas& canvas) const;

    vcl::TButton* btnClose;
    // The picture the names are painted on (PaintNames at every paint).
    vcl::TPaintBox* pbNames;

private:
    TTheaterDialogServices& services_;
    QStringList names_;
    TPowerSelectionLayout layout_;
};
