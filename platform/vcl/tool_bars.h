#pragma once

// Tool bars and their buttons. A tool bar lines its buttons (and any other control placed on
// it) up from the left in the order they were placed; hidden ones take no room. Buttons pick
// their picture by ImageIndex from the tool bar's Images. Main thread only.
//
// Button styles: tbsButton clicks; tbsCheck stays down after a click until clicked again (or
// SetDown); tbsDropDown clicks on its face and opens its DropdownMenu below itself from the
// arrow part; tbsSeparator is a gap.

#include "platform/vcl/controls.h"

#include <QIcon>

#include <vector>

class QToolButton;

namespace vcl {

class TPopupMenu;
class TToolButton;

class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* owner);
    ~TToolBar() override;

    // The buttons placed on the bar, in order.
    int ButtonCount() const;
    TToolButton* Buttons(int index) const;

    // Replacing pictures shows them on the buttons that use them.
    const std::vector<QIcon>& Images() const { return images_; }
    void SetImages(std::vector<QIcon> images);
    void SetImage(int index, const QIcon& image);

    TNotifyEvent OnResize;

private:
    class Bar;
    friend class Bar;
    // A button placed on the bar takes its picture.
    void placed(QWidget* widget);
    std::vector<QIcon> images_;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator };

class TToolButton : public TControl {
public:
    explicit TToolButton(TComponent* owner);
    TTextKind TextKind() const override { return TTextKind::Caption; }

    QString Caption() const override;
    void SetCaption(const QString& caption) override;

    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle style);

    bool Down() const;
    void SetDown(bool down);

    // -1: no picture.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);

    // Opened by the arrow part of a tbsDropDown button (not owned).
    TPopupMenu* DropdownMenu = nullptr;
    // Opens the drop-down menu below the button as the arrow does; the chosen item's click.
    void DropDown();

    QToolButton* Button() const;

private:
    class Face;
    friend class TToolBar;
    void updateImage();

    TToolButtonStyle style_ = tbsButton;
    int imageIndex_ = -1;
};

}  // namespace vcl
