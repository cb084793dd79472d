/*
 * Passes the mask to the base edit's Qt line edit and reads mask and displayed text back from
 * there.
 */
#include "platform/vcl/mask_edit.h"

#include <QLineEdit>

namespace vcl {

TMaskEdit::TMaskEdit(TComponent* owner) : TEdit(owner)
{}

QString TMaskEdit::EditMask() const
{
    return Edit() ? Edit()->inputMask() : QString();
}

void TMaskEdit::SetEditMask(const QString& mask)
{
    if (Edit())
        Edit()->setInputMask(mask);
}

QString TMaskEdit::EditText() const
{
    return Edit() ? Edit()->displayText() : QString();
}

}  // namespace vcl
