#pragma once

// The page control (tabs over stacked pages) and its pages. A sheet is created with its page
// control as owner and is appended as a tab; controls placed on the sheet show on its page.
// A sheet's tab may be hidden (the page is then reached only by choosing it in code). A sheet
// tells when it comes on screen (its page chosen, or its window or outer page shown) and
// leaves it, and when the keyboard focus leaves it for a control of its window outside it.
// Main thread only.

#include "platform/vcl/controls.h"

class QTabWidget;

namespace vcl {

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TPageControl* owner);
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    int PageIndex() const;
    // Whether the page has a tab; a page without one cannot be chosen.
    bool TabVisible() const;
    void SetTabVisible(bool visible);
    TPageControl* PageControl() const { return pages_; }

    // The page came on screen / left it.
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    // The focus went from a control on the page to one outside it in the same window.
    TNotifyEvent OnExit;

private:
    class ShowFilter;
    TPageControl* pages_;
};

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    int PageCount() const;
    // -1 without pages.
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The active page's sheet (nullptr without pages); choosing a sheet of another page
    // control does nothing.
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* sheet);
    TTabSheet* Pages(int index) const;

    // A fixed size for every tab, whatever its caption; 0 (the default) sizes a tab to its
    // caption.
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int width);
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int height);

    QTabWidget* Tabs() const;

private:
    class TabBar;
    int tabWidth_ = 0;
    int tabHeight_ = 0;
};

}  // namespace vcl
