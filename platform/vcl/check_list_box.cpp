/*
 * Adds a check box to each row of the list box and tells the user's toggles from the program's.
 * Both reach the same itemChanged signal, so code that alters an item raises settingFromCode_
 * around the change and the signal's handler then returns early. New rows pass through
 * makeCheckable as the model reports them.
 */
#include "platform/vcl/check_list_box.h"

#include <QListWidget>

namespace vcl {

TCheckListBox::TCheckListBox(TComponent* owner) : TListBox(owner)
{
    // Rows come in through the list box's own calls; each gets its box as it arrives.
    QObject::connect(List()->model(), &QAbstractItemModel::rowsInserted, List(), [this] { makeCheckable(); });
    QObject::connect(List(), &QListWidget::itemChanged, List(), [this](QListWidgetItem* item) {
        if (settingFromCode_ || !item)
            return;
        // A click on the box need not select the row, so it is made current before the handler
        // looks.
        List()->setCurrentItem(item);
        if (OnClickCheck)
            OnClickCheck(this);
    });
}

void TCheckListBox::makeCheckable()
{
    settingFromCode_ = true;
    for (int i = 0; i < Count(); ++i) {
        QListWidgetItem* item = List()->item(i);
        // Only rows without a check state are set up, so existing ticks survive the pass over the
        // whole list.
        if (!item->data(Qt::CheckStateRole).isValid()) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    settingFromCode_ = false;
}

bool TCheckListBox::Checked(int index) const
{
    const QListWidgetItem* item = List() ? List()->item(index) : nullptr;
    return item && item->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    QListWidgetItem* item = List() ? List()->item(index) : nullptr;
    if (!item)
        return;
    settingFromCode_ = true;
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    settingFromCode_ = false;
}

bool TCheckListBox::ItemEnabled(int index) const
{
    const QListWidgetItem* item = List() ? List()->item(index) : nullptr;
    return item && (item->flags() & Qt::ItemIsEnabled);
}

void TCheckListBox::SetItemEnabled(int index, bool enabled)
{
    QListWidgetItem* item = List() ? List()->item(index) : nullptr;
    if (!item)
        return;
    // Changing the flags also emits itemChanged, not just changing the check state.
    settingFromCode_ = true;
    item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    settingFromCode_ = false;
}

}  // namespace vcl
