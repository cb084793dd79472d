#pragma once

// The class library's check list box: a list box whose rows each carry a check box. The user
// toggles a row's box with a click on it or with the space bar on the current row; OnClickCheck
// then runs with that row current. Setting a box from code runs nothing. Main thread only.

#include "platform/vcl/list_box.h"

namespace vcl {

class TCheckListBox : public TListBox {
public:
    explicit TCheckListBox(TComponent* owner);

    // False out of range. Rows added later start unchecked.
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // A disabled row shows its box grey and the user cannot toggle it.
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool enabled);

    TNotifyEvent OnClickCheck;

private:
    void makeCheckable();
    bool settingFromCode_ = false;
};

}  // namespace vcl
