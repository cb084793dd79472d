#include "platform/vcl/page_controls.h"

#include <QTabWidget>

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

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner, new QTabWidget)
{}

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
