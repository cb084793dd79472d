#pragma once

// The class library's up-down control: two arrow buttons that step a position between Min and
// Max by Increment. At an end the position stays, or with Wrap jumps to the other end. With an
// associated edit the edit shows the position, and the edit's text (when it is a number) is
// where the next step starts from. OnClick runs after each step the user makes, with the
// button pressed. Main thread only.

#include "platform/vcl/controls.h"

#include <functional>

class QToolButton;

namespace vcl {

class TEdit;

enum class TUDBtnType { btNext, btPrev };
using TUDClickEvent = std::function<void(TComponent* Sender, TUDBtnType Button)>;

class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* owner);

    int Position() const { return position_; }
    // Kept within Min..Max; the associated edit follows.
    void SetPosition(int position);
    int Min() const { return min_; }
    int Max() const { return max_; }
    // Max below Min is taken as Min; the position is kept within.
    void SetRange(int minValue, int maxValue);
    int Increment = 1;
    bool Wrap = false;
    // Not owned; nullptr for none. The edit shows the position at once.
    void SetAssociate(TEdit* edit);
    TEdit* Associate() const { return associate_; }

    // One step as a press of that button would make it (OnClick runs).
    void Step(TUDBtnType button);
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

    // The buttons' click, which tells which button was pressed, takes the place of the control's
    // plain OnClick under the same name, as code written for the control expects.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wshadow-field"
#endif
    TUDClickEvent OnClick;
#ifdef __clang__
#pragma clang diagnostic pop
#endif

private:
    void showInAssociate();

    int position_ = 0;
    int min_ = 0;
    int max_ = 100;
    TEdit* associate_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace vcl
