/*
 * Builds a frameless 150 by 56 form in code and ties its end to the activation: losing it closes
 * the form, and the hiding that follows reports to the caller.
 */
#include "foundation/gui/volume_form.h"

#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"

#include <QSlider>
#include <QWidget>

TfrmVolume::TfrmVolume(vcl::TComponent* owner) : vcl::TForm(owner, QStringLiteral("TfrmVolume"))
{
    Name = QStringLiteral("frmVolume");
    SetBorderStyle(vcl::bsNone);
    SetClientSize(150, 56);
    VolumeBar = new vcl::TTrackBar(this);
    VolumeBar->Name = QStringLiteral("VolumeBar");
    VolumeBar->SetParent(this);
    VolumeBar->SetBounds(6, 4, 138, 24);
    cbMute = new vcl::TCheckBox(this);
    cbMute->Name = QStringLiteral("cbMute");
    cbMute->SetParent(this);
    cbMute->SetBounds(6, 30, 138, 22);
    cbMute->SetCaption(QStringLiteral("Mute"));
    OnDeactivate = [this](vcl::TComponent*) { Close(); };
    // OnCloseUp is looked up at the moment of hiding, so detaching it any time before that
    // silences the report.
    OnHide = [this](vcl::TComponent*) {
        if (OnCloseUp)
            OnCloseUp(this);
    };
}

void TfrmVolume::PopupBelow(const vcl::TControl& anchor)
{
    QPoint at(0, 0);
    if (anchor.Widget())
        at = anchor.Widget()->mapToGlobal(QPoint(0, anchor.Height()));
    SetBounds(at.x(), at.y(), Width(), Height());
    Show();
}
