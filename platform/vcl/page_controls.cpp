#include "platform/vcl/page_controls.h"

#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace vcl {

TTabSheet::TTabSheet(TPageControl* owner) : TWinControl(owner, new QWidget), pages_(owner)
{
    if (pages_->Tabs())
        pages_->Tabs()->addTab(Widget(), QString());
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

// Tabs of the page control's fixed size where it sets one.
class TPageControl::TabBar final : public QTabBar {
public:
    explicit TabBar(const TPageControl* pages) : pages_(pages) {}

protected:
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

}  // namespace vcl
