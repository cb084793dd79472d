#pragma once

// The page control (tabs over stacked pages) and its pages. A sheet is created with its page
// control as owner and is appended as a tab; controls placed on the sheet show on its page.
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

private:
    TPageControl* pages_;
};

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    int PageCount() const;
    // -1 without pages.
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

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
