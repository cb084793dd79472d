#pragma once

// TScrollBox: a windowed control whose children lie on a scrolled area. The owner sets the
// area's size (the range); a scroll bar shows only when it is allowed and the range exceeds
// the view in its direction. The client size is the view's, without the bars that show.
// OnResize runs whenever the view's size changes (a bar appearing shrinks it); OnDblClick runs
// on a double click of the box's free area. Main thread only.

#include "platform/vcl/controls.h"

namespace vcl {

class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* owner);

    QWidget* ClientWidget() const override;
    int ClientWidth() const override;
    int ClientHeight() const override;

    // The scrolled area; it is never smaller than the view.
    void SetRange(int width, int height);
    void SetHorzScrollBarVisible(bool visible);
    void SetVertScrollBarVisible(bool visible);
    // Whether each bar shows now.
    bool HorzScrollBarShowing() const;
    bool VertScrollBarShowing() const;

    TNotifyEvent OnResize;
    TNotifyEvent OnDblClick;
};

}  // namespace vcl
