#include "platform/vcl/page_controls.h"

#include "platform/vcl/focus_watch.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace vcl {

// The sheet's widget shown or hidden by the program (a page switch, its window or an outer
// page); a window minimised or restored by the desktop (spontaneous) is neither.
class TTabSheet::ShowFilter final : public QObject {
public:
    explicit ShowFilter(TTabSheet* sheet) : QObject(sheet->Widget()), sheet_(sheet) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!event->spontaneous()) {
            if (event->type() == QEvent::Show && sheet_->OnShow)
                sheet_->OnShow(sheet_);
            else if (event->type() == QEvent::Hide && sheet_->OnHide)
                sheet_->OnHide(sheet_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TTabSheet* sheet_;
};

TTabSheet::TTabSheet(TPageControl* owner) : TWinControl(owner, new QWidget), pages_(owner)
{
    if (pages_->Tabs())
        pages_->Tabs()->addTab(Widget(), QString());
    Widget()->installEventFilter(new ShowFilter(this));
    new TFocusWatch(Widget(), TFocusScope::WithinWindow, nullptr, [this] {
        if (OnExit)
            OnExit(this);
    });
}

int TTabSheet::PageIndex() const
{
    return pages_->Tabs() && Widget() ? pages_->Tabs()->indexOf(Widget()) : -1;
}

bool TTabSheet::TabVisible() const
{
    const int index = PageIndex();
    return index >= 0 && pages_->Tabs()->isTabVisible(index);
}

void TTabSheet::SetTabVisible(bool visible)
{
    const int index = PageIndex();
    if (index >= 0)
        pages_->Tabs()->setTabVisible(index, visible);
}

QString TTabSheet::Caption() const
{
    const int index = PageIndex();
    return index >= 0 ? pages_->Tabs()->tabText(index) : QString();
}

void TTabSheet::SetCaption(const QString& caption)
{
    const int index = PageIndex();
    if (index >= 0)
        pages_->Tabs()->setTabText(index, caption);
}

// Tabs of the page control's fixed size where it sets one. A click on a tab also takes the
// focus, as a desktop's tab control does, so that the arrow keys then move between the pages
// (the bar alone would take it only from the Tab key).
class TPageControl::TabBar final : public QTabBar {
public:
    explicit TabBar(const TPageControl* pages) : pages_(pages) { setFocusPolicy(Qt::StrongFocus); }

protected:
    // The arrow keys along the bar (left and right, up and down on a bar at a side) move to the
    // next tab shown and enabled, none past either end; a page whose tab is hidden cannot be
    // chosen.
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool side = shape() == RoundedWest || shape() == RoundedEast || shape() == TriangularWest
            || shape() == TriangularEast;
        const Qt::Key back = side ? Qt::Key_Up : isRightToLeft() ? Qt::Key_Right : Qt::Key_Left;
        const Qt::Key forward = side ? Qt::Key_Down : isRightToLeft() ? Qt::Key_Left : Qt::Key_Right;
        const int step = event->key() == back ? -1 : event->key() == forward ? 1 : 0;
        if (step == 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            QTabBar::keyPressEvent(event);
            return;
        }
        for (int i = currentIndex() + step; i >= 0 && i < count(); i += step)
            if (isTabVisible(i) && isTabEnabled(i)) {
                setCurrentIndex(i);
                break;
            }
    }
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        if (pages_->tabWidth_ > 0)
            size.setWidth(pages_->tabWidth_);
        if (pages_->tabHeight_ > 0)
            size.setHeight(pages_->tabHeight_);
        return size;
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

private:
    const TPageControl* pages_;
};

namespace {

// QTabWidget takes its tab bar only from a subclass.
class TabWidget final : public QTabWidget {
public:
    explicit TabWidget(QTabBar* bar) { setTabBar(bar); }
};

}  // namespace

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner, new TabWidget(new TabBar(this)))
{}

namespace {

// The tab bar lays its tabs out again only when a tab changes.
void relayoutTabs(QTabWidget* tabs)
{
    if (!tabs)
        return;
    for (int i = 0; i < tabs->count(); ++i)
        tabs->tabBar()->setTabText(i, tabs->tabBar()->tabText(i));
}

}  // namespace

void TPageControl::SetTabWidth(int width)
{
    tabWidth_ = std::max(0, width);
    relayoutTabs(Tabs());
}

void TPageControl::SetTabHeight(int height)
{
    tabHeight_ = std::max(0, height);
    relayoutTabs(Tabs());
}

QTabWidget* TPageControl::Tabs() const
{
    return static_cast<QTabWidget*>(widget_.data());
}

int TPageControl::PageCount() const
{
    return Tabs() ? Tabs()->count() : 0;
}

int TPageControl::ActivePageIndex() const
{
    return Tabs() ? Tabs()->currentIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index)
{
    if (Tabs())
        Tabs()->setCurrentIndex(index);
}

TTabSheet* TPageControl::Pages(int index) const
{
    QWidget* page = Tabs() ? Tabs()->widget(index) : nullptr;
    for (int i = 0; page && i < ComponentCount(); ++i)
        if (auto* sheet = dynamic_cast<TTabSheet*>(Components(i)); sheet && sheet->Widget() == page)
            return sheet;
    return nullptr;
}

TTabSheet* TPageControl::ActivePage() const
{
    return Pages(ActivePageIndex());
}

void TPageControl::SetActivePage(TTabSheet* sheet)
{
    if (sheet && sheet->PageControl() == this)
        SetActivePageIndex(sheet->PageIndex());
}

}  // namespace vcl
