/*
 * Lets the user name a dropped picture and mark it as the artist's or the album's, and separately
 * saves a dropped bitmap as JPEG. The two buttons close the form through their modal results,
 * which FormCloseQuery may refuse. The answers stay in the public controls; SaveDroppedBitmap is
 * static and touches none of them.
 */
#include "theater/dialogs/drop_form.h"

#include "drawing/bitmap32.h"
#include "foundation/process/languages.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"

#include <QFileInfo>

TfrmDrop::TfrmDrop(vcl::TComponent* owner) : TForm(owner, QStringLiteral("TfrmDrop"))
{
    Name = QStringLiteral("frmDrop");
    SetCaption(QStringLiteral("Copying Image"));
    SetClientSize(320, 150);
    const auto place = [this](vcl::TControl* control, int left, int top, int width, const QString& caption) {
        control->SetParent(this);
        control->SetBounds(left, top, width, 22);
        if (!caption.isEmpty())
            control->SetCaption(caption);
    };
    lblProperties = new vcl::TLabel(this);
    place(lblProperties, 8, 8, 300, QStringLiteral("Please enter the image properties"));
    lblFileName = new vcl::TLabel(this);
    place(lblFileName, 8, 36, 70, QStringLiteral("Filename:"));
    eFileName = new vcl::TEdit(this);
    place(eFileName, 80, 34, 232, QString());
    rbArtistImage = new vcl::TRadioButton(this);
    place(rbArtistImage, 8, 64, 140, QStringLiteral("Artist Image"));
    rbAlbumImage = new vcl::TRadioButton(this);
    place(rbAlbumImage, 160, 64, 140, QStringLiteral("Album Image"));
    rbAlbumImage->SetChecked(true);
    btnOk = new vcl::TButton(this);
    place(btnOk, 144, 116, 80, QStringLiteral("Ok"));
    btnOk->ModalResult = vcl::mrOk;
    btnCancel = new vcl::TButton(this);
    place(btnCancel, 232, 116, 80, QStringLiteral("Cancel"));
    btnCancel->ModalResult = vcl::mrCancel;
    OnCloseQuery = [this](vcl::TComponent*, bool& allow) { allow = FormCloseQuery(); };
    const std::pair<vcl::TComponent*, QString> names[]
        = {{lblProperties, QStringLiteral("lblProperties")}, {lblFileName, QStringLiteral("lblFileName")},
           {eFileName, QStringLiteral("eFileName")},         {rbArtistImage, QStringLiteral("rbArtistImage")},
           {rbAlbumImage, QStringLiteral("rbAlbumImage")},   {btnOk, QStringLiteral("btnOk")},
           {btnCancel, QStringLiteral("btnCancel")}};
    for (const auto& [component, name] : names)
        component->Name = name;
    // Comes after the English captions are set, which stay when there is no text changer.
    if (gControlTextChanger)
        gControlTextChanger->TranslateComponent(this, QStringLiteral("drp_"));
}

bool TfrmDrop::FormCloseQuery()
{
    // Trimmed first, so a name of blanks alone keeps the form open on Ok. Any other result closes
    // it, whatever the edit holds.
    return ModalResult() != vcl::mrOk || !eFileName->Text().trimmed().isEmpty();
}

QString TfrmDrop::SaveDroppedBitmap(const vcl::TBitmap& Bitmap, const QString& File)
{
    const vcl::TCursor previous = vcl::ScreenCursor();
    // The conversion and the write run on this thread, so the hourglass stays up until both are
    // done; then the cursor set before comes back.
    vcl::SetScreenCursor(vcl::crHourGlass);
    TBitmap32 picture;
    picture.SetImage(Bitmap.Image());
    // A failed write is answered by the missing file.
    picture.SaveToJPEGFile(File);
    vcl::SetScreenCursor(previous);
    // A folder of that name does not count as the file and gives the empty string.
    return QFileInfo(File).isFile() ? File : QString();
}
