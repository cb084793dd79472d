/*
 * Builds a tree of menu items, each owning a QAction, and gives an item a QMenu for its children's
 * actions at the first insert. Insert and Remove change the item vector, the parent link and the
 * QMenu together, then childrenChanged updates the sub-menu and calls OnChildrenChanged, through
 * which a main menu refills its bar. OnClick runs from the action's trigger or, for a pop-up, from
 * Popup once the menu has closed; gInPopup silences the trigger meanwhile, so one choice does not
 * click twice.
 */
#include "platform/vcl/menus.h"

#include "platform/vcl/prompt.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include <algorithm>

namespace vcl {
namespace {
// While a pop-up menu is open its choice is clicked after it closed, not by Qt's trigger.
bool gInPopup = false;
}  // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), action_(std::make_unique<QAction>())
{
    QObject::connect(action_.get(), &QAction::triggered, action_.get(), [this] {
        // Qt toggles a checkable action before it fires; an item's check mark changes only when
        // its handler sets it.
        if (action_->isChecked() != checked_)
            action_->setChecked(checked_);
        if (!gInPopup)
            Click();
    });
}

// Children are cut loose here, not freed: one destroyed later would otherwise call Remove on a
// parent that is gone. The item then takes itself out of its own parent, which Clear depends on.
TMenuItem::~TMenuItem()
{
    OnChildrenChanged = nullptr;
    for (TMenuItem* child : items_)
        child->parent_ = nullptr;
    if (parent_)
        parent_->Remove(this);
}

void TMenuItem::SetCaption(const QString& caption)
{
    caption_ = caption;
    // A separator with a text is drawn as a section with its caption beside the line.
    action_->setText(IsLine() ? QString() : caption);
    action_->setSeparator(IsLine());
}

void TMenuItem::SetHint(const QString& hint)
{
    hint_ = hint;
    action_->setStatusTip(hint);
    action_->setToolTip(hint);
}

bool TMenuItem::Visible() const
{
    return action_->isVisible();
}

void TMenuItem::SetVisible(bool visible)
{
    action_->setVisible(visible);
}

bool TMenuItem::Enabled() const
{
    return action_->isEnabled();
}

void TMenuItem::SetEnabled(bool enabled)
{
    action_->setEnabled(enabled);
}

bool TMenuItem::Checked() const
{
    return checked_;
}

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    action_->setCheckable(true);
    action_->setChecked(checked);
    // Unchecking ends here, so the calls made for the siblings below go no deeper. Checking radio
    // item B while A is checked calls A's SetChecked(false), which returns at this test.
    if (!checked || !radioItem_ || !parent_)
        return;
    for (TMenuItem* sibling : parent_->items_)
        if (sibling != this && sibling->radioItem_ && sibling->checked_)
            sibling->SetChecked(false);
}

void TMenuItem::SetRadioItem(bool radio)
{
    // Sets the flag alone; siblings already checked stay so until the next SetChecked(true) in the
    // group.
    radioItem_ = radio;
}

QKeySequence TMenuItem::ShortCut() const
{
    return action_->shortcut();
}

void TMenuItem::SetShortCut(const QKeySequence& shortcut)
{
    action_->setShortcut(shortcut);
}

void TMenuItem::SetImage(const QImage& image)
{
    action_->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(-1, item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item || item == this)
        return;
    // An item has one parent at a time, so inserting it elsewhere moves it. The index counts after
    // the removal: with A, B, C, Insert(2, A) finds two items left and appends, giving B, C, A.
    if (item->parent_)
        item->parent_->Remove(item);
    item->parent_ = this;
    const bool hadChildren = !items_.empty();
    // Only the new action goes into the sub-menu: rebuilding it whole at every insert made
    // filling a menu cost the square of its length.
    QAction* before = nullptr;
    if (index < 0 || index >= Count()) {
        items_.push_back(item);
    } else {
        // Read before the vector changes, as afterwards this position holds the new item. With A,
        // B and Insert(1, C), B's action is the one to insert before, giving A, C, B; a null
        // action appends.
        before = items_[size_t(index)]->action_.get();
        items_.insert(items_.begin() + index, item);
    }
    if (!menu_)
        menu_ = std::make_unique<QMenu>();
    menu_->insertAction(before, item->action_.get());
    childrenChanged(hadChildren);
}

// Detaches the item without freeing it; an item that is not a child is ignored.
void TMenuItem::Remove(TMenuItem* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return;
    items_.erase(items_.begin() + index);
    item->parent_ = nullptr;
    if (menu_)
        menu_->removeAction(item->action_.get());
    childrenChanged(true);
}

void TMenuItem::Clear()
{
    // The loop ends because each item's destructor calls Remove on this parent, which shortens
    // items_.
    while (!items_.empty())
        delete items_.back();
}

TMenuItem* TMenuItem::FindByName(const QString& name)
{
    if (Name.compare(name, Qt::CaseInsensitive) == 0)
        return this;
    for (TMenuItem* child : items_)
        if (TMenuItem* found = child->FindByName(name))
            return found;
    return nullptr;
}

TMenuItem* TMenuItem::FindByTag(int tag)
{
    if (Tag == tag)
        return this;
    for (TMenuItem* child : items_)
        if (TMenuItem* found = child->FindByTag(tag))
            return found;
    return nullptr;
}

TMenuItem* TMenuItem::FindByShortCut(const QKeySequence& key)
{
    // Items without a shortcut have an empty key sequence, so an empty key would match the first
    // of them.
    if (key.isEmpty())
        return nullptr;
    for (TMenuItem* child : items_) {
        if (!child->Visible() || !child->Enabled())
            continue;
        if (child->ShortCut() == key)
            return child;
        if (TMenuItem* found = child->FindByShortCut(key))
            return found;
    }
    return nullptr;
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

// The action's menu is touched only when the item goes from no children to some or back: 0 to 1
// attaches it, 1 to 0 detaches it, 1 to 2 leaves it.
void TMenuItem::childrenChanged(bool hadChildren)
{
    // An item is a sub-menu while it has children.
    if (hadChildren != !items_.empty())
        action_->setMenu(items_.empty() ? nullptr : menu_.get());
    if (OnChildrenChanged)
        OnChildrenChanged();
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this))
{}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner), bar_(std::make_unique<QMenuBar>())
{
    // Runs for changes among the root's direct children, the ones the bar shows; deeper changes
    // call the handler of their own parent item.
    Items()->OnChildrenChanged = [this] {
        bar_->clear();
        for (int i = 0; i < Items()->Count(); ++i)
            bar_->addAction(Items()->Items(i)->Action());
    };
}

TMainMenu::~TMainMenu()
{
    // The bar is destroyed before the base class, so a later change to the root's children must
    // not reach the lambda that uses it.
    Items()->OnChildrenChanged = nullptr;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner)
{}

TMenuItem* TPopupMenu::Popup(int x, int y)
{
    if (OnPopup)
        OnPopup(this);
    open_ = true;
    // The old value is saved and put back, not reset to false, so a pop-up opened while another is
    // open leaves the outer one's flag set.
    const bool wasInPopup = gInPopup;
    gInPopup = true;
    TMenuItem* chosen = Prompt().PopupMenu(*this, TPoint(x, y));
    gInPopup = wasInPopup;
    // Cleared before OnClose and the click, so IsOpen() is already false in both handlers.
    open_ = false;
    if (OnClose)
        OnClose(this);
    if (chosen)
        chosen->Click();
    return chosen;
}

}  // namespace vcl
