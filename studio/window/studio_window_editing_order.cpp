// "Preview Filename" of the Rename/Move tab, and the position menus of the rename and move
// boxes, whose order makes the file-name and subfolder patterns.

#include "studio/window/studio_window.h"

#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "studio/editing/file_naming.h"
#include "studio/window/studio_editing.h"

#include <QBoxLayout>
#include <QWidget>

namespace studio_editing_order {

// Gives the place of the box counted from 0, or -1 when it is not in the array. The menu handlers
// rely on the -1 when no box is set.
template <size_t N>
int indexOfBox(const std::array<std::pair<QChar, vcl::TCheckBox*>, N>& boxes, const vcl::TCheckBox* box)
{
    for (size_t i = 0; i < N; ++i)
        if (boxes[i].second == box)
            return int(i);
    return -1;
}

// The boxes in their present order, the form in which layOutBoxes takes them.
template <size_t N>
std::vector<vcl::TCheckBox*> boxesOf(const std::array<std::pair<QChar, vcl::TCheckBox*>, N>& boxes)
{
    std::vector<vcl::TCheckBox*> out;
    for (const auto& [code, box] : boxes)
        out.push_back(box);
    return out;
}

template <size_t N>
std::vector<QChar> codesOf(const std::array<std::pair<QChar, vcl::TCheckBox*>, N>& boxes)
{
    std::vector<QChar> out;
    for (const auto& [code, box] : boxes)
        out.push_back(code);
    return out;
}

// "1. Position" ... as items named <prefix>1st ... with their position (from 0) as Tag.
vcl::TPopupMenu* positionMenu(vcl::TComponent* owner, const char* name, const char* prefix, int count)
{
    // There are five names, so count may be 5 at most; a sixth box in either array needs another
    // entry here.
    static const char* const kOrdinals[] = {"1st", "2nd", "3rd", "4th", "5th"};
    auto* menu = new vcl::TPopupMenu(owner);
    menu->Name = QLatin1String(name);
    // For i = 2 and the prefix "mnRename" the item is named mnRename3rd, reads "3. Position" and
    // has Tag 2. The click handlers use the Tag as the index to move the box to.
    for (int i = 0; i < count; ++i) {
        auto* item = new vcl::TMenuItem(menu);
        item->Name = QLatin1String(prefix) + QLatin1String(kOrdinals[i]);
        item->SetCaption(QString::number(i + 1) + QStringLiteral(". Position"));
        item->Tag = i;
        menu->Items()->Add(item);
    }
    return menu;
}

}  // namespace studio_editing_order

using namespace studio_editing_order;

// Tells whether the list shows the new names: on Rename/Move while the preview button is on, on
// Edit Tags while files are to be renamed, and on no other tab. The null test allows calls before
// buildPaneCommands has made the button.
bool TfZorvane::PreviewMode() const
{
    return (tab_ == kTabRenameMove && btnShowRenameInfo && btnShowRenameInfo->Tag == 1)
        || (tab_ == kTabEditTags && cbRenameFiles->Checked());
}

void TfZorvane::btnShowRenameInfoClick()
{
    // The Tag holds the on/off state that PreviewMode reads, so it must change before the names
    // are computed again.
    btnShowRenameInfo->Tag = btnShowRenameInfo->Tag == 1 ? 0 : 1;
    btnShowRenameInfo->SetDown(btnShowRenameInfo->Tag == 1);
    editing_->RecomputeNewNames();
}

std::vector<QChar> TfZorvane::RenameBoxOrder() const
{
    return codesOf(renameBoxes_);
}

std::vector<QChar> TfZorvane::MoveBoxOrder() const
{
    return codesOf(moveBoxes_);
}

// Makes one menu for the rename boxes and one for the move boxes. All boxes of a set share its
// menu, so orderMenuBox_ tells the popup and click handlers which box was right-clicked.
void TfZorvane::buildBoxOrderMenus(QBoxLayout* renameLine, QBoxLayout* moveLine)
{
    renameBoxLine_ = renameLine;
    moveBoxLine_ = moveLine;
    // One item per box, so every Tag is a valid index into the array.
    mnRenameOrder = positionMenu(this, "mnRenameOrder", "mnRename", int(renameBoxes_.size()));
    mnMoveOrder = positionMenu(this, "mnMoveOrder", "mnMove", int(moveBoxes_.size()));
    mnRenameOrder->OnPopup = [this](vcl::TComponent*) { mnRenameOrderPopup(orderMenuBox_); };
    mnMoveOrder->OnPopup = [this](vcl::TComponent*) { mnMoveOrderPopup(orderMenuBox_); };
    for (int i = 0; i < mnRenameOrder->Items()->Count(); ++i) {
        vcl::TMenuItem* item = mnRenameOrder->Items()->Items(i);
        // One handler serves all the items, whatever its name says; the Tag of the item passed in
        // gives the position.
        item->OnClick = [this, item](vcl::TComponent*) { mnRename5thClick(item); };
    }
    for (int i = 0; i < mnMoveOrder->Items()->Count(); ++i) {
        vcl::TMenuItem* item = mnMoveOrder->Items()->Items(i);
        item->OnClick = [this, item](vcl::TComponent*) { mnMove4thClick(item); };
    }
    const auto offer = [this](vcl::TCheckBox* box, vcl::TPopupMenu* menu) {
        QWidget* face = box->Widget();
        face->setContextMenuPolicy(Qt::CustomContextMenu);
        // The widget is also the context object, so Qt drops the connection when the widget goes
        // away.
        QObject::connect(face, &QWidget::customContextMenuRequested, face,
                         [this, box, menu, face](const QPoint& at) {
                             // Must be set before Popup, since the menu's handlers read it, and it
                             // is cleared when Popup returns. A click handled outside that call
                             // finds no box, gets -1 and changes nothing.
                             orderMenuBox_ = box;
                             const QPoint global = face->mapToGlobal(at);
                             menu->Popup(global.x(), global.y());
                             orderMenuBox_ = nullptr;
                         });
    };
    for (const auto& [code, box] : renameBoxes_)
        offer(box, mnRenameOrder);
    for (const auto& [code, box] : moveBoxes_)
        offer(box, mnMoveOrder);
}

void TfZorvane::mnRenameOrderPopup(vcl::TCheckBox* box)
{
    // When the box is not found the position is -1, which matches no item, so all ticks are
    // cleared.
    const int position = indexOfBox(renameBoxes_, box);
    for (int i = 0; i < mnRenameOrder->Items()->Count(); ++i)
        mnRenameOrder->Items()->Items(i)->SetChecked(i == position);
}

void TfZorvane::mnMoveOrderPopup(vcl::TCheckBox* box)
{
    const int position = indexOfBox(moveBoxes_, box);
    for (int i = 0; i < mnMoveOrder->Items()->Count(); ++i)
        mnMoveOrder->Items()->Items(i)->SetChecked(i == position);
}

void TfZorvane::mnRename5thClick(vcl::TMenuItem* item)
{
    const int from = indexOfBox(renameBoxes_, orderMenuBox_);
    if (from < 0)
        return;
    // The array is changed first, because both the layout and the pattern are taken from its
    // order.
    MoveBoxToPosition(renameBoxes_, size_t(from), size_t(item->Tag));
    layOutBoxes(renameBoxLine_, boxesOf(renameBoxes_));
    // The pattern follows the new order at once; the rows are named again as a box's click
    // names them.
    editing_->RenameOptionsChanged(true);
    editing_->Fields.ShowFocusedFields();
}

// Does for the move boxes what mnRename5thClick does for the rename boxes, with their own array
// and line.
void TfZorvane::mnMove4thClick(vcl::TMenuItem* item)
{
    const int from = indexOfBox(moveBoxes_, orderMenuBox_);
    if (from < 0)
        return;
    MoveBoxToPosition(moveBoxes_, size_t(from), size_t(item->Tag));
    layOutBoxes(moveBoxLine_, boxesOf(moveBoxes_));
    editing_->RenameOptionsChanged(true);
    editing_->Fields.ShowFocusedFields();
}

void TfZorvane::layOutBoxes(QBoxLayout* line, const std::vector<vcl::TCheckBox*>& boxes)
{
    // The boxes stand side by side on their line, in their order, where the first of them stood.
    if (!line)
        return;
    // Finds the lowest place a box now has on the line. All boxes are tried because the list is
    // already in its new order: with boxes at places 4, 2 and 3, first becomes 2. A box that is
    // not on the line gives -1 and is passed over.
    int first = -1;
    for (vcl::TCheckBox* box : boxes) {
        const int at = line->indexOf(box->Widget());
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    if (first < 0)
        return;
    // All boxes come out before any goes back, so that no box still in its old place shifts the
    // insert positions. Taking a widget out of a layout neither deletes nor hides it.
    for (vcl::TCheckBox* box : boxes)
        line->removeWidget(box->Widget());
    // With first = 2, three boxes go to places 2, 3 and 4, and the controls on either side of them
    // keep their order.
    for (size_t i = 0; i < boxes.size(); ++i)
        line->insertWidget(first + int(i), boxes[i]->Widget());
}
