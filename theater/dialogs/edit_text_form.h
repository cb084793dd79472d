#pragma once

// TfrmEditText, the lyrics editor: a memo with "All Lowercase", "Remove Line Breaks", "Save"
// and "Cancel". Main thread only.

#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TMemo;
}  // namespace vcl

// Blanks after line breaks go, then CR CR, LF LF and CR LF CR LF each become one CR LF.
QString RemoveLineBreaks(QString text);

class TfrmEditText : public vcl::TForm {
public:
    explicit TfrmEditText(vcl::TComponent* owner);

    // Shows the text in the memo (in the font, when given); a width or height other than -1
    // sizes the window to it + 30 / + 70. True, with text the memo's text, when the user
    // saved.
    bool EditText(QString& text, const vcl::TFont* font, int height, int width);

    void btnLowercaseClick();
    void btnRemoveLineBreaksClick();
    QString Text() const;
    void SetText(const QString& text);

    vcl::TMemo* memText;
    vcl::TButton* btnLowercase;
    vcl::TButton* btnRemoveLineBreaks;
    vcl::TButton* btnSave;
    vcl::TButton* btnCancel;
};
