#pragma once

// Menus: items in a tree, each with caption, hint, tag, name, shortcut, image, check mark (a
// radio item's unchecks its radio siblings), visibility and a click handler, on Qt actions. An
// item with children shows them as a sub-menu; an item whose caption is exactly "-" is a
// separator. A main menu shows its items in a form's menu bar; a pop-up menu opens at a screen
// point, blocks until it closes, says so (OnClose) and then runs the chosen item's click.
// Opening goes through the prompt seam (prompt.h), so a test chooses the item. Main thread only.

#include "platform/vcl/component.h"
#include "platform/vcl/graphics.h"

#include <QKeySequence>

#include <memory>
#include <vector>

class QAction;
class QImage;
class QMenu;
class QMenuBar;

namespace vcl {

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;
    TTextKind TextKind() const override { return TTextKind::MenuItem; }

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool IsLine() const { return caption_ == QLatin1String("-"); }
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Checked() const;
    // Checking a radio item unchecks the radio items among its siblings: they form one group.
    void SetChecked(bool checked);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool radio);
    QKeySequence ShortCut() const;
    void SetShortCut(const QKeySequence& shortcut);
    int ImageIndex = -1;
    void SetImage(const QImage& image);

    TMenuItem* Parent() const { return parent_; }
    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(size_t(index)); }
    int IndexOf(const TMenuItem* item) const;
    void Add(TMenuItem* item);
    // Index -1 or past the end appends.
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    // Frees every child.
    void Clear();
    // The first item of the subtree (this one included) with the name (ignoring case) or tag.
    TMenuItem* FindByName(const QString& name);
    TMenuItem* FindByTag(int tag);
    // The first item below this one that the shortcut would run: its shortcut is the key, and
    // it and the items above it (this one excepted) are shown and enabled; nullptr when none.
    TMenuItem* FindByShortCut(const QKeySequence& key);

    TNotifyEvent OnClick;
    void Click();

    QAction* Action() const { return action_.get(); }
    // The sub-menu of an item with children (also the pop-up of a menu's root).
    QMenu* SubMenu() const { return menu_.get(); }

    // Called when the children changed (a main menu rebuilds its bar).
    std::function<void()> OnChildrenChanged;

private:
    // The children changed; hadChildren: whether there were any before.
    void childrenChanged(bool hadChildren);

    QString caption_;
    QString hint_;
    bool checked_ = false;
    bool radioItem_ = false;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    std::unique_ptr<QAction> action_;
    std::unique_ptr<QMenu> menu_;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* owner);
    // The root item, whose children are the menu's items.
    TMenuItem* Items() const { return items_; }

private:
    TMenuItem* items_;
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;
    // The bar that shows the items (a form puts it on top of its client area).
    QMenuBar* Bar() const { return bar_.get(); }

private:
    std::unique_ptr<QMenuBar> bar_;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* owner);
    TTextKind TextKind() const override { return TTextKind::PopupMenu; }

    // Opens at the screen point and returns when the menu has closed: OnPopup before, OnClose
    // after it closed, then the chosen item's click. Returns the chosen item, nullptr when the
    // menu was dismissed.
    TMenuItem* Popup(int x, int y);
    bool IsOpen() const { return open_; }
    TNotifyEvent OnPopup;
    TNotifyEvent OnClose;

private:
    bool open_ = false;
};

}  // namespace vcl
