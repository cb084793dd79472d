#pragma once

#include "platform/vcl/std_controls.h"

// TMaskEdit: an edit that takes only what its mask allows. The mask is Qt's input mask syntax,
// which covers the masks the windows use: "99;_" is up to two digits with "_" shown for each
// empty position.

namespace vcl {

class TMaskEdit : public TEdit {
public:
    explicit TMaskEdit(TComponent* owner);
    QString EditMask() const;
    void SetEditMask(const QString& mask);
    // The text as shown, with the blank character in the empty positions ("5_"); Text() leaves
    // them out.
    QString EditText() const;
};

}  // namespace vcl
