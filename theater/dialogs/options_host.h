#pragma once

// TfrmThOptions: the window that holds the theater's option pages. It starts empty (the
// theater places its pages on it and gives it its caption and size), closes whenever asked
// and hides on Esc. Main thread only.

#include "platform/vcl/forms.h"

class TfrmThOptions : public vcl::TForm {
public:
    explicit TfrmThOptions(vcl::TComponent* owner);

    // What Esc does, pressed (key down) or typed (key press) anywhere on the window.
    void HideOnEscape();
};
